/*
 * Exercises the subwoofer output page one fresh WidgetSub at a time. The global g_isDiscoMode is
 * cleared before and after each test, because the page reads it to pick which half of its record
 * and which write ids to use. A Log attached to the page keeps each write (id and value) and the
 * order of events, so tests check that a change sends exactly one write, or none. Record tests
 * build an OutputRecord, load it with set_Sub_Data and read it back with get_Sub_Data.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "UI/Model/EQScales.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetSub.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QtTest>

#include <memory>

using namespace OutputRules;
using OutputPageTest::Log;

// The subwoofer page: two sources of 0 to 200, the start level that truncates dBu
// first, the filters that never cross, their types and Q with the ids that run the
// other way, set-data and get-data, focus and enabling.
class tst_WidgetSub : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stateAfterConstruction();
    void writes_data();
    void writes();
    void delayReportedBeforeTheWrite_data();
    void delayReportedBeforeTheWrite();
    void filtersNeverCross_data();
    void filtersNeverCross();
    void curveHandles_data();
    void curveHandles();
    void refusedDragSendsNothing();
    void typeEnablesTheQ_data();
    void typeEnablesTheQ();
    void qSlider_data();
    void qSlider();
    void setDataQ_data();
    void setDataQ();
    void setDataShowsCrossedFiltersAsTheyCome();
    void setDataSendsNothingAndNormalises();
    void setDataReadsOnlyTheWorkModeHalf();
    void recordRoundTrip();
    void focusBandsOneToThree();
    void setAllEnable();
    void language();

private:
    std::unique_ptr<WidgetSub> m_page;
};

void tst_WidgetSub::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_WidgetSub::init()
{
    // Each test starts in Sing mode; a table row may switch to Disco before it acts.
    g_isDiscoMode = false;
    m_page = std::make_unique<WidgetSub>(nullptr);
}

void tst_WidgetSub::cleanup()
{
    m_page.reset();
    g_isDiscoMode = false;
}

void tst_WidgetSub::stateAfterConstruction()
{
    WidgetSub& p = *m_page;
    // Channel 7 is the number the page reports with its delay, as the sound-delay event in
    // delayReportedBeforeTheWrite shows.
    QCOMPARE(p.channel(), 7);
    QCOMPARE(p.phaseButtons().size(), 2);
    // The page has no echo level slider.
    QVERIFY(!p.levelSlider(OutputPage::Echo));
    QCOMPARE(p.delaySlider()->geometry(), QRect(383, 140, 204, 22));
    QCOMPARE(p.muteButton()->geometry(), QRect(460, 180, 48, 20));
    QCOMPARE(p.typeList(WidgetSub::LowPass)->geometry(), QRect(930, 294, 110, 26));
    QCOMPARE(p.qEdit(WidgetSub::HighPass)->geometry(), QRect(963, 60, 78, 26));
    QCOMPARE(p.typeList(WidgetSub::HighPass)->count(), 5);
    QCOMPARE(p.typeList(WidgetSub::HighPass)->itemText(1), QStringLiteral(" Butterowr-24dB"));
    QCOMPARE(p.valueEdits().size(), 11);
    for (int f : { WidgetSub::HighPass, WidgetSub::LowPass }) {
        QVERIFY(!p.qSlider(f)->isEnabled());
        QVERIFY(!p.qEdit(f)->isEnabled());
        QVERIFY(!p.qCaption(f)->isEnabled());
    }
    // High-pass sits at position 0, shown as OFF. Low-pass sits at 143, and its slider holds 100
    // steps per position, 14300.
    QCOMPARE(p.filterEdit(WidgetSub::HighPass)->text(), QStringLiteral("OFF"));
    QCOMPARE(int(p.filterEdit(WidgetSub::LowPass)->getValue()), 143);
    QCOMPARE(p.filterSlider(WidgetSub::LowPass)->value(), 14300);
    // The crossover's low-pass stands at the top position with the Bessel response.
    QVERIFY(qAbs(p.crossover()->lowPassFreq() - positionToFreq(143)) < 1.0f);
    QCOMPARE(p.crossover()->lowPassFamily(), 1);
    QCOMPARE(p.crossover()->lowPassQ(), 0.72f);

    // In the default record, filter holds the high-pass position and type, then the low-pass
    // position and type, so {0, 0, 143, 0}. Both halves are the same.
    const OutputRecord::Record r = OutputRecord::decode(p.get_Sub_Data().data());
    QCOMPARE(r.delay, (std::array<int16_t, 2> {}));
    QCOMPARE(r.mute, (std::array<int16_t, 2> {}));
    for (const OutputRecord::Half* b : { &r.sing, &r.disco }) {
        QCOMPARE(b->phase, (std::array<int16_t, 4> { 1, 1, 0, 0 }));
        QCOMPARE(b->level, (std::array<int16_t, 4> {}));
        QCOMPARE(b->limitLevel, int16_t(0));
        QCOMPARE(b->filter, (std::array<int16_t, 4> { 0, 0, 143, 0 }));
        QCOMPARE(b->qIndex, (std::array<int16_t, 2> { 0, 0 }));
    }
}

void tst_WidgetSub::writes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    // Levels are shown as twice the value in percent, so 150 shows as 300%. Disco writes go to ids
    // 54 above the Sing ones (400 to 454, 408 to 462), while mute keeps 399 in both modes.
    QTest::newRow("music 150") << "music" << 150.0f << false << 400 << 150 << "300%";
    QTest::newRow("music 200") << "music" << 200.0f << false << 400 << 200 << "400%";
    QTest::newRow("music Disco") << "music" << 60.0f << true << 454 << 60 << "120%";
    QTest::newRow("microphone") << "mic" << 80.0f << false << 402 << 80 << "160%";
    // The start level is truncated before 20 is added: -19.5 becomes -19 and sends 1, -20 sends 0,
    // and 14 sends 34.
    QTest::newRow("start -20") << "start" << -20.0f << false << 408 << 0 << "-20dBu";
    QTest::newRow("start 14") << "start" << 14.0f << false << 408 << 34 << "14dBu";
    QTest::newRow("start -19.5") << "start" << -19.5f << false << 408 << 1 << "-19dBu";
    QTest::newRow("start Disco") << "start" << 0.0f << true << 462 << 20 << "0dBu";
    QTest::newRow("ratio Disco") << "ratio" << 5.0f << true << 465 << 5 << "2.0";
    QTest::newRow("attack") << "attack" << 2.0f << false << 409 << 2 << "1.0ms";
    QTest::newRow("release Disco") << "release" << 6.0f << true << 464 << 6 << "Atk x 24";
    QTest::newRow("microphone phase Disco") << "micPhase" << 0.0f << true << 457 << 0 << "";
    QTest::newRow("music phase") << "musicPhase" << 0.0f << false << 401 << 0 << "";
    QTest::newRow("mute Disco") << "mute" << 0.0f << true << 399 << 1 << "";
}

void tst_WidgetSub::writes()
{
    QFETCH(QString, control);
    QFETCH(float, value);
    QFETCH(bool, disco);
    QFETCH(int, id);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    auto& p = *m_page;
    Log log(&p);
    g_isDiscoMode = disco;
    bool handled = false;
    // act moves the named control, sets handled if it knows the name, and returns the control's
    // line edit or null. Phases and mute have no edit, so their shown text is empty.
    QLineEdit* edit = OutputPageTest::act(p, control, value, log, &handled);
    QVERIFY2(handled, qPrintable(control));
    QVERIFY2(log.one(id, sent), qPrintable(log.describe()));
    if (edit)
        QCOMPARE(edit->text(), shown);
}

void tst_WidgetSub::delayReportedBeforeTheWrite_data()
{
    QTest::addColumn<bool>("disco");
    QTest::newRow("Sing") << false;
    QTest::newRow("Disco") << true;
}

void tst_WidgetSub::delayReportedBeforeTheWrite()
{
    QFETCH(bool, disco);
    g_isDiscoMode = disco;
    Log log(m_page.get());
    // 12.34 ms is no slider position; the slot takes the value as it comes.
    m_page->on_Sub_Delay(12.34f);
    // The page reports the delay (channel 7, tenths of a millisecond, 123) before it writes id
    // 398, in Sing and Disco alike.
    QCOMPARE(log.order, QStringList({ "sound-delay 7 123", "write 398 123" }));
}

void tst_WidgetSub::filtersNeverCross_data()
{
    QTest::addColumn<bool>("highPassMoved");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<float>("to");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("sentId"); // -1: nothing is sent
    QTest::addColumn<int>("shown");
    // The low-pass must stay strictly above the high-pass. Moving it onto or below the high-pass
    // is refused: nothing is sent, the crossover keeps its point, and the edit and slider snap to
    // the high-pass position. The high-pass may meet the low-pass but not pass it.
    QTest::newRow("low-pass onto the high-pass") << false << 40 << 100 << 40.0f << false << -1 << 40;
    QTest::newRow("low-pass below the high-pass") << false << 40 << 100 << 12.0f << false << -1 << 40;
    QTest::newRow("low-pass one above") << false << 40 << 100 << 41.0f << false << 415 << 41;
    QTest::newRow("low-pass one above Disco") << false << 40 << 100 << 41.0f << true << 469 << 41;
    QTest::newRow("high-pass onto the low-pass") << true << 40 << 100 << 100.0f << false << 413 << 100;
    QTest::newRow("high-pass past the low-pass") << true << 40 << 100 << 101.0f << false << -1 << 100;
    QTest::newRow("high-pass off Disco") << true << 40 << 100 << 0.0f << true << 467 << 0;
}

void tst_WidgetSub::filtersNeverCross()
{
    QFETCH(bool, highPassMoved);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(float, to);
    QFETCH(bool, disco);
    QFETCH(int, sentId);
    QFETCH(int, shown);
    WidgetSub& p = *m_page;
    // The low-pass is lowered first and the high-pass raised after, so neither set-up move is
    // refused.
    OutputPageTest::moveSlider(p.filterSlider(WidgetSub::LowPass), float(low));
    OutputPageTest::moveSlider(p.filterSlider(WidgetSub::HighPass), float(high));
    const float crossoverBefore = highPassMoved ? p.crossover()->highPassFreq() : p.crossover()->lowPassFreq();
    g_isDiscoMode = disco;
    Log log(&p);
    const int moved = highPassMoved ? WidgetSub::HighPass : WidgetSub::LowPass;
    OutputPageTest::moveSlider(p.filterSlider(moved), to);
    if (sentId < 0) {
        QVERIFY2(log.sent.isEmpty(), qPrintable(log.describe()));
        const float crossoverAfter = highPassMoved ? p.crossover()->highPassFreq() : p.crossover()->lowPassFreq();
        QCOMPARE(crossoverAfter, crossoverBefore);
    } else {
        QVERIFY2(log.one(sentId, shown), qPrintable(log.describe()));
    }
    QCOMPARE(int(p.filterEdit(moved)->getValue()), shown);
    QCOMPARE(p.filterSlider(moved)->value(), shown * 100);
}

void tst_WidgetSub::curveHandles_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    // A dragged crossover point becomes a scale position: 100 Hz gives 84, and 2000 Hz is held at
    // the top position, 143.
    QTest::newRow("low-pass to 100 Hz") << false << 100.0f << 415 << 84;
    QTest::newRow("low-pass past 309 Hz") << false << 2000.0f << 415 << 143;
    QTest::newRow("high-pass to 100 Hz") << true << 100.0f << 413 << 84;
}

void tst_WidgetSub::curveHandles()
{
    QFETCH(bool, highPass);
    QFETCH(float, hz);
    QFETCH(int, id);
    QFETCH(int, sent);
    Log log(m_page.get());
    emit m_page->crossover()->evt_H_L_PF_Data(highPass, hz);
    QVERIFY2(log.one(id, sent), qPrintable(log.describe()));
    // The dropped point moves onto the scale.
    const float pointHz = highPass ? m_page->crossover()->highPassFreq() : m_page->crossover()->lowPassFreq();
    QVERIFY2(qAbs(pointHz - positionToFreq(sent)) < 1.0f, qPrintable(QString::number(double(pointHz))));
}

void tst_WidgetSub::refusedDragSendsNothing()
{
    WidgetSub& p = *m_page;
    OutputPageTest::moveSlider(p.filterSlider(WidgetSub::HighPass), 84.0f);
    // The crossover panel takes a dragged point's frequency before it reports the drag.
    p.crossover()->on_HzChanged_2(100.0);
    Log log(&p);
    // Dropping the low-pass at 100 Hz maps to position 84, the high-pass position, so the drag is
    // refused. Nothing is written and the controls snap to 84, while the crossover keeps the 100
    // Hz it took.
    emit p.crossover()->evt_H_L_PF_Data(false, 100.0f);
    QVERIFY(log.sent.isEmpty());
    QCOMPARE(int(p.filterEdit(WidgetSub::LowPass)->getValue()), 84);
    QCOMPARE(p.filterSlider(WidgetSub::LowPass)->value(), 8400);
    QCOMPARE(p.crossover()->lowPassFreq(), 100.0f);
}

void tst_WidgetSub::typeEnablesTheQ_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("qEnabled");
    // Only the USER types, 3 and 4, enable the Q controls. Type writes go to 414 for the high-pass
    // and 416 for the low-pass, 54 higher in Disco.
    QTest::newRow("low-pass USER 12dB") << int(WidgetSub::LowPass) << 3 << false << 416 << true;
    QTest::newRow("low-pass USER 24dB Disco") << int(WidgetSub::LowPass) << 4 << true << 470 << true;
    QTest::newRow("low-pass Link-Riley") << int(WidgetSub::LowPass) << 2 << false << 416 << false;
    QTest::newRow("high-pass USER 12dB Disco") << int(WidgetSub::HighPass) << 3 << true << 468 << true;
    QTest::newRow("high-pass Butterworth") << int(WidgetSub::HighPass) << 1 << false << 414 << false;
}

void tst_WidgetSub::typeEnablesTheQ()
{
    QFETCH(int, filter);
    QFETCH(int, type);
    QFETCH(bool, disco);
    QFETCH(int, id);
    QFETCH(bool, qEnabled);
    WidgetSub& p = *m_page;
    g_isDiscoMode = disco;
    Log log(&p);
    p.typeList(filter)->setCurrentIndex(type);
    QVERIFY2(log.one(id, type), qPrintable(log.describe()));
    QCOMPARE(p.qSlider(filter)->isEnabled(), qEnabled);
    QCOMPARE(p.qEdit(filter)->isEnabled(), qEnabled);
    QCOMPARE(p.qCaption(filter)->isEnabled(), qEnabled);
    const bool low = filter == WidgetSub::LowPass;
    const int slope = low ? p.crossover()->lowPassSlope() : p.crossover()->highPassSlope();
    const float q = low ? p.crossover()->lowPassQ() : p.crossover()->highPassQ();
    // Type 3 gives the crossover slope 1, and each other type checked here gives slope 3. The
    // fixed types carry their own Q, while the USER types take the Q edit's.
    QCOMPARE(slope, type == 3 ? 1 : 3);
    if (type == 2)
        QCOMPARE(q, 0.64f);
    if (type == 1)
        QCOMPARE(q, 0.67f);
    if (type >= 3)
        QCOMPARE(q, 0.4f); // the Q edit's value
}

void tst_WidgetSub::qSlider_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    // Q writes use 506 and 507 in Sing but 452 and 453 in Disco, not the 54-higher ids of the
    // other controls. Index 0 shows as 0.4 and index 23 as 1.50.
    QTest::newRow("high-pass 23 Sing") << int(WidgetSub::HighPass) << 23.0f << false << 506 << 23 << "1.50";
    QTest::newRow("high-pass 23 Disco") << int(WidgetSub::HighPass) << 23.0f << true << 452 << 23 << "1.50";
    QTest::newRow("high-pass 0") << int(WidgetSub::HighPass) << 0.0f << false << 506 << 0 << "0.4";
    QTest::newRow("low-pass 9 Sing") << int(WidgetSub::LowPass) << 9.0f << false << 507 << 9 << "0.67";
    QTest::newRow("low-pass 16 Disco") << int(WidgetSub::LowPass) << 16.0f << true << 453 << 16 << "1.00";
}

void tst_WidgetSub::qSlider()
{
    QFETCH(int, filter);
    QFETCH(float, value);
    QFETCH(bool, disco);
    QFETCH(int, id);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    WidgetSub& p = *m_page;
    // Type 4 enables the Q slider. A first move to another value makes the tested move a real
    // change that writes.
    p.typeList(filter)->setCurrentIndex(4);
    OutputPageTest::moveSlider(p.qSlider(filter), value == 5.0f ? 6.0f : 5.0f);
    g_isDiscoMode = disco;
    Log log(&p);
    OutputPageTest::moveSlider(p.qSlider(filter), value);
    QVERIFY2(log.one(id, sent), qPrintable(log.describe()));
    QCOMPARE(p.qEdit(filter)->text(), shown);
    const float q = filter == WidgetSub::LowPass ? p.crossover()->lowPassQ() : p.crossover()->highPassQ();
    // The crossover's Q is the g_qTable entry at the sent index.
    QCOMPARE(q, g_qTable[sent]);
    // A value over the slider's top is ignored.
    log.clear();
    // 24 is one past the top index, 23.
    p.on_Sub_HPFQ(24.0f);
    QVERIFY(log.sent.isEmpty());
}

void tst_WidgetSub::setDataQ_data()
{
    QTest::addColumn<int>("qIndex");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("crossoverQ");
    QTest::addColumn<int>("readBack");
    // The curve draws the Q the controls show.
    QTest::newRow("50: the controls' top") << 50 << 2300 << "1.50" << g_qTable[23] << 23;
    QTest::newRow("-3: the first entry") << -3 << 0 << "0.4" << 0.4f << 0;
    QTest::newRow("12") << 12 << 1200 << "0.79" << 0.79f << 12;
    QTest::newRow("past the table") << 500 << 2300 << "1.50" << g_qTable[23] << 23;
}

void tst_WidgetSub::setDataQ()
{
    QFETCH(int, qIndex);
    QFETCH(int, sliderValue);
    QFETCH(QString, shown);
    QFETCH(float, crossoverQ);
    QFETCH(int, readBack);
    OutputRecord::Record r;
    // Types 3 and 4 on the two filters, so both Q sliders are enabled.
    r.sing.filter = { 0, 3, 143, 4 };
    r.sing.qIndex = { int16_t(qIndex), int16_t(qIndex) };
    Log log(m_page.get());
    m_page->set_Sub_Data(OutputRecord::encode(r).data());
    QVERIFY(log.sent.isEmpty());
    for (int f : { WidgetSub::HighPass, WidgetSub::LowPass }) {
        QCOMPARE(m_page->qSlider(f)->value(), sliderValue);
        QCOMPARE(m_page->qEdit(f)->text(), shown);
        QVERIFY(m_page->qSlider(f)->isEnabled());
    }
    QCOMPARE(m_page->crossover()->highPassQ(), crossoverQ);
    QCOMPARE(m_page->crossover()->lowPassQ(), crossoverQ);
    const OutputRecord::Record back = OutputRecord::decode(m_page->get_Sub_Data().data());
    QCOMPARE(back.sing.qIndex, (std::array<int16_t, 2> { int16_t(readBack), int16_t(readBack) }));
    // The record written back carries the same Q indices in the Disco half as in the Sing half.
    QCOMPARE(back.disco.qIndex, back.sing.qIndex);
}

void tst_WidgetSub::setDataShowsCrossedFiltersAsTheyCome()
{
    OutputRecord::Record r;
    // A high-pass of 90 above a low-pass of 30 is loaded as it stands, without refusing either.
    r.sing.filter = { 90, 0, 30, 0 };
    Log log(m_page.get());
    m_page->set_Sub_Data(OutputRecord::encode(r).data());
    QCOMPARE(int(m_page->filterEdit(WidgetSub::HighPass)->getValue()), 90);
    QCOMPARE(int(m_page->filterEdit(WidgetSub::LowPass)->getValue()), 30);
    QVERIFY(log.sent.isEmpty());
    // The next move of either is compared with the other.
    OutputPageTest::moveSlider(m_page->filterSlider(WidgetSub::LowPass), 35.0f);
    QVERIFY(log.sent.isEmpty());
    // The refused 35 leaves the low-pass showing 90, the high-pass position.
    QCOMPARE(int(m_page->filterEdit(WidgetSub::LowPass)->getValue()), 90);
    // 120 is above the high-pass at 90, so this move writes 415 with 120.
    OutputPageTest::moveSlider(m_page->filterSlider(WidgetSub::LowPass), 120.0f);
    QVERIFY(log.one(415, 120));
}

void tst_WidgetSub::setDataSendsNothingAndNormalises()
{
    OutputRecord::Record r;
    r.delay[0] = 77;
    r.mute[0] = 5;
    r.sing.phase = { 2, 0, 9, 9 };
    r.sing.qIndex = { 4, 7 };
    r.disco.qIndex = { 8, 9 };
    QStringList messages;
    // qInstallMessageHandler takes a captureless lambda, so it reaches the list through this
    // static pointer.
    static QStringList* sink = nullptr;
    sink = &messages;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { sink->append(m); });
    Log log(m_page.get());
    m_page->set_Sub_Data(OutputRecord::encode(r).data());
    // The previous handler is restored before the wait, so later messages go back to it.
    qInstallMessageHandler(previous);
    QTest::qWait(60);
    // After the 60 ms wait the log holds only the delay event, with 77 shown as 7.7 ms, and no
    // write.
    QCOMPARE(log.order, QStringList({ "delay 7 77" }));
    QCOMPARE(m_page->delayEdit()->text(), QStringLiteral("7.7ms"));
    // set_Sub_Data logs the high-pass and low-pass Q index of each half.
    QVERIFY(messages.contains(QStringLiteral("SingLPF_Q :  7")));
    QVERIFY(messages.contains(QStringLiteral("Disco_LPF_Q :  9")));
    QVERIFY(messages.contains(QStringLiteral("SingHPF_Q :  4")));
    QVERIFY(messages.contains(QStringLiteral("Disco_HPF_Q :  8")));
    const OutputRecord::Record back = OutputRecord::decode(m_page->get_Sub_Data().data());
    // Mute 5 reads back as 1, and phase {2, 0, 9, 9} reads back as {1, 0, 0, 0}.
    QCOMPARE(back.mute[0], int16_t(1));
    QCOMPARE(back.sing.phase, (std::array<int16_t, 4> { 1, 0, 0, 0 }));
    QCOMPARE(back.sing.level[2], int16_t(0));
}

void tst_WidgetSub::setDataReadsOnlyTheWorkModeHalf()
{
    OutputRecord::Record r;
    r.sing = OutputPageTest::sampleBank(1);
    r.sing.filter = { 10, 1, 100, 2 };
    r.disco = OutputPageTest::sampleBank(4);
    r.disco.filter = { 20, 3, 60, 4 };
    // In Disco mode only the Disco half is shown: its low-pass of 60 and its high-pass type 3,
    // which enables that Q.
    g_isDiscoMode = true;
    m_page->set_Sub_Data(OutputRecord::encode(r).data());
    QCOMPARE(m_page->levelEdit(OutputPage::Mic)->text(), levelText(r.disco.level[1]));
    QCOMPARE(int(m_page->filterEdit(WidgetSub::LowPass)->getValue()), 60);
    QCOMPARE(m_page->typeList(WidgetSub::HighPass)->currentIndex(), 3);
    QVERIFY(m_page->qSlider(WidgetSub::HighPass)->isEnabled());
    g_isDiscoMode = false;
    // Back in Sing, the Sing half is shown, and low-pass type 2 disables its Q.
    m_page->set_Sub_Data(OutputRecord::encode(r).data());
    QCOMPARE(m_page->levelEdit(OutputPage::Mic)->text(), levelText(r.sing.level[1]));
    QCOMPARE(m_page->typeList(WidgetSub::LowPass)->currentIndex(), 2);
    QVERIFY(!m_page->qSlider(WidgetSub::LowPass)->isEnabled());
}

void tst_WidgetSub::recordRoundTrip()
{
    OutputRecord::Record r;
    r.delay = { 500, 0 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(6);
    r.sing.level[2] = r.sing.level[3] = 0; // no echo or reverb here
    r.sing.phase = { 0, 1, 0, 0 };
    r.sing.filter = { 33, 4, 99, 3 };
    r.sing.qIndex = { 17, 3 };
    // Disco copies Sing before peqPass is set, so the two halves differ only there.
    r.disco = r.sing;
    r.sing.peqPass = 1;
    const OutputRecord::Bytes bytes = OutputRecord::encode(r);
    OutputPageTest::keepDelays(m_page.get(), this);
    Log log(m_page.get());
    // set_Sub_Data reads only the current mode's half, so loading once in each mode fills both
    // halves before the read-back. None of the loading sends a write.
    for (bool disco : { true, false }) {
        g_isDiscoMode = disco;
        m_page->set_Sub_Data(bytes.data());
    }
    QCOMPARE(m_page->get_Sub_Data(), bytes);
    QVERIFY(log.sent.isEmpty());
}

void tst_WidgetSub::focusBandsOneToThree()
{
    WidgetCurveConfig* editor = m_page->curveConfig();
    // With no PEQ slider active, clearing focus puts it on item 3's peak button.
    m_page->on_ClearFocus();
    QCOMPARE(m_page->focusWidget(), static_cast<QWidget*>(editor->item(3)->m_btnPeak));
    editor->item(2)->setSliderActive(true);
    // With item 2's slider active, clearing focus brings that slider back to the global
    // WidgetNQGFSlider style, checked with a retry.
    m_page->on_ClearFocus();
    QTRY_COMPARE_WITH_TIMEOUT(
        editor->item(2)->m_slider->styleSheet(), globalStyle(QStringLiteral("WidgetNQGFSlider")), 10000);
    // refreshPEQView moves focus to the mute button.
    m_page->refreshPEQView();
    QTRY_COMPARE_WITH_TIMEOUT(m_page->focusWidget(), static_cast<QWidget*>(m_page->muteButton()), 10000);
}

void tst_WidgetSub::setAllEnable()
{
    WidgetSub& p = *m_page;
    WidgetOnPainting* canvas = p.curve()->m_painting;
    // Disabling covers the filter, Q, type, level, curve-button and PEQ controls, but leaves
    // delay, mute, attack and the delay caption enabled.
    p.setAllEnable(false);
    for (QWidget* w : { static_cast<QWidget*>(p.typeList(0)), static_cast<QWidget*>(p.filterSlider(1)),
             static_cast<QWidget*>(p.qSlider(0)), static_cast<QWidget*>(p.typeCaption(1)),
             static_cast<QWidget*>(p.levelEdit(OutputPage::Mic)), static_cast<QWidget*>(canvas->button(2049)),
             static_cast<QWidget*>(canvas->button(2050)), static_cast<QWidget*>(p.curveConfig()->item(5)->m_slider) })
        QVERIFY(!w->isEnabled());
    for (QWidget* w : { static_cast<QWidget*>(p.delaySlider()), static_cast<QWidget*>(p.muteButton()),
             static_cast<QWidget*>(p.attackSlider()), static_cast<QWidget*>(p.delayCaption()) })
        QVERIFY(w->isEnabled());
    // Enabled again, the Q controls follow their types.
    p.typeList(WidgetSub::LowPass)->updateCurrentIndex(4);
    p.setAllEnable(true);
    QVERIFY(p.filterSlider(0)->isEnabled());
    QVERIFY(!p.qSlider(WidgetSub::HighPass)->isEnabled());
    QVERIFY(!p.qCaption(WidgetSub::HighPass)->isEnabled());
    QVERIFY(p.qSlider(WidgetSub::LowPass)->isEnabled());
    QVERIFY(p.qEdit(WidgetSub::LowPass)->isEnabled());
    QVERIFY(canvas->button(2049)->isEnabled());
}

void tst_WidgetSub::language()
{
    WidgetSub& p = *m_page;
    // Language 1 switches the captions to Chinese and language 0 switches them back to English.
    p.setLanguage(1);
    QCOMPARE(p.levelCaption(OutputPage::Music)->text(), QStringLiteral("音乐音量 :"));
    QCOMPARE(p.qCaption(WidgetSub::HighPass)->text(), QStringLiteral("HPF Q :"));
    p.setLanguage(0);
    QCOMPARE(p.levelCaption(OutputPage::Mic)->text(), QStringLiteral("Direct Level :"));
    // Both type captions read LPH : in English.
    QCOMPARE(p.typeCaption(WidgetSub::HighPass)->text(), QStringLiteral("LPH :"));
    QCOMPARE(p.typeCaption(WidgetSub::LowPass)->text(), QStringLiteral("LPH :"));
    QCOMPARE(p.filterCaption(WidgetSub::LowPass)->text(), QStringLiteral("LPF :"));
    QCOMPARE(p.qCaption(WidgetSub::LowPass)->text(), QStringLiteral("LPF Q :"));
    QCOMPARE(p.muteButton()->text(), QStringLiteral("Mute"));
}

QTEST_MAIN(tst_WidgetSub)
#include "tst_WidgetSub.moc"
