#pragma once

#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <array>
#include <cstring>

// The main window with stand-ins for the pages that are not part of the build yet: each
// page hook records its call and keeps what a page would keep (its record, its delays,
// the channel strip's fields, the route rows). A record applied to a page is what that
// page then reads back, as a page shows and returns its values.
class FakePagesWindow : public DR43_MainWindow
{
public:
    struct Call
    {
        QString what;
        int a = 0;
        int b = 0;
    };

    FakePagesWindow()
        : DR43_MainWindow(nullptr)
    {
    }

    using DR43_MainWindow::setPage;

    QList<Call> calls;
    QMap<int, QByteArray> records; // page records by block; absent: the page is not there
    std::array<WidgetCurveConfig*, 7> editors {};
    QMap<int, QByteArray> strips; // channel -> 210-byte record with the strip's fields
    QMap<int, QByteArray> routes; // channel -> 28-byte route row
    Widget* soundPage = nullptr; // writes a delay when it is shown one

    QList<int> blocksOf(const QString& what) const
    {
        QList<int> out;
        for (const Call& c : calls)
            if (c.what == what)
                out << c.a;
        return out;
    }

    bool readPageRecord(int block, uint8_t* record, int size) override
    {
        calls << Call { QStringLiteral("read"), block, size };
        if (!records.contains(block))
            return false;
        std::memcpy(record, records.value(block).constData(), static_cast<size_t>(size));
        return true;
    }
    void applyPageRecord(int block, const uint8_t* record, int length) override
    {
        calls << Call { QStringLiteral("apply"), block, length };
        records.insert(block, QByteArray(reinterpret_cast<const char*>(record), length));
    }
    void setMainOutputBandFiveFlag(bool on) override { calls << Call { QStringLiteral("band5"), on ? 1 : 0 }; }
    WidgetCurveConfig* pageCurveConfig(int index) const override
    {
        return index >= 0 && index < 7 ? editors[static_cast<size_t>(index)] : nullptr;
    }
    void setOutputPagesEnabled(bool enabled) override { calls << Call { QStringLiteral("enable"), enabled ? 1 : 0 }; }
    void clearOutputPagesFocus(bool afterWorkMode) override
    {
        calls << Call { QStringLiteral("focus"), afterWorkMode ? 1 : 0 };
    }
    void storeOutputDelay(int num, int value) override { calls << Call { QStringLiteral("delay"), num, value }; }
    void showSoundFieldDelay(int num, float ms) override
    {
        calls << Call { QStringLiteral("sound"), num, qRound(ms * 10.0f) };
        if (soundPage)
            emit soundPage->evt_dataChanged(RequestData::write(5, 288));
    }
    void markVolumeLimited(int source, int value) override { calls << Call { QStringLiteral("mark"), source, value }; }
    void stripRecordOf(int channel, uint8_t* record) override
    {
        if (!strips.contains(channel))
            return;
        const QByteArray& s = strips[channel];
        for (int at : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 })
            record[at] = static_cast<uint8_t>(s.at(at));
    }
    void applyStripRecord(int channel, const uint8_t* record) override
    {
        QByteArray s(210, '\0');
        for (int at : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 })
            s[at] = static_cast<char>(record[at]);
        strips.insert(channel, s);
    }
    void routeRowOf(int channel, uint8_t* row) override
    {
        if (routes.contains(channel))
            std::memcpy(row, routes.value(channel).constData(), 28);
    }
    void applyRouteRow(int channel, const uint8_t* row) override
    {
        routes.insert(channel, QByteArray(reinterpret_cast<const char*>(row), 28));
    }
};
