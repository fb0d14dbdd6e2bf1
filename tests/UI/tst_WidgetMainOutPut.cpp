// The main output page: every control's write in Sing and Disco, the record applied
// without sending and built back, the texts, enabling and the relayout.
#include "BarsTestSupport.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using PageRecords::Bank;

// Each test gets a fresh WidgetMainOutPut and a barstest::Recorder, and g_isDiscoMode is set back
// to Sing in both init and cleanup so a Disco test cannot leak into the next one.
class tst_WidgetMainOutPut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void writes_data();
    void writes();
    void delayWriteTellsTheSoundFieldFirst();
    void phaseButtons();
    void muteInEitherMode();
    void bandEditsAndPassLeaveThroughThePage();
    void applyingSendsNothing();
    void allZeroRecordInSing();
    void recordAfterConstruction();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void discoIgnoresTheSingBank();
    void valuesOutsideTheirRanges();
    void delaysAreAnnouncedBeforeTheSlidersMove();
    void presetLoadActivatesBand5();
    void delayMemoryByOutput();
    void setAllEnable();
    void language();
    void relayoutAtTwiceTheSize();
    void directCallsAreIgnored();

private:
    // A record with the same distinct values in both banks, five PEQ bands included, shared by the
    // apply and round-trip tests.
    ParamsConfig_MainOutPut sampleRecord() const;
    std::unique_ptr<WidgetMainOutPut> m_page;
    std::unique_ptr<barstest::Recorder> m_rec;
};

void tst_WidgetMainOutPut::initTestCase()
{
    barstest::loadSkin();
}

void tst_WidgetMainOutPut::init()
{
    // Set before construction, so the page is always built in Sing mode.
    g_isDiscoMode = false;
    m_page = std::make_unique<WidgetMainOutPut>();
    m_rec = std::make_unique<barstest::Recorder>(m_page.get());
    // The window stores the delays a record announces (through the sound-field page).
    connect(m_page.get(), &WidgetMainOutPut::evt_Delay, m_page.get(),
        [this](int num, int val) { (num == 4 ? m_page->m_leftDelay : m_page->m_rightDelay) = val; });
}

void tst_WidgetMainOutPut::cleanup()
{
    m_rec.reset();
    m_page.reset();
    g_isDiscoMode = false;
}

void tst_WidgetMainOutPut::construction()
{
    // The base 1190×680 geometry; the relayout test scales from these positions.
    QCOMPARE(m_page->geometry(), QRect(140, 42, 1190, 680));
    QCOMPARE(m_page->curveConfig()->pos(), QPoint(18, 0));
    QCOMPARE(m_page->curveConfig()->channel(), 4);
    QCOMPARE(m_page->curve()->pos(), QPoint(43, 340));
    QCOMPARE(m_page->passWidget()->pos(), QPoint(1025, 0));
    QVERIFY(m_page->passWidget()->isHidden());
    // Construction uses the Chinese captions; language shows that setLanguage(1) replaces some of
    // them with different texts.
    QCOMPARE(m_page->levelCaption(0)->text(), QStringLiteral("音乐电平 :"));
    QCOMPARE(m_page->levelCaption(1)->text(), QStringLiteral("麦克风电平 :"));
    QCOMPARE(m_page->captions().at(4)->text(), QStringLiteral("压限启动电平 :"));
    QCOMPARE(m_page->captions().at(10)->text(), QStringLiteral("左通道:"));
    QCOMPARE(m_page->muteButton(false)->text(), QStringLiteral("静音"));
    QCOMPARE(m_page->levelDisplay(2)->text(), QStringLiteral("0%"));
    QCOMPARE(m_page->limitDisplay()->text(), QStringLiteral("-20dBu"));
    QCOMPARE(m_page->attackDisplay()->text(), QStringLiteral("0.5ms"));
    QCOMPARE(m_page->releaseDisplay()->text(), QStringLiteral("Atk x 2"));
    QCOMPARE(m_page->ratioDisplay()->text(), QStringLiteral("1.0"));
    QCOMPARE(m_page->delayDisplay(false)->text(), QStringLiteral("0ms"));
    QCOMPARE(m_page->levelSlider(0)->geometry(), QRect(583, 36, 191, 20));
    QCOMPARE(m_page->phaseButton(3)->geometry(), QRect(780, 196, 14, 14));
    QCOMPARE(m_page->muteButton(true)->geometry(), QRect(890, 285, 47, 20));
    // Every read-out takes no focus and passes mouse events through, and there are ten of them.
    for (LineEditNum* display : m_page->displays()) {
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        QVERIFY(display->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QCOMPARE(m_page->displays().size(), 10);
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::writes_data()
{
    QTest::addColumn<bool>("disco");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position"); // slider position (value x 100) or list index
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // Level positions send position/100 and show twice that as a percent (37 shows 74%); Disco ids
    // are the Sing ids plus 54 (180 and 234).
    QTest::newRow("music 37 in Sing: 180, 74%") << false << "music" << 3700 << 180 << 37 << "74%";
    QTest::newRow("music 37 in Disco: 234") << true << "music" << 3700 << 234 << 37 << "74%";
    QTest::newRow("microphone 50") << false << "mic" << 5000 << 182 << 50 << "100%";
    QTest::newRow("echo 12 in Disco") << true << "echo" << 1200 << 238 << 12 << "24%";
    QTest::newRow("reverb 100") << false << "reverb" << 10000 << 186 << 100 << "200%";
    // The threshold is offset by 20: -20 dBu (position -2000) sends 0, +14 sends 34 and 0 dBu
    // sends 20, with Sing id 188 and Disco id 242.
    QTest::newRow("threshold -20 dBu: 188 = 0") << false << "limit" << -2000 << 188 << 0 << "-20dBu";
    QTest::newRow("threshold +14 dBu: 34") << false << "limit" << 1400 << 188 << 34 << "14dBu";
    QTest::newRow("threshold in Disco: 242") << true << "limit" << 0 << 242 << 20 << "0dBu";
    // Attack, release and ratio are list sliders whose position is the index sent as is; the shown
    // text comes from each list, e.g. attack 15 shows 90.0ms.
    QTest::newRow("attack 15: 90.0ms") << false << "attack" << 15 << 189 << 15 << "90.0ms";
    QTest::newRow("release 7 in Disco: 244") << true << "release" << 7 << 244 << 7 << "Atk x 32";
    QTest::newRow("ratio 40: 100.0") << false << "ratio" << 40 << 191 << 40 << "100.0";
    // Delays send tenths of a millisecond (1230 sends 123 and shows 12.3ms), and their ids 176 and
    // 177 are the same in both modes.
    QTest::newRow("left delay 12.3 ms: 123") << false << "left" << 1230 << 176 << 123 << "12.3ms";
    QTest::newRow("right delay in Disco: not banked") << true << "right" << 5000 << 177 << 500 << "50.0ms";
}

void tst_WidgetMainOutPut::writes()
{
    QFETCH(bool, disco);
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(QString, shown);
    g_isDiscoMode = disco;
    const QMap<QString, int> level { { "music", 0 }, { "mic", 1 }, { "echo", 2 }, { "reverb", 3 } };
    QAbstractSlider* slider = nullptr;
    LineEditNum* display = nullptr;
    if (level.contains(control)) {
        slider = m_page->levelSlider(level.value(control));
        display = m_page->levelDisplay(level.value(control));
    } else if (control == "limit") {
        slider = m_page->limitSlider();
        display = m_page->limitDisplay();
    } else if (control == "attack") {
        slider = m_page->attackSlider();
        display = m_page->attackDisplay();
    } else if (control == "release") {
        slider = m_page->releaseSlider();
        display = m_page->releaseDisplay();
    } else if (control == "ratio") {
        slider = m_page->ratioSlider();
        display = m_page->ratioDisplay();
    } else {
        slider = m_page->delaySlider(control == "right");
        display = m_page->delayDisplay(control == "right");
    }
    // If the slider already sits at the target, it first jumps to an end so that the real move
    // emits, and that extra write is dropped.
    if (slider->value() == position) {
        slider->setValue(slider->value() == slider->minimum() ? slider->maximum() : slider->minimum());
        m_rec->sent.clear();
    }
    slider->setValue(position);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].kind, 5);
    // Every write here has kind 5 and command 0xB7.
    QCOMPARE(m_rec->sent[0].command, 0xB7);
    QCOMPARE(m_rec->sent[0].id, id);
    // The value is the first two bytes read as a little-endian signed 16-bit word.
    QCOMPARE(int(int16_t(uint8_t(m_rec->sent[0].bytes[0]) | uint8_t(m_rec->sent[0].bytes[1]) << 8)), value);
    QCOMPARE(display->text(), shown);
}

void tst_WidgetMainOutPut::delayWriteTellsTheSoundFieldFirst()
{
    // Dropping the recorder makes this test's handler the only one that takes each RequestData and
    // deletes it.
    m_rec.reset();
    QList<QString> order;
    connect(m_page.get(), &WidgetMainOutPut::evt_Sound_Delay, this,
        [&order](int num, int val) { order << QStringLiteral("delay %1 %2").arg(num).arg(val); });
    connect(m_page.get(), &Widget::evt_dataChanged, this, [&order](RequestData* d) {
        order << QStringLiteral("write %1").arg(d->id);
        delete d;
    });
    m_page->delaySlider(false)->setValue(1230);
    m_page->delaySlider(true)->setValue(10);
    // Each delay move announces evt_Sound_Delay (4 left, 5 right, in tenths: 1230 gives 123 and 10
    // gives 1) before its write.
    QCOMPARE(order, (QList<QString> { "delay 4 123", "write 176", "delay 5 1", "write 177" }));
}

void tst_WidgetMainOutPut::phaseButtons()
{
    // Released (1) at first; pressing the echo phase writes 0, releasing it 1.
    for (int s = 0; s < 4; ++s)
        QCOMPARE(m_page->phaseButton(s)->getValue(), 1);
    m_page->phaseButton(2)->click();
    m_page->phaseButton(2)->click();
    // Switched after the echo clicks, so only the music phase click goes out with the Disco id
    // 235.
    g_isDiscoMode = true;
    m_page->phaseButton(0)->click();
    QCOMPARE(m_rec->sent.size(), 3);
    QCOMPARE(m_rec->sent[0].id, 185);
    QCOMPARE(int(m_rec->sent[0].bytes[0]), 0);
    QCOMPARE(m_rec->sent[1].id, 185);
    QCOMPARE(int(m_rec->sent[1].bytes[0]), 1);
    QCOMPARE(m_rec->sent[2].id, 235);
}

void tst_WidgetMainOutPut::muteInEitherMode()
{
    // The mute ids do not depend on the mode: right is 179 and left 178, and two clicks send 1
    // then 0.
    for (bool disco : { false, true }) {
        g_isDiscoMode = disco;
        m_rec->sent.clear();
        m_page->muteButton(true)->click();
        m_page->muteButton(true)->click();
        m_page->muteButton(false)->click();
        QCOMPARE(m_rec->sent.size(), 3);
        QCOMPARE(m_rec->sent[0].id, 179);
        QCOMPARE(int(m_rec->sent[0].bytes[0]), 1);
        QCOMPARE(m_rec->sent[1].id, 179);
        QCOMPARE(int(m_rec->sent[1].bytes[0]), 0);
        QCOMPARE(m_rec->sent[2].id, 178);
        // Releases left mute so the next pass of the loop starts from 0 again.
        m_page->muteButton(false)->click();
    }
}

void tst_WidgetMainOutPut::bandEditsAndPassLeaveThroughThePage()
{
    // The pass switch leaves as evt_EQPass with channel 4 and the new value 1, and the config
    // keeps it as the Sing pass.
    QSignalSpy pass(m_page.get(), &WidgetMainOutPut::evt_EQPass);
    m_page->curveConfig()->passSwitch()->click();
    QCOMPARE(pass.size(), 1);
    QCOMPARE(pass[0][0].toInt(), 4);
    QCOMPARE(pass[0][1].toInt(), 1);
    QCOMPARE(m_page->curveConfig()->getSingEQPass(), 1);
    // A band edit is written by the band editor and leaves through the page.
    WidgetCurveConfigItem* band = m_page->curveConfig()->item(2);
    // Arming is set directly so that the slider move counts as a band edit; only the write's
    // command and a positive id are checked.
    band->m_armed = true;
    band->m_slider->setValue(band->m_slider->value() - 200);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].command, 0xB7);
    QVERIFY(m_rec->sent[0].id > 0);
}

ParamsConfig_MainOutPut tst_WidgetMainOutPut::sampleRecord() const
{
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = 123;
    r.nRightDelay = 45;
    r.nLeftMute = 1;
    r.nRightMute = 0;
    // Both banks get the same values, so either mode shows the same thing.
    for (MainOutBank* b : { &r.sing, &r.disco }) {
        b->nMusicLevel = 37;
        b->nMusicLevelPhase = 1;
        b->nMicLevel = 50;
        b->nMicLevelPhase = 0;
        b->nEchoLevel = 12;
        b->nEchoLevelPhase = 1;
        b->nReverbLevel = 100;
        b->nReverbLevelPhase = 0;
        b->nLimitLevel = 27;
        b->nAttackTime = 9;
        b->nReleaseTime = 4;
        b->nLimitRatio = 22;
        const PEQBandWords bands[5] = { { 0, 100, 130, 16, 0 }, { 1, 200, 100, 20, 5 }, { 2, 50, 120, 10, 3 },
            { 0, 300, 150, 40, 0 }, { 1, 250, 90, 16, 8 } };
        for (int i = 0; i < 5; ++i)
            b->peq[size_t(i)] = bands[i];
    }
    return r;
}

void tst_WidgetMainOutPut::applyingSendsNothing()
{
    QSignalSpy soundDelay(m_page.get(), &WidgetMainOutPut::evt_Sound_Delay);
    QSignalSpy pass(m_page.get(), &WidgetMainOutPut::evt_EQPass);
    const ParamsConfig_MainOutPut r = sampleRecord();
    // Applied once in Sing and once in Disco.
    m_page->set_MainOutPut_Data(&r);
    g_isDiscoMode = true;
    m_page->set_MainOutPut_Data(&r);
    QTest::qWait(150); // the focus single shots
    // Applying sends no write, no sound-field delay and no pass signal.
    QCOMPARE(m_rec->sent.size(), 0);
    QCOMPARE(soundDelay.size(), 0);
    QCOMPARE(pass.size(), 0);
    QCOMPARE(m_page->attackSlider()->value(), 9);
    // List index 9 shows 11.0ms.
    QCOMPARE(m_page->attackDisplay()->text(), QStringLiteral("11.0ms"));
    // The list sliders notify again afterwards.
    m_page->attackSlider()->setValue(10);
    QCOMPARE(m_rec->sent.size(), 1);
    // A Disco attack write, 54 above Sing's 189.
    QCOMPARE(m_rec->sent[0].id, 243);
}

void tst_WidgetMainOutPut::allZeroRecordInSing()
{
    // Moves music and presses right mute first, so the default record has something to reset.
    m_page->levelSlider(0)->setValue(5000);
    m_page->muteButton(true)->click();
    m_rec->sent.clear();
    const ParamsConfig_MainOutPut zero;
    m_page->set_MainOutPut_Data(&zero);
    QCOMPARE(m_page->delayDisplay(false)->text(), QStringLiteral("0ms"));
    QCOMPARE(m_page->delayDisplay(true)->text(), QStringLiteral("0ms"));
    QCOMPARE(m_page->muteButton(false)->getValue(), 0);
    QCOMPARE(m_page->muteButton(true)->getValue(), 0);
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(m_page->phaseButton(s)->getValue(), 0); // inverted
        QCOMPARE(m_page->levelDisplay(s)->text(), QStringLiteral("0%"));
        QCOMPARE(m_page->levelSlider(s)->value(), 0);
    }
    // Each zero shows the same text as at construction: threshold -20dBu, attack 0.5ms, release
    // Atk x 2, ratio 1.0.
    QCOMPARE(m_page->limitDisplay()->text(), QStringLiteral("-20dBu"));
    QCOMPARE(m_page->attackDisplay()->text(), QStringLiteral("0.5ms"));
    QCOMPARE(m_page->releaseDisplay()->text(), QStringLiteral("Atk x 2"));
    QCOMPARE(m_page->ratioDisplay()->text(), QStringLiteral("1.0"));
    QCOMPARE(m_page->curveConfig()->passSwitch()->getValue(), 0);
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::recordAfterConstruction()
{
    // Built into raw bytes and parsed back, so both the struct fields and the byte layout are
    // checked.
    const OutputPageRecord raw = m_page->get_MainOutPut_Data().toRecord();
    const ParamsConfig_MainOutPut r = ParamsConfig_MainOutPut::fromRecord(raw);
    QCOMPARE(r.nLeftDelay, int16_t(0));
    QCOMPARE(r.nRightMute, int16_t(0));
    for (const MainOutBank* b : { &r.sing, &r.disco }) {
        QCOMPARE(b->nMusicLevelPhase, int16_t(1));
        QCOMPARE(b->nReverbLevelPhase, int16_t(1));
        QCOMPARE(b->nEchoLevel, int16_t(0));
        QCOMPARE(b->nLimitLevel, int16_t(0));
        QCOMPARE(b->nAttackTime, int16_t(0));
        QCOMPARE(b->nLimitRatio, int16_t(0));
        QCOMPARE(b->nPEQPass, int16_t(0));
    }
    // These byte ranges and single offsets stay zero in the record built right after construction.
    for (int i = 92; i < 136; ++i)
        QCOMPARE(int(raw.bytes[size_t(i)]), 0);
    for (int i = 220; i < 244; ++i)
        QCOMPARE(int(raw.bytes[size_t(i)]), 0);
    for (int i : { 34, 35, 40, 41, 162, 169 })
        QCOMPARE(int(raw.bytes[size_t(i)]), 0);
    // Both banks carry the editor's bands.
    QVERIFY(r.sing.peq[0].nFreq > 0);
    // Both banks are filled from the same band editor.
    QCOMPARE(r.sing.peq, r.disco.peq);
}

void tst_WidgetMainOutPut::recordRoundTrip_data()
{
    QTest::addColumn<bool>("disco");
    QTest::newRow("Sing") << false;
    QTest::newRow("Disco") << true;
}

void tst_WidgetMainOutPut::recordRoundTrip()
{
    QFETCH(bool, disco);
    g_isDiscoMode = disco;
    const ParamsConfig_MainOutPut r = sampleRecord();
    // Applied as raw bytes of OutputRecord::Size; the rebuilt record must match in either mode,
    // compared as hex so a failure prints a readable diff.
    const OutputPageRecord bytes = r.toRecord();
    m_page->setRecordBytes(bytes.bytes.data(), OutputRecord::Size);
    QCOMPARE(m_page->get_MainOutPut_Data().toRecord().toByteArray().toHex(), bytes.toByteArray().toHex());
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::discoIgnoresTheSingBank()
{
    // In Disco, applying a record neither shows nor keeps the Sing bank's changes, so the rebuilt
    // bytes stay identical.
    g_isDiscoMode = true;
    ParamsConfig_MainOutPut r = sampleRecord();
    m_page->set_MainOutPut_Data(&r);
    const QByteArray before = m_page->get_MainOutPut_Data().toRecord().toByteArray();
    r.sing.nMusicLevel = 3;
    r.sing.nLimitLevel = 5;
    r.sing.nAttackTime = 1;
    r.sing.nMusicLevelPhase = 0;
    r.sing.peq[0].nGain = 60;
    r.sing.nPEQPass = 1;
    m_page->set_MainOutPut_Data(&r);
    QCOMPARE(m_page->get_MainOutPut_Data().toRecord().toByteArray().toHex(), before.toHex());
    // The Disco bank's music 37 is still shown, as 74%.
    QCOMPARE(m_page->levelDisplay(0)->text(), QStringLiteral("74%"));
    // Sing shows that bank.
    g_isDiscoMode = false;
    m_page->set_MainOutPut_Data(&r);
    // Back in Sing, that bank's music 3 shows 6%, and its pass 1 goes to the Sing pass only.
    QCOMPARE(m_page->levelDisplay(0)->text(), QStringLiteral("6%"));
    QCOMPARE(m_page->curveConfig()->passSwitch()->getValue(), 1);
    QCOMPARE(m_page->curveConfig()->getSingEQPass(), 1);
    QCOMPARE(m_page->curveConfig()->getDiscoEQPass(), 0);
}

void tst_WidgetMainOutPut::valuesOutsideTheirRanges()
{
    ParamsConfig_MainOutPut r;
    // Out-of-range values clamp: limit 50 to 34 (14dBu), music 150 to 100 (200%), attack 20 to
    // index 15, release -3 to 0, ratio 999 to 100.0 and left delay 900 to 500 (50.0ms).
    r.sing.nLimitLevel = 50;
    r.sing.nMusicLevel = 150;
    r.sing.nAttackTime = 20;
    r.sing.nReleaseTime = -3;
    r.sing.nLimitRatio = 999;
    r.nLeftDelay = 900;
    m_page->set_MainOutPut_Data(&r);
    // Read-outs, sliders and lists all show the value each clamps to.
    QCOMPARE(m_page->limitDisplay()->text(), QStringLiteral("14dBu"));
    QCOMPARE(m_page->limitSlider()->value(), 1400);
    QCOMPARE(m_page->levelDisplay(0)->text(), QStringLiteral("200%"));
    QCOMPARE(m_page->levelSlider(0)->value(), 10000);
    QCOMPARE(m_page->attackDisplay()->text(), QStringLiteral("90.0ms"));
    QCOMPARE(m_page->attackSlider()->value(), 15);
    QCOMPARE(m_page->releaseDisplay()->text(), QStringLiteral("Atk x 2"));
    QCOMPARE(m_page->releaseSlider()->value(), 0);
    QCOMPARE(m_page->ratioDisplay()->text(), QStringLiteral("100.0"));
    QCOMPARE(m_page->delaySlider(false)->value(), 5000);
    QCOMPARE(m_page->delayDisplay(false)->text(), QStringLiteral("50.0ms"));
    // A record built afterwards holds what is shown.
    const ParamsConfig_MainOutPut back = m_page->get_MainOutPut_Data();
    QCOMPARE(back.sing.nLimitLevel, int16_t(34));
    // The built record also puts the clamped 34 in the Disco bank, though only the Sing bank was
    // applied.
    QCOMPARE(back.disco.nLimitLevel, int16_t(34));
    QCOMPARE(back.sing.nMusicLevel, int16_t(100));
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::delaysAreAnnouncedBeforeTheSlidersMove()
{
    QList<QPair<int, int>> announced; // number, left slider position at that moment
    // Reads the left slider's position at the moment each delay is announced.
    connect(m_page.get(), &WidgetMainOutPut::evt_Delay, this,
        [&](int num, int) { announced << qMakePair(num, m_page->delaySlider(false)->value()); });
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = 123;
    r.nRightDelay = 77;
    m_page->set_MainOutPut_Data(&r);
    // Both delays are announced while the left slider is still at 0; the sliders move afterwards.
    QCOMPARE(announced, (QList<QPair<int, int>> { { 4, 0 }, { 5, 0 } }));
    QCOMPARE(m_page->delaySlider(false)->value(), 1230);
    QCOMPARE(m_page->delaySlider(true)->value(), 770);
    QCOMPARE(m_page->delayDisplay(true)->text(), QStringLiteral("7.7ms"));
    // Set to 123 through the connection made in init.
    QCOMPARE(m_page->m_leftDelay, 123);
}

void tst_WidgetMainOutPut::presetLoadActivatesBand5()
{
    QSignalSpy band5(m_page->curveConfig()->item(5)->m_slider, &Slider::evt_itemActivate);
    const ParamsConfig_MainOutPut r = sampleRecord();
    m_page->set_MainOutPut_Data(&r);
    QCOMPARE(band5.size(), 0);
    // With m_clickNum5 set around a load, the load activates band 5 once; without it, none.
    m_page->curveConfig()->m_clickNum5 = true;
    m_page->set_MainOutPut_Data(&r);
    m_page->curveConfig()->m_clickNum5 = false;
    QCOMPARE(band5.size(), 1);
    // Through the page's face: a backup's record marks the load, a plain one does not, and
    // the mark does not outlive the load.
    QByteArray bytes(244, '\0');
    // Reads the page's 244-byte main output block into the buffer.
    QVERIFY(m_page->readRecord(PageRecordTransfer::MainOutBlock, reinterpret_cast<uint8_t*>(bytes.data()), 244));
    const auto* record = reinterpret_cast<const uint8_t*>(bytes.constData());
    QVERIFY(m_page->applyRecord(PageRecordTransfer::MainOutBlock, record, 244));
    QCOMPARE(band5.size(), 1);
    // The backup path activates band 5 and then clears m_clickNum5.
    QVERIFY(m_page->applyBackupRecord(PageRecordTransfer::MainOutBlock, record, 244));
    QCOMPARE(band5.size(), 2);
    QVERIFY(!m_page->curveConfig()->m_clickNum5);
    // A block other than the main output is refused and activates nothing.
    QVERIFY(!m_page->applyBackupRecord(PageRecordTransfer::CenterBlock, record, 244));
    QCOMPARE(band5.size(), 2);
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::delayMemoryByOutput()
{
    m_page->setDelayMemory(0, 37);
    m_page->setDelayMemory(1, 41);
    // Output 0 sets the left memory and 1 the right; 2 changes neither.
    m_page->setDelayMemory(2, 99);
    QCOMPARE(m_page->m_leftDelay, 37);
    QCOMPARE(m_page->m_rightDelay, 41);
}

void tst_WidgetMainOutPut::setAllEnable()
{
    m_page->setAllEnable(false);
    for (int s = 0; s < 4; ++s) {
        QVERIFY(!m_page->levelSlider(s)->isEnabled());
        QVERIFY(!m_page->phaseButton(s)->isEnabled());
        QVERIFY(!m_page->levelCaption(s)->isEnabled());
        QVERIFY(!m_page->levelDisplay(s)->isEnabled());
    }
    for (int b = 1; b <= 5; ++b) {
        WidgetCurveConfigItem* item = m_page->curveConfig()->item(b);
        QVERIFY(!item->m_slider->isEnabled());
        QVERIFY(!item->m_editGain->isEnabled());
        QVERIFY(!item->m_btnLowShelf->isEnabled());
        QVERIFY(!m_page->curve()->m_painting->button(b)->isEnabled());
    }
    // Disabling leaves band item 6, the delays, the mutes and the limiter controls enabled.
    QVERIFY(m_page->curveConfig()->item(6)->m_slider->isEnabled());
    QVERIFY(m_page->delaySlider(false)->isEnabled());
    QVERIFY(m_page->muteButton(true)->isEnabled());
    QVERIFY(m_page->limitSlider()->isEnabled());
    QVERIFY(m_page->ratioSlider()->isEnabled());
    m_page->setAllEnable(true);
    QVERIFY(m_page->levelSlider(2)->isEnabled());
    QVERIFY(m_page->curveConfig()->item(3)->m_editFreq->isEnabled());
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetMainOutPut::language()
{
    m_page->setLanguage(0);
    QCOMPARE(m_page->levelCaption(1)->text(), QStringLiteral("Direct Level :"));
    QCOMPARE(m_page->captions().at(7)->text(), QStringLiteral("Limit Ratio :"));
    QCOMPARE(m_page->captions().at(11)->text(), QStringLiteral("R CH :"));
    QCOMPARE(m_page->muteButton(true)->text(), QStringLiteral("Mute"));
    m_page->setLanguage(1);
    QCOMPARE(m_page->levelCaption(0)->text(), QStringLiteral("音乐音量 :"));
    QCOMPARE(m_page->levelCaption(1)->text(), QStringLiteral("直达声音量 :"));
    QCOMPARE(m_page->captions().at(4)->text(), QStringLiteral("启动电平 :"));
    QCOMPARE(m_page->captions().at(10)->text(), QStringLiteral("左通道 :"));
    QCOMPARE(m_page->muteButton(false)->text(), QStringLiteral("静音"));
    // Any other value leaves the captions.
    m_page->setLanguage(2);
    QCOMPARE(m_page->levelCaption(1)->text(), QStringLiteral("直达声音量 :"));
    // The construction texts have English translations too.
    barstest::English english;
    QVERIFY(english.loaded());
    WidgetMainOutPut fresh;
    QCOMPARE(fresh.levelCaption(0)->text(), QStringLiteral("Music Level :"));
    QCOMPARE(fresh.muteButton(true)->text(), QStringLiteral("Mute"));
}

void tst_WidgetMainOutPut::relayoutAtTwiceTheSize()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Width and height scale independently: at twice the size the caption goes from (583,8,140,26)
    // to (1166,16,280,52) and the font from 10 to 20 points.
    m_page->resize(2380, 1360);
    QCOMPARE(m_page->levelCaption(0)->font().pointSize(), 20);
    QCOMPARE(m_page->levelCaption(0)->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_page->levelCaption(0)->geometry(), QRect(1166, 16, 280, 52));
    QCOMPARE(m_page->levelSlider(0)->geometry(), QRect(1166, 72, 382, 40));
    QCOMPARE(m_page->curve()->geometry(), QRect(86, 680, 2140, 566));
    QCOMPARE(m_page->muteButton(false)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Only the width grows here, so x and width scale by 1.5 (583 to 874, truncated) while y 8 and
    // height 26 stay put.
    m_page->resize(1785, 680);
    QCOMPARE(m_page->levelCaption(0)->font().pointSize(), 15);
    QCOMPARE(m_page->levelCaption(0)->geometry(), QRect(874, 8, 210, 26));
    m_page->resize(1190, 680);
    QCOMPARE(m_page->levelCaption(0)->geometry(), QRect(583, 8, 140, 26));
    QCOMPARE(m_page->levelCaption(0)->font().pointSize(), 10);
    // Children are grouped by their exact class.
    QCOMPARE(PageScaler::groupOf("Label"), PageScaler::Labels);
    QCOMPARE(PageScaler::groupOf("mSlider"), PageScaler::Sliders);
    QCOMPARE(PageScaler::groupOf("LineEditHLFreq"), PageScaler::Edits);
    QCOMPARE(PageScaler::groupOf("WidgetCurve"), PageScaler::Containers);
    QCOMPARE(PageScaler::groupOf("QLabel"), PageScaler::GroupCount);
    QCOMPARE(PageScaler::groupOf("PushButtonChoose"), PageScaler::GroupCount);
}

void tst_WidgetMainOutPut::directCallsAreIgnored()
{
    // Called without a button as sender, neither slot sends anything.
    m_page->on_Switch_Mute();
    m_page->on_Switch_Phase();
    QCOMPARE(m_rec->sent.size(), 0);
}

QTEST_MAIN(tst_WidgetMainOutPut)
#include "tst_WidgetMainOutPut.moc"
