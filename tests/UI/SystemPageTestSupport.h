#pragma once

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/Dialog.h"
#include "UI/WidgetSystem.h"
#include "UI/Widgets/Label.h"
#include "config/ProgramSettings.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QByteArray>
#include <QDebug>
#include <QImage>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

// Helpers of the system page tests: a clock the page's delayed steps run on, a log of
// what the page sends with the clock's time, and access to the prompts it opens.
namespace SystemPageTest {

// Runs the page's delayed steps in the order of their due time when told to advance.
class FakeClock
{
public:
    qint64 now = 0;

    WidgetSystem::Scheduler scheduler()
    {
        return [this](int ms, Qt::TimerType, std::function<void()> action) {
            m_shots.append({ now + ms, m_seq++, std::move(action) });
        };
    }

    int pending() const { return m_shots.size(); }

    void advance(qint64 ms)
    {
        const qint64 end = now + ms;
        for (;;) {
            int next = -1;
            for (int i = 0; i < m_shots.size(); ++i) {
                const Shot& s = m_shots.at(i);
                if (s.due > end)
                    continue;
                if (next < 0 || s.due < m_shots.at(next).due
                    || (s.due == m_shots.at(next).due && s.seq < m_shots.at(next).seq))
                    next = i;
            }
            if (next < 0)
                break;
            const Shot shot = m_shots.takeAt(next);
            now = shot.due;
            shot.action();
        }
        now = end;
    }

private:
    struct Shot
    {
        qint64 due;
        int seq;
        std::function<void()> action;
    };
    QList<Shot> m_shots;
    int m_seq = 0;
};

// What the page sent, with the clock's time: "write <id> <kind> <hex>", "function <code> <value>",
// "readAll", "load <path>", "save <path>", "sendAll", "clearFocus", "limit <group> <value>".
struct Event
{
    qint64 at;
    QString what;
};

class Recorder : public QObject
{
public:
    Recorder(WidgetSystem* page, const FakeClock* clock)
        : m_clock(clock)
    {
        connect(page, &Widget::evt_dataChanged, this, [this](RequestData* d) {
            add(QStringLiteral("write %1 %2 %3")
                    .arg(d->id)
                    .arg(d->kind)
                    .arg(QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(d->payload), d->kind == 7 ? d->payloadLength : 2)
                            .toHex())));
            delete d;
        });
        connect(page, &Widget::evt_systemFunc, this, [this](SystemData* d, bool) {
            add(QStringLiteral("function %1 %2").arg(d->functionCode).arg(d->value()));
            delete d;
        });
        connect(page, &WidgetSystem::evt_RealData, this, [this] { add(QStringLiteral("readAll")); });
        connect(page, &WidgetSystem::evt_loadFile, this, [this](const QString& p) { add("load " + p); });
        connect(page, &WidgetSystem::evt_saveFile, this, [this](const QString& p) { add("save " + p); });
        connect(page, &WidgetSystem::evt_PC_Send_Data, this, [this] { add(QStringLiteral("sendAll")); });
        connect(page, &WidgetSystem::evt_ClearFocus, this, [this] { add(QStringLiteral("clearFocus")); });
        connect(
            page, &WidgetSystem::evt_Music_Volume, this, [this](int v) { add(QStringLiteral("limit 0 %1").arg(v)); });
        connect(page, &WidgetSystem::evt_Mic_Volume, this, [this](int v) { add(QStringLiteral("limit 1 %1").arg(v)); });
        connect(
            page, &WidgetSystem::evt_Echo_Volume, this, [this](int v) { add(QStringLiteral("limit 2 %1").arg(v)); });
    }

    QList<Event> events;

    // The events whose text starts with prefix.
    QList<Event> with(const QString& prefix) const
    {
        QList<Event> found;
        for (const Event& e : events)
            if (e.what.startsWith(prefix))
                found << e;
        return found;
    }
    QStringList texts() const
    {
        QStringList all;
        for (const Event& e : events)
            all << e.what;
        return all;
    }
    void clear() { events.clear(); }

    // Prompts shown are logged too, when the test asks for them.
    void add(const QString& what) { events.append({ m_clock ? m_clock->now : 0, what }); }

private:
    const FakeClock* m_clock;
};

// The prompts of the page that are open now.
inline QList<DialogReset*> openPrompts(WidgetSystem* page)
{
    QList<DialogReset*> open;
    for (DialogReset* box : page->findChildren<DialogReset*>())
        if (box->isVisible())
            open << box;
    return open;
}

// The message of a prompt (its labels but the title).
inline QString promptText(DialogReset* box)
{
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label != box->getTitleLabel() && !label->text().isEmpty())
            return label->text();
    return QString();
}

inline QStringList promptButtons(DialogReset* box)
{
    QStringList texts;
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button != static_cast<QPushButton*>(box->getCloseButton()))
            texts << button->text();
    return texts;
}

// Closes the one open prompt with its first button (accept) or its close button; returns
// its message, or an empty text when no prompt was open.
inline QString answerPrompt(WidgetSystem* page, bool accept = true)
{
    const QList<DialogReset*> open = openPrompts(page);
    if (open.isEmpty())
        return QString();
    DialogReset* box = open.last();
    const QString text = promptText(box);
    if (accept)
        box->accept();
    else
        emit box->getCloseButton()->clicked(false);
    return text;
}

// While it lives, the settings the page reads come from a folder of the test's own.
class SettingsFolder final
{
public:
    explicit SettingsFolder(const QString& folder)
        : m_env("V9PC_SETTINGS_DIR", folder.toLocal8Bit())
    {
        ProgramSettings::reload();
    }
    ~SettingsFolder() { ProgramSettings::reload(); } // a write still waiting goes to that folder

private:
    ScopedEnv m_env;
};

// A new page on clock, its delayed steps run by the clock and what it sends logged in sent.
inline void openPage(std::unique_ptr<WidgetSystem>& page, FakeClock& clock, std::unique_ptr<Recorder>& sent)
{
    clock = FakeClock();
    page = std::make_unique<WidgetSystem>(nullptr);
    page->setScheduler(clock.scheduler());
    sent = std::make_unique<Recorder>(page.get(), &clock);
}

// Answers the prompts the page left open, then deletes the log and the page.
inline void closePage(std::unique_ptr<WidgetSystem>& page, std::unique_ptr<Recorder>& sent)
{
    while (page && !answerPrompt(page.get()).isEmpty()) { }
    sent.reset();
    page.reset();
}

// Renders a page in both languages at its design size into the working folder
// ("system_page_<zh|en>_<suffix>.png") and checks that where no control lies the skin's
// picture shows (points in the picture's pixels).
inline bool renderBothLanguages(const QString& suffix, const QImage& skin, const QList<QPoint>& bare)
{
    for (int language : { 1, 0 }) {
        WidgetSystem page(nullptr);
        page.setLanguage(language);
        page.show();
        page.resize(WidgetSystem::DesignWidth, WidgetSystem::DesignHeight);
        if (!QTest::qWaitForWindowExposed(&page))
            return false;
        const QImage shot = page.grab().toImage();
        if (!shot.save(QStringLiteral("system_page_%1_%2.png").arg(language ? "zh" : "en", suffix))
            || shot.size() != skin.size())
            return false;
        for (const QPoint& p : bare) {
            const QColor a = shot.pixelColor(p);
            const QColor b = skin.pixelColor(p);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) >= 12) {
                qWarning() << "not the skin at" << p;
                return false;
            }
        }
    }
    return true;
}

template <typename T> T* child(WidgetSystem* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

} // namespace SystemPageTest
