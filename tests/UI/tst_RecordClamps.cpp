// Records from the unit holding values beyond the controls' ranges: every page shows
// the value it clamps to, its read-out, slider and list agreeing, logs the clamp once
// for the record and sends nothing.
#include "MainWindowTestSupport.h"

#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Each warning that reports a clamp is appended here. init clears the list before each test, so
// its size counts the clamp lines that one page logged.
QStringList g_clampLines;
QtMessageHandler g_previousHandler = nullptr;

// Keeps only warnings that contain the clamp phrase, and passes every message on to the handler
// installed before this one.
void captureClamps(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("out of range, shown as")))
        g_clampLines << text;
    g_previousHandler(type, context, text);
}

// The surround record of the read-outs: levels -15936 and 11307, a start level
// code of 15419, indexes far past their lists, delays of -500 and 32000.
OutputRecord::Record wildOutputRecord()
{
    // Both banks get the same values, so the clamps show whichever bank the page reads.
    OutputRecord::Record r;
    r.delay = { -500, 32000 };
    for (OutputRecord::Half* h : { &r.sing, &r.disco }) {
        h->level = { -15936, 11307, 150, -1 };
        h->limitLevel = 15419;
        h->attack = 300;
        h->release = -7;
        h->ratio = 32767;
        h->filter = { 900, 17, -40, 99 };
        h->qIndex = { 400, -3 };
        // Band 0 holds a gain code of 900, which the surround page clamps to 180.
        h->bands[0] = { 0, 30000, 900, 7, 0 };
    }
    return r;
}

} // namespace

class tst_RecordClamps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void surround();
    void centre();
    void subwoofer();
    void mainOutput();
    void echoAndReverb();
    void microphoneAndMusic();
    void recordsInRangeLogNothing();
    void screenshots();
};

void tst_RecordClamps::initTestCase()
{
    MainWindowTest::loadStartupState();
    // Installed once for the whole run and restored in cleanupTestCase.
    g_previousHandler = qInstallMessageHandler(captureClamps);
}

void tst_RecordClamps::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void tst_RecordClamps::init()
{
    // Each test starts in the sing bank with no captured lines; cleanup resets the bank again so
    // that no test leaves disco mode on for the next.
    g_isDiscoMode = false;
    g_clampLines.clear();
}

void tst_RecordClamps::cleanup()
{
    g_isDiscoMode = false;
}

void tst_RecordClamps::surround()
{
    WidgetSurround page(nullptr);
    // The page must send nothing while it shows a record; evt_Delay is spied on separately because
    // the raw delays travel that way.
    QSignalSpy sent(&page, &Widget::evt_dataChanged);
    QSignalSpy delays(&page, &OutputPage::evt_Delay);
    page.set_Surround_Data(OutputRecord::encode(wildOutputRecord()).data());
    // Level -15936 clamps to 0%, and 11307 clamps to 200% where the slider reads 100: the read-out
    // shows twice the slider value.
    QCOMPARE(page.levelEdit(OutputPage::Music)->text(), QStringLiteral("0%"));
    QCOMPARE(page.levelSlider(OutputPage::Music)->getValue(), 0.0f);
    QCOMPARE(page.levelEdit(OutputPage::Mic)->text(), QStringLiteral("200%"));
    QCOMPARE(page.levelSlider(OutputPage::Mic)->getValue(), 100.0f);
    // Start level code 15419 clamps to 14dBu, and a record built afterwards stores it as code 34.
    QCOMPARE(page.startLevelEdit()->text(), QStringLiteral("14dBu"));
    QCOMPARE(page.startLevelSlider()->getValue(), 14.0f);
    QCOMPARE(page.attackEdit()->text(), QStringLiteral("90.0ms"));
    QCOMPARE(page.attackSlider()->value(), 15);
    QCOMPARE(page.releaseEdit()->text(), QStringLiteral("Atk x 2"));
    QCOMPARE(page.ratioEdit()->text(), QStringLiteral("100.0"));
    // Delay -500 clamps to 0 and 32000 clamps to 50, on both the read-out and the slider.
    QCOMPARE(page.delayEdit(0)->getValue(), 0.0f);
    QCOMPARE(page.delaySlider(0)->getValue(), 0.0f);
    QCOMPARE(page.delayEdit(1)->getValue(), 50.0f);
    QCOMPARE(page.delaySlider(1)->getValue(), 50.0f);
    QCOMPARE(page.curveConfig()->item(1)->getGainCode(), 180);
    // One line for the record, the bands' words in it too.
    QCOMPARE(g_clampLines.size(), 1);
    QVERIFY(g_clampLines.first().contains(QLatin1String("level 11307 -> 100")));
    QVERIFY(g_clampLines.first().contains(QLatin1String("gain code 900 -> 180")));
    QCOMPARE(sent.count(), 0);
    // The delays go on as they came: the window keeps them and gives them back.
    QCOMPARE(delays.count(), 2);
    // The first evt_Delay carries the raw -500 as its second argument, not clamped.
    QCOMPARE(delays.at(0).at(1).toInt(), -500);
    // A record built now is what the page shows, the delays what the window kept.
    page.setDelayMemory(0, -500);
    page.setDelayMemory(1, 32000);
    const OutputRecord::Record back = OutputRecord::decode(page.get_Surround_Data().data());
    // The levels -15936, 11307, 150 and -1 each come back clamped into 0 to 100.
    QCOMPARE(back.sing.level, (std::array<int16_t, 4> { 0, 100, 100, 0 }));
    QCOMPARE(back.sing.limitLevel, int16_t(34));
    QCOMPARE(back.delay, (std::array<int16_t, 2> { -500, 32000 }));
}

void tst_RecordClamps::centre()
{
    WidgetCenter page(nullptr);
    page.set_Center_Data(OutputRecord::encode(wildOutputRecord()).data());
    // The list shows its last entry, never nothing.
    QCOMPARE(page.slopeList()->currentIndex(), page.slopeList()->count() - 1);
    QVERIFY(!page.slopeList()->currentText().isEmpty());
    // A filter frequency beyond its range puts the slider at its maximum, and the read-out shows
    // the same value.
    QCOMPARE(page.highPassSlider()->getValue(), page.highPassSlider()->maximumValue());
    QCOMPARE(page.highPassEdit()->getValue(), page.highPassSlider()->maximumValue());
    QCOMPARE(g_clampLines.size(), 1);
    // The log line names the page it came from.
    QVERIFY(g_clampLines.first().startsWith(QLatin1String("centre record")));
}

void tst_RecordClamps::subwoofer()
{
    WidgetSub page(nullptr);
    page.set_Sub_Data(OutputRecord::encode(wildOutputRecord()).data());
    // For both filters, the list shows a real entry and the read-out matches the slider.
    for (int filter : { 0, 1 }) {
        QVERIFY(page.typeList(filter)->currentIndex() >= 0);
        QVERIFY(!page.typeList(filter)->currentText().isEmpty());
        QCOMPARE(page.filterEdit(filter)->getValue(), page.filterSlider(filter)->getValue());
    }
    // Filter 0 ends at the top of its ranges and filter 1 at the bottom, matching the too-large
    // and too-small values in the record.
    QCOMPARE(page.typeList(0)->currentIndex(), page.typeList(0)->count() - 1);
    QCOMPARE(page.filterSlider(0)->getValue(), page.filterSlider(0)->maximumValue());
    QCOMPARE(page.filterSlider(1)->getValue(), page.filterSlider(1)->minimumValue());
    QCOMPARE(page.qSlider(0)->getValue(), page.qSlider(0)->maximumValue());
    QCOMPARE(page.qSlider(1)->getValue(), page.qSlider(1)->minimumValue());
    QCOMPARE(g_clampLines.size(), 1);
}

void tst_RecordClamps::mainOutput()
{
    WidgetMainOutPut page;
    QSignalSpy sent(&page, &Widget::evt_dataChanged);
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = -500;
    // As on the surround page, the right delay of 5000 is clamped to 50 and the left delay of -500
    // to 0.
    r.nRightDelay = 5000;
    r.sing.nMusicLevel = -15936;
    r.sing.nMicLevel = 11307;
    r.sing.nLimitLevel = 15419;
    r.sing.nAttackTime = 20;
    page.set_MainOutPut_Data(&r);
    QCOMPARE(page.levelDisplay(0)->text(), QStringLiteral("0%"));
    QCOMPARE(page.levelSlider(0)->getValue(), 0.0f);
    QCOMPARE(page.levelDisplay(1)->text(), QStringLiteral("200%"));
    QCOMPARE(page.levelSlider(1)->getValue(), 100.0f);
    QCOMPARE(page.limitDisplay()->text(), QStringLiteral("14dBu"));
    QCOMPARE(page.limitSlider()->getValue(), 14.0f);
    QCOMPARE(page.attackDisplay()->text(), QStringLiteral("90.0ms"));
    QCOMPARE(page.delayDisplay(false)->getValue(), 0.0f);
    QCOMPARE(page.delaySlider(false)->getValue(), 0.0f);
    QCOMPARE(page.delayDisplay(true)->getValue(), 50.0f);
    QCOMPARE(page.delaySlider(true)->getValue(), 50.0f);
    QCOMPARE(g_clampLines.size(), 1);
    QCOMPARE(sent.count(), 0);
    // Both banks of a record built now hold the start level shown.
    const ParamsConfig_MainOutPut back = page.get_MainOutPut_Data();
    QCOMPARE(back.sing.nLimitLevel, int16_t(34));
    // Only sing was set, yet both banks of the built record hold 34, so the start level shown is
    // written into each bank.
    QCOMPARE(back.disco.nLimitLevel, int16_t(34));
}

void tst_RecordClamps::echoAndReverb()
{
    WidgetEffect page;
    QSignalSpy sent(&page, &Widget::evt_dataChanged);
    ParamsConfig_Reverb reverb {};
    reverb.nReverbTime = 9508; // 594250 ms
    reverb.nReverbLevel = -200;
    reverb.nReverbHPF = 30000;
    page.set_Rverb_Data(&reverb);
    // The reverb time clamps to slider value 80, shown as 5000ms; the in-range value 80 in
    // recordsInRangeLogNothing shows the same text.
    QCOMPARE(page.box(WidgetEffect::ReverbTime)->text(), QStringLiteral("5000ms"));
    QCOMPARE(page.slider(WidgetEffect::ReverbTime)->getValue(), 80.0f);
    QCOMPARE(page.slider(WidgetEffect::ReverbLevel)->getValue(), 0.0f);
    // Level -200 clamps to 0 and HPF 30000 clamps to slider value 205; all three clamps share one
    // line.
    QCOMPARE(page.slider(WidgetEffect::ReverbHpf)->getValue(), 205.0f);
    QCOMPARE(g_clampLines.size(), 1);
    ParamsConfig_Echo echo {};
    echo.nEchoDelay = 32767;
    echo.nRightDelay = 50; // 0, in range
    page.set_Echo_Data(&echo);
    const Slider* delay = page.slider(WidgetEffect::EchoDelay);
    QCOMPARE(delay->getValue(), delay->maximumValue());
    // The echo read-out shows twice the slider value in ms, checked against whatever the slider's
    // maximum is.
    QCOMPARE(page.box(WidgetEffect::EchoDelay)->text(),
        QString::number(2 * int(delay->maximumValue())) + QStringLiteral("ms"));
    // The echo record adds a second line, one line per record.
    QCOMPARE(g_clampLines.size(), 2);
    // The built reverb record holds the clamped 80, not 9508.
    QCOMPARE(page.get_Rverb_Data().nReverbTime, int16_t(80));
    QCOMPARE(sent.count(), 0);
}

void tst_RecordClamps::microphoneAndMusic()
{
    WidgetMic mic;
    ParamsConfig_Mic m = mic.get_Mic_Data();
    m.nMicFBE = 9;
    m.nMicHPF = -4;
    mic.set_Mic_Data(&m);
    // FBE 9 lies past the end of the list and shows as its last entry; HPF -4 puts both the slider
    // and the read-out at the minimum.
    QCOMPARE(mic.fbeCombo()->currentIndex(), mic.fbeCombo()->count() - 1);
    QCOMPARE(mic.hpfSlider()->getValue(), mic.hpfSlider()->minimumValue());
    QCOMPARE(mic.hpfReadout()->getValue(), mic.hpfSlider()->minimumValue());
    QCOMPARE(g_clampLines.size(), 1);

    WidgetMusic music;
    ParamsConfig_Music r = music.get_Music_Data();
    r.nMusicHPFSlope = -3;
    music.set_Music_Data(&r);
    // A negative slope shows the first entry, and slopeIndex agrees with the list.
    QCOMPARE(music.slopeCombo()->currentIndex(), 0);
    QVERIFY(!music.slopeCombo()->currentText().isEmpty());
    QCOMPARE(music.slopeIndex(), 0);
    QCOMPARE(g_clampLines.size(), 2);
}

void tst_RecordClamps::recordsInRangeLogNothing()
{
    WidgetSurround surround(nullptr);
    OutputRecord::Record r;
    // Values at the edges of their ranges: level 100 shows as 200% and delay 500 as 50, both
    // without a clamp line.
    r.delay = { 500, 0 };
    r.sing.level = { 100, 0, 50, 1 };
    r.sing.limitLevel = 34;
    r.sing.attack = 15;
    r.sing.ratio = 40;
    surround.set_Surround_Data(OutputRecord::encode(r).data());
    QCOMPARE(surround.levelEdit(OutputPage::Music)->text(), QStringLiteral("200%"));
    QCOMPARE(surround.delayEdit(0)->getValue(), 50.0f);
    WidgetEffect effect;
    ParamsConfig_Reverb reverb {};
    reverb.nReverbTime = 80;
    reverb.nReverbHPF = 1;
    reverb.nReverbLPF = 297;
    effect.set_Rverb_Data(&reverb);
    QCOMPARE(effect.box(WidgetEffect::ReverbTime)->text(), QStringLiteral("5000ms"));
    QCOMPARE(g_clampLines, QStringList());
}

// With V9_SCREENSHOT_DIR set: the surround page with the clamped record, in Chinese and
// in English, as PNG files there.
void tst_RecordClamps::screenshots()
{
    // Skipped unless the variable names a directory; mkpath creates it when it is missing.
    const QString dir = qEnvironmentVariable("V9_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("V9_SCREENSHOT_DIR not set");
    QVERIFY(QDir().mkpath(dir));
    WidgetSurround page(nullptr);
    page.resize(1190, 680);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.set_Surround_Data(OutputRecord::encode(wildOutputRecord()).data());
    // The sheets as the rescale after a resize leaves them.
    for (Slider* slider : page.findChildren<Slider*>())
        slider->rescaleStyleSheet();
    for (Combobox* list : page.findChildren<Combobox*>())
        list->rescaleStyleSheet();
    // Language 1 is saved with zh in the file name and 0 with en.
    for (int language : { 1, 0 }) {
        page.setLanguage(language);
        const QString file = dir + QStringLiteral("/surround-clamped-%1.png").arg(language == 1 ? "zh" : "en");
        QVERIFY(page.grab().save(file));
    }
}

QTEST_MAIN(tst_RecordClamps)
#include "tst_RecordClamps.moc"
