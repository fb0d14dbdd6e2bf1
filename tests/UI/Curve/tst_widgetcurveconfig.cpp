/*
 * Tests WidgetCurveConfig, a per-channel panel of WidgetCurveConfigItem band columns. It covers
 * layout, captions, pass switches and masks, and both reset buttons. It also covers loading band
 * data from DR43EQInfo records and from raw blocks of six bytes per band, the slots the curve
 * canvas drives, resizing, and the rules for enabling editors. Panels share process-wide state:
 * the flags g_isDiscoMode, g_isOnline and g_isInputView, which init clears before every test, and
 * the CurveDataManager singleton, which holds the per-channel EQ points the panel registers and
 * updates. A peqtest::Recorder attached to a panel collects what the panel writes: entries in sent
 * with kind, id, bytes and a time in ms, and calls in system with tag, function, value and time.
 * Timed sends are awaited with QTRY macros, each with a 10 s ceiling.
 */
#include "PeqTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <memory>

using peqtest::Recorder;

namespace {

// The constructor takes first index, channel and band count in that order; the defaults give a
// 31-band panel numbered from 1, owned by the test and deleted when the test returns.
std::unique_ptr<WidgetCurveConfig> makePanel(int channel, int bandCount = 31, int firstIndex = 1)
{
    return std::make_unique<WidgetCurveConfig>(firstIndex, channel, bandCount);
}

// Sets m_armed on each item from 1 to bandCount, the state the write-checking tests put items in
// before driving them.
void armAll(WidgetCurveConfig* panel)
{
    for (int b = 1; b <= panel->bandCount(); ++b)
        panel->item(b)->m_armed = true;
}

QString captionText(WidgetCurveConfig* panel, int index)
{
    // Captions in creation order: type, Q, gain, frequency.
    QList<Label*> labels;
    for (QObject* o : panel->children()) {
        auto* l = qobject_cast<Label*>(o);
        // Caption labels are picked out by their exact 39-pixel width and kept in children()
        // order.
        if (l && l->geometry().width() == 39)
            labels.append(l);
    }
    // QList::value returns nullptr past the end, so a missing caption gives an empty string rather
    // than a crash.
    return labels.value(index) ? labels.value(index)->text() : QString();
}

} // namespace

class tst_WidgetCurveConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void construction_data();
    void construction();
    void areaPanelsAreBare();
    void emptyPanel();
    void registersAllBandsWithDefaults();
    void focusGroupOfTheChannel();
    void languages();
    void retranslation();
    void passSwitch_data();
    void passSwitch();
    void passMasks();
    void secondResetButton();
    void resetChannel7();
    void resetFollowsTheWorkMode();
    void resetOffline();
    void resetReturnsRememberedQ();
    void resetOtherChannel();
    void loadPageRecord();
    void loadUnknownType();
    void loadUnitBlock();
    void loadsSendNothing();
    void curveDragSendsOncePerTick();
    void canvasSlots();
    void resize();
    void balanceAndView();
    void micRelayout();
    void renderOnce();
};

void tst_WidgetCurveConfig::initTestCase()
{
    peqtest::loadSkin();
}

void tst_WidgetCurveConfig::init()
{
    // Several tests set these flags, so clearing them here starts each test offline, out of Disco
    // mode and in output view.
    g_isDiscoMode = false;
    g_isOnline = false;
    g_isInputView = false;
}

void tst_WidgetCurveConfig::construction_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("picture");
    // Columns: channel, how many of the 31 bands are shown, panel size, and the background image
    // named in its style sheet. Surround, centre and sub share echo's layout.
    QTest::newRow("music") << 1 << 7 << QSize(747, 325) << "Music_tran.png";
    QTest::newRow("mic") << 2 << 15 << QSize(1006, 300) << "Mic_tran_new55.png";
    QTest::newRow("echo") << 3 << 3 << QSize(347, 325) << "Echo_tran.png";
    QTest::newRow("main out") << 4 << 5 << QSize(547, 325) << "Main_tran.png";
    QTest::newRow("surround") << 5 << 3 << QSize(347, 325) << "Echo_tran.png";
    QTest::newRow("centre") << 6 << 3 << QSize(347, 325) << "Echo_tran.png";
    QTest::newRow("sub") << 7 << 3 << QSize(347, 325) << "Echo_tran.png";
}

void tst_WidgetCurveConfig::construction()
{
    QFETCH(int, channel);
    QFETCH(int, visible);
    QFETCH(QSize, size);
    QFETCH(QString, picture);
    auto panel = makePanel(channel);
    QCOMPARE(panel->size(), size);
    QCOMPARE(panel->bandCount(), 31);
    for (int b = 1; b <= 31; ++b) {
        WidgetCurveConfigItem* item = panel->item(b);
        QVERIFY(item);
        QCOMPARE(item->isHidden(), b > visible);
        QCOMPARE(item->pointId(), b);
        // Columns are 100 wide and placed 101 apart from x 38; band 3, for example, sits at 38 +
        // 202 = 240.
        QCOMPARE(item->geometry(), QRect(38 + 101 * (b - 1), 8, 100, 300));
        // The frequency editor holds the slider position of the channel's default frequency, not
        // the frequency in Hz.
        QCOMPARE(item->m_editFreq->getValue(), float(freqToPosition(PEQBandRules::defaultFreq(channel, b))));
        QCOMPARE(item->m_editQ->text(), QString("1.00"));
    }
    QVERIFY(panel->passSwitch()->isHidden());
    QVERIFY(panel->resetButton()->isHidden());
    QVERIFY(panel->resetButton2()->isHidden());
    // With no language set, the switch and reset texts are the Chinese source strings, without the
    // " :" suffix that setLanguage adds.
    QCOMPARE(panel->passSwitch()->text(), QString("直通"));
    QCOMPARE(panel->resetButton()->text(), QString("重置"));
    QCOMPARE(captionText(panel.get(), 0), QString("类型 :"));
    QCOMPARE(captionText(panel.get(), 3), QString("频率 :"));
    QCOMPARE(panel->m_referenceRect, panel->geometry());
    // After construction the reference rectangle equals the panel's geometry, and m_ready, the
    // flag resize checks before its own scaling, is set.
    QVERIFY(panel->m_ready);
    Label* background = panel->background();
    // The background label is the first child, and tests that reach it through children().first()
    // rely on that.
    QCOMPARE(qobject_cast<Label*>(panel->children().first()), background);
    // The picture is applied once the panel is laid out for showing.
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    QVERIFY(background->styleSheet().contains(picture));
    QCOMPARE(background->styleSheet().count("url("), 1);
    QVERIFY(background->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The mic background is a fixed 1550x326, wider than the 1006-wide panel; the other
    // backgrounds are the panel size plus one pixel of height, e.g. 747x326 for music.
    if (channel == 2)
        QCOMPARE(background->size(), QSize(1550, 326));
    else
        QCOMPARE(background->geometry(), QRect(0, 0, size.width(), size.height() + 1));
    // Construction also registers every band, hidden or not, as a point of the channel's curve.
    CurveData* curve = CurveDataManager::getInstance()->getCurveData(channel);
    QVERIFY(curve);
    for (int b = 1; b <= 31; ++b)
        QVERIFY(curve->getEQPoint(b));
}

void tst_WidgetCurveConfig::areaPanelsAreBare()
{
    // Channel 12 with first index 58 + 40*11 = 498, so band b reports 497 + b, running from 498 to
    // 528.
    auto panel = makePanel(12, 31, 58 + 40 * 11);
    QCOMPARE(panel->size(), QSize(1006, 300));
    // Such a panel adds no curve points: the channel has either no curve or no point 1.
    QVERIFY(!CurveDataManager::getInstance()->getCurveData(12)
        || !CurveDataManager::getInstance()->getCurveData(12)->getEQPoint(1));
    for (int b = 1; b <= 31; ++b) {
        QVERIFY(!panel->item(b)->isHidden());
        QCOMPARE(panel->item(b)->band(), 58 + 40 * 11 + b - 1);
        // Every band here has point id 0, while channel panels use ids 1 to 31.
        QCOMPARE(panel->item(b)->pointId(), 0);
    }
    Label* background = qobject_cast<Label*>(panel->children().first());
    QVERIFY(background->styleSheet().isEmpty());
}

void tst_WidgetCurveConfig::emptyPanel()
{
    // A panel with no bands still takes the 1006x300 size and creates its captions, but it has no
    // item 1 and an unstyled background.
    auto panel = makePanel(3, 0);
    QCOMPARE(panel->size(), QSize(1006, 300));
    QVERIFY(!panel->item(1));
    QVERIFY(panel->passSwitch()->isHidden());
    QCOMPARE(captionText(panel.get(), 1), QString("Q值 :"));
    Label* background = qobject_cast<Label*>(panel->children().first());
    QVERIFY(background->styleSheet().isEmpty());
}

void tst_WidgetCurveConfig::registersAllBandsWithDefaults()
{
    auto panel = makePanel(1);
    QCOMPARE(panel->item(8)->m_editFreq->text(), QString("99.3Hz")); // 100 Hz lies at position 84
    // Band 16 defaults to 628 Hz and stores that value's position.
    QCOMPARE(panel->item(16)->m_editFreq->getValue(), float(freqToPosition(628.0f)));
    QCOMPARE(panel->item(31)->m_editFreq->text(), QString("19800Hz")); // 20000 Hz lies at position 359
    // Every band wrote its flat default into the curve at set-up.
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(1, 20);
    QVERIFY(p);
    QCOMPARE(p->gain, 0.0f);
    // The curve holds the frequency the editor converts back from its position, not the nominal
    // default.
    QCOMPARE(p->freq, panel->item(20)->m_editFreq->getFreq());
}

void tst_WidgetCurveConfig::focusGroupOfTheChannel()
{
    auto panel = makePanel(6);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    panel->activateWindow();
    // Group 6 is the focus group of this channel-6 panel.
    UIFocusGroups::getInstance()->switchFocusGroup(6);
    // The group is the Q column, then the gain column, then the frequency column.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(panel->item(1)->m_editQ), 10000);
}

void tst_WidgetCurveConfig::languages()
{
    auto panel = makePanel(4);
    // Language 0 gives English captions with a " :" suffix, 2 also gives the English type caption,
    // and 1 gives the Chinese captions, again with " :".
    panel->setLanguage(0);
    QCOMPARE(panel->passSwitch()->text(), QString("Pass :"));
    QCOMPARE(panel->resetButton()->text(), QString("Reset :"));
    QCOMPARE(captionText(panel.get(), 0), QString("Type :"));
    QCOMPARE(captionText(panel.get(), 1), QString("Q :"));
    QCOMPARE(captionText(panel.get(), 2), QString("Gain :"));
    QCOMPARE(captionText(panel.get(), 3), QString("Freq :"));
    panel->setLanguage(2);
    QCOMPARE(captionText(panel.get(), 0), QString("Type :"));
    panel->setLanguage(1);
    QCOMPARE(panel->passSwitch()->text(), QString("直通 :"));
    QCOMPARE(panel->resetButton()->text(), QString("重置 :"));
    QCOMPARE(captionText(panel.get(), 0), QString("类型 :"));
    QCOMPARE(captionText(panel.get(), 1), QString("Q值 :"));
    QCOMPARE(captionText(panel.get(), 2), QString("增益 :"));
    QCOMPARE(captionText(panel.get(), 3), QString("频率 :"));
    // The second reset button starts with the text ON, whatever the language.
    QCOMPARE(panel->resetButton2()->text(), QString("ON"));
}

void tst_WidgetCurveConfig::retranslation()
{
    auto panel = makePanel(9);
    // Without a translator, retranslateUi uses the source strings; their first caption differs
    // from setLanguage's type caption and they have no " :" suffix.
    panel->retranslateUi();
    QCOMPARE(captionText(panel.get(), 0), QString("标号"));
    QCOMPARE(panel->resetButton()->text(), QString("重置"));
    QTranslator english;
    // The English translation is loaded from the application's resources, and the test fails if it
    // cannot be loaded.
    QVERIFY(english.load(QStringLiteral(":/res/tr/english.qm")));
    QCoreApplication::installTranslator(&english);
    panel->retranslateUi();
    QCOMPARE(captionText(panel.get(), 0), QString("Num"));
    QCOMPARE(captionText(panel.get(), 1), QString("Q"));
    QCOMPARE(captionText(panel.get(), 2), QString("Gain"));
    QCOMPARE(captionText(panel.get(), 3), QString("Freq"));
    QCOMPARE(panel->passSwitch()->text(), QString("Pass"));
    QCOMPARE(panel->resetButton()->text(), QString("RST"));
    // Removed again so that later tests see the untranslated strings.
    QCoreApplication::removeTranslator(&english);
}

void tst_WidgetCurveConfig::passSwitch_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    // id > 0 means one direct write with that id, -1 means evt_EQPass is emitted instead, and 0
    // means the value is only stored. Music uses id 2 in both modes.
    QTest::newRow("music") << 1 << false << 2;
    QTest::newRow("music in disco") << 1 << true << 2;
    QTest::newRow("mic") << 2 << false << 48;
    QTest::newRow("echo") << 3 << true << 134;
    QTest::newRow("surround goes to the page") << 5 << false << -1;
    QTest::newRow("sub in disco goes to the page") << 7 << true << -1;
    QTest::newRow("area 9 stores only") << 9 << false << 0;
}

void tst_WidgetCurveConfig::passSwitch()
{
    QFETCH(int, channel);
    QFETCH(bool, disco);
    QFETCH(int, id);
    auto panel = makePanel(channel, 3);
    Recorder rec(panel.get());
    QSignalSpy pass(panel.get(), &WidgetCurveConfig::evt_EQPass);
    QSignalSpy overlay(panel.get(), &WidgetCurveConfig::evt_PEQPASSChanged);
    // Set after the Recorder and spies exist but before the click, so the click stores into the
    // current mode's own field.
    g_isDiscoMode = disco;
    panel->passSwitch()->click();
    QCOMPARE(overlay.count(), 1);
    QCOMPARE(overlay.at(0).at(0).toInt(), 1);
    QCOMPARE(panel->m_discoPass, disco ? 1 : 0);
    QCOMPARE(panel->m_singPass, disco ? 0 : 1);
    // getEQPass reads the field of the current mode, so after the mode flips it reads the
    // untouched field, which is 0.
    QCOMPARE(panel->getEQPass(), 1);
    if (id > 0) {
        QCOMPARE(rec.sent.size(), 1);
        QCOMPARE(rec.sent[0].id, id);
        QCOMPARE(rec.sent[0].kind, 5);
        // Kind 5 writes carry a 16-bit value, low byte first: 01 00 is 1.
        QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("0100"));
        QCOMPARE(pass.count(), 0);
    } else if (id < 0) {
        QVERIFY(rec.sent.isEmpty());
        QCOMPARE(pass.count(), 1);
        QCOMPARE(pass.at(0).at(0).toInt(), channel);
        QCOMPARE(pass.at(0).at(1).toInt(), 1);
    } else {
        QVERIFY(rec.sent.isEmpty());
        QCOMPARE(pass.count(), 0);
    }
    g_isDiscoMode = !disco;
    QCOMPARE(panel->getEQPass(), 0);
}

void tst_WidgetCurveConfig::passMasks()
{
    auto panel = makePanel(3);
    // Bits 0 and 2 set bands 1 and 3.
    panel->setPassData(0x00000005u);
    for (int b = 1; b <= 31; ++b)
        QCOMPARE(panel->item(b)->getPassValue(), (b == 1 || b == 3) ? 1 : 0);
    // getPassData adds the top bit 0x80000000 to the band bits, also when no band passes.
    QCOMPARE(panel->getPassData(), 0x80000005u);
    panel->setPassData(0);
    QCOMPARE(panel->getPassData(), 0x80000000u);
    QCOMPARE(panel->getPassMask(), 0x80000000u);

    Recorder rec(panel.get());
    panel->item(2)->m_passSwitch->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 33);
    QCOMPARE(rec.sent[0].id, 46);
    // After the first byte, the four bytes read low byte first give 0x80000002: band 2's bit plus
    // the top bit.
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("0202000080"));
    rec.clear();
    g_isInputView = true;
    panel->item(2)->m_passSwitch->click();
    // In input view the same switch writes on id 48, and this second click clears band 2 again,
    // leaving 0x80000000.
    QCOMPARE(rec.sent[0].id, 48);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("8300000080"));
}

void tst_WidgetCurveConfig::secondResetButton()
{
    auto panel = makePanel(3, 3);
    Recorder rec(panel.get());
    QSignalSpy loading(panel.get(), &WidgetCurveConfig::evt_ShowLoadingDialog);
    // One click shows the loading dialog, flips the text from ON to OFF and at once sends twelve
    // kind 33 writes, with first bytes 0 to 11 and mask ffffffff.
    panel->resetButton2()->click();
    QCOMPARE(loading.count(), 1);
    QCOMPARE(panel->resetButton2()->text(), QString("OFF"));
    QCOMPARE(rec.sent.size(), 12);
    for (int c = 0; c < 12; ++c) {
        QCOMPARE(rec.sent[c].kind, 33);
        QCOMPARE(rec.sent[c].id, 46);
        QCOMPARE(int(uint8_t(rec.sent[c].bytes.at(0))), c);
        QCOMPARE(rec.sent[c].bytes.mid(1).toHex(), QByteArray("ffffffff"));
    }
    QVERIFY(rec.system.isEmpty());
    // The system call comes later, at least 900 ms after the click, with tag 2 and function 7.
    QTRY_COMPARE_WITH_TIMEOUT(rec.system.size(), 1, 10000);
    QCOMPARE(rec.system[0].tag, 2);
    QCOMPARE(rec.system[0].function, 7);
    QVERIFY(rec.system[0].atMs >= 900);

    rec.clear();
    g_isInputView = true;
    // A second click, now in input view, flips the text back to ON, sends 24 writes on id 48 with
    // mask 0x80000000, and later makes function call 12.
    panel->resetButton2()->click();
    QCOMPARE(panel->resetButton2()->text(), QString("ON"));
    QCOMPARE(rec.sent.size(), 24);
    QCOMPARE(rec.sent[0].id, 48);
    QCOMPARE(int(uint8_t(rec.sent[0].bytes.at(0))), 129);
    QCOMPARE(rec.sent[0].bytes.mid(1).toHex(), QByteArray("00000080"));
    QTRY_COMPARE_WITH_TIMEOUT(rec.system.size(), 1, 10000);
    QCOMPARE(rec.system[0].function, 12);
}

void tst_WidgetCurveConfig::resetChannel7()
{
    auto panel = makePanel(7);
    armAll(panel.get());
    // Moves bands 1 to 3 away from their defaults: high shelf, slider at 2500 and one Q step up.
    for (int b = 1; b <= 3; ++b) {
        panel->item(b)->m_btnHighShelf->click();
        panel->item(b)->m_slider->setValue(2500);
        panel->item(b)->m_btnQUp->click();
    }
    g_isOnline = true;
    Recorder rec(panel.get());
    QSignalSpy tips(panel.get(), &WidgetCurveConfig::evt_Tips);
    rec.restartClock();
    panel->resetButton()->click();
    QVERIFY(!panel->resetButton()->isEnabled());
    // The editors show the defaults at once.
    const float hz[] = { 19.7f, 78.7f, 236.0f };
    for (int b = 1; b <= 3; ++b) {
        WidgetCurveConfigItem* item = panel->item(b);
        QCOMPARE(item->m_type, 0);
        QCOMPARE(item->m_editGain->text(), QString("0dB"));
        QCOMPARE(item->m_editQ->text(), QString("1.00"));
        QCOMPARE(item->m_slider->getValue(), 0.0f);
        QCOMPARE(int(item->getFreqIndex()), freqToPosition(hz[b - 1]));
        QVERIFY(!item->m_btnPeak->isEnabled());
        QVERIFY(item->m_btnHighShelf->isEnabled());
    }
    // Straight after the click there is one system call, function 16 with value 0, and one tip
    // with 3, while the band writes are still pending.
    QCOMPARE(rec.system.size(), 1);
    QCOMPARE(rec.system[0].function, 16);
    QCOMPARE(rec.system[0].value, 0);
    QCOMPARE(tips.count(), 1);
    QCOMPARE(tips.at(0).at(0).toInt(), 3);
    QVERIFY(rec.sent.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(rec.system.size(), 2, 10000);
    QCOMPARE(rec.system[1].function, 16);
    QCOMPARE(rec.system[1].value, 1);
    QCOMPARE(rec.sent.size(), 15);
    // Fifteen writes, taken one parameter at a time across the three bands in the order gain,
    // type, frequency, peak Q, shelf Q. A band's ids are 5 apart from the next band's. The values
    // are gain code 120, type 0, frequency positions 0, 72 and 129, and Q index 16 for both peak
    // and shelf.
    const int ids[] = { 419, 424, 429, 417, 422, 427, 418, 423, 428, 420, 425, 430, 421, 426, 431 };
    const int values[] = { 120, 120, 120, 0, 0, 0, 0, 72, 129, 16, 16, 16, 16, 16, 16 };
    qint64 latest = 0;
    for (int k = 0; k < 15; ++k) {
        QCOMPARE(rec.sent[k].kind, 5);
        QCOMPARE(rec.sent[k].id, ids[k]);
        // Reads the two-byte value low byte first; e.g. 0x78 0x00 gives 120.
        QCOMPARE(int(rec.sent[k].bytes.at(0) & 0xFF) | (int(rec.sent[k].bytes.at(1) & 0xFF) << 8), values[k]);
        // 200 ms apart, each shot at its own time after the click, never early; how late
        // depends on the machine's load, so it is only shown.
        QVERIFY2(rec.sent[k].atMs >= 200 * (k + 1) - 5, qPrintable(QString::number(rec.sent[k].atMs)));
        // Keeps the largest delay past a shot's due time, for the log only.
        latest = qMax(latest, rec.sent[k].atMs - 200 * (k + 1));
    }
    qInfo() << "latest write" << latest << "ms after its time";
    // The closing system call, function 16 with value 1, comes after the last band write.
    QVERIFY(rec.system[1].atMs >= rec.sent.last().atMs);

    // Editors and curve agree with what the unit now holds.
    CurveDataManager* m = CurveDataManager::getInstance();
    for (int b = 1; b <= 3; ++b) {
        WidgetCurveConfigItem* item = panel->item(b);
        QCOMPARE(item->getType(), 0);
        QCOMPARE(item->getGainCode(), 120);
        QCOMPARE(item->getPeakQIndex(), 16);
        QCOMPARE(item->getShelfQIndex(), 16);
        // The frequency positions sent are those of the defaults 19.7, 78.7 and 236 Hz.
        QCOMPARE(int(item->getFreqIndex()), values[6 + b - 1]);
        const EQPointParam* p = m->getEQParam(7, b);
        QCOMPARE(p->filterType, 0);
        QCOMPARE(p->gain, 0.0f);
        QCOMPARE(p->Q, 1.0f);
        QCOMPARE(freqToPosition(p->freq), values[6 + b - 1]);
    }
    // The reset button is enabled again once the sequence ends.
    QTRY_VERIFY_WITH_TIMEOUT(panel->resetButton()->isEnabled(), 10000);
}

void tst_WidgetCurveConfig::resetFollowsTheWorkMode()
{
    auto panel = makePanel(7);
    g_isOnline = true;
    Recorder rec(panel.get());
    rec.restartClock();
    panel->resetButton()->click();
    // Switches to Disco mode between the fifth shot, at 1000 ms, and the sixth, at 1200 ms.
    QTimer::singleShot(1100, [] { g_isDiscoMode = true; });
    QTRY_COMPARE_WITH_TIMEOUT(rec.sent.size(), 15, 10000);
    // Shots 1 to 5 (up to 1000 ms) went out in Sing mode, the rest in Disco mode.
    for (int k = 0; k < 15; ++k)
        QCOMPARE(rec.sent[k].id >= 466, k >= 5);
    QCOMPARE(rec.sent[4].id, 422);
    // Disco ids lie 54 above Sing ids: the sixth shot, band 3's type, goes to 481 instead of 427.
    QCOMPARE(rec.sent[5].id, 427 + 54);
}

void tst_WidgetCurveConfig::resetOffline()
{
    auto panel = makePanel(1);
    Recorder rec(panel.get());
    QSignalSpy config(panel.get(), &WidgetCurveConfig::evt_ConfigChanged);
    QSignalSpy tips(panel.get(), &WidgetCurveConfig::evt_Tips);
    // Offline, the reset still updates the editors of every band at once.
    panel->resetButton()->click();
    QVERIFY(!panel->resetButton()->isEnabled());
    // Bands 1 to 15 of the music channel, the hidden ones too.
    QCOMPARE(config.count(), 15);
    // Band 9's default shows as 125Hz.
    QCOMPARE(panel->item(9)->m_editFreq->text(), QString("125Hz"));
    // This wait is longer than the 200 ms spacing of online writes, yet nothing is written and no
    // tip shows.
    QTest::qWait(400);
    QVERIFY(rec.sent.isEmpty());
    QVERIFY(rec.system.isEmpty());
    QCOMPARE(tips.count(), 0);
}

void tst_WidgetCurveConfig::resetReturnsRememberedQ()
{
    auto panel = makePanel(1);
    armAll(panel.get());
    WidgetCurveConfigItem* item = panel->item(1);
    for (int i = 0; i < 14; ++i)
        item->m_btnQUp->click(); // peak index 30
    item->m_btnLowShelf->click();
    for (int i = 0; i < 10; ++i)
        item->m_btnQUp->click(); // shelf index 10
    // Reset returns both remembered indexes, peak and shelf, to 16, which shows as 1.00.
    panel->resetButton()->click();
    QCOMPARE(item->m_editQ->text(), QString("1.00"));
    Recorder rec(panel.get());
    // One step up on the restored peak Q sends 0x11 = 17 on id 10 and shows 1.06.
    item->m_btnQUp->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].id, 10);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("1100"));
    QCOMPARE(item->m_editQ->text(), QString("1.06"));
    rec.clear();
    // Switching to low shelf shows the shelf index, also back at 1.00, and a step down sends 15 on
    // id 11.
    item->m_btnLowShelf->click();
    QCOMPARE(item->m_editQ->text(), QString("1.00"));
    item->m_btnQDown->click();
    QCOMPARE(rec.sent.last().id, 11);
    QCOMPARE(rec.sent.last().bytes.toHex(), QByteArray("0f00"));
}

void tst_WidgetCurveConfig::resetOtherChannel()
{
    auto panel = makePanel(12);
    g_isOnline = true;
    panel->item(2)->m_type = 2;
    const float before = panel->item(2)->m_editFreq->getValue();
    Recorder rec(panel.get());
    panel->resetButton()->click();
    // On channel 12 the reset only sets the type back: the frequency stays, and no writes or
    // system calls follow, even online.
    QCOMPARE(panel->item(2)->m_editFreq->getValue(), before);
    QCOMPARE(panel->item(2)->m_type, 0);
    QVERIFY(!panel->resetButton()->isEnabled());
    QTest::qWait(300);
    QVERIFY(rec.sent.isEmpty());
    QVERIFY(rec.system.isEmpty());
}

void tst_WidgetCurveConfig::loadPageRecord()
{
    auto panel = makePanel(2);
    QSignalSpy config(panel.get(), &WidgetCurveConfig::evt_ConfigChanged);
    QSignalSpy overlay(panel.get(), &WidgetCurveConfig::evt_PEQPASSChanged);
    DR43EQInfo info;
    std::memset(&info, 0, sizeof info);
    // Fields per band: type, frequency position, gain code, peak Q index, shelf Q index.
    info.bands[0] = { 0, 0, 120, 16, 0 };
    info.bands[1] = { 1, 360, 200, 16, 10 };
    info.bands[2] = { 2, 300, 0, 16, 28 };
    info.bands[3] = { 0, 200, 121, 40, 0 };
    info.bands[14] = { 0, 372, 125, 100, 0 };
    panel->m_singPass = 1;
    // With m_singPass at 1 and Disco mode off, the load shows the pass switch on and emits the
    // overlay signal once.
    panel->updateModuleInfo(&info, true);
    QCOMPARE(panel->passSwitch()->getValue(), 1);
    QCOMPARE(overlay.count(), 1);
    // The first config signal carries the 9999 marker, and 15 more follow, 16 in all.
    QCOMPARE(config.first().at(0).toInt(), 9999);
    QCOMPARE(config.count(), 16);
    CurveDataManager* m = CurveDataManager::getInstance();
    // Position 0 gives 19.7 Hz, 360 gives 20200 Hz, gain code 200 gives +12 dB, 0 gives -24 dB,
    // and peak index 40 gives Q 4.0.
    QCOMPARE(m->getEQParam(2, 1)->freq, 19.7f);
    QCOMPARE(m->getEQParam(2, 2)->freq, 20200.0f);
    QCOMPARE(m->getEQParam(2, 2)->gain, 12.0f);
    // Record type 1 becomes curve filter type 2 and item type 2, the high shelf, but getType
    // reports 1 again; record type 2 maps the other way, to 1.
    QCOMPARE(m->getEQParam(2, 2)->filterType, 2);
    QCOMPARE(m->getEQParam(2, 2)->Q, 0.71f);
    QCOMPARE(m->getEQParam(2, 3)->filterType, 1);
    QCOMPARE(m->getEQParam(2, 3)->freq, 6350.0f);
    QCOMPARE(m->getEQParam(2, 3)->gain, -24.0f);
    QCOMPARE(m->getEQParam(2, 4)->freq, 927.0f);
    QCOMPARE(m->getEQParam(2, 4)->Q, 4.0f);
    QCOMPARE(m->getEQParam(2, 15)->freq, 20600.0f);
    WidgetCurveConfigItem* hs = panel->item(2);
    QCOMPARE(hs->m_type, 2);
    QCOMPARE(hs->m_currentTypeButton, hs->m_btnHighShelf);
    QVERIFY(!hs->m_btnHighShelf->isEnabled());
    QVERIFY(hs->m_btnPeak->isEnabled());
    QCOMPARE(hs->m_editQ->text(), QString("0.71"));
    QCOMPARE(hs->m_editGain->text(), QString("12.0dB"));
    // +12 dB sits at slider value 60.
    QCOMPARE(hs->m_slider->getValue(), 60.0f);
    QCOMPARE(hs->getType(), 1);
    QCOMPARE(hs->getShelfQIndex(), 10);
    QCOMPARE(hs->getPeakQIndex(), 16);
    QCOMPARE(panel->item(3)->m_type, 1);
    QCOMPARE(panel->item(3)->getType(), 2);
    QCOMPARE(panel->item(4)->getPeakQIndex(), 40);
    // Type clicks after a load are handled once.
    Recorder rec(panel.get());
    // After a load a type click sends once, and the restored peak index 16 shows as 1.00.
    hs->m_btnPeak->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(hs->m_editQ->text(), QString("1.00"));

    // An echo panel reads 3 bands only.
    auto echo = makePanel(3);
    QSignalSpy echoConfig(echo.get(), &WidgetCurveConfig::evt_ConfigChanged);
    echo->updateModuleInfo(&info, false);
    // The echo panel emits four config signals and leaves band 4 at its default.
    QCOMPARE(echoConfig.count(), 4);
    QCOMPARE(echo->item(4)->m_editFreq->getValue(), float(freqToPosition(PEQBandRules::defaultFreq(3, 4))));
}

void tst_WidgetCurveConfig::loadUnknownType()
{
    auto panel = makePanel(1);
    DR43EQInfo info;
    std::memset(&info, 0, sizeof info);
    info.bands[0] = { 1, 100, 130, 20, 5 }; // a high shelf before it
    // Types 7 and -1 are unknown, and both fall back to peak. Peak index 300 is held at 100,
    // giving Q 128, and index 18 gives Q 1.12.
    info.bands[1] = { 7, 150, 110, 300, 5 };
    info.bands[2] = { -1, 150, 110, 18, 5 };
    panel->updateModuleInfo(&info, false);
    CurveDataManager* m = CurveDataManager::getInstance();
    QCOMPARE(m->getEQParam(1, 2)->filterType, 0);
    QCOMPARE(m->getEQParam(1, 2)->Q, 128.0f);
    QCOMPARE(m->getEQParam(1, 3)->filterType, 0);
    QCOMPARE(m->getEQParam(1, 3)->Q, 1.12f);
    for (int b = 2; b <= 3; ++b) {
        WidgetCurveConfigItem* item = panel->item(b);
        QCOMPARE(item->m_type, 0);
        QCOMPARE(item->m_currentTypeButton, item->m_btnPeak);
        QVERIFY(!item->m_btnPeak->isEnabled());
        QVERIFY(item->m_peakRange);
    }
    QCOMPARE(panel->item(2)->m_editQ->text(), QString("128.00"));
    QCOMPARE(panel->item(2)->getPeakQIndex(), 100);
    // Out-of-range indexes are kept in range, so a step stays inside the table.
    Recorder rec(panel.get());
    panel->item(2)->m_armed = true;
    panel->item(2)->m_btnQDown->click();
    // One step down from the held index 100 sends 99 (0x63).
    QCOMPARE(rec.sent.last().bytes.toHex(), QByteArray("6300"));
}

void tst_WidgetCurveConfig::loadUnitBlock()
{
    auto panel = makePanel(2);
    // Low shelf is chosen before the block load, and the load leaves the item type alone.
    panel->item(1)->m_btnLowShelf->click();
    panel->setPassData(0x2);
    // 15 bands of 6 bytes each: a 4-byte float in Hz in native byte order, a gain byte, then one
    // more byte left at 0.
    QByteArray block(15 * 6, '\0');
    const float hz[] = { 1234.5f, 50.0f };
    std::memcpy(block.data(), &hz[0], 4);
    // Gain byte 130 gives +2 dB and 100 gives -4 dB, i.e. 0.2 dB per step either side of 120.
    block[4] = char(130);
    std::memcpy(block.data() + 6, &hz[1], 4);
    block[10] = char(100);
    QSignalSpy overlay(panel.get(), &WidgetCurveConfig::evt_PEQPASSChanged);
    QSignalSpy config(panel.get(), &WidgetCurveConfig::evt_ConfigChanged);
    panel->updateEQInfo(reinterpret_cast<const uchar*>(block.constData()), true);
    CurveDataManager* m = CurveDataManager::getInstance();
    QCOMPARE(m->getEQParam(2, 1)->freq, 1234.5f);
    QCOMPARE(m->getEQParam(2, 1)->gain, 2.0f);
    // The curve entry reads peak with Q 1.0, while the item keeps its low-shelf type.
    QCOMPARE(m->getEQParam(2, 1)->filterType, 0);
    QCOMPARE(m->getEQParam(2, 1)->Q, 1.0f);
    QCOMPARE(int(m->getEQParam(2, 2)->pass), 1);
    QCOMPARE(m->getEQParam(2, 2)->gain, -4.0f);
    QCOMPARE(panel->item(1)->m_editGain->text(), QString("2.0dB"));
    // 50 Hz shows as 49.6Hz, the value of the nearest position.
    QCOMPARE(panel->item(2)->m_editFreq->text(), QString("49.6Hz"));
    // Type buttons are left as they were.
    QCOMPARE(panel->item(1)->m_type, 1);
    QCOMPARE(panel->passSwitch()->getValue(), 1);
    QCOMPARE(overlay.count(), 1);
    QCOMPARE(config.count(), 16);
    // Here the 9999 marker comes last, after the other signals.
    QCOMPARE(config.last().at(0).toInt(), 9999);
}

void tst_WidgetCurveConfig::loadsSendNothing()
{
    auto panel = makePanel(4);
    armAll(panel.get());
    Recorder rec(panel.get());
    DR43EQInfo info;
    std::memset(&info, 0, sizeof info);
    for (auto& b : info.bands)
        b = { 1, 100, 150, 20, 20 };
    // With m_clickNum5 set, a record load emits evt_click_Num_5 once.
    panel->m_clickNum5 = true;
    QSignalSpy click5(panel.get(), &WidgetCurveConfig::evt_click_Num_5);
    panel->updateModuleInfo(&info, true);
    QCOMPARE(click5.count(), 1);
    panel->m_clickNum5 = false;
    QByteArray block(15 * 6, '\x10');
    panel->updateEQInfo(reinterpret_cast<const uchar*>(block.constData()), false);
    panel->setPassData(0xFFFFFFFFu);
    panel->syncWidgetData();
    panel->refreshBands();
    QTest::qWait(250);
    // None of the loads, the pass update, the sync or the refresh writes anything, even with all
    // items armed.
    QVERIFY(rec.sent.isEmpty());
    QVERIFY(rec.system.isEmpty());
}

void tst_WidgetCurveConfig::curveDragSendsOncePerTick()
{
    auto panel = makePanel(1);
    armAll(panel.get());
    Recorder rec(panel.get());
    CurveDataManager* m = CurveDataManager::getInstance();
    // Five quick changes to band 3, ending at gain 5 and frequency 240 Hz.
    for (int step = 0; step < 5; ++step) {
        EQPointParam p = *m->getEQParam(1, 3);
        p.gain = float(step + 1);
        p.freq = 200.0f + 10.0f * step;
        m->setEQParam(1, 3, p);
        panel->on_CurveChanged(3);
    }
    QCOMPARE(panel->item(3)->m_editGain->text(), QString("5.0dB"));
    // The editor follows at once, but the writes wait for a tick.
    QVERIFY(rec.sent.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rec.sent.size(), 2, 10000);
    // Only the final state goes out: gain code 0x91 = 145 on id 19, then frequency position 0x82 =
    // 130 on id 18.
    QCOMPARE(rec.sent[0].id, 15 + 2 + 2);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("9100"));
    QCOMPARE(rec.sent[1].id, 15 + 2 + 1);
    QCOMPARE(rec.sent[1].bytes.toHex(), QByteArray("8200"));
    // No late duplicates follow, and sending is enabled again afterwards.
    QTest::qWait(300);
    QCOMPARE(rec.sent.size(), 2);
    QVERIFY(panel->item(3)->m_sendEnabled);
}

void tst_WidgetCurveConfig::canvasSlots()
{
    auto panel = makePanel(1);
    armAll(panel.get());
    Recorder rec(panel.get());
    // A +1 Q step on band 2 sends 17 on id 15.
    panel->on_EQButtonQMove(2, 1);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].id, 15);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("1100"));
    // Bands 40 and 32 lie outside the 31 bands and are ignored.
    panel->on_EQButtonQMove(40, 1);
    panel->on_EQButtonClick(32);
    panel->on_CurveChanged(40);
    QCOMPARE(rec.sent.size(), 1);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    panel->activateWindow();
    // Once the panel is shown and active, clicking a point focuses that band's slider.
    panel->on_EQButtonClick(4);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(panel->item(4)->m_slider), 10000);
}

void tst_WidgetCurveConfig::resize()
{
    QWidget host;
    host.resize(1200, 400);
    // Channel 4 has the 547-wide layout.
    auto* panel = new WidgetCurveConfig(1, 4, 31, &host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Each resize reloads the bands once, a change for each of its six bands; a reload
    // a busy machine runs late counts the same.
    QSignalSpy config(panel, &WidgetCurveConfig::evt_ConfigChanged);
    QSignalSpy reloading(panel, &WidgetCurveConfig::evt_bandsReloading);
    const auto reloads = [&reloading] {
        int done = 0;
        for (const QList<QVariant>& args : qAsConst(reloading))
            done += args.at(0).toBool() ? 0 : 1;
        return done;
    };
    // Twice the reference width doubles column width and x: band 2 sits at 278 and is 200 wide,
    // with a 20-point font against 10 at normal size.
    panel->resize(547 * 2, 325);
    QCOMPARE(panel->item(2)->geometry(), QRect(2 * 139, 8, 200, 300));
    QCOMPARE(panel->passSwitch()->font().pointSize(), 20);
    QTRY_VERIFY_WITH_TIMEOUT(reloads() >= 1, 10000);
    QCOMPARE(config.count(), 6 * reloads());
    panel->resize(547, 325);
    QCOMPARE(panel->item(2)->geometry(), QRect(139, 8, 100, 300));
    QCOMPARE(panel->passSwitch()->font().pointSize(), 10);
    panel->m_ready = false;
    config.clear();
    reloading.clear();
    panel->resize(800, 400);
    // Not ready: only the base relayout runs, the panel's own scaling and fonts do not.
    QCOMPARE(panel->passSwitch()->font().pointSize(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(reloads() >= 1, 10000);
    // Even without m_ready, each reload still emits six band changes.
    QCOMPARE(config.count(), 6 * reloads());
}

void tst_WidgetCurveConfig::balanceAndView()
{
    auto panel = makePanel(13);
    g_isInputView = true;
    panel->setBalance(true);
    // In input view with balance on, every frequency editor is disabled; with balance off, only
    // bands 1 to 10 are enabled.
    for (int b = 1; b <= 31; ++b)
        QVERIFY(!panel->item(b)->m_editFreq->isEnabled());
    panel->setBalance(false);
    for (int b = 1; b <= 31; ++b)
        QCOMPARE(panel->item(b)->m_editFreq->isEnabled(), b <= 10);
    panel->setInputAndOutput(true);
    // Input/output on enables the gain editors of bands 1 to 10 only.
    for (int b = 1; b <= 31; ++b)
        QCOMPARE(panel->item(b)->m_editGain->isEnabled(), b <= 10);
    panel->setBalance(true);
    panel->setInputAndOutput(false);
    // With balance on and input/output off, band 20's gain is enabled but its Q is not.
    QVERIFY(panel->item(20)->m_editGain->isEnabled());
    QVERIFY(!panel->item(20)->m_editQ->isEnabled());
    g_isInputView = false;
    // Back in output view, balance off enables every frequency editor.
    panel->setBalance(false);
    for (int b = 1; b <= 31; ++b)
        QVERIFY(panel->item(b)->m_editFreq->isEnabled());
}

void tst_WidgetCurveConfig::micRelayout()
{
    auto panel = makePanel(2);
    // Cleared so the geometry change skips the panel's own scaling before initItems runs again,
    // then set back once the new reference rectangle is stored.
    panel->m_ready = false;
    panel->setGeometry(0, 0, 780, 325);
    panel->initItems(2);
    panel->m_referenceRect = panel->geometry();
    panel->m_ready = true;
    for (int b = 1; b <= 31; ++b) {
        QCOMPARE(panel->item(b)->isHidden(), b > 15);
        QCOMPARE(panel->item(b)->m_editFreq->getValue(), float(freqToPosition(PEQBandRules::defaultFreq(2, b))));
    }
    Label* background = qobject_cast<Label*>(panel->children().first());
    // After the relayout the background matches the 780x325 panel, not the 1550x326 from
    // construction.
    QCOMPARE(background->geometry(), panel->geometry());
    Recorder rec(panel.get());
    panel->item(3)->m_btnLowShelf->click();
    // A type click on a relaid item still sends one write.
    QCOMPARE(rec.sent.size(), 1);
}

void tst_WidgetCurveConfig::renderOnce()
{
    for (int channel : { 1, 4 }) {
        auto panel = makePanel(channel);
        // The style sheet gives the panel a border image and a background colour for the grab.
        panel->setStyleSheet(
            "WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);background:#202020;}");
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        const QImage image = panel->grab().toImage();
        // The grabbed image is the widget size scaled by the device pixel ratio.
        QCOMPARE(image.size(), panel->size() * image.devicePixelRatio());
        const QString path = QDir::temp().filePath(QString("peq_panel_ch%1.png").arg(channel));
        // Saved to the temp directory for inspection.
        QVERIFY(image.save(path));
        // Something is drawn: not one flat colour.
        QSet<QRgb> colours;
        // Samples every seventh pixel in each direction; more than ten distinct colours counts as
        // drawn.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 10);
    }
}

QTEST_MAIN(tst_WidgetCurveConfig)
#include "tst_widgetcurveconfig.moc"
