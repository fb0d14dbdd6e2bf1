#include "MainWindowTestSupport.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QTest>

#include <memory>
#include <optional>

// The real start-up path against the simulated unit: the title bar's port scan finds
// it, the link comes up, heartbeats flow, read-all runs and the volumes the unit
// reports reach the volume strip.
class tst_EndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void overPseudoTerminal();
    void overTcp();

private:
    void startProgram();
    void expectLinkAndValues(bool viaTcp);
    void setVolumes();
    static QByteArray frameAddress(int id);

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

QByteArray tst_EndToEnd::frameAddress(int id)
{
    const RegisterTable::Address a = RegisterTable::address(id);
    QByteArray bytes;
    bytes.append(char(a.module)).append(char(a.function));
    return bytes;
}

void tst_EndToEnd::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
}

void tst_EndToEnd::cleanup()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unitPort.reset();
    m_ports.reset();
}

void tst_EndToEnd::setVolumes()
{
    // 632 music 37, 633 microphone 50, 634 effect 21; limits 627 music 60, 629 and 631 84.
    const int ids[6] = { 632, 633, 634, 627, 629, 631 };
    const QByteArray values[6]
        = { QByteArray::fromHex("2500"), QByteArray::fromHex("3200"), QByteArray::fromHex("1500"),
              QByteArray::fromHex("3c00"), QByteArray::fromHex("5400"), QByteArray::fromHex("5400") };
    for (int i = 0; i < 6; ++i) {
        const RegisterTable::Address a = RegisterTable::address(ids[i]);
        m_unit.setRegister(a.module, a.function, values[i]);
    }
}

void tst_EndToEnd::startProgram()
{
    setVolumes();
    m_unit.clearLog();
    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication);
    QVERIFY(m_link.device);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
}

void tst_EndToEnd::expectLinkAndValues(bool viaTcp)
{
    // The scan starts 2.5 s after construction; the heartbeat 6.7 s after the connect.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);
    QCOMPARE(UIGlobalConfig::getInstance()->getPortName(), viaTcp ? QStringLiteral("TCP") : m_unit.serialPath());
    QVERIFY(g_isOnline);

    // Read-all: the volumes the unit holds reach the strip.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->volumeEdit(0)->getValue(), 37.0f, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->volumeEdit(1)->getValue(), 50.0f, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->volumeEdit(2)->getValue(), 21.0f, 10000);
    QCOMPARE(m_window->volumeSlider(0)->getValue(), 37.0f);
    QCOMPARE(m_window->volumeSlider(2)->getValue(), 21.0f);

    // Heartbeats flow: the write of 102 to parameter 640 over the right transport.
    const QByteArray a640 = frameAddress(640);
    auto heartbeats = [&] {
        int n = 0;
        for (const SimUnit::Received& r : m_unit.received())
            if (r.viaTcp == viaTcp && r.bytes.size() >= 8 && r.bytes.at(3) == char(0xB7) && r.bytes.mid(4, 2) == a640
                && r.bytes.mid(6, 2) == QByteArray::fromHex("6600"))
                ++n;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(heartbeats() >= 2, 10000);

    // The unit's limit holds for the strip; a change reaches the unit's register.
    QCOMPARE(m_window->volumeLimit(0), 60);
    m_window->on_top_music(44.0f);
    const RegisterTable::Address a = RegisterTable::address(632);
    QTRY_COMPARE_WITH_TIMEOUT(m_unit.registerValue(a.module, a.function), QByteArray::fromHex("2c00"), 10000);
}

void tst_EndToEnd::overPseudoTerminal()
{
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there
    startProgram();
    expectLinkAndValues(false);
}

void tst_EndToEnd::overTcp()
{
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
    m_unitPort.emplace("V9PC_UNIT_PORT", QByteArray::number(m_unit.tcpPort()));
    // The system page sets the unit's endpoint; it is not part of this window yet.
    setTcpIpAddress(QStringLiteral("127.0.0.1"));
    QVERIFY(setTcpPort(m_unit.tcpPort()));
    startProgram();
    expectLinkAndValues(true);
    QVERIFY(m_unit.tcpClientCount() >= 1);
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_EndToEnd.moc"
