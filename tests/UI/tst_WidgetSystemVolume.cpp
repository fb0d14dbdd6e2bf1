/*
 * Exercises the music, mic and effect volume groups of the system page, each with a start and a
 * limit slider mirrored by number edits. A start move is written at once, while a changed limit
 * waits for on_timeout_Music, the 300 ms check, which the tests call by hand through check(); its
 * writes land 80, 180 and 280 ms later on the fake clock. Slider positions are hundredths (3300
 * shows as 33), and the written payload is the whole value in hex followed by 00, e.g. 60 becomes
 * 3c00. Only checkTimerRuns uses a real page clock.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;

// Start volumes and limits: what a move writes at once, and what the 300 ms check sends
// at +80, +180 and +280 ms, on a fake clock.
class tst_WidgetSystemVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sliderShowsItsValueBeforeTheSlot();
    void startOverTheLimitSnapsBack();
    void loweredLimitTimeline();
    void raisedLimitSendsOnlyTheLimit();
    void equalLimitPullsNothing();
    void oneWritePerPeriod();
    void groupsSideBySide();
    void effectStopsAt70();
    void reports();
    void checkTimerRuns();

private:
    // Both helpers find the page's controls by object name.
    Slider* slider(const char* name) { return child<Slider>(m_page.get(), name); }
    LineEditNum* edit(const char* name) { return child<LineEditNum>(m_page.get(), name); }
    // One 300 ms check and the 280 ms after it.
    void check()
    {
        m_page->on_timeout_Music();
        // Advancing 300 ms runs all three delayed writes, the last at +280, before the next check
        // would start.
        m_clock.advance(300);
    }

    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    // Replaced by openPage for each test and released by closePage afterwards.
    std::unique_ptr<WidgetSystem> m_page;
    FakeClock m_clock;
    std::unique_ptr<Recorder> m_sent;
};

void tst_WidgetSystemVolume::initTestCase()
{
    MainWindowTest::loadStartupState();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
}

void tst_WidgetSystemVolume::init()
{
    openPage(m_page, m_clock, m_sent);
}

void tst_WidgetSystemVolume::cleanup()
{
    closePage(m_page, m_sent);
}

void tst_WidgetSystemVolume::sliderShowsItsValueBeforeTheSlot()
{
    // A user's move: the edit shows it, the slot writes it.
    slider("m_slider_Mic_Start")->setValue(3300);
    QCOMPARE(edit("m_le_Mic_Start")->getValue(), 33.0f);
    // 33 is 0x21, hence the payload 2100.
    QCOMPARE(m_sent->texts(), QStringList { "write 628 5 2100" });
    slider("m_slider_Mic_Limit")->setValue(2000);
    // Moving the limit to 20, below the start of 33, pulls the start edit and slider down to 20.
    QCOMPARE(edit("m_le_Mic_Limit")->getValue(), 20.0f);
    QCOMPARE(edit("m_le_Mic_Start")->getValue(), 20.0f);
    QCOMPARE(slider("m_slider_Mic_Start")->getValue(), 20.0f);
    // limit(1) is the mic group; showLimit(0, …) in reports drives the music controls, so group 0
    // is music.
    QCOMPARE(m_page->limit(1), 20);
}

void tst_WidgetSystemVolume::startOverTheLimitSnapsBack()
{
    m_page->on_Music_limit(50);
    m_sent->clear();
    m_page->on_Music_start(60.7f);
    // 60.7 is above the limit of 50, so 50 (0x32) is written instead and both controls snap back
    // to it.
    QCOMPARE(m_sent->texts(), QStringList { "write 626 5 3200" });
    QCOMPARE(slider("m_slider_Music_Start")->getValue(), 50.0f);
    QCOMPARE(edit("m_le_Music_Start")->getValue(), 50.0f);
}

void tst_WidgetSystemVolume::loweredLimitTimeline()
{
    m_page->on_Music_start(60);
    m_sent->clear();
    // 120 ms into the period, so the change does not line up with a check.
    m_clock.advance(120); // the change falls between two checks
    m_page->on_Music_limit(50);
    QCOMPARE(edit("m_le_Music_Start")->getValue(), 50.0f);
    QCOMPARE(slider("m_slider_Music_Start")->getValue(), 50.0f);
    // The start display is clamped at once, but no write is recorded until the next check.
    QCOMPARE(m_sent->texts(), QStringList { "limit 0 50" }); // nothing written yet
    m_page->set_Music_Volume(true, 50); // the main window found its volume at or over 50
    m_sent->clear();
    const qint64 t0 = m_clock.now;
    check();
    // The writes follow the order 627 at +80, 632 at +180 and 626 at +280.
    QCOMPARE(m_sent->texts(), (QStringList { "write 627 5 3200", "write 632 5 3200", "write 626 5 3200" }));
    QCOMPARE(m_sent->events.at(0).at - t0, 80);
    QCOMPARE(m_sent->events.at(1).at - t0, 180);
    QCOMPARE(m_sent->events.at(2).at - t0, 280);
    m_sent->clear();
    check();
    // A second check with nothing changed sends nothing.
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemVolume::raisedLimitSendsOnlyTheLimit()
{
    m_page->on_Mic_start(30);
    m_page->on_Mic_limit(60);
    m_sent->clear();
    check();
    // Raising the limit above the start writes only the new limit, 60 = 0x3c, and leaves the start
    // at 30.
    QCOMPARE(m_sent->texts(), QStringList { "write 629 5 3c00" });
    QCOMPARE(edit("m_le_Mic_Start")->getValue(), 30.0f);
}

void tst_WidgetSystemVolume::equalLimitPullsNothing()
{
    m_page->on_Effect_start(40);
    m_page->on_Effect_limit(40);
    QCOMPARE(edit("m_le_Effect_Start")->getValue(), 40.0f);
    m_sent->clear();
    check();
    // A limit equal to the start writes only the limit, 40 = 0x28, with no start write.
    QCOMPARE(m_sent->texts(), QStringList { "write 631 5 2800" });
}

void tst_WidgetSystemVolume::oneWritePerPeriod()
{
    m_page->on_Music_limit(70);
    m_page->on_Music_limit(60);
    // Three limit changes before one check still lead to a single write.
    m_page->on_Music_limit(55);
    m_sent->clear();
    m_page->on_timeout_Music();
    m_clock.advance(50);
    m_page->on_Music_limit(52); // before the limit shot: that shot sends the latest
    m_clock.advance(250);
    QCOMPARE(m_sent->with("write").size(), 1);
    // The write sent at +80 carries 52 (0x34), the value set at +50, not 55.
    QCOMPARE(m_sent->with("write").at(0).what, QStringLiteral("write 627 5 3400"));
    // A check that finds the shot still waiting adds none of its own.
    m_page->on_Music_limit(51);
    m_page->on_timeout_Music();
    m_page->on_timeout_Music();
    m_clock.advance(300);
    // 51 with two checks in a row adds exactly one write, giving two for 627 in total.
    QCOMPARE(m_sent->with("write 627").size(), 2);
}

void tst_WidgetSystemVolume::groupsSideBySide()
{
    m_page->on_Effect_start(65);
    m_page->on_Music_start(70);
    m_page->on_Effect_limit(60);
    m_page->on_Music_limit(66);
    m_page->set_Echo_Volume(true, 60);
    m_sent->clear();
    const qint64 t0 = m_clock.now;
    check();
    // Both groups share the same offsets, music before effect at each: the limits 66 (0x42) and 60
    // (0x3c) at +80, then the starts clamped to those limits at +280.
    QCOMPARE(m_sent->texts(),
        (QStringList {
            "write 627 5 4200", "write 631 5 3c00", "write 634 5 3c00", "write 626 5 4200", "write 630 5 3c00" }));
    QCOMPARE(m_sent->events.at(0).at - t0, 80);
    QCOMPARE(m_sent->events.at(1).at - t0, 80);
    // Only the effect group, whose volume was reported by set_Echo_Volume, gets a +180 write;
    // music, with no set_Music_Volume call, gets none.
    QCOMPARE(m_sent->events.at(2).at - t0, 180);
    QCOMPARE(m_sent->events.at(3).at - t0, 280);
    QCOMPARE(m_sent->events.at(4).at - t0, 280);
}

void tst_WidgetSystemVolume::effectStopsAt70()
{
    // The handles' ranges: 0..70 for the effect rows, 0..84 for the others.
    QCOMPARE(slider("m_slider_Effect_Limit")->value(), 7000);
    QCOMPARE(slider("m_slider_Effect_Limit")->maximum(), 7000);
    QCOMPARE(slider("m_slider_Effect_Start")->maximum(), 7000);
    QCOMPARE(slider("m_slider_Music_Limit")->maximum(), 8400);
    QCOMPARE(slider("m_slider_Mic_Start")->maximum(), 8400);
    slider("m_slider_Effect_Start")->setValue(9000);
    // 9000 is clamped to the maximum of 7000 and written as 70 (0x46).
    QCOMPARE(slider("m_slider_Effect_Start")->value(), 7000);
    QCOMPARE(m_sent->texts(), QStringList { "write 630 5 4600" });
}

void tst_WidgetSystemVolume::reports()
{
    m_page->showLimit(0, 60);
    QCOMPARE(m_page->limit(0), 60);
    QCOMPARE(edit("m_le_Music_Limit")->getValue(), 60.0f);
    QCOMPARE(slider("m_slider_Music_Limit")->getValue(), 60.0f);
    // The third argument caps the shown start: 90 becomes 84, while 70, below the cap, is shown as
    // it is.
    m_page->showStart(0, 90, 84);
    QCOMPARE(edit("m_le_Music_Start")->getValue(), 84.0f);
    m_page->showStart(0, 70, 84);
    QCOMPARE(slider("m_slider_Music_Start")->getValue(), 70.0f);
    check();
    QVERIFY(m_sent->events.isEmpty()); // reports send nothing
}

void tst_WidgetSystemVolume::checkTimerRuns()
{
    // With the real clock: the 300 ms check sends a changed limit by itself.
    WidgetSystem page(nullptr);
    Recorder sent(&page, nullptr);
    page.on_Mic_limit(44);
    QTRY_COMPARE_WITH_TIMEOUT(sent.with("write 629").size(), 1, 10000);
    // 44 is 0x2c.
    QCOMPARE(sent.with("write 629").at(0).what, QStringLiteral("write 629 5 2c00"));
}

QTEST_MAIN(tst_WidgetSystemVolume)
#include "tst_WidgetSystemVolume.moc"
