/*
 * Drives a WidgetMusic page through its own controls, and through calls that stand for the unit's
 * reports, then checks which writes leave it, its record, its captions and its layout. A Recorder
 * attached to the page collects every write. init builds a fresh page and recorder for each test
 * function, and cleanup destroys them, so no write or widget state carries over between tests.
 * Most tests clear the recorder after a setup step, so only the step under test is counted.
 * recordRoundTrip changes the window-wide g_isManualMode and g_isDiscoMode flags and puts them
 * back before it ends.
 */
#include "InputPagesTestSupport.h"

#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetMusic.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using inputtest::Recorder;

// The music page's writes, its record and its look.
class tst_WidgetMusic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void highPassSlider_data();
    void highPassSlider();
    void highPassDrag_data();
    void highPassDrag();
    void slopeAndGain();
    void ports();
    void recordRoundTrip();
    void recordSlopeOutOfRange();
    void bandOneSelected();
    void language();
    void relayout();

private:
    // Page under test, rebuilt by init for every test function.
    std::unique_ptr<WidgetMusic> m_page;
    // Built on m_page, so it is created after the page and must be destroyed before it.
    std::unique_ptr<Recorder> m_rec;
};

void tst_WidgetMusic::initTestCase()
{
    // Runs once, before the first test function, so every page built in init comes after the skin
    // is loaded.
    inputtest::loadSkin();
}

void tst_WidgetMusic::init()
{
    m_page = std::make_unique<WidgetMusic>(nullptr);
    m_rec = std::make_unique<Recorder>(m_page.get());
}

void tst_WidgetMusic::cleanup()
{
    // The recorder goes first, so it never outlives the page it was attached to.
    m_rec.reset();
    m_page.reset();
}

void tst_WidgetMusic::highPassSlider_data()
{
    // The handle is a slider position in hundredths. sent is the position number written, and an
    // empty shown skips the text check.
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    // 3769 (37.69) is sent as 37 and 3770 (37.70) as 38, which pins the boundary between those two
    // handle values. 0 is sent as 0 and reads OFF.
    QTest::newRow("37.69 sends 37") << 3769 << 37 << "";
    QTest::newRow("37.70 sends 38") << 3770 << 38 << "";
    QTest::newRow("0 is off") << 0 << 0 << "OFF";
}

void tst_WidgetMusic::highPassSlider()
{
    QFETCH(int, handle);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    m_page->hpfSlider()->setValue(500); // a start that differs from every row
    // Clearing after the start move leaves only the write caused by the move under test.
    m_rec->clear();
    m_page->hpfSlider()->setValue(handle);
    // One write per move, with kind 5, id 3 and command 0xB7, whose value is the position number.
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).kind, 5);
    QCOMPARE(m_rec->sent.at(0).id, 3);
    QCOMPARE(m_rec->sent.at(0).command, 0xB7);
    QCOMPARE(m_rec->lastWord(), sent);
    QCOMPARE(m_page->hpfSlider()->value(), sent * 100); // the handle snaps to the position sent
    QCOMPARE(m_page->hpfReadout()->getValue(), float(sent));
    if (!shown.isEmpty())
        QCOMPARE(m_page->hpfReadout()->text(), shown);
    // At position 0 the curve's high-pass handle sits at 19.6 Hz. At any other position it follows
    // the readout's frequency for the position sent.
    const float expectedHz = sent == 0 ? 19.6f : m_page->hpfReadout()->getFreq();
    QCOMPARE(m_page->passWidget()->highPassFreq(), expectedHz);
}

void tst_WidgetMusic::highPassDrag_data()
{
    // hz is the frequency the curve reports for its high-pass handle. Below position 1 it is sent
    // as 0 (off), 20 Hz is position 1, and 800 Hz is cut to 143, whose frequency lies near 309 Hz.
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("sent");
    QTest::newRow("19.8 Hz is off") << 19.8f << 0;
    QTest::newRow("20 Hz is 1") << 20.0f << 1;
    QTest::newRow("beyond 309 Hz is 143") << 800.0f << 143;
}

void tst_WidgetMusic::highPassDrag()
{
    QFETCH(float, hz);
    QFETCH(int, sent);
    // Starting at position 50 (5000) makes every row a change.
    m_page->hpfSlider()->setValue(5000);
    m_rec->clear();
    // Emits the pass widget's signal directly, as a drag of its handle would, carrying hz.
    emit m_page->passWidget()->evt_H_L_PF_Data(true, hz);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 3);
    QCOMPARE(m_rec->lastWord(), sent);
    QCOMPARE(m_page->hpfSlider()->value(), sent * 100);
    if (sent == 0) {
        QCOMPARE(m_page->hpfReadout()->text(), QStringLiteral("OFF"));
        QCOMPARE(m_page->passWidget()->highPassFreq(), 19.6f);
    } else {
        // The handle is put at the frequency of the position sent.
        QCOMPARE(m_page->passWidget()->highPassFreq(), m_page->hpfReadout()->getFreq());
    }
    if (sent == 143)
        QVERIFY(std::fabs(m_page->passWidget()->highPassFreq() - 309.0f) < 1.0f);
}

void tst_WidgetMusic::slopeAndGain()
{
    // Slope index 1 goes out as id 4 with value 1. It sets the page's filterType to 6 and the
    // curve's slope to 3, and index 0 brings the curve's slope back to 1.
    m_page->slopeCombo()->setCurrentIndex(1);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 4);
    QCOMPARE(m_rec->lastWord(), 1);
    QCOMPARE(m_page->filterType(), 6);
    QCOMPARE(m_page->passWidget()->highPassSlope(), 3);
    m_page->slopeCombo()->setCurrentIndex(0);
    QCOMPARE(m_rec->lastWord(), 0);
    QCOMPARE(m_page->passWidget()->highPassSlope(), 1);

    m_rec->clear();
    // Input gain goes out under id 623, with the list index as its value.
    m_page->gainCombo()->setCurrentIndex(2);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 623);
    QCOMPARE(m_rec->lastWord(), 2);
    // The unit's report shows and sends nothing; a later choice is sent again.
    m_rec->clear();
    m_page->setMusic_Input_Gain(1);
    QCOMPARE(m_page->gainCombo()->currentIndex(), 1);
    // One past the list shows its last entry.
    m_page->setMusic_Input_Gain(7);
    QCOMPARE(m_page->gainCombo()->currentIndex(), m_page->gainCombo()->count() - 1);
    // Neither report has sent anything, even though both moved the combo.
    QVERIFY(m_rec->sent.isEmpty());
    m_page->gainCombo()->setCurrentIndex(0);
    QCOMPARE(m_rec->sent.size(), 1);
}

void tst_WidgetMusic::ports()
{
    // Bluetooth twice: 2 each time, only its indicator lit.
    for (int n = 0; n < 2; ++n) {
        // A second click on the already chosen port sends again: id 639, value 2 each time.
        QTest::mouseClick(m_page->portButton(2), Qt::LeftButton);
        QCOMPARE(m_rec->sent.size(), n + 1);
        QCOMPARE(m_rec->sent.last().id, 639);
        QCOMPARE(m_rec->lastWord(), 2);
    }
    QCOMPARE(m_page->currentPort(), 2);
    // An indicator counts as lit when its current style names the 21.png image.
    auto lit = [&] {
        QList<int> on;
        for (int i = 0; i < 4; ++i)
            if (m_page->portIndicator(i)->currentStyle().contains(QLatin1String("21.png")))
                on << i;
        return on;
    };
    QCOMPARE(lit(), QList<int> { 2 });
    m_rec->clear();
    // Reports of 5 and -1 lie outside the four ports and leave the lit indicator as it was. A
    // report of 3 moves both the indicator and currentPort.
    m_page->setMusic_OutIn_Prot(5);
    QCOMPARE(lit(), QList<int> { 2 });
    m_page->setMusic_OutIn_Prot(-1);
    QCOMPARE(lit(), QList<int> { 2 });
    m_page->setMusic_OutIn_Prot(3);
    QCOMPARE(lit(), QList<int> { 3 });
    QCOMPARE(m_page->currentPort(), 3);
    // A direct call has no port button behind it.
    m_page->on_deal_radbtnpress();
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetMusic::recordRoundTrip()
{
    // Fields not set below keep what the page already holds, so the byte comparison tests only the
    // round trip.
    ParamsConfig_Music start = m_page->get_Music_Data();
    ParamsConfig_Music r = start;
    r.Mode_Auto_Manual = 1;
    r.Mode_Sing_Disco = 1;
    r.nMusicPEQPass = 1;
    r.nMusicHPF = 57;
    r.nMusicHPFSlope = 1;
    // Two EQ bands are changed so that band data is covered by the comparison too.
    r.nMusicEQ[0] = { 1, 120, 150, 16, 20 };
    r.nMusicEQ[6] = { 2, 300, 60, 40, 16 };
    QSignalSpy mode(m_page.get(), &WidgetMusic::evt_work_mode);
    QSignalSpy select(m_page.get(), &WidgetMusic::evt_work_Select);
    // A record from the unit sends nothing, but it fires evt_work_mode and evt_work_Select once
    // each, with the record's mode values.
    m_page->set_Music_Data(&r);
    QVERIFY(m_rec->sent.isEmpty());
    QCOMPARE(mode.size(), 1);
    QCOMPARE(mode.at(0).at(0).toInt(), 1);
    QCOMPARE(select.size(), 1);
    QCOMPARE(select.at(0).at(0).toInt(), 1);
    // nMusicHPF 57 puts the handle at 5700, and slope 1 selects list index 1.
    QCOMPARE(m_page->hpfSlider()->value(), 5700);
    QCOMPARE(m_page->slopeCombo()->currentIndex(), 1);

    // The mode fields come from the window's flags, as it holds them.
    const bool manual = g_isManualMode;
    const bool disco = g_isDiscoMode;
    g_isManualMode = 1;
    g_isDiscoMode = true;
    const ParamsConfig_Music back = m_page->get_Music_Data();
    g_isManualMode = manual;
    g_isDiscoMode = disco;
    // Compared byte for byte over the whole struct, so every byte of r must come back unchanged.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&back), sizeof back),
        QByteArray(reinterpret_cast<const char*>(&r), sizeof r));
    // Waits 60 ms, so that a write scheduled by set_Music_Data would have reached the recorder by
    // the check.
    QTest::qWait(60);
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetMusic::recordSlopeOutOfRange()
{
    // Setting 1 and then 0 makes set_Music_Data move the combo itself. Each clear drops the write
    // that a user-style change caused.
    m_page->slopeCombo()->setCurrentIndex(1);
    m_rec->clear();
    ParamsConfig_Music r = m_page->get_Music_Data();
    // 4 lies beyond the slope list, and 400 lies beyond the last position, 143.
    r.nMusicHPFSlope = 4;
    r.nMusicHPF = 400;
    m_page->slopeCombo()->setCurrentIndex(0);
    m_rec->clear();
    m_page->set_Music_Data(&r);
    // The list's last entry (24 dB), never a blank list.
    QCOMPARE(m_page->slopeCombo()->currentIndex(), m_page->slopeCombo()->count() - 1);
    // The index falls on 1, the last one, and the curve slope 3 matches what index 1 gave in
    // slopeAndGain.
    QCOMPARE(m_page->slopeIndex(), 1);
    QCOMPARE(m_page->passWidget()->highPassSlope(), 3);
    // The HPF value read back is cut to the last position.
    QCOMPARE(m_page->get_Music_Data().nMusicHPF, int16_t(143));
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetMusic::bandOneSelected()
{
    // Shown at 1190x680 and made active, so keyboard focus can move inside the page.
    m_page->resize(1190, 680);
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    ParamsConfig_Music r = m_page->get_Music_Data();
    // Feeding the page its own record starts the band-1 selection. Focus reaches the curve config
    // later, so the check retries for up to 5 s.
    m_page->set_Music_Data(&r);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget()
            && m_page->curveConfig()->isAncestorOf(QApplication::focusWidget()),
        5000);
    // The handle of band 1 took the click that selects it.
    PushButtonEQ* handle = m_page->curve()->m_painting->buttons().value(1, nullptr);
    QVERIFY(handle);
    QVERIFY(handle->isHighlighted());
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetMusic::language()
{
    // Language 0 gives English captions, with a leading space on port labels. Language 2 shows the
    // same caption as 0, and 1 gives Chinese.
    m_page->setLanguage(0);
    QCOMPARE(m_page->caption(3)->text(), QStringLiteral("LHP :"));
    QCOMPARE(m_page->caption(0)->text(), QStringLiteral("Music Port :"));
    QCOMPARE(m_page->portLabel(2)->text(), QStringLiteral(" BT"));
    QCOMPARE(m_page->portLabel(0)->text(), QStringLiteral(" 1"));
    m_page->setLanguage(2);
    QCOMPARE(m_page->caption(3)->text(), QStringLiteral("LHP :"));
    m_page->setLanguage(1);
    QCOMPARE(m_page->caption(3)->text(), QStringLiteral("滤波器斜率 :"));
    QCOMPARE(m_page->portLabel(3)->text(), QStringLiteral(" 光纤"));
}

void tst_WidgetMusic::relayout()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Geometry at the 1190-pixel design width is the reference.
    const QRect captionAtDesign = m_page->caption(0)->geometry();
    // 1785 is 1.5 x 1190: the font goes from 10 to 15 points, and x scales by 1.5, truncated to
    // int.
    m_page->resize(1785, 680);
    QCOMPARE(m_page->caption(0)->font().pointSize(), 15);
    QCOMPARE(m_page->caption(0)->x(), int(captionAtDesign.x() * 1.5f));
    QCOMPARE(m_page->hpfReadout()->font().pointSize(), 15);
    // Returning to the design size restores the exact rectangle and the 10-point font, with no
    // drift left from the enlarged layout.
    m_page->resize(1190, 680);
    QCOMPARE(m_page->caption(0)->font().pointSize(), 10);
    QCOMPARE(m_page->caption(0)->geometry(), captionAtDesign);
}

QTEST_MAIN(tst_WidgetMusic)
#include "tst_WidgetMusic.moc"
