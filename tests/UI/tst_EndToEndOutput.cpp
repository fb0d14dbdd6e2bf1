#include "MainWindowTestSupport.h"

#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/ChannelLinks.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalState.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QTest>

#include <cstring>
#include <memory>
#include <optional>

// The output side against the simulated unit: the read-all brings the main output record
// to its page, the module read brings the channel records and the link image to the
// strip and the seat page, and the page's controls reach the unit's registers under the
// Sing and the Disco ids.
class tst_EndToEndOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void outputSideOverPseudoTerminal();

private:
    void prepareUnit();
    QByteArray reg(int id) const;

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

namespace {

QByteArray floatBytes(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

} // namespace

void tst_EndToEndOutput::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
}

void tst_EndToEndOutput::cleanup()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unitPort.reset();
    m_ports.reset();
    CurveDataManager::getInstance()->clearLinks();
    g_isDiscoMode = false;
}

QByteArray tst_EndToEndOutput::reg(int id) const
{
    const RegisterTable::Address a = RegisterTable::address(id);
    return m_unit.registerValue(a.module, a.function);
}

void tst_EndToEndOutput::prepareUnit()
{
    // Main output record: Sing music 37, threshold code 27 (+7 dBu), attack 9.
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = 123;
    r.sing.nMusicLevel = 37;
    r.sing.nLimitLevel = 27;
    r.sing.nAttackTime = 9;
    r.disco.nMusicLevel = 11;
    r.disco.nLimitLevel = 27;
    const RegisterTable::Address pages = RegisterTable::address(636);
    m_unit.setBlock(pages.module, pages.function, 5, r.toRecord().toByteArray());
    // The music record carries the work mode: Manual, Sing, so the bank buttons answer.
    ParamsConfig_Music music {};
    music.Mode_Auto_Manual = 1;
    m_unit.setBlock(pages.module, pages.function, 0,
        QByteArray(reinterpret_cast<const char*>(&music), int(sizeof music)));

    // Channel 2: type 3 (LF), muted, -9 dB, 5 ms; channel 0: channels 3 and 5 follow 1,
    // the seat delays in centimetres.
    const RegisterTable::Address modules = RegisterTable::address(4);
    QByteArray ch2(1 + 238, '\0');
    ch2[0] = char(2);
    ch2[1 + 28] = char(1);
    ch2.replace(1 + 30, 4, floatBytes(-9.0f));
    ch2.replace(1 + 34, 4, floatBytes(5.0f));
    ch2[1 + 51] = char(3);
    m_unit.setBlock(modules.module, modules.function, 2, ch2);
    QByteArray general(1 + 238, '\0');
    general[1 + 7] = char(1);
    FreeLink links = FreeLink::ownBits();
    links.setMask(1, 0x0015);
    general.replace(1 + 36, 32, QByteArray(reinterpret_cast<const char*>(links.bytes.data()), 32));
    m_unit.setBlock(modules.module, modules.function, 0, general);
}

void tst_EndToEndOutput::outputSideOverPseudoTerminal()
{
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there
    prepareUnit();
    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);

    // The read-all: the main output page shows the record's Sing bank and keeps it.
    WidgetMainOutPut* page = m_window->mainOutPut();
    QTRY_COMPARE_WITH_TIMEOUT(page->levelDisplay(0)->text(), QStringLiteral("74%"), 20000);
    QCOMPARE(page->limitDisplay()->text(), QStringLiteral("7dBu"));
    QCOMPARE(page->attackDisplay()->text(), QStringLiteral("11.0ms"));
    QCOMPARE(page->delaySlider(false)->value(), 1230);
    QCOMPARE(g_pageRecords.bytes[PageRecords::MainOutOffset + 8], uint8_t(37));

    // The module read (as after a recalled mode): the strip, the links and the seats.
    emit m_window->evt_systemFunc(new SystemData(7), false);
    WidgetChannel_2* strip = m_window->bottomBar()->channelStrip();
    WidgetCar* seats = m_window->bottomBar()->carPage();
    QTRY_COMPARE_WITH_TIMEOUT(strip->getGain(2), -9.0f, 20000);
    QCOMPARE(strip->getMute(2), 1);
    QCOMPARE(strip->getFreqType(2), 3);
    QTRY_COMPARE_WITH_TIMEOUT(seats->getDelay(2), 5.0f, 10000);
    QCOMPARE(strip->item(2)->m_buttonDelay->text(), QStringLiteral("4.99"));
    QTRY_COMPARE_WITH_TIMEOUT(CurveDataManager::getInstance()->getLinkChannels(1), (QList<int> { 3, 5, 1 }), 10000);
    QCOMPARE(seats->unit(), 1);

    // A change reaches the unit as the frame of its id, in Sing and then in Disco.
    page->levelSlider(0)->setValue(2100);
    QTRY_COMPARE_WITH_TIMEOUT(reg(180), QByteArray::fromHex("1500"), 10000);
    strip->item(3)->m_slider->setValue(-600);
    // The group rebuilt from the unit's image lists 3, 5, then 1: one write, under the
    // gain of its first channel.
    QTRY_COMPARE_WITH_TIMEOUT(reg(133), floatBytes(-6.0f), 10000);
    QCOMPARE(strip->getGain(1), -6.0f);
    m_window->modeButton(3)->click();
    QTRY_COMPARE_WITH_TIMEOUT(reg(1), QByteArray::fromHex("0100"), 10000);
    QCOMPARE(page->levelDisplay(0)->text(), QStringLiteral("22%"));
    page->levelSlider(0)->setValue(4400);
    QTRY_COMPARE_WITH_TIMEOUT(reg(234), QByteArray::fromHex("2c00"), 10000);
    QCOMPARE(reg(180), QByteArray::fromHex("1500"));
    page->muteButton(true)->click();
    QTRY_COMPARE_WITH_TIMEOUT(reg(179), QByteArray::fromHex("0100"), 10000);
}

QTEST_MAIN(tst_EndToEndOutput)
#include "tst_EndToEndOutput.moc"
