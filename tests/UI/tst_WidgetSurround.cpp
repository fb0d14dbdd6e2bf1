/*
 * Tests the surround output page against a fresh WidgetSurround that init builds before each test
 * and cleanup destroys afterwards, with the global disco flag cleared both times so each row picks
 * its own work mode. Most tests attach a Log to the page and drive a control through the
 * OutputPageTest helpers, a direct click or an emitted signal. They then check that the log holds
 * exactly the expected write, an id and an integer, and check the text the matching read-only edit
 * shows. Record tests encode an OutputRecord, pass it to set_Surround_Data, and compare what
 * get_Surround_Data decodes to. Layout, enabling, focus, scaling and language tests read the
 * page's widgets through its accessors.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/WidgetSurround.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QtTest>

#include <memory>

using namespace OutputRules;
using OutputPageTest::Log;

// The surround page: construction, every control's write in both work modes, the
// high-pass and its curve handle, set-data and get-data, focus, enabling, scaling and
// language.
class tst_WidgetSurround : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init builds a page.
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void hiddenBandsStillWrite_data();
    void hiddenBandsStillWrite();
    void stateAfterConstruction();
    void writes_data();
    void writes();
    void delayReportedBeforeTheWrite();
    void highPassFromTheCurve_data();
    void highPassFromTheCurve();
    void highPassOffGoesTo19_6();
    void unknownSendersChangeNothing();
    void setDataShowsTheWorkModeHalfWithoutSending();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void getDataTakesDelaysFromTheMemory();
    void limiterIndexOutsideItsList_data();
    void limiterIndexOutsideItsList();
    void refreshGivesTheLeftMuteFocus();
    void clearFocusVisitsBandsOneToFive();
    void setAllEnable();
    void scaling();
    void language();

private:
    std::unique_ptr<WidgetSurround> m_page;
};

void tst_WidgetSurround::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_WidgetSurround::init()
{
    // Cleared before construction, so every page is built in the sing mode whatever the previous
    // test left.
    g_isDiscoMode = false;
    m_page = std::make_unique<WidgetSurround>(nullptr);
}

void tst_WidgetSurround::cleanup()
{
    // The page goes first; cleanup runs even after a failed check, so the flag below is reset in
    // every case.
    m_page.reset();
    g_isDiscoMode = false;
}

void tst_WidgetSurround::construction()
{
    WidgetSurround& p = *m_page;
    // The constructed geometry is also the design rectangle that scaling starts from (checked at
    // the end of this test).
    QCOMPARE(p.geometry(), QRect(140, 42, 1190, 680));
    QCOMPARE(p.channel(), 5);
    QCOMPARE(p.crossover()->pos(), QPoint(1025, 0));
    QVERIFY(p.crossover()->isHidden());
    QCOMPARE(p.curveConfig()->pos(), QPoint(18, 0));
    // All 31 band editors exist; the first three are shown.
    QCOMPARE(p.curveConfig()->bandCount(), 31);
    // Bands are numbered from 1, so 31 is the last valid item and 32 must give a null item.
    QVERIFY(p.curveConfig()->item(31));
    QVERIFY(!p.curveConfig()->item(32));
    // isVisibleTo is measured against the config widget, so the page never has to be shown for
    // this check.
    QVERIFY(p.curveConfig()->item(3)->isVisibleTo(p.curveConfig()));
    for (int band = 4; band <= 31; ++band)
        QVERIFY2(!p.curveConfig()->item(band)->isVisibleTo(p.curveConfig()), qPrintable(QString::number(band)));
    QCOMPARE(p.curve()->pos(), QPoint(43, 340));
    QCOMPARE(p.levelSlider(OutputPage::Music)->geometry(), QRect(383, 36, 181, 22));
    QCOMPARE(p.levelEdit(OutputPage::Reverb)->geometry(), QRect(509, 164, 78, 26));
    QCOMPARE(p.phaseButton(OutputPage::Reverb)->geometry(), QRect(573, 196, 14, 14));
    QCOMPARE(p.ratioSlider()->geometry(), QRect(610, 192, 204, 22));
    QCOMPARE(p.highPassEdit()->geometry(), QRect(963, 8, 78, 26));
    QCOMPARE(p.delaySlider(1)->geometry(), QRect(837, 140, 204, 22));
    QCOMPARE(p.muteButton(1)->geometry(), QRect(996, 180, 47, 20));
    QCOMPARE(p.phaseButtons().size(), 4);
    QCOMPARE(p.valueEdits().size(), 11);
    // The value edits only display what their sliders set: no focus, and mouse events pass through
    // to what lies beneath.
    for (QLineEdit* edit : p.valueEdits()) {
        QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        QVERIFY(edit->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QCOMPARE(p.levelEdit(OutputPage::Music)->text(), QStringLiteral("0%"));
    QCOMPARE(p.startLevelEdit()->text(), QStringLiteral("-20dBu"));
    QCOMPARE(p.attackEdit()->text(), QStringLiteral("0.5ms"));
    QCOMPARE(p.releaseEdit()->text(), QStringLiteral("Atk x 2"));
    QCOMPARE(p.ratioEdit()->text(), QStringLiteral("1.0"));
    QCOMPARE(p.highPassEdit()->text(), QStringLiteral("OFF"));
    QCOMPARE(p.levelCaption(OutputPage::Mic)->text(), QStringLiteral("麦克风电平 :"));
    QCOMPARE(p.muteButton(0)->text(), QStringLiteral("静音"));
    // Groups by exact class name.
    QCOMPARE(p.group(PageScaler::Sliders).size(), 4 + 1 + 3 + 1 + 2);
    QCOMPARE(p.group(PageScaler::Edits).size(), 11);
    QCOMPARE(p.group(PageScaler::Buttons).size(), 4 + 2);
    QCOMPARE(p.group(PageScaler::Containers).size(), 3);
    // scalingReady and the design rectangle are in place straight after construction, before any
    // show or resize.
    QVERIFY(p.scalingReady());
    QCOMPARE(p.designRect(), QRect(140, 42, 1190, 680));
}

void tst_WidgetSurround::hiddenBandsStillWrite_data()
{
    // The rows cover both ends of the hidden range (4 and 31) and one band in the disco mode,
    // whose write id differs.
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("disco");
    QTest::newRow("band 4 Sing") << 4 << false;
    QTest::newRow("band 20 Disco") << 20 << true;
    QTest::newRow("band 31 Sing") << 31 << false;
}

void tst_WidgetSurround::hiddenBandsStillWrite()
{
    QFETCH(int, band);
    QFETCH(bool, disco);
    // Set before the slider moves, so the band takes its write id from this mode.
    g_isDiscoMode = disco;
    WidgetCurveConfigItem* item = m_page->curveConfig()->item(band);
    QVERIFY(item);
    QVERIFY(!item->isVisibleTo(m_page.get()));
    Log log(m_page.get());
    // The item is armed by hand before its slider moves; the test then expects a write from it.
    item->m_armed = true;
    // A step of 200 from the current value guarantees a change, so valueChanged fires.
    item->m_slider->setValue(item->m_slider->value() - 200);
    // The gain write of the band, with the id of channel 5's bank in the work mode.
    QVERIFY2(!log.sent.isEmpty(), "a hidden band sent nothing");
    // Channel 5 is the page's own channel (see construction); the id depends on band, field and
    // work mode.
    const int gainId = PEQBandRules::bandParamId(5, band, PEQBandRules::FieldGain, disco);
    QVERIFY(gainId > 0);
    bool found = false;
    for (const OutputPageTest::Sent& s : qAsConst(log.sent))
        found = found || (s.id == gainId && s.command == RequestData::Write);
    QVERIFY2(found, qPrintable(log.describe()));
}

void tst_WidgetSurround::stateAfterConstruction()
{
    // The record the untouched page reports, decoded into its two halves.
    const OutputRecord::Record r = OutputRecord::decode(m_page->get_Surround_Data().data());
    QCOMPARE(r.delay[0], int16_t(0));
    QCOMPARE(r.mute[0], int16_t(0));
    QCOMPARE(r.mute[1], int16_t(0));
    // Both halves start the same: every phase 1 and levels, limiter, filters and Q indices 0.
    for (const OutputRecord::Half* b : { &r.sing, &r.disco }) {
        QCOMPARE(b->phase, (std::array<int16_t, 4> { 1, 1, 1, 1 }));
        QCOMPARE(b->level, (std::array<int16_t, 4> {}));
        QCOMPARE(b->limitLevel, int16_t(0));
        QCOMPARE(b->attack, int16_t(0));
        QCOMPARE(b->filter, (std::array<int16_t, 4> {}));
        QCOMPARE(b->qIndex, (std::array<int16_t, 2> {}));
    }
    // The bands are the editor's own.
    QCOMPARE(r.sing.bands, r.disco.bands);
    // Editor items are numbered from 1 while the record's band array starts at 0, so item 1 is
    // bands[0].
    QCOMPARE(int(r.sing.bands[0].nFreq), int(m_page->curveConfig()->item(1)->getFreqIndex()));
}

void tst_WidgetSurround::writes_data()
{
    // Each row names the control for act, the value set, the work mode, and the expected write id,
    // integer sent and edit text. From the rows: levels show twice the value (100 gives 200%, 30
    // gives 60%); start level sends value + 20 (-20 gives 0, 14 gives 34); delays send tenths of a
    // ms (12.3 gives 123); sing and disco ids differ by 54 (music 512 and 566), while delays and
    // mutes keep 508 to 511 in both modes.
    QTest::addColumn<QString>("control");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("music 100") << "music" << 100.0f << false << 512 << 100 << "200%";
    QTest::newRow("music 0 Disco") << "music" << 0.0f << true << 566 << 0 << "0%";
    QTest::newRow("microphone 50") << "mic" << 50.0f << false << 514 << 50 << "100%";
    QTest::newRow("echo Disco") << "echo" << 30.0f << true << 570 << 30 << "60%";
    QTest::newRow("reverb") << "reverb" << 1.0f << false << 518 << 1 << "2%";
    QTest::newRow("start -20") << "start" << -20.0f << false << 520 << 0 << "-20dBu";
    QTest::newRow("start 14 Disco") << "start" << 14.0f << true << 574 << 34 << "14dBu";
    QTest::newRow("attack 3") << "attack" << 3.0f << false << 521 << 3 << "1.4ms";
    QTest::newRow("release 7 Disco") << "release" << 7.0f << true << 576 << 7 << "Atk x 32";
    QTest::newRow("ratio 40") << "ratio" << 40.0f << false << 523 << 40 << "100.0";
    QTest::newRow("high-pass 0") << "hpf" << 0.0f << false << 525 << 0 << "OFF";
    QTest::newRow("high-pass 84 Disco") << "hpf" << 84.0f << true << 579 << 84 << "99.3Hz";
    QTest::newRow("left delay Disco") << "left" << 12.3f << true << 508 << 123 << "12.3ms";
    QTest::newRow("right delay 50") << "right" << 50.0f << false << 509 << 500 << "50.0ms";
    QTest::newRow("left delay 0.1") << "left" << 0.1f << false << 508 << 1 << "0.1ms";
    QTest::newRow("reverb phase on") << "reverbPhase" << 0.0f << false << 519 << 0 << "";
    QTest::newRow("reverb phase on Disco") << "reverbPhase" << 0.0f << true << 573 << 0 << "";
    QTest::newRow("right mute on") << "rightMute" << 0.0f << false << 511 << 1 << "";
    QTest::newRow("left mute on Disco") << "mute" << 0.0f << true << 510 << 1 << "";
}

void tst_WidgetSurround::writes()
{
    QFETCH(QString, control);
    QFETCH(float, value);
    QFETCH(bool, disco);
    QFETCH(int, id);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    auto& p = *m_page;
    Log log(&p);
    // Switched after the Log attaches and before the control moves, so the write carries this
    // mode's id.
    g_isDiscoMode = disco;
    bool handled = false;
    // act drives the controls it knows, reports whether it did in handled, and returns the edit
    // whose text is checked, if any.
    QLineEdit* edit = OutputPageTest::act(p, control, value, log, &handled);
    // The slider is first moved to 5 and the log cleared, so even the 0 row is a real change that
    // sends.
    if (control == QLatin1String("hpf")) {
        OutputPageTest::moveSlider(p.highPassSlider(), 5.0f);
        log.clear();
        OutputPageTest::moveSlider(p.highPassSlider(), value);
        edit = p.highPassEdit();
    } else if (control == QLatin1String("left") || control == QLatin1String("right")) {
        // Output 0 is the left delay, 1 the right.
        const int output = control == QLatin1String("left") ? 0 : 1;
        OutputPageTest::moveSlider(p.delaySlider(output), value);
        edit = p.delayEdit(output);
    } else if (control == QLatin1String("rightMute")) {
        // The right mute is clicked directly; the left mute row ("mute") goes through act.
        p.muteButton(1)->click();
    } else {
        // Every other control name must be one that act handled.
        QVERIFY2(handled, qPrintable(control));
    }
    QVERIFY2(log.one(id, sent), qPrintable(log.describe()));
    // Switch rows have no edit and an empty expected text.
    if (edit)
        QCOMPARE(edit->text(), shown);
}

void tst_WidgetSurround::delayReportedBeforeTheWrite()
{
    Log log(m_page.get());
    g_isDiscoMode = true;
    // 12.3 ms sends 123 and 4.0 ms sends 40, with the delay ids 508 and 509 even in the disco
    // mode.
    OutputPageTest::moveSlider(m_page->delaySlider(0), 12.3f);
    OutputPageTest::moveSlider(m_page->delaySlider(1), 4.0f);
    // Each delay is logged as a sound-delay entry before its write, and the left delay completes
    // before the right one starts.
    QCOMPARE(log.order, QStringList({ "sound-delay 8 123", "write 508 123", "sound-delay 16 40", "write 509 40" }));
    // The memory is the main window's to write.
    QCOMPARE(m_page->delayMemory(0), 0);
}

void tst_WidgetSurround::highPassFromTheCurve_data()
{
    // The curve frequency and the high-pass position expected: 100 Hz gives 84, 300 Hz gives 141,
    // 1000 Hz stops at 143, and 15 Hz turns the filter off (0).
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("sent");
    QTest::newRow("100 Hz") << 100.0f << 84;
    QTest::newRow("300 Hz") << 300.0f << 141;
    QTest::newRow("1000 Hz back to the top") << 1000.0f << 143;
    QTest::newRow("15 Hz off") << 15.0f << 0;
}

void tst_WidgetSurround::highPassFromTheCurve()
{
    QFETCH(float, hz);
    QFETCH(int, sent);
    // The crossover point follows the position the page shows (19.6 Hz: off).
    const float crossoverHz = sent == 0 ? 19.6f : positionToFreq(sent);
    Log log(m_page.get());
    // Either flag: this curve has only the high-pass handle.
    emit m_page->crossover()->evt_H_L_PF_Data(hz < 500.0f, hz);
    QVERIFY2(log.one(525, sent), qPrintable(log.describe()));
    QCOMPARE(int(m_page->highPassEdit()->getValue()), sent);
    // The slider works in hundredths of a position, so position 84 is value 8400.
    QCOMPARE(m_page->highPassSlider()->value(), sent * 100);
    // Compared within 1 Hz, as the frequency comes back from a rounded position.
    QVERIFY2(qAbs(m_page->crossover()->highPassFreq() - crossoverHz) < 1.0f,
        qPrintable(QString::number(double(m_page->crossover()->highPassFreq()))));
    if (sent == 0)
        QCOMPARE(m_page->highPassEdit()->text(), QStringLiteral("OFF"));
}

void tst_WidgetSurround::highPassOffGoesTo19_6()
{
    // Moved on first so the crossover is above 25 Hz, making the later drop to 19.6 Hz a visible
    // change.
    OutputPageTest::moveSlider(m_page->highPassSlider(), 20.0f);
    QVERIFY(m_page->crossover()->highPassFreq() > 25.0f);
    Log log(m_page.get());
    OutputPageTest::moveSlider(m_page->highPassSlider(), 0.0f);
    QVERIFY(log.one(525, 0));
    // An exact float compare: the off value is the constant 19.6.
    QCOMPARE(m_page->crossover()->highPassFreq(), 19.6f);
}

void tst_WidgetSurround::unknownSendersChangeNothing()
{
    Log log(m_page.get());
    // Called directly, these slots have no sender to match against any control.
    m_page->on_Switch_Phase();
    m_page->on_Switch_Mute();
    // Through the meta-object system there is still no sender, and still nothing is sent.
    QMetaObject::invokeMethod(m_page.get(), "on_Switch_Mute");
    QVERIFY(log.sent.isEmpty());
}

namespace {

// Two halves from different seeds, with different filter[0] and phase, so a test can tell which
// half the page shows; delays 123 and 45 are 12.3 ms and 4.5 ms, and the left output is muted.
OutputRecord::Record sampleRecord()
{
    OutputRecord::Record r;
    r.delay = { 123, 45 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(1);
    r.sing.filter[0] = 60;
    r.disco = OutputPageTest::sampleBank(5);
    r.disco.filter[0] = 120;
    r.disco.phase = { 0, 1, 0, 1 };
    return r;
}

} // namespace

void tst_WidgetSurround::setDataShowsTheWorkModeHalfWithoutSending()
{
    const OutputRecord::Record r = sampleRecord();
    const OutputRecord::Bytes bytes = OutputRecord::encode(r);
    // The same bytes are applied in each mode in turn; only the half shown changes.
    for (bool disco : { false, true }) {
        g_isDiscoMode = disco;
        Log log(m_page.get());
        m_page->set_Surround_Data(bytes.data());
        QTest::qWait(150); // the single shots run, and send nothing either
        // Set-data logs the two delays and nothing else: no sound-delay entries and no writes.
        QCOMPARE(log.order, QStringList({ "delay 8 123", "delay 16 45" }));
        // The half the page should now show: sing or disco by the flag.
        const OutputRecord::Half& b = r.half(disco);
        // The echo level is entry 2 of the level array, which runs music, mic, echo, reverb.
        QCOMPARE(m_page->levelEdit(OutputPage::Echo)->text(), levelText(b.level[2]));
        QCOMPARE(m_page->levelSlider(OutputPage::Echo)->getValue(), float(b.level[2]));
        QCOMPARE(m_page->phaseButton(OutputPage::Music)->getValue(), int(b.phase[0]));
        QCOMPARE(m_page->phaseButton(OutputPage::Mic)->getValue(), int(b.phase[1]));
        // Start level is stored as value + 20, so the text is built from limitLevel - 20, the
        // inverse of the write in writes.
        QCOMPARE(m_page->startLevelEdit()->text(), startLevelText(b.limitLevel - 20));
        QCOMPARE(m_page->ratioSlider()->value(), int(b.ratio));
        QCOMPARE(m_page->ratioEdit()->text(), LimiterTexts::ratio().at(b.ratio));
        QCOMPARE(int(m_page->highPassEdit()->getValue()), int(b.filter[0]));
        QCOMPARE(m_page->muteButton(0)->getValue(), 1);
        // 123 tenths show as 12.3 ms and 45 as 4.5 ms.
        QCOMPARE(m_page->delayEdit(0)->getValue(), 12.3f);
        QCOMPARE(m_page->delaySlider(1)->getValue(), 4.5f);
        QCOMPARE(int(m_page->curveConfig()->item(2)->getFreqIndex()), int(b.bands[1].nFreq));
    }
    // Set-data left the slots connected: a user change sends again.
    Log log(m_page.get());
    // The loop left the disco mode on, so the attack write carries the disco id 575.
    m_page->attackSlider()->setValue(9);
    QVERIFY(log.one(575, 9));
}

void tst_WidgetSurround::recordRoundTrip_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("singPass");
    QTest::addColumn<int>("discoPass");
    QTest::newRow("passes off") << 2 << 0 << 0;
    QTest::newRow("Disco bypassed") << 9 << 0 << 1;
    QTest::newRow("both bypassed") << 0 << 1 << 1;
}

void tst_WidgetSurround::recordRoundTrip()
{
    QFETCH(int, seed);
    QFETCH(int, singPass);
    QFETCH(int, discoPass);
    // The page holds one set of controls: a record whose halves differ only in the pass.
    OutputRecord::Record r;
    // The seed changes the left delay too, so each row checks a different delay value.
    r.delay = { int16_t(300 + seed), 7 };
    r.mute = { 0, 1 };
    r.sing = OutputPageTest::sampleBank(seed);
    r.sing.filter[0] = int16_t(10 + seed);
    r.disco = r.sing;
    r.sing.peqPass = int16_t(singPass);
    r.disco.peqPass = int16_t(discoPass);
    const OutputRecord::Bytes bytes = OutputRecord::encode(r);
    // Get-data takes its delays from the delay memory, not the sliders; keepDelays is used so the
    // record's own delays come back.
    OutputPageTest::keepDelays(m_page.get(), this);
    Log log(m_page.get());
    // Set-data is applied once in each mode, so the page takes in both halves' pass values before
    // the record is read back.
    for (bool disco : { true, false }) {
        g_isDiscoMode = disco;
        m_page->set_Surround_Data(bytes.data());
    }
    // Byte-for-byte equality: every field, both passes included, must survive the trip.
    QCOMPARE(m_page->get_Surround_Data(), bytes);
    // Neither set-data nor get-data sends a write.
    QVERIFY(log.sent.isEmpty());
}

void tst_WidgetSurround::getDataTakesDelaysFromTheMemory()
{
    // The slider shows 30 ms, yet the record below takes 123 and 0 from the memory.
    OutputPageTest::moveSlider(m_page->delaySlider(0), 30.0f);
    m_page->setDelayMemory(0, 123);
    m_page->setDelayMemory(1, 0);
    const OutputRecord::Bytes b = m_page->get_Surround_Data();
    QCOMPARE(OutputRecord::decode(b.data()).delay, (std::array<int16_t, 2> { 123, 0 }));
}

void tst_WidgetSurround::limiterIndexOutsideItsList_data()
{
    // Indices past the end of a limiter list show its last entry, and negative ones its first;
    // 32767 and -32768 test the int16_t extremes.
    QTest::addColumn<int>("attack");
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("attackText");
    QTest::addColumn<QString>("releaseText");
    QTest::addColumn<QString>("ratioText");
    QTest::newRow("past every end") << 16 << 8 << 41 << "90.0ms"
                                    << "Atk x 32"
                                    << "100.0";
    QTest::newRow("far past") << 32767 << 300 << 1000 << "90.0ms"
                              << "Atk x 32"
                              << "100.0";
    QTest::newRow("negative") << -1 << -5 << -32768 << "0.5ms"
                              << "Atk x 2"
                              << "1.0";
}

void tst_WidgetSurround::limiterIndexOutsideItsList()
{
    QFETCH(int, attack);
    QFETCH(int, release);
    QFETCH(int, ratio);
    QFETCH(QString, attackText);
    QFETCH(QString, releaseText);
    QFETCH(QString, ratioText);
    OutputRecord::Record r;
    r.sing.attack = int16_t(attack);
    r.sing.release = int16_t(release);
    r.sing.ratio = int16_t(ratio);
    // Only the sing half is set, and the page is in the sing mode since init.
    m_page->set_Surround_Data(OutputRecord::encode(r).data());
    QCOMPARE(m_page->attackEdit()->text(), attackText);
    QCOMPARE(m_page->releaseEdit()->text(), releaseText);
    QCOMPARE(m_page->ratioEdit()->text(), ratioText);
    // The sliders clamp; the record read back is what they show.
    const OutputRecord::Record back = OutputRecord::decode(m_page->get_Surround_Data().data());
    // The read-back index is a valid one whose text equals what the page showed.
    QCOMPARE(LimiterTexts::attack().at(back.sing.attack), attackText);
    // The disco half comes back with the same ratio, since the page holds one set of controls for
    // both halves.
    QCOMPARE(LimiterTexts::ratio().at(back.disco.ratio), ratioText);
}

void tst_WidgetSurround::refreshGivesTheLeftMuteFocus()
{
    m_page->refreshPEQView();
    // Focus is not given at once but later, so the check waits up to 10 seconds.
    QVERIFY(m_page->focusWidget() != m_page->muteButton(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->focusWidget(), static_cast<QWidget*>(m_page->muteButton(0)), 10000);
    // Set-data gives it too.
    m_page->curveConfig()->item(1)->m_btnPeak->setFocus();
    m_page->set_Surround_Data(OutputRecord::encode(OutputRecord::Record()).data());
    QTRY_COMPARE_WITH_TIMEOUT(m_page->focusWidget(), static_cast<QWidget*>(m_page->muteButton(0)), 10000);
}

void tst_WidgetSurround::clearFocusVisitsBandsOneToFive()
{
    m_page->curveConfig()->item(1)->m_btnPeak->setFocus();
    // Focus ends on band 3's peak button, the last of the visible bands.
    m_page->on_ClearFocus();
    // The page shows bands 1 to 3: focus never goes to the hidden 4 and 5, built or not.
    QCOMPARE(m_page->focusWidget(), static_cast<QWidget*>(m_page->curveConfig()->item(3)->m_btnPeak));
    QVERIFY(m_page->curveConfig()->item(5)->isHidden());
    m_page->curveConfig()->item(1)->m_btnPeak->setFocus();
    m_page->on_ClearFocus();
    QCOMPARE(m_page->focusWidget(), static_cast<QWidget*>(m_page->curveConfig()->item(3)->m_btnPeak));
    m_page->curveConfig()->item(2)->m_editGain->setFocus();
    // clearAllFocus and then on_ClearFocus; band 2's gain edit must lose focus within 10 seconds.
    m_page->clearAllFocus();
    m_page->on_ClearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->curveConfig()->item(2)->m_editGain->hasFocus(), 10000);
}

void tst_WidgetSurround::setAllEnable()
{
    WidgetSurround& p = *m_page;
    // Disabling greys the level, phase, high-pass, band and curve controls but leaves the delays,
    // mutes, limiter and output captions usable.
    p.setAllEnable(false);
    const QList<QWidget*> greyed = { p.levelSlider(0), p.levelSlider(3), p.phaseButton(2), p.highPassSlider(),
        p.levelEdit(1), p.levelCaption(3), p.highPassCaption(), p.highPassEdit(), p.curveConfig()->item(1)->m_slider,
        p.curveConfig()->item(5)->m_editQ, p.curveConfig()->item(3)->m_btnQUp, p.curveConfig()->item(4)->m_btnHighShelf,
        p.curve()->m_painting->button(2050), p.curve()->m_painting->button(5),
        p.curve()->m_painting->infoShowGroup()->leftQButton() };
    for (QWidget* w : greyed)
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    const QList<QWidget*> kept
        = { p.delaySlider(0), p.delayEdit(1), p.muteButton(0), p.muteButton(1), p.startLevelSlider(), p.attackSlider(),
              p.ratioEdit(), p.delayCaption(0), p.outputCaption(1), p.curve()->m_painting->button(2049) };
    for (QWidget* w : kept)
        QVERIFY2(w->isEnabled(), w->metaObject()->className());
    // Enabling again restores every control in the greyed list.
    p.setAllEnable(true);
    for (QWidget* w : greyed)
        QVERIFY(w->isEnabled());
}

void tst_WidgetSurround::scaling()
{
    WidgetSurround& p = *m_page;
    Label* music = p.levelCaption(OutputPage::Music);
    // Shown and exposed first, so the resize events reach the page.
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // Width ×1.5, height unchanged: the music caption goes from x 383, width 126 to 574, 189
    // (574.5 truncated) and fonts from 10 to 15 points; vertical positions stay.
    p.resize(1190 * 3 / 2, 680);
    QCOMPARE(music->geometry(), QRect(574, 8, 189, 26));
    QCOMPARE(music->font().pointSize(), 15);
    QCOMPARE(music->font().family(), QStringLiteral("Arial"));
    QCOMPARE(p.highPassEdit()->font().pointSize(), 15);
    QCOMPARE(p.curve()->geometry(), QRect(64, 340, 1605, 283));
    // Rescaling starts from the design each time.
    p.resize(1190 * 2, 680 * 2);
    QCOMPARE(p.muteButton(1)->geometry(), QRect(1992, 360, 94, 40));
    // Back at the design rectangle every factor is 1, so geometry and font return to the
    // constructed values.
    p.setGeometry(p.designRect());
    QCOMPARE(music->geometry(), QRect(383, 8, 126, 26));
    QCOMPARE(music->font().pointSize(), 10);
    QCOMPARE(p.ratioSlider()->geometry(), QRect(610, 192, 204, 22));
    // Scaling leaves the caption's white text colour alone.
    QCOMPARE(music->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void tst_WidgetSurround::language()
{
    WidgetSurround& p = *m_page;
    // Language 0 gives the English captions.
    p.setLanguage(0);
    QCOMPARE(p.levelCaption(OutputPage::Mic)->text(), QStringLiteral("Direct Level :"));
    QCOMPARE(p.levelCaption(OutputPage::Echo)->text(), QStringLiteral("ECHO Level :"));
    QCOMPARE(p.highPassCaption()->text(), QStringLiteral("HPF :"));
    QCOMPARE(p.delayCaption(0)->text(), QStringLiteral("L CH Delay :"));
    QCOMPARE(p.outputCaption(1)->text(), QStringLiteral("R CH :"));
    QCOMPARE(p.muteButton(1)->text(), QStringLiteral("Mute"));
    p.setLanguage(7); // anything else relabels nothing
    QCOMPARE(p.muteButton(1)->text(), QStringLiteral("Mute"));
    // Language 1 gives the Chinese captions again.
    p.setLanguage(1);
    QCOMPARE(p.levelCaption(OutputPage::Music)->text(), QStringLiteral("音乐音量 :"));
    QCOMPARE(p.levelCaption(OutputPage::Mic)->text(), QStringLiteral("直达声音量 :"));
    QCOMPARE(p.muteButton(0)->text(), QStringLiteral("静音"));
}

QTEST_MAIN(tst_WidgetSurround)
#include "tst_WidgetSurround.moc"
