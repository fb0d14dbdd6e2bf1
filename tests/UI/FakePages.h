#pragma once

#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/ChannelFace.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Page.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <array>
#include <cstring>

// Stand-ins for the main window's pages and channel faces: a fake page in each slot
// of the equaliser and sound-field pages (0 to 7) records what the window asks of it in
// the call log and keeps what a page would keep (its records, read back as they were
// applied); a test may put one in the system page's slot (8) too. A fake strip and fake
// routes in the window's channel faces keep the fields they are given by channel.
class FakePages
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
        FakePage(DR43_MainWindow* window, FakePages* fakes, int index)
            : Page(window)
            , m_fakes(fakes)
            , m_index(index)
        {
            hide();
        }

        QList<int> recordBlocks() const override
        {
            QList<int> blocks;
            for (int block = 0; block <= 8; ++block)
                if (DR43_MainWindow::pageOfBlock(block) == m_index)
                    blocks << block;
            return blocks;
        }
        bool readRecord(int block, uint8_t* record, int size) override
        {
            m_fakes->calls << Call { QStringLiteral("read"), block, size };
            if (!m_fakes->records.contains(block))
                return false;
            std::memcpy(record, m_fakes->records.value(block).constData(), static_cast<size_t>(size));
            return true;
        }
        bool applyRecord(int block, const uint8_t* record, int length) override
        {
            m_fakes->calls << Call { QStringLiteral("apply"), block, length };
            m_fakes->records.insert(block, QByteArray(reinterpret_cast<const char*>(record), length));
            return true;
        }
        // The output pages (3 to 6) log their enabling and their focus clearing.
        void setPageEnabled(bool enabled) override
        {
            if (isOutputPage())
                m_fakes->calls << Call { QStringLiteral("enable"), enabled ? 1 : 0, m_index };
        }
        void clearFocusFor(FocusReason reason) override
        {
            if (isOutputPage() && reason != FocusReason::Any)
                m_fakes->calls << Call { QStringLiteral("focus"), reason == FocusReason::WorkMode ? 1 : 0, m_index };
        }
        bool applyBackupRecord(int block, const uint8_t* record, int length) override
        {
            m_fakes->calls << Call { QStringLiteral("backup"), block, length };
            return applyRecord(block, record, length);
        }
        // Logged as the delay num of the page's output, as the pages know them.
        void setDelayMemory(int output, int code) override
        {
            static const QMap<int, std::array<int, 2>> nums { { 3, { 4, 5 } }, { 4, { 8, 16 } }, { 5, { 6, 0 } },
                { 6, { 7, 0 } } };
            m_fakes->calls << Call { QStringLiteral("delay"), nums.value(m_index).at(size_t(output)), code };
        }
        // The sound-field page shows it and writes a delay, as its slot does.
        void followDelay(int num, float ms) override
        {
            m_fakes->calls << Call { QStringLiteral("sound"), num, qRound(ms * 10.0f) };
            handOver(RequestData::write(5, 288));
        }
        void markVolumeLimited(int source, int value) override
        {
            m_fakes->calls << Call { QStringLiteral("mark"), source, value };
        }
        WidgetCurveConfig* bandEditor() const override
        {
            return m_index < 7 ? m_fakes->editors[static_cast<size_t>(m_index)] : nullptr;
        }

    private:
        bool isOutputPage() const { return m_index >= 3 && m_index <= 6; }

        FakePages* m_fakes;
        int m_index;
    };

    // Keeps the channel fields of one part: strip fields of a 210-byte record, or route rows.
    class FakeChannelFace : public ChannelFace
    {
    public:
        FakeChannelFace(QMap<int, QByteArray>& fields, bool strip)
            : m_fields(fields)
            , m_strip(strip)
        {
        }
        void readChannel(int channel, uint8_t* bytes) override
        {
            if (!m_fields.contains(channel))
                return;
            const QByteArray& s = m_fields[channel];
            if (!m_strip) {
                std::memcpy(bytes, s.constData(), 28);
                return;
            }
            for (int at : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 })
                bytes[at] = static_cast<uint8_t>(s.at(at));
        }
        void applyChannel(int channel, const uint8_t* bytes) override
        {
            if (!m_strip) {
                m_fields.insert(channel, QByteArray(reinterpret_cast<const char*>(bytes), 28));
                return;
            }
            QByteArray s(210, '\0');
            for (int at : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 })
                s[at] = static_cast<char>(bytes[at]);
            m_fields.insert(channel, s);
        }

    private:
        QMap<int, QByteArray>& m_fields;
        bool m_strip;
    };

    // Puts the fakes in the window's page slots 0 to 7 and its channel faces; the fakes
    // must outlive the window.
    explicit FakePages(DR43_MainWindow* window)
        : m_owner(window)
    {
        for (int index = 0; index < 8; ++index)
            window->setPage(index, new FakePage(window, this, index));
        window->setChannelFace(DR43_MainWindow::ChannelPart::Strip, &m_strip);
        window->setChannelFace(DR43_MainWindow::ChannelPart::Route, &m_route);
    }

    // Puts a fake page in a slot and gives it back.
    Page* putFakePage(int index)
    {
        auto* fake = new FakePage(m_owner, this, index);
        m_owner->setPage(index, fake);
        return fake;
    }

    // The fake in a slot.
    Page* fakePage(int index) const { return static_cast<Page*>(m_owner->page(index)); }

    QList<Call> calls;
    QMap<int, QByteArray> records; // page records by block; absent: the page gives none
    std::array<WidgetCurveConfig*, 7> editors {};
    QMap<int, QByteArray> strips; // channel -> 210-byte record with the strip's fields
    QMap<int, QByteArray> routes; // channel -> 28-byte route row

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

private:
    DR43_MainWindow* m_owner;
    FakeChannelFace m_strip { strips, true };
    FakeChannelFace m_route { routes, false };
};
