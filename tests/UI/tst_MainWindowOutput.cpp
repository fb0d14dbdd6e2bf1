// The main output page, the channel strip and the seat page inside the window: device
// data, the page-record store, the bank and page switches, delays, language, work mode,
// links, bridging and the pass switches of the channel areas.
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Model/BridgeData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// One captured evt_dataChanged request: its kind, its id and the first 72 payload bytes, which is
// enough for the checks below.
struct Write
{
    int kind;
    int id;
    QByteArray bytes;
};

// Builds an inbound record as the unit would send it, with id, function code and payload;
// payloadLength follows the payload size, so a short payload gives a short record.
RequestData* report(int id, int function, const QByteArray& payload)
{
    auto* data = new RequestData;
    data->id = id;
    data->function = uint8_t(function);
    data->setBytes(0, payload.constData(), payload.size());
    data->payloadLength = payload.size();
    return data;
}

using MainWindowTest::channelBlock;
using MainWindowTest::floatBytes;

// A main-output record with chosen Sing music and limit levels and a chosen Disco music level. The
// left delay 50, Disco limit 3 and Disco music phase 1 are fixed, so a test can tell which bank a
// shown field came from.
QByteArray mainOutRecord(int singMusic, int discoMusic, int singLimit)
{
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = 50;
    r.sing.nMusicLevel = int16_t(singMusic);
    r.sing.nLimitLevel = int16_t(singLimit);
    r.disco.nMusicLevel = int16_t(discoMusic);
    r.disco.nLimitLevel = 3;
    r.disco.nMusicLevelPhase = 1;
    return r.toRecord().toByteArray();
}

// The 244 bytes of the shared page-record store at the main-output slot, the same span that
// leavingThePageStoresTheBankOnShow compares byte by byte.
QByteArray stored()
{
    return QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes + PageRecords::MainOutOffset), 244);
}

} // namespace

class tst_MainWindowOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagePlacedAndStored();
    void controlsReachTheDeviceLayer();
    void recordFromTheUnit();
    void moduleReportsFillStripAndSeats();
    void linkRecordFromTheUnit();
    void bankSwitch();
    void leavingThePageStoresTheBankOnShow();
    void passOfThePage();
    void delaysAndReset();
    void language();
    void autoModeGreysThePage();
    void bridgeFromTheTitleBar();
    void channelAreaPassSwitchesReachTheStrip();
    void delayButtonOpensTheDialog();

private:
    std::unique_ptr<DR43_MainWindow> m_window;
    QList<Write> m_sent;
    WidgetMainOutPut* page() const { return m_window->mainOutPut(); }
    WidgetChannel_2* strip() const { return m_window->bottomBar()->channelStrip(); }
    WidgetCar* seats() const { return m_window->bottomBar()->carPage(); }
    QList<Write> sentWithId(int id) const;
};

void tst_MainWindowOutput::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

// The globals are reset before the window is built, so no test inherits Disco mode, the input
// view, a bridge or delay parameters from another. The first delay parameter, 0.023, is the factor
// behind the stored delay expected in moduleReportsFillStripAndSeats.
void tst_MainWindowOutput::init()
{
    g_isDiscoMode = false;
    g_isInputView = false;
    g_bridgeData = BridgeData();
    g_delayParams = DelayParams { 0.023f, 0.78f, 0.31f, 1, 1, 2 };
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_sent.clear();
    // Every outgoing request is copied into m_sent and deleted here, so the test owns what the
    // window emits and can count writes by id.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) {
        m_sent.append({ d->kind, d->id, QByteArray(reinterpret_cast<const char*>(d->payload), 72) });
        delete d;
    });
}

void tst_MainWindowOutput::cleanup()
{
    m_window.reset();
    // The curve manager is a singleton that outlives each window, so links set by one test are
    // cleared here.
    CurveDataManager::getInstance()->clearLinks();
    g_isDiscoMode = false;
    g_isInputView = false;
}

QList<Write> tst_MainWindowOutput::sentWithId(int id) const
{
    QList<Write> found;
    for (const Write& w : m_sent)
        if (w.id == id)
            found << w;
    return found;
}

void tst_MainWindowOutput::pagePlacedAndStored()
{
    QVERIFY(page());
    QCOMPARE(m_window->page(3), static_cast<QWidget*>(page()));
    QCOMPARE(page()->parentWidget(), static_cast<QWidget*>(m_window.get()));
    QCOMPARE(page()->geometry(), QRect(140, 42, 1190, 680));
    QVERIFY(page()->levelSlider(0)->isEnabled()); // Manual at start
    // The store holds the page's record from construction on.
    QCOMPARE(stored().toHex(), page()->get_MainOutPut_Data().toRecord().toByteArray().toHex());
    QVERIFY(strip());
    // Channel 1's area is built with the window and its switch is linked; another one's is
    // linked when its area is built.
    QCOMPARE(strip()->item(1)->m_passSwitch, m_window->channelTop(1)->curveConfig()->passSwitch());
    QVERIFY(!m_window->isChannelAreaBuilt(4));
    QVERIFY(!strip()->item(4)->m_passSwitch);
    m_window->channelArea(4);
    QCOMPARE(strip()->item(4)->m_passSwitch, m_window->channelTop(4)->curveConfig()->passSwitch());
}

void tst_MainWindowOutput::controlsReachTheDeviceLayer()
{
    // Four user actions, each expected to yield exactly one write. The level slider at 3700 is
    // sent under id 180 as 37, the little-endian 16-bit bytes 25 00. The seat's delay of 5 goes
    // out as a float under id 54 and also relabels channel 1's delay button.
    page()->levelSlider(0)->setValue(3700);
    strip()->item(1)->m_slider->setValue(-500);
    strip()->item(12)->m_switchMute->click();
    seats()->seatEdit(1)->setText(QStringLiteral("5"));
    emit seats()->seatEdit(1)->returnPressed();
    QCOMPARE(sentWithId(180).size(), 1);
    QCOMPARE(sentWithId(180)[0].bytes.left(2), QByteArray::fromHex("2500"));
    QCOMPARE(sentWithId(53).size(), 1);
    QCOMPARE(sentWithId(53)[0].kind, 3);
    QCOMPARE(sentWithId(491).size(), 1);
    QCOMPARE(sentWithId(54).size(), 1);
    QCOMPARE(sentWithId(54)[0].bytes.left(4), floatBytes(5.0f));
    QCOMPARE(strip()->item(1)->m_buttonDelay->text(), QStringLiteral("5.00"));
}

void tst_MainWindowOutput::recordFromTheUnit()
{
    // Music level 37 shows as 74%, and left delay 50 puts the left delay slider at 500; the record
    // is copied into the store unchanged.
    m_window->on_updateUi(report(636, 5, mainOutRecord(37, 11, 30)));
    QCOMPARE(page()->levelDisplay(0)->text(), QStringLiteral("74%"));
    QCOMPARE(page()->limitDisplay()->text(), QStringLiteral("10dBu"));
    QCOMPARE(page()->delaySlider(false)->value(), 500);
    QCOMPARE(stored().toHex(), mainOutRecord(37, 11, 30).toHex());
    // Waits past any queued handling to show that an incoming record is not written back to the
    // unit.
    QTest::qWait(150);
    QCOMPARE(m_sent.size(), 0);
}

void tst_MainWindowOutput::moduleReportsFillStripAndSeats()
{
    // Gain -12.5 and delay 5.0 for channel 3. The stored delay is expected as 217 times 0.023,
    // that is 4.991, which the delay button shows as 4.99 rather than 5.00.
    m_window->on_updateUi(report(4, 0, channelBlock(3, 2, 1, 1, -12.5f, 5.0f)));
    QCOMPARE(strip()->getFreqType(3), 2);
    QCOMPARE(g_channelFreqTypes[2], 1);
    QCOMPARE(strip()->getMute(3), 1);
    QCOMPARE(strip()->getPhase(3), 1);
    QCOMPARE(strip()->getGain(3), -12.5f);
    QCOMPARE(seats()->storedDelay(3), 0.023f * 217);
    QCOMPARE(strip()->item(3)->m_buttonDelay->text(), QStringLiteral("4.99"));
    // Channels over 17 are ignored; a record too short for a channel is refused.
    m_window->on_updateUi(report(4, 0, channelBlock(18, 2, 1, 1, -1.0f, 1.0f)));
    // Channel 5 with only 20 bytes after the channel byte; channel 5's mute staying 0 shows that
    // this record was dropped.
    m_window->on_updateUi(report(4, 0, QByteArray::fromHex("05") + QByteArray(20, '\1')));
    QCOMPARE(strip()->getMute(5), 0);
    // The input view's blocks carry channel numbers over 128.
    g_isInputView = true;
    // In the input view the channel byte is 128 + channel, here 132 for channel 4. After the
    // channel byte, mute sits at offset 1, the gain float at 2 and the delay float at 6.
    QByteArray input(1 + 210, '\0');
    input[0] = char(128 + 4);
    input[1] = char(1); // mute
    input.replace(1 + 2, 4, floatBytes(-3.0f));
    input.replace(1 + 6, 4, floatBytes(2.0f));
    input[1 + 23] = char(6);
    m_window->on_updateUi(report(4, 0, input));
    QCOMPARE(strip()->getMute(4), 1);
    QCOMPARE(strip()->getGain(4), -3.0f);
    QCOMPARE(seats()->getDelay(4), 2.0f);
    QCOMPARE(m_sent.size(), 0);
}

void tst_MainWindowOutput::linkRecordFromTheUnit()
{
    // Links 7 and 8 are set beforehand and must be gone after the report, so the report replaces
    // the links rather than adding to them.
    CurveDataManager::getInstance()->setChannelLink(7, 7);
    CurveDataManager::getInstance()->setChannelLink(8, 7);
    QByteArray general(1 + 238, '\0');
    general[1 + 7] = char(2); // delay unit: inches
    general[1 + 12] = char(1); // master mute
    general.replace(1 + 8, 4, floatBytes(-6.5f));
    // Mask 0x0015 is binary 10101, bits 0, 2 and 4, so channels 1, 3 and 5 form one group, and the
    // group list puts channel 1 last. The 32 link bytes sit at offset 36 after the channel byte,
    // and the master gain float sits at offset 8.
    FreeLink links = FreeLink::ownBits();
    links.setMask(1, 0x0015); // 3 and 5 follow 1
    general.replace(1 + 36, 32, QByteArray(reinterpret_cast<const char*>(links.bytes.data()), 32));
    m_window->on_updateUi(report(4, 0, general));
    CurveDataManager* curves = CurveDataManager::getInstance();
    QCOMPARE(curves->getLinkGroup(7), 0); // cleared before
    QCOMPARE(curves->getLinkChannels(1), (QList<int> { 3, 5, 1 }));
    QCOMPARE(strip()->item(3)->m_buttonChannel->look(), PushButtonChannel::Link);
    QCOMPARE(seats()->unit(), 2);
    QVERIFY(seats()->unitButton(2)->isSelected());
    QCOMPARE(m_window->bottomBar()->mainVolume()->muteSwitch()->getValue(), 1);
    QCOMPARE(m_window->bottomBar()->mainVolume()->edit()->getValue(), -6.5f);
    QCOMPARE(m_sent.size(), 0);
}

void tst_MainWindowOutput::bankSwitch()
{
    m_window->on_updateUi(report(636, 5, mainOutRecord(37, 11, 30)));
    // The page's Sing bank changes before the switch.
    page()->levelSlider(1)->setValue(4000);
    m_sent.clear();
    PushButtonSwitch* disco = m_window->modeButton(3);
    QVERIFY(disco->isEnabled());
    // Switching sends one write under id 1 with value 1. The page then shows Disco music 11 as 22%
    // while the limiter display keeps 10dBu.
    disco->click();
    QVERIFY(g_isDiscoMode);
    QCOMPARE(sentWithId(1).size(), 1);
    QCOMPARE(sentWithId(1)[0].bytes.left(2), QByteArray::fromHex("0100"));
    QCOMPARE(m_sent.size(), 1); // showing the other bank writes nothing more
    // The page shows the Disco bank; the limiter stays as it was.
    QCOMPARE(page()->levelDisplay(0)->text(), QStringLiteral("22%"));
    QCOMPARE(page()->levelDisplay(1)->text(), QStringLiteral("0%"));
    QCOMPARE(page()->limitDisplay()->text(), QStringLiteral("10dBu"));
    // The store kept the Sing bank from the controls and mirrored its limiter words.
    const ParamsConfig_MainOutPut r
        = ParamsConfig_MainOutPut::fromBytes(g_pageRecords.bytes + PageRecords::MainOutOffset, PageRecords::OutputSize);
    QCOMPARE(r.sing.nMicLevel, int16_t(40));
    QCOMPARE(r.sing.nMusicLevel, int16_t(37));
    // The record had a Disco limit of 3, and it now reads 30, the Sing limit copied across.
    QCOMPARE(r.disco.nLimitLevel, int16_t(30));
    QCOMPARE(r.disco.nMusicLevel, int16_t(11));
    // Writes go to the Disco ids now.
    page()->levelSlider(0)->setValue(2000);
    QCOMPARE(sentWithId(234).size(), 1);
    // Back to Sing shows the Sing bank again, with the mic level kept.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->modeButton(2)->isEnabled(), 10000);
    m_window->modeButton(2)->click();
    QVERIFY(!g_isDiscoMode);
    QCOMPARE(page()->levelDisplay(1)->text(), QStringLiteral("80%"));
    QCOMPARE(page()->levelDisplay(0)->text(), QStringLiteral("74%"));
}

void tst_MainWindowOutput::leavingThePageStoresTheBankOnShow()
{
    m_window->on_updateUi(report(636, 5, mainOutRecord(37, 11, 30)));
    const QByteArray before = stored();
    m_window->pageButtons().at(3)->click();
    QCOMPARE(m_window->currentWidget(), static_cast<QWidget*>(page()));
    // The echo slider at 6600 is stored as 66, and the limiter slider at 0 is stored as 20 in both
    // banks once page 0 is chosen and the page is left.
    page()->levelSlider(2)->setValue(6600);
    page()->limitSlider()->setValue(0);
    m_window->pageButtons().at(0)->click();
    const QByteArray after = stored();
    // Only bytes 0 to 101 and 152 to 159 of the stored record may differ after leaving the page;
    // every other byte must match its earlier value.
    for (int i = 0; i < 244; ++i) {
        const bool mayChange = i <= 101 || (i >= 152 && i <= 159);
        if (!mayChange)
            QCOMPARE(int(uchar(after[i])), int(uchar(before[i])));
    }
    const ParamsConfig_MainOutPut r
        = ParamsConfig_MainOutPut::fromBytes(reinterpret_cast<const uint8_t*>(after.constData()), 244);
    QCOMPARE(r.sing.nEchoLevel, int16_t(66));
    QCOMPARE(r.sing.nLimitLevel, int16_t(20));
    QCOMPARE(r.disco.nLimitLevel, int16_t(20));
    QCOMPARE(r.disco.nEchoLevel, int16_t(0));
}

void tst_MainWindowOutput::passOfThePage()
{
    // The write id follows g_isDiscoMode at click time, 192 in Sing and 246 in Disco. The switch
    // toggles, so the first click sends 1 and the second sends 0.
    page()->curveConfig()->passSwitch()->click();
    QCOMPARE(sentWithId(192).size(), 1);
    QCOMPARE(sentWithId(192)[0].bytes.left(2), QByteArray::fromHex("0100"));
    g_isDiscoMode = true;
    page()->curveConfig()->passSwitch()->click();
    QCOMPARE(sentWithId(246).size(), 1);
    QCOMPARE(sentWithId(246)[0].bytes.left(2), QByteArray::fromHex("0000"));
}

void tst_MainWindowOutput::delaysAndReset()
{
    // The page takes ids 4 and 5 as its left and right delays and ignores id 6; none of these
    // calls causes a write.
    m_window->on_Change_Delay(4, 77);
    m_window->on_Change_Delay(5, 12);
    m_window->on_Change_Delay(6, 99); // another page's
    QCOMPARE(page()->m_leftDelay, 77);
    QCOMPARE(page()->m_rightDelay, 12);
    QCOMPARE(page()->get_MainOutPut_Data().nLeftDelay, int16_t(77));
    QCOMPARE(m_sent.size(), 0);
    // Moving the page's delay stores it through the window.
    page()->delaySlider(true)->setValue(250);
    QCOMPARE(page()->m_rightDelay, 25);
    QCOMPARE(sentWithId(177).size(), 1);
    // A recalled scene clears the links and sends the link block.
    CurveDataManager::getInstance()->setChannelLink(1, 1);
    CurveDataManager::getInstance()->setChannelLink(2, 1);
    emit m_window->titleBar()->evt_resetUI();
    QCOMPARE(CurveDataManager::getInstance()->getLinkGroup(2), 0);
    QCOMPARE(sentWithId(33).size(), 1);
    QCOMPARE(sentWithId(33)[0].bytes.left(4).toHex(), QByteArray("01000200"));
}

void tst_MainWindowOutput::language()
{
    m_window->on_languageChangEnglish();
    QCOMPARE(page()->levelCaption(0)->text(), QStringLiteral("Music Level :"));
    m_window->on_languageChanged(LANGUAGE_ENGLISH);
    QCOMPARE(strip()->item(2)->m_labelDelay->text(), QStringLiteral("Delay"));
    QCOMPARE(seats()->unitRowCaption()->text(), QStringLiteral("Delay unit:"));
    // The bar's switch takes the English translation away before the window relabels.
    m_window->titleBar()->setLanguage(1);
    m_window->on_languageChangChinese();
    m_window->on_languageChanged(LANGUAGE_CHINESE);
    QCOMPARE(page()->levelCaption(0)->text(), QStringLiteral("音乐音量 :"));
    QCOMPARE(strip()->item(2)->m_labelDelay->text(), QStringLiteral("延时"));
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowOutput::autoModeGreysThePage()
{
    // Work mode 0 disables the level sliders but leaves mute usable, mode 1 enables them again,
    // and neither mode sends anything.
    m_window->on_work_mode(0);
    QVERIFY(!page()->levelSlider(0)->isEnabled());
    QVERIFY(page()->muteButton(false)->isEnabled());
    m_window->on_work_mode(1);
    QVERIFY(page()->levelSlider(0)->isEnabled());
    QCOMPARE(m_sent.size(), 0);
}

void tst_MainWindowOutput::bridgeFromTheTitleBar()
{
    // Setting pair 1 and announcing the change sends the link block (id 33) and one write under id
    // 40 whose fifth byte is 0x0C, and it disables strip item 4. A default BridgeData re-enables
    // that item.
    g_bridgeData.pair[1] = 1;
    emit m_window->titleBar()->evt_bridgeChanged();
    QCOMPARE(sentWithId(33).size(), 1);
    QCOMPARE(sentWithId(40).size(), 1);
    QCOMPARE(int(uchar(sentWithId(40)[0].bytes[4])), 0x0C);
    QVERIFY(!strip()->item(4)->isEnabled());
    g_bridgeData = BridgeData();
    emit m_window->titleBar()->evt_bridgeChanged();
    QVERIFY(strip()->item(4)->isEnabled());
}

void tst_MainWindowOutput::channelAreaPassSwitchesReachTheStrip()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    curves->setChannelLink(1, 1);
    curves->setChannelLink(6, 1);
    curves->setChannelLink(9, 1);
    // Channel 6's area is built already, channel 9's is not: the copy builds it.
    QSignalSpy applied(m_window->channelArea(6)->curveConfig(), &WidgetCurveConfig::evt_PEQPASSChanged);
    QVERIFY(!m_window->isChannelAreaBuilt(9));
    // The click copies the pass state to channel 6 at once, firing one evt_PEQPASSChanged. Channel
    // 9 is built later and gets the value only then, hence the waits.
    m_window->channelTop(1)->curveConfig()->passSwitch()->click();
    QCOMPARE(m_window->channelTop(6)->curveConfig()->passSwitch()->getValue(), 1);
    QCOMPARE(applied.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isChannelAreaBuilt(9), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->channelTop(9)->curveConfig()->passSwitch()->getValue(), 1, 10000);
    QCOMPARE(m_window->channelTop(9)->curveConfig()->getSingEQPass(), 1);
}

void tst_MainWindowOutput::delayButtonOpensTheDialog()
{
    // The window is shown and exposed first, because a child dialog only reports itself visible
    // when its parent is shown.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    strip()->item(2)->m_buttonDelay->click();
    QVERIFY(m_window->bottomBar()->delayDialog()->isVisible());
    // A seat click selects its channel in the strip and the window.
    seats()->seatMarker(6)->click();
    QCOMPARE(strip()->currentChannel(), 6);
    QCOMPARE(m_window->currentChannel(), 6);
    m_window->bottomBar()->delayDialog()->hide();
}

QTEST_MAIN(tst_MainWindowOutput)
#include "tst_MainWindowOutput.moc"
