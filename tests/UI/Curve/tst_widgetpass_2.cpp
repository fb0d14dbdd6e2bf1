/*
 * Tests WidgetPass_2, the high-pass and low-pass panel of one channel, through the parameters it
 * writes into the shared CurveDataManager and the signals it emits. Arrow buttons step slope and
 * filter family. The frequency handlers keep the high-pass at or below the low-pass. Speaker-type
 * presets and unit settings set both filters at once, and the texts follow the installed
 * translator. init resets the global frequency limits and per-channel speaker types before every
 * test, and sendsNothing checks that none of this sends anything.
 */
#include "PeqTestSupport.h"

#include "UI/Model/CrossoverRules.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/WidgetSliderGroup.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>

using peqtest::Recorder;

namespace {

// Reads the stored parameter straight from the manager; construction checks that both pass points
// exist.
const EQPointParam* point(int channel, int id)
{
    return CurveDataManager::getInstance()->getEQParam(channel, id);
}

} // namespace

class tst_WidgetPass_2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void construction();
    void subwooferLowPassStartsAt197();
    void highPassEndsAt303OnInputs();
    void slopeFamilies_data();
    void slopeFamilies();
    void arrowsStopAtTheEnds();
    void limitsPushAndPull();
    void highPassNeverPassesLowPass();
    void draggedHandles();
    void speakerPresets_data();
    void speakerPresets();
    void otherChannelIgnored();
    void unitSettings();
    void unitSettingsOutOfRange();
    void subwooferPresets();
    void focusAndLight();
    void languages();
    void sendsNothing();
};

void tst_WidgetPass_2::initTestCase()
{
    peqtest::loadSkin();
}

void tst_WidgetPass_2::init()
{
    // Global frequency limits the panels clamp to: 19.6 Hz and 20600 Hz.
    g_dspConfig.freqs[0] = 19.6f;
    g_dspConfig.freqs[1] = 20600.0f;
    // Every channel's speaker type is reset to 5, so a preset applied in one test does not carry
    // over.
    for (int& t : g_channelFreqTypes)
        t = 5;
}

void tst_WidgetPass_2::construction()
{
    WidgetPass_2 pass(55, 3);
    QCOMPARE(pass.size(), QSize(167, 404));
    QCOMPARE(pass.highPassFamilyCombo()->currentText(), QString("宁克"));
    QCOMPARE(pass.highPassSlopeCombo()->currentText(), QString("6dB"));
    QCOMPARE(pass.highPassSlope(), 3);
    // Construction stores the widget's types and slope 3, with the limits as the two frequencies.
    QCOMPARE(pass.highPassType(), 4);
    QCOMPARE(pass.lowPassType(), 3);
    QCOMPARE(pass.highPassQ(), 0.64f);
    const EQPointParam* high = point(3, kHighPassPointId);
    const EQPointParam* low = point(3, kLowPassPointId);
    QVERIFY(high && low);
    // The high-pass point is registered in the curve data with kind 2.
    QCOMPARE(CurveDataManager::getInstance()->getCurveData(3)->getEQPoint(kHighPassPointId)->getParam()->kind, 2);
    QCOMPARE(high->filterType, 4);
    QCOMPARE(high->freq, 19.6f);
    QCOMPARE(high->slope, 3);
    QCOMPARE(low->filterType, 3);
    QCOMPARE(low->freq, 20600.0f);
    // Frequencies at the limits display as OFF rather than a number.
    QCOMPARE(pass.highPassGroup()->edit()->text(), QString("OFF"));
    QCOMPARE(pass.lowPassGroup()->edit()->text(), QString("OFF"));
    // syncWidgetData moves both slope combos to 24dB, away from what construction showed.
    pass.syncWidgetData();
    QCOMPARE(pass.highPassSlopeCombo()->currentText(), QString("24dB"));
    QCOMPARE(pass.lowPassSlopeCombo()->currentText(), QString("24dB"));
}

void tst_WidgetPass_2::subwooferLowPassStartsAt197()
{
    WidgetPass_2 pass(55, 7);
    // Channel 7 stores its low-pass at 19.7 Hz, while the panel's own low-pass value stays at the
    // 20600 Hz limit.
    QCOMPARE(point(7, kLowPassPointId)->freq, 19.7f);
    QCOMPARE(pass.lowPassFreq(), 20600.0f);
}

void tst_WidgetPass_2::highPassEndsAt303OnInputs()
{
    WidgetPass_2 music(55, 1);
    WidgetPass_2 mic(55, 2);
    WidgetPass_2 echo(55, 3);
    // Slider values are hundredths of a hertz: on music and microphone the high-pass stops at 303
    // Hz (30300), elsewhere at 20600 Hz (2060000).
    QCOMPARE(music.highPassGroup()->slider()->maximum(), 30300);
    QCOMPARE(mic.highPassGroup()->slider()->maximum(), 30300);
    QCOMPARE(echo.highPassGroup()->slider()->maximum(), 2060000);
    QCOMPARE(music.lowPassGroup()->slider()->maximum(), 2060000);
}

void tst_WidgetPass_2::slopeFamilies_data()
{
    // Arrow indices as the rows use them: 1 steps the high-pass family, 3 the low-pass family, 5
    // the high-pass slope, 7 the low-pass slope.
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("pointId");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("family");
    QTest::addColumn<float>("q");
    // Per the rows, family 0 keeps Q 0.64, family 1 gives 0.72 and family 2 gives 0.67; family
    // changes keep slope 3.
    QTest::newRow("high slope right to 12dB") << 5 << 1 << kHighPassPointId << 4 << 1 << 0 << 0.64f;
    QTest::newRow("high slope right to 48dB") << 5 << 7 << kHighPassPointId << 17 << 7 << 0 << 0.64f;
    QTest::newRow("low slope right to 18dB") << 7 << 2 << kLowPassPointId << 10 << 2 << 0 << 0.64f;
    QTest::newRow("low slope right to 30dB") << 7 << 4 << kLowPassPointId << 12 << 4 << 0 << 0.64f;
    QTest::newRow("high family Bessel") << 1 << 1 << kHighPassPointId << 4 << 3 << 1 << 0.72f;
    QTest::newRow("high family Butterworth") << 1 << 2 << kHighPassPointId << 4 << 3 << 2 << 0.67f;
    QTest::newRow("low family Butterworth") << 3 << 2 << kLowPassPointId << 3 << 3 << 2 << 0.67f;
}

void tst_WidgetPass_2::slopeFamilies()
{
    QFETCH(int, arrow);
    QFETCH(int, clicks);
    QFETCH(int, pointId);
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(int, family);
    QFETCH(float, q);
    WidgetPass_2 pass(55, 4);
    QSignalSpy changed(&pass, &WidgetPass_2::evt_ConfigPFChanged);
    QSignalSpy draw(&pass, &WidgetPass_2::evt_drawOnPainting);
    for (int i = 0; i < clicks; ++i)
        pass.arrowButton(arrow)->click();
    // Every click emits one change and one redraw request, carrying the changed point's id.
    QCOMPARE(changed.count(), clicks);
    QCOMPARE(changed.last().at(0).toInt(), pointId);
    QCOMPARE(draw.count(), clicks);
    const EQPointParam* p = point(4, pointId);
    QCOMPARE(p->filterType, type);
    QCOMPARE(p->slope, slope);
    QCOMPARE(p->family, family);
    QCOMPARE(p->Q, q);
    // The pass points keep 0 dB gain whatever the slope or family.
    QCOMPARE(p->gain, 0.0f);
}

void tst_WidgetPass_2::arrowsStopAtTheEnds()
{
    WidgetPass_2 pass(55, 4);
    QSignalSpy changed(&pass, &WidgetPass_2::evt_ConfigPFChanged);
    pass.arrowButton(0)->click();
    pass.arrowButton(4)->click();
    // From the start state, arrows 0 and 4 change nothing and emit nothing.
    QCOMPARE(changed.count(), 0);
    for (int i = 0; i < 9; ++i)
        pass.arrowButton(7)->click();
    // Nine clicks give only seven changes: the low-pass slope stops at 7, with filter type 18.
    QCOMPARE(changed.count(), 7);
    QCOMPARE(pass.lowPassSlope(), 7);
    QCOMPARE(pass.lowPassType(), 18);
}

void tst_WidgetPass_2::limitsPushAndPull()
{
    WidgetPass_2 pass(55, 5);
    // Raising the high-pass alone leaves the low-pass where it is.
    pass.on_HzChanged_1(5000.0);
    QCOMPARE(point(5, kHighPassPointId)->freq, 5000.0f);
    QCOMPARE(point(5, kLowPassPointId)->freq, 20600.0f);
    // A lower low-pass pulls the high-pass down with it.
    pass.on_HzChanged_2(1000.0);
    QCOMPARE(point(5, kLowPassPointId)->freq, 1000.0f);
    QCOMPARE(point(5, kHighPassPointId)->freq, 1000.0f);
    QCOMPARE(pass.highPassFreq(), 1000.0f);
    // A higher high-pass pushes the low-pass up with it.
    pass.on_HzChanged_1(3000.0);
    QCOMPARE(point(5, kHighPassPointId)->freq, 3000.0f);
    QCOMPARE(point(5, kLowPassPointId)->freq, 3000.0f);
    QCOMPARE(pass.lowPassFreq(), 3000.0f);
    // The user's own slider is held by the limits too.
    pass.on_HzChanged_2(8000.0);
    // Dragging the slider to its minimum stops at the high-pass frequency, 3000 Hz, not at 19.6
    // Hz.
    pass.lowPassGroup()->slider()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(pass.lowPassFreq(), 3000.0f);
    QCOMPARE(point(5, kLowPassPointId)->freq, 3000.0f);
}

void tst_WidgetPass_2::highPassNeverPassesLowPass()
{
    WidgetPass_2 pass(55, 6);
    // Fixed seed, so the 300 random steps are the same on every run.
    QRandomGenerator random(2024);
    for (int i = 0; i < 300; ++i) {
        // Frequencies from 19.6 Hz up to just under 20600 Hz, inside the limits.
        const double hz = 19.6 + random.bounded(20580.0);
        if (random.bounded(2) == 0)
            pass.on_HzChanged_1(hz);
        else
            pass.on_HzChanged_2(hz);
        const float high = point(6, kHighPassPointId)->freq;
        const float low = point(6, kLowPassPointId)->freq;
        QVERIFY2(high <= low, qPrintable(QString("%1: %2 > %3").arg(i).arg(high).arg(low)));
        QCOMPARE(pass.highPassFreq(), high);
        // The panel's displayed values must also match what it stored, after every step.
        QCOMPARE(pass.lowPassFreq(), low);
    }
}

void tst_WidgetPass_2::draggedHandles()
{
    WidgetPass_2 pass(55, 4);
    QSignalSpy data(&pass, &WidgetPass_2::evt_H_L_PF_Data);
    EQPointParam high = *point(4, kHighPassPointId);
    high.freq = 4000.0f;
    CurveDataManager::getInstance()->setEQParam(4, kHighPassPointId, high);
    // A handle moved on the curve is reported as high-pass (true) with its frequency, and the edit
    // shows it with one decimal and Hz.
    pass.on_CurvePFChanged(kHighPassPointId);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.at(0).at(0).toBool(), true);
    QCOMPARE(data.at(0).at(1).toFloat(), 4000.0f);
    QCOMPARE(pass.highPassGroup()->edit()->text(), QString("4000.0Hz"));
    EQPointParam low = *point(4, kLowPassPointId);
    low.freq = 2000.0f;
    CurveDataManager::getInstance()->setEQParam(4, kLowPassPointId, low);
    pass.on_CurvePFChanged(kLowPassPointId);
    QCOMPARE(data.count(), 2);
    QCOMPARE(data.at(1).at(0).toBool(), false);
    // The high-pass follows the dragged low-pass down.
    QCOMPARE(point(4, kHighPassPointId)->freq, 2000.0f);
    // Any other point id is ignored: no further data signal.
    pass.on_CurvePFChanged(5);
    QCOMPARE(data.count(), 2);
}

void tst_WidgetPass_2::speakerPresets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("high");
    QTest::addColumn<float>("low");
    QTest::newRow("1 high") << 1 << 2200.0f << 20600.0f;
    QTest::newRow("2 mid") << 2 << 300.0f << 2200.0f;
    QTest::newRow("3 low") << 3 << 19.6f << 300.0f;
    QTest::newRow("4 mid-high") << 4 << 600.0f << 20600.0f;
    QTest::newRow("5 mid-low") << 5 << 19.6f << 1600.0f;
    QTest::newRow("6 full") << 6 << 19.6f << 20600.0f;
    QTest::newRow("0 zero") << 0 << 0.0f << 0.0f;
}

void tst_WidgetPass_2::speakerPresets()
{
    QFETCH(int, type);
    QFETCH(float, high);
    QFETCH(float, low);
    WidgetPass_2 pass(55, 8);
    // Moves the high-pass to 100 Hz first, so presets that set it to 19.6 Hz visibly reset it.
    pass.on_HzChanged_1(100.0);
    QSignalSpy changed(&pass, &WidgetPass_2::evt_ConfigPFChanged);
    pass.on_freqTypeChanged(8, type);
    QCOMPARE(point(8, kHighPassPointId)->freq, high);
    QCOMPARE(point(8, kLowPassPointId)->freq, low);
    QCOMPARE(pass.highPassFreq(), high);
    QCOMPARE(pass.lowPassFreq(), low);
    // Each preset writes two changes, low-pass first and then high-pass; type 0 sets both
    // frequencies to 0.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toInt(), kLowPassPointId);
    QCOMPARE(changed.at(1).at(0).toInt(), kHighPassPointId);
    if (type == 1) {
        // The high-pass of a tweeter cannot go below F3 any more.
        pass.highPassGroup()->slider()->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(pass.highPassFreq(), 1000.0f);
    }
}

void tst_WidgetPass_2::otherChannelIgnored()
{
    WidgetPass_2 pass(55, 9);
    QSignalSpy changed(&pass, &WidgetPass_2::evt_ConfigPFChanged);
    // The type change is for channel 10, so the channel 9 panel stays untouched.
    pass.on_freqTypeChanged(10, 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(point(9, kHighPassPointId)->freq, 19.6f);
}

void tst_WidgetPass_2::unitSettings()
{
    WidgetPass_2 pass(55, 10);
    // The fields are read as high-pass frequency, slope and family, then low-pass frequency, slope
    // and family, as the stored results show: slope 5 with family 1 gives type 13, and slope 0
    // with family 2 gives type 8.
    DR41ModeFilePFInfo info { 80.0f, 5, 1, 12000.0f, 0, 2 };
    QSignalSpy changed(&pass, &WidgetPass_2::evt_ConfigPFChanged);
    pass.updateModuleInfo(&info);
    // Applying unit settings emits one change per pass point.
    QCOMPARE(changed.count(), 2);
    const EQPointParam* high = point(10, kHighPassPointId);
    QCOMPARE(high->freq, 80.0f);
    QCOMPARE(high->filterType, 13);
    QCOMPARE(high->slope, 5);
    QCOMPARE(high->family, 1);
    QCOMPARE(high->Q, 0.72f);
    const EQPointParam* low = point(10, kLowPassPointId);
    QCOMPARE(low->freq, 12000.0f);
    QCOMPARE(low->filterType, 8);
    QCOMPARE(low->family, 2);
    QCOMPARE(low->Q, 0.67f);
    QCOMPARE(pass.highPassSlopeCombo()->currentText(), QString("36dB"));
    QCOMPARE(pass.highPassFamilyCombo()->currentText(), QString("贝塞尔"));
    QCOMPARE(pass.lowPassSlopeCombo()->currentText(), QString("6dB"));
    QCOMPARE(pass.highPassGroup()->edit()->text(), QString("80.0Hz"));
    QCOMPARE(pass.lowPassGroup()->edit()->text(), QString("12000.0Hz"));
}

void tst_WidgetPass_2::unitSettingsOutOfRange()
{
    WidgetPass_2 pass(55, 11);
    DR41ModeFilePFInfo info { 10.0f, 9, 3, 30000.0f, 3, 0 };
    pass.updateModuleInfo(&info);
    // updateModuleInfo clamps the frequencies in the passed struct itself: 10 Hz comes back as
    // 19.6 and 30000 Hz as 20600.
    const float hpf = info.hpfFreq;
    const float lpf = info.lpfFreq;
    QCOMPARE(hpf, 19.6f);
    QCOMPARE(lpf, 20600.0f);
    QCOMPARE(pass.highPassGroup()->edit()->text(), QString("OFF"));
    // Bytes out of range leave the stored slope and family.
    QCOMPARE(pass.highPassSlope(), 3);
    QCOMPARE(pass.highPassFamily(), 0);
    // With an out-of-range slope, the combo is left with no current item.
    QCOMPARE(pass.highPassSlopeCombo()->currentIndex(), -1);
    QCOMPARE(pass.lowPassSlope(), 3);
    QCOMPARE(point(11, kLowPassPointId)->filterType, 5);
    // NaN frequencies also fall back to the limits.
    DR41ModeFilePFInfo nan { std::numeric_limits<float>::quiet_NaN(), 1, 0, std::numeric_limits<float>::quiet_NaN(), 1,
        0 };
    pass.updateModuleInfo(&nan);
    QCOMPARE(point(11, kHighPassPointId)->freq, 19.6f);
    QCOMPARE(point(11, kLowPassPointId)->freq, 20600.0f);
    // A null pointer is accepted; the test only requires the call to return.
    pass.updateModuleInfo(nullptr);
}

void tst_WidgetPass_2::subwooferPresets()
{
    WidgetPass_2 pass(55, 7);
    // Preset 0 ignores the Q argument: type 5, family 1, Q 0.72, and the low-pass reset to 20600
    // Hz.
    pass.setLPFType(0.9f, 0);
    QCOMPARE(point(7, kLowPassPointId)->filterType, 5);
    QCOMPARE(point(7, kLowPassPointId)->family, 1);
    QCOMPARE(point(7, kLowPassPointId)->Q, 0.72f);
    QCOMPARE(point(7, kLowPassPointId)->freq, 20600.0f);
    // Preset 3 uses the given Q, 0.9, with slope 1 and type 3.
    pass.setLPFType(0.9f, 3);
    QCOMPARE(point(7, kLowPassPointId)->filterType, 3);
    QCOMPARE(point(7, kLowPassPointId)->slope, 1);
    QCOMPARE(point(7, kLowPassPointId)->family, 1);
    QCOMPARE(point(7, kLowPassPointId)->Q, 0.9f);
    pass.setHPFType(0.5f, 4);
    QCOMPARE(point(7, kHighPassPointId)->filterType, 6);
    QCOMPARE(point(7, kHighPassPointId)->Q, 0.5f);
    // An unknown preset number leaves the high-pass type at 6.
    pass.setHPFType(0.5f, 9);
    QCOMPARE(point(7, kHighPassPointId)->filterType, 6);
}

void tst_WidgetPass_2::focusAndLight()
{
    WidgetPass_2 pass(55, 4);
    const QList<QWidget*> focus = pass.getFocusWidgets();
    // Tab order: high-pass family, high-pass edit, low-pass family, low-pass edit.
    QCOMPARE(focus.size(), 4);
    QCOMPARE(focus.at(0), static_cast<QWidget*>(pass.highPassFamilyCombo()));
    QCOMPARE(focus.at(1), static_cast<QWidget*>(pass.highPassGroup()->edit()));
    QCOMPARE(focus.at(2), static_cast<QWidget*>(pass.lowPassFamilyCombo()));
    QCOMPARE(focus.at(3), static_cast<QWidget*>(pass.lowPassGroup()->edit()));
    QSignalSpy light(&pass, &WidgetPass_2::evt_ConfigLightChanged);
    // The light signal carries the pass point's id and the on/off state unchanged.
    pass.on_highConfigLightChanged(true);
    pass.on_lowConfigLightChanged(false);
    QCOMPARE(light.at(0).at(0).toInt(), kHighPassPointId);
    QCOMPARE(light.at(1).at(0).toInt(), kLowPassPointId);
    QCOMPARE(light.at(1).at(1).toBool(), false);
}

void tst_WidgetPass_2::languages()
{
    WidgetPass_2 pass(55, 4);
    QTranslator english;
    // Loads the English translation from the application's resources; retranslateUi is called
    // again after installing it.
    QVERIFY(english.load(QStringLiteral(":/res/tr/english.qm")));
    QCoreApplication::installTranslator(&english);
    pass.retranslateUi();
    QCOMPARE(pass.highPassFamilyCombo()->itemText(0), QString("Link"));
    QCOMPARE(pass.lowPassFamilyCombo()->itemText(2), QString("Butter"));
    QCOMPARE(pass.highPassGroup()->label()->text(), QString("Freq:"));
    QStringList texts;
    for (QObject* o : pass.children())
        if (auto* l = qobject_cast<Label*>(o))
            texts << l->text();
    // Both filters show a Type and a Slope label, hence two of each.
    QCOMPARE(texts.count("Type:"), 2);
    QCOMPARE(texts.count("Slope:"), 2);
    QVERIFY(texts.contains("HPF:"));
    QVERIFY(texts.contains("LPF:"));
    // With the translator removed, retranslateUi returns the source texts.
    QCoreApplication::removeTranslator(&english);
    pass.retranslateUi();
    QCOMPARE(pass.highPassFamilyCombo()->itemText(1), QString("贝塞尔"));
    QCOMPARE(pass.lowPassSlopeCombo()->itemText(7), QString("48dB"));
}

void tst_WidgetPass_2::sendsNothing()
{
    WidgetPass_2 pass(55, 5);
    // Recorder collects outgoing and system messages; none of the edits below may produce any.
    Recorder rec(&pass);
    pass.on_HzChanged_1(200.0);
    pass.on_HzChanged_2(900.0);
    pass.arrowButton(5)->click();
    pass.on_freqTypeChanged(5, 2);
    DR41ModeFilePFInfo info { 80.0f, 5, 1, 12000.0f, 0, 2 };
    pass.updateModuleInfo(&info);
    pass.syncWidgetData();
    QVERIFY(rec.sent.isEmpty());
    QVERIFY(rec.system.isEmpty());
}

QTEST_MAIN(tst_WidgetPass_2)
#include "tst_widgetpass_2.moc"
