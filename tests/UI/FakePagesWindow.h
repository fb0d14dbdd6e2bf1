#pragma once

#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Page.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <array>
#include <cstring>

// The main window with stand-ins for its pages: a fake page in each slot of the
// equaliser and sound-field pages (0 to 7) records what the window asks of it in the
// window's call log and keeps what a page would keep (its records, read back as they
// were applied). The hooks below stand in for the channel strip, the route rows, the
// system page's marks and the pages' delays.
class FakePagesWindow : public DR43_MainWindow
{
public:
    struct Call
    {
        QString what;
        int a = 0;
        int b = 0;
    };

    class FakePage : public Page
    {
    public:
        FakePage(FakePagesWindow* window, int index)
            : Page(window)
            , m_window(window)
            , m_index(index)
        {
            hide();
        }

        QList<int> recordBlocks() const override
        {
            QList<int> blocks;
            for (int block = 0; block <= 8; ++block)
                if (pageOfBlock(block) == m_index)
                    blocks << block;
            return blocks;
        }
        bool readRecord(int block, uint8_t* record, int size) override
        {
            m_window->calls << Call { QStringLiteral("read"), block, size };
            if (!m_window->records.contains(block))
                return false;
            std::memcpy(record, m_window->records.value(block).constData(), static_cast<size_t>(size));
            return true;
        }
        bool applyRecord(int block, const uint8_t* record, int length) override
        {
            m_window->calls << Call { QStringLiteral("apply"), block, length };
            m_window->records.insert(block, QByteArray(reinterpret_cast<const char*>(record), length));
            return true;
        }
        // The output pages (3 to 6) log their enabling and their focus clearing.
        void setPageEnabled(bool enabled) override
        {
            if (isOutputPage())
                m_window->calls << Call { QStringLiteral("enable"), enabled ? 1 : 0, m_index };
        }
        void clearFocusFor(FocusReason reason) override
        {
            if (isOutputPage() && reason != FocusReason::Any)
                m_window->calls << Call { QStringLiteral("focus"), reason == FocusReason::WorkMode ? 1 : 0, m_index };
        }
        WidgetCurveConfig* bandEditor() const override
        {
            return m_index < 7 ? m_window->editors[static_cast<size_t>(m_index)] : nullptr;
        }

    private:
        bool isOutputPage() const { return m_index >= 3 && m_index <= 6; }

        FakePagesWindow* m_window;
        int m_index;
    };

    FakePagesWindow()
        : DR43_MainWindow(nullptr)
    {
        for (int index = 0; index < 8; ++index)
            setPage(index, new FakePage(this, index));
    }

    using DR43_MainWindow::setPage;

    // The fake in a slot.
    Page* fakePage(int index) const { return static_cast<Page*>(const_cast<FakePagesWindow*>(this)->page(index)); }

    QList<Call> calls;
    QMap<int, QByteArray> records; // page records by block; absent: the page gives none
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
    // The calls of one kind that one page logged.
    QList<int> blocksOf(const QString& what, int page) const
    {
        QList<int> out;
        for (const Call& c : calls)
            if (c.what == what && c.b == page)
                out << c.a;
        return out;
    }

    void setMainOutputBandFiveFlag(bool on) override { calls << Call { QStringLiteral("band5"), on ? 1 : 0 }; }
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
