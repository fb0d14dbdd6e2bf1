/*
 * Tests the echo and reverb page by building a fresh WidgetEffect before each test and attaching a
 * Recorder that collects every write the page sends. Each test drives the page in some way: a
 * slider value, a switch click, a curve signal or a record setter. It then checks the recorded
 * writes' kind, id and last word against the page's read-out texts, sliders, pass curve and
 * records. The skin is loaded once for the run, while page and recorder are rebuilt per test and
 * torn down recorder first. The data-driven tests take their rows from the matching _data
 * functions through QFETCH.
 */
#include "InputPagesTestSupport.h"

#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/WidgetEffect.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QtTest>

#include <cmath>
#include <memory>

using inputtest::Recorder;

// Registers the page's control enum with Qt's meta-type system, so that it can be a column type in
// the QTest data tables below.
Q_DECLARE_METATYPE(WidgetEffect::Control)

// The echo and reverb page's writes, its two records and its read-outs.
class tst_WidgetEffect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startValues();
    void sliders_data();
    void sliders();
    void phaseSwitches_data();
    void phaseSwitches();
    void phaseDirectCallIgnored();
    void curveDrags_data();
    void curveDrags();
    void recordsRoundTrip();
    void recordPhaseAnyNonZeroIsNormal();
    void reverbLevelRecordMatchesWrite();
    void boxesAreReadOuts();
    void bandOneAfterReverbOnly();
    void language();
    void relayout();

private:
    // The page under test, rebuilt by init for every test function.
    std::unique_ptr<WidgetEffect> m_page;
    // Built from the page pointer, so it must be reset before the page in cleanup.
    std::unique_ptr<Recorder> m_rec;
};

void tst_WidgetEffect::initTestCase()
{
    // Done once, before any page exists, since each page built in init uses it.
    inputtest::loadSkin();
}

void tst_WidgetEffect::init()
{
    m_page = std::make_unique<WidgetEffect>(nullptr);
    // Attached only after the page is built, so only what a test triggers can land in sent.
    m_rec = std::make_unique<Recorder>(m_page.get());
}

void tst_WidgetEffect::cleanup()
{
    // Recorder first, so it never outlives the page it was attached to.
    m_rec.reset();
    m_page.reset();
}

void tst_WidgetEffect::startValues()
{
    using C = WidgetEffect;
    // Slider positions are hundredths of a step, so 36100 is step 361 while the box shows 20600Hz,
    // and the reverb high-pass 100 is step 1.
    QCOMPARE(m_page->slider(C::EchoLpf)->value(), 36100);
    QCOMPARE(m_page->slider(C::ReverbLpf)->value(), 36100);
    QCOMPARE(m_page->box(C::EchoLpf)->text(), QStringLiteral("20600Hz"));
    QCOMPARE(m_page->slider(C::ReverbHpf)->value(), 100);
    QCOMPARE(m_page->box(C::EchoHpf)->text(), QStringLiteral("OFF"));
    QCOMPARE(m_page->box(C::EchoDelay)->text(), QStringLiteral("0ms"));
    // Matches the -5000 position that the sliders rows show sending 0.
    QCOMPARE(m_page->box(C::RightDelay)->text(), QStringLiteral("-50%"));
    for (int i = 0; i < WidgetEffect::PhaseCount; ++i)
        QCOMPARE(m_page->phaseSwitch(i)->getValue(), 1);
}

void tst_WidgetEffect::sliders_data()
{
    QTest::addColumn<WidgetEffect::Control>("control");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    using C = WidgetEffect;
    // Shows how each slider turns its position into the sent word: echo level rounds 4996 up to
    // 50, while reverb level truncates the same position to 49.
    QTest::newRow("echo level 49.96 sends 50") << C::EchoLevel << 4996 << 126 << 50 << "50%";
    QTest::newRow("echo direct 49.96 sends 50") << C::EchoDirect << 4996 << 128 << 50 << "50%";
    QTest::newRow("reverb level 49.96 sends 49") << C::ReverbLevel << 4996 << 153 << 49 << "49%";
    QTest::newRow("reverb direct 100") << C::ReverbDirect << 10000 << 155 << 100 << "100%";
    QTest::newRow("repeat 90") << C::EchoRepeat << 9000 << 131 << 90 << "90%";
    QTest::newRow("right pre-delay 12.9") << C::RightPreDelay << 1290 << 133 << 12 << "12%";
    // Right delay is offset by 50: position -5000 sends 0 and 5000 sends 100, while the box shows
    // the signed percentage.
    QTest::newRow("right delay -50 sends 0") << C::RightDelay << -5000 << 132 << 0 << "-50%";
    QTest::newRow("right delay 50 sends 100") << C::RightDelay << 5000 << 132 << 100 << "50%";
    // The echo delays show twice the sent step in milliseconds: 125 shows 250ms and 250 shows
    // 500ms.
    QTest::newRow("echo pre-delay 125") << C::EchoPreDelay << 12500 << 129 << 125 << "250ms";
    QTest::newRow("echo delay 250") << C::EchoDelay << 25000 << 130 << 250 << "500ms";
    // Reverb pre-delay 3370 truncates to 33 and shows 66ms, twice the step; reverb time rows show
    // that its text is not a fixed multiple (1 is 62ms, 80 is 5000ms).
    QTest::newRow("reverb pre-delay 33.7") << C::ReverbPreDelay << 3370 << 157 << 33 << "66ms";
    QTest::newRow("reverb time 1") << C::ReverbTime << 100 << 156 << 1 << "62ms";
    QTest::newRow("reverb time 80") << C::ReverbTime << 8000 << 156 << 80 << "5000ms";
    // A high-pass step of 0 shows OFF rather than a frequency.
    QTest::newRow("echo high-pass 0 is off") << C::EchoHpf << 0 << 135 << 0 << "OFF";
    // An empty shown column skips the text check for that row.
    QTest::newRow("echo low-pass 300") << C::EchoLpf << 30000 << 136 << 300 << "";
    // Reverb high-pass 1270 sends 13, rounding up, unlike reverb level's truncation.
    QTest::newRow("reverb high-pass 12.7") << C::ReverbHpf << 1270 << 159 << 13 << "";
    QTest::newRow("reverb low-pass 320") << C::ReverbLpf << 32000 << 160 << 320 << "";
}

void tst_WidgetEffect::sliders()
{
    QFETCH(WidgetEffect::Control, control);
    QFETCH(int, handle);
    QFETCH(int, id);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    Slider* s = m_page->slider(control);
    // Primes the slider at a position different from handle (minimum+100, or the minimum when
    // handle equals that), so the real setValue below is a change and emits; clear then drops that
    // priming write.
    s->setValue(handle == s->minimum() + 100 ? s->minimum() : s->minimum() + 100);
    m_rec->clear();
    s->setValue(handle);
    QCOMPARE(m_rec->sent.size(), 1);
    // Exactly one write per move, of kind 5.
    QCOMPARE(m_rec->sent.at(0).kind, 5);
    QCOMPARE(m_rec->sent.at(0).id, id);
    QCOMPARE(m_rec->lastWord(), sent);
    if (!shown.isEmpty())
        QCOMPARE(m_page->box(control)->text(), shown);
    // Only the echo high-pass also moves the pass curve; step 0 puts its point at 19.6 Hz.
    if (control == WidgetEffect::EchoHpf)
        QCOMPARE(m_page->passWidget()->highPassFreq(), 19.6f);
}

void tst_WidgetEffect::phaseSwitches_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("id");
    // Each phase id is one below the matching level id from the sliders rows: 125/126, 127/128,
    // 152/153, 154/155.
    QTest::newRow("echo level") << 0 << 125;
    QTest::newRow("echo direct") << 1 << 127;
    QTest::newRow("reverb level") << 2 << 152;
    QTest::newRow("reverb direct") << 3 << 154;
}

void tst_WidgetEffect::phaseSwitches()
{
    QFETCH(int, place);
    QFETCH(int, id);
    PushButtonSwitch* sw = m_page->phaseSwitch(place);
    // The first click flips the switch from its starting 1 to 0, sends 0 and swaps in the
    // Phase_sub image; the second click sends 1.
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, id);
    QCOMPARE(m_rec->lastWord(), 0);
    QVERIFY(sw->currentStyle().contains(QLatin1String("Phase_sub.png")));
    QTest::mouseClick(sw, Qt::LeftButton);
    QCOMPARE(m_rec->sent.size(), 2);
    QCOMPARE(m_rec->lastWord(), 1);
}

void tst_WidgetEffect::phaseDirectCallIgnored()
{
    // Called directly rather than through a switch's click, the slot sends nothing.
    m_page->on_Switch_Phase();
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetEffect::curveDrags_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("sent");
    QTest::addColumn<float>("pointHz");
    // Drag frequencies are clamped to each filter's range: high-pass 5000 Hz stops at step 205
    // with its point near 1020 Hz, and low-pass 1000 Hz is raised to step 297, about 5990 Hz.
    QTest::newRow("high-pass beyond its top") << true << 5000.0f << 135 << 205 << 1020.0f;
    QTest::newRow("low-pass under 297") << false << 1000.0f << 136 << 297 << 5990.0f;
}

void tst_WidgetEffect::curveDrags()
{
    QFETCH(bool, highPass);
    QFETCH(float, hz);
    QFETCH(int, id);
    QFETCH(int, sent);
    QFETCH(float, pointHz);
    // Emitting the pass widget's drag signal directly runs the page's handler without mouse input.
    emit m_page->passWidget()->evt_H_L_PF_Data(highPass, hz);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, id);
    QCOMPARE(m_rec->lastWord(), sent);
    const WidgetEffect::Control c = highPass ? WidgetEffect::EchoHpf : WidgetEffect::EchoLpf;
    // The matching slider follows at step times 100, so step 205 puts it at 20500.
    QCOMPARE(m_page->slider(c)->value(), sent * 100);
    const float point = highPass ? m_page->passWidget()->highPassFreq() : m_page->passWidget()->lowPassFreq();
    // The curve point only has to land within 10 Hz; on failure the actual value is printed.
    QVERIFY2(std::fabs(point - pointHz) < 10.0f, qPrintable(QString::number(double(point))));
}

void tst_WidgetEffect::recordsRoundTrip()
{
    // Starts from the page's current records, so every field not set here keeps the page's value.
    ParamsConfig_Echo echo = m_page->get_Echo_Data();
    echo.nEchoLevelPhase = 0;
    echo.nEchoLevel = 77;
    echo.nDirectLevelPhase = 1;
    echo.nDirectLevel = 12;
    echo.nEchoPERDelay = 125;
    echo.nEchoDelay = 99;
    echo.nEchoRepeat = 45;
    echo.nRightDelay = 0;
    echo.nRightPERDelay = 50;
    echo.nEchoPEQPass = 1;
    echo.nEchoHPF = 30;
    echo.nEchoLPF = 330;
    echo.nEchoEQ[1] = { 1, 120, 150, 16, 20 };
    ParamsConfig_Reverb reverb = m_page->get_Rverb_Data();
    reverb.nReverbLevelPhase = 1;
    reverb.nReverbLevel = 64;
    reverb.nReverbDirectPhase = 0;
    reverb.nReverbDirectLevel = 3;
    reverb.nReverbTime = 80;
    reverb.nReverbPERDelay = 100;
    reverb.nReverbHPF = 205;
    reverb.nReverbLPF = 297;
    m_page->set_Echo_Data(&echo);
    m_page->set_Rverb_Data(&reverb);
    // nRightDelay 0 shows -50%, matching the slider's offset, and nReverbTime 80 shows 5000ms as
    // in the sliders rows.
    QCOMPARE(m_page->box(WidgetEffect::RightDelay)->text(), QStringLiteral("-50%"));
    QCOMPARE(m_page->box(WidgetEffect::ReverbTime)->text(), QStringLiteral("5000ms"));
    const ParamsConfig_Echo echoBack = m_page->get_Echo_Data();
    const ParamsConfig_Reverb reverbBack = m_page->get_Rverb_Data();
    // Compared byte for byte over the whole struct, so every field must come back exactly as
    // applied.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&echoBack), sizeof echoBack),
        QByteArray(reinterpret_cast<const char*>(&echo), sizeof echo));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&reverbBack), sizeof reverbBack),
        QByteArray(reinterpret_cast<const char*>(&reverb), sizeof reverb));
    // Gives any deferred work from the setters time to run before checking that applying records
    // sent nothing.
    QTest::qWait(60);
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetEffect::recordPhaseAnyNonZeroIsNormal()
{
    ParamsConfig_Echo echo = m_page->get_Echo_Data();
    // Any non-zero phase, 7 here, reads as normal (1); only 0 inverts.
    echo.nEchoLevelPhase = 7;
    echo.nDirectLevelPhase = 0;
    m_page->set_Echo_Data(&echo);
    QCOMPARE(m_page->phaseSwitch(0)->getValue(), 1);
    QCOMPARE(m_page->phaseSwitch(1)->getValue(), 0);
    // The switches stay wired after the record.
    QTest::mouseClick(m_page->phaseSwitch(1), Qt::LeftButton);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->lastWord(), 1);
}

void tst_WidgetEffect::reverbLevelRecordMatchesWrite()
{
    // The record keeps the same word that was written, so the same 4996 position stores 49 for
    // reverb and 50 for echo.
    m_page->slider(WidgetEffect::ReverbLevel)->setValue(4996);
    QCOMPARE(m_rec->lastWord(), 49);
    QCOMPARE(m_page->get_Rverb_Data().nReverbLevel, int16_t(49));
    m_page->slider(WidgetEffect::EchoLevel)->setValue(4996);
    QCOMPARE(m_rec->lastWord(), 50);
    QCOMPARE(m_page->get_Echo_Data().nEchoLevel, int16_t(50));
}

void tst_WidgetEffect::boxesAreReadOuts()
{
    // Shown and active, so keystrokes reach the focused box.
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    // Each box passes mouse events through, and typing, Return and Up on a focused box change no
    // record field and send nothing.
    for (WidgetEffect::Control c : { WidgetEffect::EchoLevel, WidgetEffect::EchoRepeat, WidgetEffect::RightDelay }) {
        LineEdit* box = m_page->box(c);
        QVERIFY(box->testAttribute(Qt::WA_TransparentForMouseEvents));
        box->setFocus();
        QTest::keyClicks(box, "42");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Up);
    }
    const ParamsConfig_Echo echo = m_page->get_Echo_Data();
    QCOMPARE(echo.nEchoLevel, int16_t(0));
    QCOMPARE(echo.nEchoRepeat, int16_t(0));
    QCOMPARE(echo.nRightDelay, int16_t(0));
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetEffect::bandOneAfterReverbOnly()
{
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QWidget* before = QApplication::focusWidget();
    ParamsConfig_Echo echo = m_page->get_Echo_Data();
    m_page->set_Echo_Data(&echo);
    // Applying only the echo record leaves focus where it was, even after 150 ms.
    QTest::qWait(150);
    QCOMPARE(QApplication::focusWidget(), before);
    ParamsConfig_Reverb reverb = m_page->get_Rverb_Data();
    m_page->set_Rverb_Data(&reverb);
    // The reverb record moves focus into the curve config, possibly later, so this retries for up
    // to 5000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget()
            && m_page->curveConfig()->isAncestorOf(QApplication::focusWidget()),
        5000);
}

void tst_WidgetEffect::language()
{
    m_page->setLanguage(0);
    QCOMPARE(m_page->caption(WidgetEffect::RightPreDelay)->text(), QStringLiteral("ECHO R CH PER Delay :"));
    QCOMPARE(m_page->caption(WidgetEffect::ReverbTime)->text(), QStringLiteral("Reverb Time :"));
    // Language 2 leaves the captions as the previous call set them; only 1 switches to the Chinese
    // texts.
    m_page->setLanguage(2);
    QCOMPARE(m_page->caption(WidgetEffect::ReverbTime)->text(), QStringLiteral("Reverb Time :"));
    m_page->setLanguage(1);
    QCOMPARE(m_page->caption(WidgetEffect::ReverbTime)->text(), QStringLiteral("混响时间 :"));
}

void tst_WidgetEffect::relayout()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    const QRect sw = m_page->phaseSwitch(2)->geometry();
    // Resizing to 1785×1020 scales each child rectangle by 1.5, truncated through int, and raises
    // the fonts to 15 points.
    m_page->resize(1785, 1020);
    QCOMPARE(m_page->phaseSwitch(2)->geometry(),
        QRect(int(sw.x() * 1.5f), int(sw.y() * 1.5f), int(sw.width() * 1.5f), int(sw.height() * 1.5f)));
    QCOMPARE(m_page->caption(WidgetEffect::EchoLevel)->font().pointSize(), 15);
    QCOMPARE(m_page->box(WidgetEffect::EchoLevel)->font().pointSize(), 15);
}

// Builds the application and runs each private slot in declaration order; the moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(tst_WidgetEffect)
#include "tst_WidgetEffect.moc"
