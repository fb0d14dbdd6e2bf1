/*
 * Checks WidgetCenter with a Log from OutputPageTest, which records the ids and values the page
 * writes and, in Log::order, the order of its delay reports and writes. The global g_isDiscoMode
 * picks between the Sing and Disco id sets and banks; init and cleanup set it to Sing around a
 * fresh page built with no parent. Records handed to set_Center_Data and read back from
 * get_Center_Data are built and decoded with OutputRecord, so cases can compare fields as well as
 * whole byte runs.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "UI/Model/EQScales.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetCenter.h"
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

// The centre page: its own controls and ids, the start level that truncates dBu first,
// the high-pass with its slope list, set-data and get-data.
class tst_WidgetCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void writes_data();
    void writes();
    void delayReportedBeforeTheWrite_data();
    void delayReportedBeforeTheWrite();
    void highPassFromTheCurve_data();
    void highPassFromTheCurve();
    void slopeChoice_data();
    void slopeChoice();
    void setDataSlopeWithoutASend();
    void setDataNormalisesSwitches();
    void setDataLogsTheOffHighPass();
    void recordRoundTrip();
    void setAllEnableKeepsDelayMuteLimiter();
    void combosAreLeftToTheirOwnScaling();
    void language();

private:
    std::unique_ptr<WidgetCenter> m_page;
};

void tst_WidgetCenter::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_WidgetCenter::init()
{
    g_isDiscoMode = false;
    m_page = std::make_unique<WidgetCenter>(nullptr);
}

void tst_WidgetCenter::cleanup()
{
    m_page.reset();
    g_isDiscoMode = false;
}

void tst_WidgetCenter::construction()
{
    WidgetCenter& p = *m_page;
    // With no parent the page still places itself at (140,42), and it carries channel 6.
    QCOMPARE(p.geometry(), QRect(140, 42, 1190, 680));
    QCOMPARE(p.channel(), 6);
    QCOMPARE(p.highPassEdit()->geometry(), QRect(973, 8, 68, 26));
    QCOMPARE(p.slopeList()->geometry(), QRect(920, 73, 110, 26));
    QCOMPARE(p.slopeList()->count(), 2);
    QCOMPARE(p.slopeList()->itemText(0), QStringLiteral(" 12dB/Oct"));
    QCOMPARE(p.slopeList()->itemText(1), QStringLiteral(" 24dB/Oct"));
    QCOMPARE(p.delaySlider()->geometry(), QRect(837, 140, 204, 22));
    QCOMPARE(p.delayEdit()->geometry(), QRect(961, 112, 78, 26));
    QCOMPARE(p.muteButton()->geometry(), QRect(914, 180, 48, 20));
    QVERIFY(!p.muteButton(1));
    // Type 4 and slope 0 go with the list's first entry, 12 dB/Oct, as slopeChoice shows.
    QCOMPARE(p.hpfType(), 4);
    QCOMPARE(p.hpfSlope(), 0);
    QCOMPARE(p.valueEdits().size(), 10);
    // Ten value edits, the high-pass edit last.
    QCOMPARE(p.valueEdits().last(), static_cast<QLineEdit*>(p.highPassEdit()));
    QCOMPARE(p.group(PageScaler::Combos).size(), 1);
    // A fresh page reads back zero delay, mute, Disco filter and limiter level, but every Sing
    // phase as 1.
    const OutputRecord::Record r = OutputRecord::decode(p.get_Center_Data().data());
    QCOMPARE(r.delay, (std::array<int16_t, 2> {}));
    QCOMPARE(r.mute, (std::array<int16_t, 2> {}));
    QCOMPARE(r.sing.phase, (std::array<int16_t, 4> { 1, 1, 1, 1 }));
    QCOMPARE(r.disco.filter, (std::array<int16_t, 4> {}));
    QCOMPARE(r.sing.limitLevel, int16_t(0));
}

void tst_WidgetCenter::writes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    // Levels are sent as given and shown doubled as a percentage: 100 → 200%.
    QTest::newRow("music 100") << "music" << 100.0f << false << 290 << 100 << "200%";
    QTest::newRow("microphone Disco") << "mic" << 10.0f << true << 346 << 10 << "20%";
    QTest::newRow("echo") << "echo" << 40.0f << false << 294 << 40 << "80%";
    QTest::newRow("reverb Disco") << "reverb" << 99.0f << true << 350 << 99 << "198%";
    // Start levels truncate toward zero, then add 20: −19.5 → −19 → 1, shown as −19dBu.
    QTest::newRow("start -19.5") << "start" << -19.5f << false << 298 << 1 << "-19dBu";
    QTest::newRow("start -20") << "start" << -20.0f << false << 298 << 0 << "-20dBu";
    // 14 + 20 = 34; Disco writes on 352 where Sing uses 298.
    QTest::newRow("start 14 Disco") << "start" << 14.0f << true << 352 << 34 << "14dBu";
    // 15 is shown as 15 × 6 = 90.0ms.
    QTest::newRow("attack Disco") << "attack" << 15.0f << true << 353 << 15 << "90.0ms";
    QTest::newRow("release") << "release" << 4.0f << false << 300 << 4 << "Atk x 12";
    QTest::newRow("ratio Disco") << "ratio" << 22.0f << true << 355 << 22 << "9.0";
    // Position 0 shows OFF in either mode.
    QTest::newRow("high-pass 0") << "hpf" << 0.0f << false << 303 << 0 << "OFF";
    QTest::newRow("high-pass 0 Disco") << "hpf" << 0.0f << true << 357 << 0 << "OFF";
    QTest::newRow("high-pass 143") << "hpf" << 143.0f << false << 303 << 143 << "309Hz";
    // Mute writes 1 on 289 in this Disco row.
    QTest::newRow("mute") << "mute" << 0.0f << true << 289 << 1 << "";
    QTest::newRow("echo phase Disco") << "echoPhase" << 0.0f << true << 349 << 0 << "";
    QTest::newRow("music phase") << "musicPhase" << 0.0f << false << 291 << 0 << "";
}

void tst_WidgetCenter::writes()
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
    QLineEdit* edit = OutputPageTest::act(p, control, value, log, &handled);
    if (control == QLatin1String("hpf")) {
        // Moving to 7 and clearing the log first makes the move to value a change even when value
        // is where the slider was, so the OFF rows still write.
        OutputPageTest::moveSlider(p.highPassSlider(), 7.0f);
        log.clear();
        OutputPageTest::moveSlider(p.highPassSlider(), value);
        edit = p.highPassEdit();
    } else {
        // Every control but hpf must be one that act reports as handled.
        QVERIFY2(handled, qPrintable(control));
    }
    // Exactly one write with that id and value; otherwise the whole log is printed.
    QVERIFY2(log.one(id, sent), qPrintable(log.describe()));
    if (edit)
        QCOMPARE(edit->text(), shown);
}

void tst_WidgetCenter::delayReportedBeforeTheWrite_data()
{
    QTest::addColumn<bool>("disco");
    QTest::newRow("Sing") << false;
    QTest::newRow("Disco") << true;
}

void tst_WidgetCenter::delayReportedBeforeTheWrite()
{
    QFETCH(bool, disco);
    g_isDiscoMode = disco;
    Log log(m_page.get());
    // 12.3 goes out as 123 and 50 as 500, tenths of a millisecond.
    OutputPageTest::moveSlider(m_page->delaySlider(), 12.3f);
    OutputPageTest::moveSlider(m_page->delaySlider(), 50.0f);
    // Each move reports the channel-6 sound delay before its write, and the id is 288 in both
    // modes.
    QCOMPARE(log.order, QStringList({ "sound-delay 6 123", "write 288 123", "sound-delay 6 500", "write 288 500" }));
    QCOMPARE(m_page->delayEdit()->text(), QStringLiteral("50.0ms"));
}

void tst_WidgetCenter::highPassFromTheCurve_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("sent");
    // 309.2 Hz gives position 143, as 1000 Hz does; 20 Hz gives 1; 19.7 and 10 Hz give 0, which
    // the writes table shows as OFF.
    QTest::newRow("309.2 Hz") << 309.2f << 143;
    QTest::newRow("20 Hz") << 20.0f << 1;
    QTest::newRow("19.7 Hz") << 19.7f << 0;
    QTest::newRow("10 Hz") << 10.0f << 0;
    QTest::newRow("1000 Hz") << 1000.0f << 143;
}

void tst_WidgetCenter::highPassFromTheCurve()
{
    QFETCH(float, hz);
    QFETCH(int, sent);
    Log log(m_page.get());
    emit m_page->crossover()->evt_H_L_PF_Data(false, hz);
    // The curve's high-pass goes out on 303 as a slider position.
    QVERIFY2(log.one(303, sent), qPrintable(log.describe()));
    // The curve is then redrawn at that position's frequency, or 19.6 Hz for position 0, within 1
    // Hz.
    const float expected = sent == 0 ? 19.6f : positionToFreq(sent);
    QVERIFY(qAbs(m_page->crossover()->highPassFreq() - expected) < 1.0f);
}

void tst_WidgetCenter::slopeChoice_data()
{
    QTest::addColumn<bool>("disco");
    QTest::newRow("Sing") << false;
    QTest::newRow("Disco") << true;
}

void tst_WidgetCenter::slopeChoice()
{
    QFETCH(bool, disco);
    g_isDiscoMode = disco;
    Log log(m_page.get());
    m_page->slopeList()->setCurrentIndex(1);
    // Index 1 writes 1 on 304, or 358 in Disco, sets type 6 and draws slope 3.
    QVERIFY2(log.one(disco ? 358 : 304, 1), qPrintable(log.describe()));
    QCOMPARE(m_page->hpfType(), 6);
    QCOMPARE(m_page->crossover()->highPassSlope(), 3);
    log.clear();
    m_page->slopeList()->setCurrentIndex(0);
    QVERIFY(log.one(disco ? 358 : 304, 0));
    // Index 0 draws slope 1.
    QCOMPARE(m_page->crossover()->highPassSlope(), 1);
    // An index that is no choice keeps the last one and sends it again.
    log.clear();
    m_page->on_HPF_Slope_Changed(-1);
    QVERIFY(log.one(disco ? 358 : 304, 0));
    // Type goes back to 4, the first choice's.
    QCOMPARE(m_page->hpfType(), 4);
}

void tst_WidgetCenter::setDataSlopeWithoutASend()
{
    OutputRecord::Record r;
    r.sing.filter = { 30, 1, 0, 0 };
    // Sing has high-pass 30 with slope code 1; Disco's 50 and 0 differ from it.
    r.disco.filter = { 50, 0, 0, 0 };
    Log log(m_page.get());
    m_page->set_Center_Data(OutputRecord::encode(r).data());
    QCOMPARE(m_page->slopeList()->currentIndex(), 1);
    QCOMPARE(m_page->crossover()->highPassSlope(), 3);
    QCOMPARE(m_page->hpfSlope(), 0); // the members follow user choices only
    // Gives any delayed send 150 ms to reach the log.
    QTest::qWait(150);
    QVERIFY2(log.sent.isEmpty(), qPrintable(log.describe()));
    const OutputRecord::Record back = OutputRecord::decode(m_page->get_Center_Data().data());
    // Reading back puts the shown high-pass and slope into both banks: Disco's 50 comes back as
    // 30.
    QCOMPARE(back.sing.filter[1], int16_t(1));
    QCOMPARE(back.disco.filter[1], int16_t(1));
    QCOMPARE(back.disco.filter[0], int16_t(30));
    // A slope code past the list shows and draws the list's last choice (24 dB).
    r.sing.filter[1] = 5;
    m_page->set_Center_Data(OutputRecord::encode(r).data());
    QCOMPARE(m_page->slopeList()->currentIndex(), 1);
    QCOMPARE(m_page->crossover()->highPassSlope(), 3);
    QVERIFY(log.sent.isEmpty());
}

void tst_WidgetCenter::setDataNormalisesSwitches()
{
    OutputRecord::Record r;
    r.mute[0] = 5;
    // Codes other than 0 and 1: mute 5, phases 7 and 2.
    r.sing.phase = { 7, 0, 1, 2 };
    m_page->set_Center_Data(OutputRecord::encode(r).data());
    // Any non-zero code turns a switch on.
    QCOMPARE(m_page->muteButton()->getValue(), 1);
    QCOMPARE(m_page->phaseButton(OutputPage::Music)->getValue(), 1);
    QCOMPARE(m_page->phaseButton(OutputPage::Mic)->getValue(), 0);
    const OutputRecord::Record back = OutputRecord::decode(m_page->get_Center_Data().data());
    QCOMPARE(back.mute[0], int16_t(1));
    // Read back as 1 0 1 1: the record keeps only on or off.
    QCOMPARE(back.sing.phase, (std::array<int16_t, 4> { 1, 0, 1, 1 }));
}

namespace {

// Each message caught while keepMessage is installed, in order.
QStringList g_messages;

// Keeps only the text, whatever the message type.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

} // namespace

void tst_WidgetCenter::setDataLogsTheOffHighPass()
{
    OutputRecord::Record r;
    // Only Disco's high-pass is set; Sing's stays 0.
    r.disco.filter[0] = 10;
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    m_page->set_Center_Data(OutputRecord::encode(r).data());
    // In Sing mode the off high-pass is logged once, as "valH  19.6" with two spaces.
    const int singLines = g_messages.count(QStringLiteral("valH  19.6"));
    g_isDiscoMode = true;
    g_messages.clear();
    m_page->set_Center_Data(OutputRecord::encode(r).data());
    // In Disco mode no valH line appears at all.
    const int discoLines = g_messages.filter(QStringLiteral("valH")).size();
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave
    // keepMessage installed for later cases.
    qInstallMessageHandler(previous);
    QCOMPARE(singLines, 1);
    QCOMPARE(discoLines, 0);
    // The edit shows Disco's 10, from the mode loaded last.
    QCOMPARE(int(m_page->highPassEdit()->getValue()), 10);
}

void tst_WidgetCenter::recordRoundTrip()
{
    OutputRecord::Record r;
    r.delay = { 250, 0 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(3);
    r.sing.filter = { 77, 1, 0, 0 };
    // Both banks carry the same values and high-pass 77, slope 1, differing only in Disco's
    // peqPass, so the read-back's copy of the shown high-pass into both banks keeps the bytes as
    // they were.
    r.disco = r.sing;
    r.disco.peqPass = 1;
    const OutputRecord::Bytes bytes = OutputRecord::encode(r);
    OutputPageTest::keepDelays(m_page.get(), this);
    // Loading in Disco and then in Sing mode fills both banks before the read-back must match byte
    // for byte.
    for (bool disco : { true, false }) {
        g_isDiscoMode = disco;
        m_page->set_Center_Data(bytes.data());
    }
    QCOMPARE(m_page->get_Center_Data(), bytes);
}

void tst_WidgetCenter::setAllEnableKeepsDelayMuteLimiter()
{
    WidgetCenter& p = *m_page;
    p.setAllEnable(false);
    // Turned off: slope list and caption, high-pass edit, level slider 2 and phase button 3.
    for (QWidget* w : { static_cast<QWidget*>(p.slopeList()), static_cast<QWidget*>(p.slopeCaption()),
             static_cast<QWidget*>(p.highPassEdit()), static_cast<QWidget*>(p.levelSlider(2)),
             static_cast<QWidget*>(p.phaseButton(3)) })
        QVERIFY(!w->isEnabled());
    // Still on: delay slider and caption, mute, ratio and start level.
    for (QWidget* w : { static_cast<QWidget*>(p.delaySlider()), static_cast<QWidget*>(p.muteButton()),
             static_cast<QWidget*>(p.ratioSlider()), static_cast<QWidget*>(p.startLevelEdit()),
             static_cast<QWidget*>(p.delayCaption()) })
        QVERIFY(w->isEnabled());
    p.setAllEnable(true);
    QVERIFY(p.slopeList()->isEnabled());
}

void tst_WidgetCenter::combosAreLeftToTheirOwnScaling()
{
    WidgetCenter& p = *m_page;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // 2380×1360 is exactly twice 1190×680.
    p.resize(2380, 1360);
    // Mute doubles from (914,180,48,20) and its font becomes 20 points.
    QCOMPARE(p.muteButton()->geometry(), QRect(1828, 360, 96, 40));
    QCOMPARE(p.muteButton()->font().pointSize(), 20);
    // The list keeps the base relayout and its own style rescaling, not the page's font.
    QCOMPARE(p.slopeList()->geometry(), QRect(1840, 146, 220, 52));
    QVERIFY(p.slopeList()->font().pointSize() != 20);
}

void tst_WidgetCenter::language()
{
    WidgetCenter& p = *m_page;
    // A new page starts in Chinese; setLanguage takes 0 for English and 1 for Chinese.
    QCOMPARE(p.slopeCaption()->text(), QStringLiteral("滤波器斜率 :"));
    p.setLanguage(0);
    QCOMPARE(p.slopeCaption()->text(), QStringLiteral("LPH :"));
    QCOMPARE(p.delayCaption()->text(), QStringLiteral("Delay :"));
    QCOMPARE(p.highPassCaption()->text(), QStringLiteral("HPF :"));
    QCOMPARE(p.levelCaption(OutputPage::Reverb)->text(), QStringLiteral("Reverb Level :"));
    QCOMPARE(p.muteButton()->text(), QStringLiteral("Mute"));
    p.setLanguage(1);
    QCOMPARE(p.delayCaption()->text(), QStringLiteral("延时 :"));
    QCOMPARE(p.levelCaption(OutputPage::Echo)->text(), QStringLiteral("回声效果音量 :"));
}

// Builds the application object the widgets need, then runs the private slots in declaration
// order.
QTEST_MAIN(tst_WidgetCenter)
#include "tst_WidgetCenter.moc"
