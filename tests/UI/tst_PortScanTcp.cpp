/*
 * Runs a full port scan against two simulated units: one on serial that gives zero-length answers
 * to the probe, and one reachable over TCP on loopback. initTestCase starts both units, points the
 * scan at them through scoped environment variables and the TCP settings, and wires the
 * communication manager and the virtual device to each other with queued connections. The test
 * then builds the title bar, records each text the link label shows, and checks which transport
 * was chosen, what each unit received and how many TCP clients remain.
 */
#include "TitleBarTestEnv.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Label.h"
#include "VirtualDeviceModule/VirtualDeviceManager.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"
#include "support/SimUnit.h"

using namespace TitleBarTest;

// The port scan end to end over TCP: no serial port answers, the probe goes to the
// unit's address on loopback, the transport switches to TCP and the bar connects.
class TestPortScanTcp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scanFallsBackToTcpAndConnects();

private:
    // Started first and set to answer the probe with zero bytes, so the serial leg of the scan
    // finds no unit.
    SimUnit m_silentSerial;
    SimUnit m_unit;
    CommunicationManager* m_comm = nullptr;
    VirtualDeviceManager* m_device = nullptr;
    // Each ScopedEnv holds an environment variable for the life of the fixture; std::optional lets
    // initTestCase set them only after the units are started and their serial path and TCP port
    // are known.
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

void TestPortScanTcp::initTestCase()
{
    loadResources();
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");
    QVERIFY(m_silentSerial.start());
    m_silentSerial.setProbeAnswerLength(0);
    QVERIFY(m_unit.start());
    // The scan's serial list holds only the silent unit's path, so no other serial port on the
    // machine can answer.
    m_ports.emplace("V9PC_SERIAL_PORTS", m_silentSerial.serialPath().toLocal8Bit());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
    m_unitPort.emplace("V9PC_UNIT_PORT", QByteArray::number(m_unit.tcpPort()));
    // What the system page sets for the TCP link itself.
    setTcpIpAddress(QStringLiteral("127.0.0.1"));
    setTcpPort(m_unit.tcpPort());
    g_language = 0;

    m_comm = CommunicationManager::getInstance();
    // Starting in serial mode means the later check for TCP mode shows that the scan itself
    // switched the transport.
    m_comm->changeCommunicationMode(CommunicationModeCom);
    m_device = VirtualDeviceManager::getInstance();
    // Queued connections carry messages between manager and device through the event loop, which
    // the QTRY macros below keep running.
    connect(m_comm, &CommunicationManager::evt_recvMessage, m_device, &VirtualDeviceManager::evt_recvMsg,
        Qt::QueuedConnection);
    connect(m_device, &VirtualDeviceManager::evt_sendMsg, m_comm, &CommunicationManager::evt_sendPacket,
        Qt::QueuedConnection);
}

void TestPortScanTcp::cleanupTestCase()
{
    if (m_device)
        m_device->stop();
    delete m_comm;
    delete m_device;
    m_unit.stop();
    m_silentSerial.stop();
}

void TestPortScanTcp::scanFallsBackToTcpAndConnects()
{
    WidgetTitle_2 bar;
    bar.setLanguage(0);
    connect(&bar, &Widget::evt_systemFunc, m_device, &VirtualDeviceManager::evt_systemFunc);
    connect(&bar, &Widget::evt_dataChanged, m_device, &VirtualDeviceManager::evt_dataChanged);
    // Only requests with id 3 change the bar's connect status, which is on when the first payload
    // byte is 1; every request is deleted here because the receiver owns it.
    connect(m_device, &VirtualDeviceManager::evt_updateUi, &bar, [&bar](RequestData* d) {
        if (d->id == 3)
            bar.setConnectStatus(d->payload[0] == 1);
        delete d;
    });
    // System results are not inspected, only freed, since the receiver owns them.
    connect(m_device, &VirtualDeviceManager::evt_systemResult, &bar, [](SystemData* d) { delete d; });

    auto* label = bar.findChild<Label*>("m_linkLabel");
    QStringList walk { label->text() };
    // Polling the label every 5 ms keeps each new text once, so the sequence of states can be
    // compared at the end.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (walk.last() != label->text())
            walk << label->text();
    });
    watch.start(5);

    QTRY_VERIFY_WITH_TIMEOUT(bar.tcpFound(), 10000);
    QCOMPARE(UIGlobalConfig::getInstance()->getPortName(), QString("TCP"));
    QCOMPARE(int(m_comm->getCommunicationMode()), int(CommunicationModeTcp));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("Connected"), 20000);
    // Exactly these three texts in this order: no other text appeared between them.
    QCOMPARE(walk, QStringList({ "Connect", "Connecting", "Connected" }));

    const QByteArray probe = QByteArray::fromHex("E0A206B70A201100D2");
    // The silent serial port got the probe once and no more.
    const QList<SimUnit::Received> serial = m_silentSerial.received();
    // One entry means the serial port was probed once and not tried again.
    QCOMPARE(serial.size(), 1);
    QCOMPARE(serial.at(0).bytes, probe);
    // The TCP probe was the first thing the unit saw, over TCP.
    const QList<SimUnit::Received> tcp = m_unit.received();
    QVERIFY(tcp.size() > 1);
    QCOMPARE(tcp.at(0).bytes, probe);
    QVERIFY(tcp.at(0).viaTcp);
    // Every message the unit received, not just the probe, arrived over TCP.
    for (const SimUnit::Received& r : tcp)
        QVERIFY(r.viaTcp);
    // Only the transport's connection stays; the probe's socket is gone.
    QTRY_COMPARE_WITH_TIMEOUT(m_unit.tcpClientCount(), 1, 10000);
}

QTEST_MAIN(TestPortScanTcp)
#include "tst_PortScanTcp.moc"
