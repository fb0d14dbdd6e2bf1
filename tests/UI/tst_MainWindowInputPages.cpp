/*
 * Builds a fresh main window for each test from a loaded startup state and checks its input pages.
 * The checks cover which widget sits at which page index and where, how the page buttons switch
 * pages, and which user edits are relayed as writes through evt_dataChanged. They also cover how
 * reports passed to on_updateUi reach the widgets and the global g_pageRecords without being sent
 * back. Every relayed RequestData is collected in m_relayed, and the test frees it in cleanup, so
 * the receiver owns what the window emits. g_delayParams and g_pageRecords are globals shared with
 * the window, so a test can see and change what the window stores.
 */
#include "InputPagesTestSupport.h"
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetScroll.h"
#include "UI/WidgetSound.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

// The input pages inside the main window: where they stand, what reaches them from
// the unit, what they store in the page records, and how they look in both languages.
class tst_MainWindowInputPages : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: loads the startup state and removes the language file, so each window here starts
    // without a stored language choice.
    void initTestCase();
    void init();
    void cleanup();

    void pagesStandWhereTheWindowPutsThem();
    void navigationShowsInputPages();
    void writesReachTheWindow();
    void pageRecordsAreShownNotSent_data();
    void pageRecordsAreShownNotSent();
    void micRecordWhileAnotherPageIsShown();
    void portAndGainReports();
    void leavingStoresTheRecord();
    void soundFieldShowsOutputDelays();
    void routeRowsAndSource();
    void channelColumnScrolls();
    void languageRelabelsPages();
    void pagesRenderInBothLanguages();

private:
    QWidget* pageByName(const QString& name) const;

    std::unique_ptr<DR43_MainWindow> m_window;
    std::unique_ptr<inputtest::Recorder> m_rec;
    QList<RequestData*> m_relayed;
};

void tst_MainWindowInputPages::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowInputPages::init()
{
    // Reset before each window is built, because routeRowsAndSource leaves the global source mode
    // at 1 through a report.
    g_delayParams.inputSourceMode = 2;
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // Stands in for the device layer: takes the relayed writes.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) { m_relayed << d; });
}

void tst_MainWindowInputPages::cleanup()
{
    // The receiver owns each emitted RequestData, so each test's writes are freed here before the
    // next test starts.
    qDeleteAll(m_relayed);
    m_relayed.clear();
    m_window.reset();
    MainWindowTest::removeLanguageFile();
}

// Maps the rendering test's names to widgets: music, mic, effect and sound are page indices 0, 1,
// 2 and 7, and any other name (here only "route") yields the route setting panel.
QWidget* tst_MainWindowInputPages::pageByName(const QString& name) const
{
    if (name == QLatin1String("music"))
        return m_window->page(0);
    if (name == QLatin1String("mic"))
        return m_window->page(1);
    if (name == QLatin1String("effect"))
        return m_window->page(2);
    if (name == QLatin1String("sound"))
        return m_window->page(7);
    return m_window->routeSetting();
}

void tst_MainWindowInputPages::pagesStandWhereTheWindowPutsThem()
{
    // The casts return null if a different widget stands at an index, so these pin input pages to
    // 0, 1 and 2 and the sound field to 7.
    QVERIFY(qobject_cast<WidgetMusic*>(m_window->page(0)));
    QVERIFY(qobject_cast<WidgetMic*>(m_window->page(1)));
    QVERIFY(qobject_cast<WidgetEffect*>(m_window->page(2)));
    QVERIFY(qobject_cast<WidgetSound*>(m_window->page(7)));
    // Rects are in window coordinates at design size: the sound page sits 48 px lower and is 30 px
    // shorter than the music page (90 against 42, 650 against 680).
    QCOMPARE(m_window->page(0)->geometry(), QRect(140, 42, 1190, 680));
    QCOMPARE(m_window->page(7)->geometry(), QRect(140, 90, 1190, 650));
    QCOMPARE(m_window->routeSetting()->geometry(), QRect(8, 56, 1200, 404));
    // At start only the music page is current; the route panel and sound page stay hidden until
    // chosen.
    QVERIFY(m_window->routeSetting()->isHidden());
    QVERIFY(m_window->page(7)->isHidden());
    QCOMPARE(m_window->currentWidget(), m_window->page(0));
    QVERIFY(qobject_cast<WidgetScroll2*>(m_window->channelColumn()));
    // Building the window sent nothing of the pages' own.
    QVERIFY(m_relayed.isEmpty());
}

void tst_MainWindowInputPages::navigationShowsInputPages()
{
    // isVisible on a page is only true once its top-level window is shown, so the window must be
    // exposed first.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Visits microphone, effect and back to music, so each step leaves a page that was shown.
    for (int index : { 1, 2, 0 }) {
        m_window->pageButtons().at(index)->click();
        QCOMPARE(m_window->currentWidget(), m_window->page(index));
        QVERIFY(m_window->page(index)->isVisible());
        // currentPage counts from 1: list index 1 (microphone) gives page 2.
        QCOMPARE(m_window->currentPage(), index + 1);
        for (int other : { 0, 1, 2 })
            if (other != index)
                QVERIFY(!m_window->page(other)->isVisible());
        // The window's pass button follows the page's band editor.
        auto* page = static_cast<InputPage*>(m_window->page(index));
        // All three input pages share the InputPage base with a curve editor, and after every
        // switch mode button 5 must mirror that page's pass switch.
        QCOMPARE(m_window->modeButton(5)->getValue(), page->curveConfig()->passSwitch()->getValue());
    }
}

void tst_MainWindowInputPages::writesReachTheWindow()
{
    // Each of the four edits must relay exactly one write, in the order made, so the count of 4
    // also proves there are no extra writes.
    auto* music = static_cast<WidgetMusic*>(m_window->page(0));
    music->gainCombo()->setCurrentIndex(1);
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    mic->fbeCombo()->setCurrentIndex(3);
    auto* effect = static_cast<WidgetEffect*>(m_window->page(2));
    effect->slider(WidgetEffect::EchoRepeat)->setValue(4000);
    auto* sound = static_cast<WidgetSound*>(m_window->page(7));
    // Sound slider 2 at 1000 is sent as the 16-bit value 100, a tenth of the slider position.
    sound->slider(2)->setValue(1000);
    QCOMPARE(m_relayed.size(), 4);
    QCOMPARE(m_relayed.at(0)->id, 623);
    QCOMPARE(m_relayed.at(1)->id, 43);
    QCOMPARE(m_relayed.at(2)->id, 131);
    QCOMPARE(m_relayed.at(3)->id, 176);
    QCOMPARE(m_relayed.at(3)->i16(0), int16_t(100));
}

void tst_MainWindowInputPages::pageRecordsAreShownNotSent_data()
{
    // Each row is one slice of g_pageRecords, laid end to end: 0+116=116, 116+164=280, 280+54=334,
    // so reverb ends at byte 381.
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::newRow("music") << 0 << 0 << 116;
    QTest::newRow("microphone") << 1 << 116 << 164;
    QTest::newRow("echo") << 3 << 280 << 54;
    QTest::newRow("reverb") << 4 << 334 << 48;
}

void tst_MainWindowInputPages::pageRecordsAreShownNotSent()
{
    QFETCH(int, block);
    QFETCH(int, offset);
    QFETCH(int, size);
    // A record the pages make themselves, with values changed.
    m_window->m_SaveModeFile_Init();
    // Copies the slice as the pages filled it, so only the one field changed below differs from
    // what is already shown.
    QByteArray record(reinterpret_cast<const char*>(g_pageRecords.bytes) + offset, size);
    auto* music = static_cast<WidgetMusic*>(m_window->page(0));
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    auto* effect = static_cast<WidgetEffect*>(m_window->page(2));
    // Each case changes one field whose effect on screen is checked at the end; blocks 3 and 4
    // both land on the effect page.
    switch (block) {
    case 0:
        reinterpret_cast<ParamsConfig_Music*>(record.data())->nMusicHPF = 66;
        break;
    case 1:
        reinterpret_cast<ParamsConfig_Mic*>(record.data())->nMicRatio = 33;
        break;
    case 3:
        reinterpret_cast<ParamsConfig_Echo*>(record.data())->nEchoRepeat = 81;
        break;
    default:
        reinterpret_cast<ParamsConfig_Reverb*>(record.data())->nReverbTime = 40;
        break;
    }
    // Report 636 carries one block of page records; the block number picks both the slice it is
    // stored in and the page it updates.
    m_window->on_updateUi(MainWindowTest::report(636, block, record));
    // Waits so that any queued or timed write would have been relayed before the empty check.
    QTest::qWait(60);
    QVERIFY(m_relayed.isEmpty());
    // The report is stored byte for byte into its own slice of the global records.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes) + offset, size), record);
    switch (block) {
    case 0:
        // The music HPF slider runs at 100 steps per record unit: 66 in the record shows as 6600.
        QCOMPARE(music->hpfSlider()->value(), 6600);
        break;
    case 1:
        QCOMPARE(mic->ratioSlider()->value(), 33);
        break;
    case 3:
        QCOMPARE(effect->box(WidgetEffect::EchoRepeat)->text(), QStringLiteral("81%"));
        break;
    default:
        QCOMPARE(effect->box(WidgetEffect::ReverbTime)->text(), QStringLiteral("2500ms"));
        break;
    }
}

void tst_MainWindowInputPages::micRecordWhileAnotherPageIsShown()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    // Starts from the page's own record, so only the attack field differs.
    ParamsConfig_Mic r = mic->get_Mic_Data();
    r.nMicAttack = 12;
    m_window->on_updateUi(MainWindowTest::report(636, 1, QByteArray(reinterpret_cast<const char*>(&r), sizeof r)));
    // The hidden microphone page updates its readout, yet the report switches nothing: music stays
    // current and shown.
    QCOMPARE(mic->attackReadout()->text(), QStringLiteral("32.0ms"));
    QVERIFY(!mic->isVisible());
    QVERIFY(m_window->page(0)->isVisible());
    QCOMPARE(m_window->currentWidget(), m_window->page(0));
}

void tst_MainWindowInputPages::portAndGainReports()
{
    auto* music = static_cast<WidgetMusic*>(m_window->page(0));
    // Report 639 sets the music page's port, and 623, the id the gain combo writes with, sets the
    // combo index; neither is echoed back as a write.
    m_window->on_updateUi(MainWindowTest::report(639, 0, QByteArray::fromHex("0300")));
    QCOMPARE(music->currentPort(), 3);
    m_window->on_updateUi(MainWindowTest::report(623, 0, QByteArray::fromHex("0200")));
    QCOMPARE(music->gainCombo()->currentIndex(), 2);
    QVERIFY(m_relayed.isEmpty());
}

void tst_MainWindowInputPages::leavingStoresTheRecord()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->pageButtons().at(1)->click(); // microphone
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    // A user change on the shown page; it stays in the widget until the page is left.
    mic->ratioSlider()->setValue(17);
    // Fills the whole record area with a marker, so the checks below can tell which bytes leaving
    // a page rewrote.
    std::memset(g_pageRecords.bytes, 0xAB, sizeof g_pageRecords.bytes);
    m_window->pageButtons().at(0)->click(); // music: the microphone record is stored
    // The stored slice must equal what the page reports now, including the ratio 17 just set.
    const ParamsConfig_Mic expected = mic->get_Mic_Data();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes) + PageRecords::MicOffset,
                 PageRecords::MicSize),
        QByteArray(reinterpret_cast<const char*>(&expected), sizeof expected));
    QCOMPARE(int(reinterpret_cast<const ParamsConfig_Mic*>(g_pageRecords.bytes + PageRecords::MicOffset)->nMicRatio),
        17);
    // Byte 0 (music) and the echo start keep the marker: leaving a page writes only its own slice.
    QCOMPARE(g_pageRecords.bytes[0], uint8_t(0xAB));
    QCOMPARE(g_pageRecords.bytes[PageRecords::EchoOffset], uint8_t(0xAB));

    m_window->pageButtons().at(2)->click(); // effect
    m_window->pageButtons().at(0)->click(); // leaves the effect page: echo and reverb stored
    // Only 54 bytes, the echo slice size in the table above, are compared.
    const ParamsConfig_Echo echo = static_cast<WidgetEffect*>(m_window->page(2))->get_Echo_Data();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes) + PageRecords::EchoOffset, 54),
        QByteArray(reinterpret_cast<const char*>(&echo), 54));
}

void tst_MainWindowInputPages::soundFieldShowsOutputDelays()
{
    auto* sound = static_cast<WidgetSound*>(m_window->page(7));
    // Spies on the page's own signal to see whether a delay set by the window is passed on.
    QSignalSpy reported(sound, &WidgetSound::evt_Sound_Delay);
    // Delay 255 for channel 16 drives sound control 1: the slider goes to 2550 (ten times), the
    // edit to 25.5 (a tenth), and the icon moves and relabels.
    m_window->on_Sound_Delay(16, 255);
    QCOMPARE(sound->slider(1)->value(), 2550);
    QCOMPARE(sound->valueEdit(1)->getValue(), 25.5f);
    QCOMPARE(sound->icon(1)->pos(), QPoint(695, 432));
    QCOMPARE(sound->icon(1)->readout()->text(), QStringLiteral("8.65米"));
    // The page re-emits the same pair once, yet no write is relayed, so a value set this way is
    // not sent back.
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 16);
    QCOMPARE(reported.at(0).at(1).toInt(), 255);
    QVERIFY(m_relayed.isEmpty());
    // A call for channel 9 emits nothing more, and the later count shows it wrote nothing either.
    m_window->on_Sound_Delay(9, 100);
    QCOMPARE(reported.size(), 1);
    // The relay is back: a user's change is written.
    sound->slider(1)->setValue(100);
    QCOMPARE(m_relayed.size(), 1);
    QCOMPARE(m_relayed.at(0)->id, 509);
}

void tst_MainWindowInputPages::routeRowsAndSource()
{
    QByteArray row(28, char(0xA5));
    // Report 21 sets the global source mode to 1 and moves the route input focus to variant 1.
    m_window->on_updateUi(MainWindowTest::report(21, 0, QByteArray::fromHex("00010100000000")));
    QCOMPARE(g_delayParams.inputSourceMode, 1);
    QCOMPARE(m_window->routeSetting()->routeInput()->focusVariant(), 1);
    m_window->on_routeSwitch(true);
    // The window is not shown in this test, so isVisibleTo accepts the panel being shown relative
    // to the window.
    QVERIFY(m_window->routeSetting()->isVisible() || m_window->routeSetting()->isVisibleTo(m_window.get()));
    m_window->on_routeSwitch(false);
    QVERIFY(m_window->routeSetting()->isHidden());
    // A source change to 5 moves the focus to variant 2.
    m_window->on_soundSourceChanged(5);
    QCOMPARE(m_window->routeSetting()->routeInput()->focusVariant(), 2);
}

void tst_MainWindowInputPages::channelColumnScrolls()
{
    auto* scroll = qobject_cast<WidgetScroll2*>(m_window->channelColumn());
    QVERIFY(scroll);
    // Every channel button is moved into the scroll content, so the scroll holds the same number
    // of buttons.
    QCOMPARE(scroll->buttons().size(), m_window->channelButtons().size());
    QCOMPARE(m_window->channelButtons().at(2)->parentWidget(), static_cast<QWidget*>(scroll->content()));
    // One click of the down button moves the content up 5 px, and the up button brings it back to
    // 0.
    m_window->scrollDownButton()->click();
    QCOMPARE(scroll->content()->y(), -5);
    m_window->scrollUpButton()->click();
    QCOMPARE(scroll->content()->y(), 0);
}

void tst_MainWindowInputPages::languageRelabelsPages()
{
    // English relabels the captions already built on each page, and switching back restores the
    // Chinese text on the same label objects.
    m_window->on_languageChangEnglish();
    auto* music = static_cast<WidgetMusic*>(m_window->page(0));
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    auto* effect = static_cast<WidgetEffect*>(m_window->page(2));
    QCOMPARE(music->caption(3)->text(), QStringLiteral("LHP :"));
    QCOMPARE(mic->caption(5)->text(), QStringLiteral("Limit Ratio :"));
    QCOMPARE(effect->caption(WidgetEffect::EchoLevel)->text(), QStringLiteral("ECHO Level :"));
    m_window->on_languageChangChinese();
    QCOMPARE(music->caption(3)->text(), QStringLiteral("滤波器斜率 :"));
    QCOMPARE(mic->caption(5)->text(), QStringLiteral("压限比例 :"));
}

void tst_MainWindowInputPages::pagesRenderInBothLanguages()
{
    // Each page at the design size and at twice it, Chinese first, then English; the
    // pictures go to shots/ for a look.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Pictures go under the working directory, which is created if needed; a failed save fails the
    // test.
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("shots"));
    QDir().mkpath(dir);
    QStringList problems;
    // 1 is Chinese, the starting language, so only English needs a switch.
    for (int language : { 1, 0 }) {
        if (language == 0)
            m_window->on_languageChangEnglish();
        for (const char* name : { "music", "mic", "effect", "sound", "route" }) {
            const QString page = QString::fromLatin1(name);
            QWidget* w = pageByName(page);
            // Shown and raised so that normally hidden panels, such as sound and route, lay out
            // and paint before the render.
            w->show();
            w->raise();
            QCoreApplication::processEvents();
            // Each render must scale exactly: the 1190x680 music page gives 2380x1360 at 2x, saved
            // as music_zh_2x.png.
            for (qreal ratio : { 1.0, 2.0 }) {
                const QImage image = inputtest::render(w, ratio);
                QCOMPARE(image.size(), w->size() * ratio);
                QVERIFY(image.save(
                    QStringLiteral("%1/%2_%3_%4x.png").arg(dir, page, language ? "zh" : "en").arg(ratio)));
            }
            // Problems from every page and language are gathered first, so one run reports them
            // all in the final check.
            for (const QString& p : inputtest::cutOrOverlappingTexts(w))
                problems << QStringLiteral("%1 %2: %3").arg(page, language ? "zh" : "en", p);
            w->hide();
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_MainWindowInputPages)
#include "tst_MainWindowInputPages.moc"
