/*
 * Exercises a WidgetMic page with an inputtest::Recorder attached. Each control the user moves
 * writes one word under its own id, while set_Mic_Data fills every control from a ParamsConfig_Mic
 * record without writing and get_Mic_Data reads the same record back. init builds a fresh page and
 * recorder for every test, and cleanup clears the global disco flag and frees both, so no state
 * carries from one test to the next. Several tests first move a control to another value and clear
 * the recorder, so the checked move is a real change and the only recorded write.
 */
#include "InputPagesTestSupport.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/EQPointInfo.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/WidgetMic.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/ScrollArea.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QScrollBar>
#include <QtTest>

#include <memory>

using inputtest::Recorder;

// The microphone page's writes, its record, its limiter texts and its relayout.
class tst_WidgetMic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listSliders_data();
    void listSliders();
    void fbe();
    void level_data();
    void level();
    void highPass_data();
    void highPass();
    void highPassDrag();
    void recordRoundTrip();
    void secondRecordShowsWhatDiffers_data();
    void secondRecordShowsWhatDiffers();
    void recordOutOfRange_data();
    void recordOutOfRange();
    void readoutsTakeNoInput();
    void discoPassKeepsSingValue();
    void language();
    void relayout();

private:
    // Created fresh in init and freed in cleanup, the recorder before the page it watches.
    std::unique_ptr<WidgetMic> m_page;
    std::unique_ptr<Recorder> m_rec;
};

void tst_WidgetMic::initTestCase()
{
    inputtest::loadSkin();
}

void tst_WidgetMic::init()
{
    m_page = std::make_unique<WidgetMic>(nullptr);
    m_rec = std::make_unique<Recorder>(m_page.get());
}

// g_isDiscoMode is a global that discoPassKeepsSingValue sets, so it is reset here; the recorder
// is released before the page it was attached to.
void tst_WidgetMic::cleanup()
{
    g_isDiscoMode = false;
    m_rec.reset();
    m_page.reset();
}

// These sliders step through list indexes. The write carries the index itself and the readout
// shows that list entry, so the last ratio index 40 shows 100.0 while 39 shows 30.0.
void tst_WidgetMic::listSliders_data()
{
    QTest::addColumn<int>("which"); // 0 attack, 1 release, 2 ratio
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("attack left end") << 0 << 0 << 45 << "0.5ms";
    QTest::newRow("attack right end") << 0 << 15 << 45 << "90.0ms";
    QTest::newRow("release right end") << 1 << 7 << 46 << "Atk x 32";
    QTest::newRow("ratio 39") << 2 << 39 << 47 << "30.0";
    QTest::newRow("ratio 40") << 2 << 40 << 47 << "100.0";
}

void tst_WidgetMic::listSliders()
{
    QFETCH(int, which);
    QFETCH(int, index);
    QFETCH(int, id);
    QFETCH(QString, text);
    mSlider* sliders[3] = { m_page->attackSlider(), m_page->releaseSlider(), m_page->ratioSlider() };
    LineEditNum* readouts[3] = { m_page->attackReadout(), m_page->releaseReadout(), m_page->ratioReadout() };
    // The slider is first moved away from the target, to 1 when the target is 0 and to 0
    // otherwise, so the checked setValue is a change and emits.
    sliders[which]->setValue(index == 0 ? 1 : 0);
    m_rec->clear();
    sliders[which]->setValue(index);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).kind, 5);
    QCOMPARE(m_rec->sent.at(0).id, id);
    QCOMPARE(m_rec->lastWord(), index);
    QCOMPARE(readouts[which]->text(), text);
}

// Choosing index 2 writes 2 under id 43; the combo's entry text is padded with leading spaces.
void tst_WidgetMic::fbe()
{
    m_page->fbeCombo()->setCurrentIndex(2);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 43);
    QCOMPARE(m_rec->lastWord(), 2);
    QCOMPARE(m_page->fbeCombo()->currentText(), QStringLiteral("     2"));
}

// The handle is in hundredths of a dBu from -34 to 0. The write is the whole dBu at or below the
// value, plus 34, so -12.34 shows -13 and writes -13 + 34 = 21.
void tst_WidgetMic::level_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("-34 dBu") << -3400 << 0 << "-34dBu";
    QTest::newRow("0 dBu") << 0 << 34 << "0dBu";
    QTest::newRow("-12.34 dBu writes 21, shows -13") << -1234 << 21 << "-13dBu";
}

void tst_WidgetMic::level()
{
    QFETCH(int, handle);
    QFETCH(int, sent);
    QFETCH(QString, shown);
    // -1700 differs from every target, so each row's move is a change.
    m_page->levelSlider()->setValue(-1700);
    m_rec->clear();
    m_page->levelSlider()->setValue(handle);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 44);
    QCOMPARE(m_rec->lastWord(), sent);
    QCOMPARE(m_page->levelReadout()->text(), shown);
    QCOMPARE(m_page->levelSlider()->value(), handle); // the handle stays where it was dragged
}

// This handle is also in hundredths, but the write is rounded: 12.5 writes 12 and 12.8 writes 13.
// Unlike the level slider, the handle then snaps to the written value times 100.
void tst_WidgetMic::highPass_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("sent");
    QTest::newRow("12.5 writes 12") << 1250 << 12;
    QTest::newRow("12.8 writes 13") << 1280 << 13;
    QTest::newRow("0 writes 0") << 0 << 0;
}

void tst_WidgetMic::highPass()
{
    QFETCH(int, handle);
    QFETCH(int, sent);
    m_page->hpfSlider()->setValue(3000);
    m_rec->clear();
    m_page->hpfSlider()->setValue(handle);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 49);
    QCOMPARE(m_rec->lastWord(), sent);
    QCOMPARE(m_page->hpfSlider()->value(), sent * 100);
    // At 0 the filter is off: the readout says OFF and the pass widget sits at 19.6.
    if (sent == 0) {
        QCOMPARE(m_page->hpfReadout()->text(), QStringLiteral("OFF"));
        QCOMPARE(m_page->passWidget()->highPassFreq(), 19.6f);
    }
}

// Drags on the pass widget arrive as evt_H_L_PF_Data. The false case writes nothing here, while
// the true case at 1000 writes 143 under the high-pass id, after which the readout and the curve
// agree on the frequency.
void tst_WidgetMic::highPassDrag()
{
    emit m_page->passWidget()->evt_H_L_PF_Data(false, 5000.0f);
    QVERIFY(m_rec->sent.isEmpty());
    emit m_page->passWidget()->evt_H_L_PF_Data(true, 1000.0f);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 49);
    QCOMPARE(m_rec->lastWord(), 143);
    QCOMPARE(m_page->passWidget()->highPassFreq(), m_page->hpfReadout()->getFreq());
    QCOMPARE(m_page->hpfReadout()->getValue(), 143.0f);
}

// Loads a record with non-default values, including the last ratio index and two bands, and
// expects get_Mic_Data to return it byte for byte.
void tst_WidgetMic::recordRoundTrip()
{
    ParamsConfig_Mic r = m_page->get_Mic_Data();
    r.nMicFBE = 3;
    r.nMicLimitLevel = 21;
    r.nMicAttack = 9;
    r.nMicRelease = 5;
    r.nMicRatio = 40;
    r.nMicPEQPass = 1;
    r.nMicHPF = 88;
    r.nMicEQ[0] = { 1, 120, 150, 16, 20 };
    r.nMicEQ[14] = { 2, 300, 60, 40, 16 };
    m_page->set_Mic_Data(&r);
    // Ratio 40 is the list's last entry, and level 21 shows 21 - 34 = -13dBu.
    QCOMPARE(m_page->ratioReadout()->text(), QStringLiteral("100.0"));
    QCOMPARE(m_page->levelReadout()->text(), QStringLiteral("-13dBu"));
    QCOMPARE(m_page->curveConfig()->passSwitch()->getValue(), 1);
    const ParamsConfig_Mic back = m_page->get_Mic_Data();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&back), sizeof back),
        QByteArray(reinterpret_cast<const char*>(&r), sizeof r));
    // Waits 60 ms so that a write sent after a delay would also be caught.
    QTest::qWait(60);
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetMic::secondRecordShowsWhatDiffers_data()
{
    // One field of the second record differs from the first; band is the band it is in.
    QTest::addColumn<int>("field");
    // Fields 0 to 3 are single record values, and 4 to 7 change one band's gain, frequency, type
    // or Q; band is 0 for the non-band fields.
    QTest::addColumn<int>("band");
    QTest::newRow("feedback") << 0 << 0;
    QTest::newRow("limit level") << 1 << 0;
    QTest::newRow("attack") << 2 << 0;
    QTest::newRow("high-pass") << 3 << 0;
    QTest::newRow("band 1 gain") << 4 << 1;
    QTest::newRow("band 7 frequency") << 5 << 7;
    QTest::newRow("band 15 type") << 6 << 15;
    QTest::newRow("band 3 peak Q") << 7 << 3;
}

void tst_WidgetMic::secondRecordShowsWhatDiffers()
{
    QFETCH(int, field);
    QFETCH(int, band);
    ParamsConfig_Mic a = m_page->get_Mic_Data();
    a.nMicFBE = 1;
    a.nMicLimitLevel = 20;
    a.nMicAttack = 4;
    a.nMicHPF = 30;
    for (int n = 0; n < 15; ++n)
        a.nMicEQ[n] = { 0, int16_t(20 + 14 * n), int16_t(100 + 4 * n), 16, 16 };
    m_page->set_Mic_Data(&a);
    ParamsConfig_Mic b = a;
    // Bands are numbered from 1 but stored from index 0; qMax keeps the reference valid when band
    // is 0, where it goes unused.
    ParamsConfig_PEQBand& changed = b.nMicEQ[qMax(0, band - 1)];
    switch (field) {
    case 0:
        b.nMicFBE = 3;
        break;
    case 1:
        b.nMicLimitLevel = 7;
        break;
    case 2:
        b.nMicAttack = 12;
        break;
    case 3:
        b.nMicHPF = 95;
        break;
    case 4:
        changed.nEQGain = 150;
        break;
    case 5:
        changed.nEQFreq = 200;
        break;
    case 6:
        changed.nEQType = 2;
        break;
    default:
        changed.nEQPEQ = 30;
        break;
    }
    // For a band change, the curve point's revision and the handle position are taken before the
    // second record, so the checks afterwards can show that the curve was recomputed and the
    // handle moved.
    EQPointInfo* point = band > 0 ? CurveDataManager::getInstance()->getCurveData(2)->getEQPoint(band) : nullptr;
    const quint64 revision = point ? point->revision() : 0;
    const QPoint handleBefore = band > 0 ? m_page->curve()->m_painting->button(band)->pos() : QPoint();
    m_page->set_Mic_Data(&b);

    // The page gives back the second record whole: every control shows its value.
    const ParamsConfig_Mic back = m_page->get_Mic_Data();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&back), sizeof back),
        QByteArray(reinterpret_cast<const char*>(&b), sizeof b));
    QCOMPARE(m_page->attackReadout()->text(), LimiterTexts::at(LimiterTexts::attack(), b.nMicAttack));
    QCOMPARE(m_page->levelReadout()->getValue(), float(b.nMicLimitLevel - 34));
    // 0.3 is added before truncating, so a readout value slightly below the record's integer still
    // matches it.
    QCOMPARE(int(m_page->hpfReadout()->getValue() + 0.3f), int(b.nMicHPF));
    if (point) {
        // The band's curve is computed for its new values and its handle follows.
        QVERIFY(point->revision() > revision);
        QCOMPARE(point->getParam()->freq, PEQBandRules::loadedFreq(changed.nEQFreq));
        QCOMPARE(point->getParam()->gain, PEQBandRules::loadedGain(changed.nEQGain));
        // Handle movement is checked only for gain and frequency changes.
        if (field == 4 || field == 5)
            QVERIFY(m_page->curve()->m_painting->button(band)->pos() != handleBefore);
    }
    // The information box stands at the last band, as after any record.
    QCOMPARE(m_page->curve()->m_painting->infoShowGroup()->selectedPointId(), 15);
    QTest::qWait(60);
    QVERIFY(m_rec->sent.isEmpty());
}

// Both rows go past the list ends: above the range, each index is clamped to the last entry; below
// zero, to the first.
void tst_WidgetMic::recordOutOfRange_data()
{
    QTest::addColumn<int>("attack");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("fbe");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("attackText");
    QTest::addColumn<QString>("ratioText");
    QTest::newRow("beyond the lists") << 40 << 99 << 6 << 60 << "90.0ms" << "100.0";
    QTest::newRow("negative indexes") << -3 << -1 << -2 << -5 << "0.5ms" << "1.0";
}

void tst_WidgetMic::recordOutOfRange()
{
    QFETCH(int, attack);
    QFETCH(int, ratio);
    QFETCH(int, fbe);
    QFETCH(int, level);
    QFETCH(QString, attackText);
    QFETCH(QString, ratioText);
    ParamsConfig_Mic r = m_page->get_Mic_Data();
    r.nMicAttack = static_cast<int16_t>(attack);
    r.nMicRatio = static_cast<int16_t>(ratio);
    r.nMicFBE = static_cast<int16_t>(fbe);
    r.nMicLimitLevel = static_cast<int16_t>(level);
    m_page->set_Mic_Data(&r);
    // The read-outs show the entries of the clamped indexes, the ones get-data returns.
    QCOMPARE(m_page->attackReadout()->text(), attackText);
    QCOMPARE(m_page->ratioReadout()->text(), ratioText);
    const ParamsConfig_Mic back = m_page->get_Mic_Data();
    // Attack clamps to 15 and ratio to 40, their last indexes, and the level clamps to 34.
    QCOMPARE(back.nMicAttack, int16_t(attack < 0 ? 0 : 15));
    QCOMPARE(back.nMicRatio, int16_t(ratio < 0 ? 0 : 40));
    // The list shows its end entry, never nothing.
    QCOMPARE(back.nMicFBE, int16_t(fbe < 0 ? 0 : m_page->fbeCombo()->count() - 1));
    QCOMPARE(back.nMicLimitLevel, int16_t(level < 0 ? 0 : 34));
    QVERIFY(m_rec->sent.isEmpty());
}

// The level readout only displays values: typing 5 and Return leaves it at -34 and the record's
// level at 0, and nothing is written.
void tst_WidgetMic::readoutsTakeNoInput()
{
    // The page is shown and activated so the readout can take focus and receive the typed keys.
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    LineEditNum* level = m_page->levelReadout();
    level->setFocus();
    QTest::keyClicks(level, "5");
    QTest::keyClick(level, Qt::Key_Return);
    QCOMPARE(level->getValue(), -34.0f);
    QCOMPARE(m_page->get_Mic_Data().nMicLimitLevel, int16_t(0));
    QVERIFY(m_rec->sent.isEmpty());
}

// In disco mode the pass switch still writes under id 48, but the record's nMicPEQPass stays 0.
void tst_WidgetMic::discoPassKeepsSingValue()
{
    g_isDiscoMode = true;
    m_page->curveConfig()->passSwitch()->click();
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).id, 48);
    QCOMPARE(m_page->get_Mic_Data().nMicPEQPass, int16_t(0));
}

// Language 2 keeps the default captions, language 1 changes two of them, and language 0 gives
// English; captions are indexed by their position on the page.
void tst_WidgetMic::language()
{
    QCOMPARE(m_page->caption(0)->text(), QStringLiteral("Mic FBE模式 :"));
    QCOMPARE(m_page->caption(5)->text(), QStringLiteral("压缩比例 :"));
    m_page->setLanguage(2);
    QCOMPARE(m_page->caption(0)->text(), QStringLiteral("Mic FBE模式 :"));
    m_page->setLanguage(1);
    QCOMPARE(m_page->caption(0)->text(), QStringLiteral("MIC FBE模式 :"));
    QCOMPARE(m_page->caption(5)->text(), QStringLiteral("压限比例 :"));
    m_page->setLanguage(0);
    QCOMPARE(m_page->caption(4)->text(), QStringLiteral("Release Time :"));
}

// At 2380 by 1360, twice the 1190 by 680 size at which levelAtDesign is finally matched, geometry,
// fonts and scroll content all double. Back at 1190 by 680, they return to their design values.
void tst_WidgetMic::relayout()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    const QRect levelAtDesign = m_page->levelSlider()->geometry();
    // The page is scrolled first, so the check below shows that the resize resets the scroll
    // position to 0.
    m_page->scrollArea()->horizontalScrollBar()->setValue(200);
    m_page->resize(2380, 1360);
    QCOMPARE(m_page->levelSlider()->geometry(),
        QRect(levelAtDesign.x() * 2, levelAtDesign.y() * 2, levelAtDesign.width() * 2, levelAtDesign.height() * 2));
    QCOMPARE(m_page->caption(2)->font().pointSize(), 20);
    QCOMPARE(m_page->levelReadout()->font().pointSize(), 20);
    QCOMPARE(m_page->scrollContent()->size(), QSize(3100, 650));
    QCOMPARE(m_page->scrollArea()->horizontalScrollBar()->value(), 0);
    m_page->resize(1190, 680);
    QCOMPARE(m_page->levelSlider()->geometry(), levelAtDesign);
    QCOMPARE(m_page->caption(2)->font().pointSize(), 10);
    QCOMPARE(m_page->scrollContent()->size(), QSize(1550, 325));
}

QTEST_MAIN(tst_WidgetMic)
#include "tst_WidgetMic.moc"
