#include "TitleBarTestEnv.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "VirtualDeviceModule/VirtualDeviceManager.h"
#include "config/UIGlobalConfig.h"
#include "support/SimUnit.h"

using namespace TitleBarTest;

// The port scan end to end over pseudo-terminals: the bar probes each listed port,
// passes over one that answers with three bytes, takes the one that answers with
// two, and connects through the device layer to the simulated unit.
class TestPortScanSerial : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scanFindsTheTwoByteUnitAndConnects();

private:
    SimUnit m_threeBytes;
    SimUnit m_unit;
    SilentProbeTarget m_probeTarget;
    CommunicationManager* m_comm = nullptr;
    VirtualDeviceManager* m_device = nullptr;
    std::optional<ScopedEnv> m_ports;
};

void TestPortScanSerial::initTestCase()
{
    loadResources();
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");
    QVERIFY(m_threeBytes.start());
    QVERIFY(m_unit.start());
    m_threeBytes.setProbeAnswerLength(3);
    QVERIFY(m_probeTarget.listen());
    m_ports.emplace("V9PC_SERIAL_PORTS", (m_threeBytes.serialPath() + "," + m_unit.serialPath()).toLocal8Bit());
    g_language = 1;

    // Start-up's wiring of the two managers.
    m_comm = CommunicationManager::getInstance();
    m_comm->changeCommunicationMode(CommunicationModeCom);
    m_device = VirtualDeviceManager::getInstance();
    connect(m_comm, &CommunicationManager::evt_recvMessage, m_device, &VirtualDeviceManager::evt_recvMsg,
        Qt::QueuedConnection);
    connect(m_device, &VirtualDeviceManager::evt_sendMsg, m_comm, &CommunicationManager::evt_sendPacket,
        Qt::QueuedConnection);
}

void TestPortScanSerial::cleanupTestCase()
{
    if (m_device)
        m_device->stop();
    delete m_comm;
    delete m_device;
    m_unit.stop();
    m_threeBytes.stop();
}

void TestPortScanSerial::scanFindsTheTwoByteUnitAndConnects()
{
    WidgetTitle_2 bar;
    // The main window's side: relay the bar's requests, show the link reports.
    connect(&bar, &Widget::evt_systemFunc, m_device, &VirtualDeviceManager::evt_systemFunc);
    connect(&bar, &Widget::evt_dataChanged, m_device, &VirtualDeviceManager::evt_dataChanged);
    connect(m_device, &VirtualDeviceManager::evt_updateUi, &bar, [&bar](RequestData* d) {
        if (d->id == 3)
            bar.setConnectStatus(d->payload[0] == 1);
        delete d;
    });
    connect(m_device, &VirtualDeviceManager::evt_systemResult, &bar, [](SystemData* d) { delete d; });

    auto* label = bar.findChild<Label*>("m_linkLabel");
    QStringList walk { label->text() };
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (walk.last() != label->text())
            walk << label->text();
    });
    watch.start(5);

    QElapsedTimer clock;
    clock.start();
    qint64 passedOverAt = -1;
    qint64 takenAt = -1;
    connect(&m_threeBytes, &SimUnit::frameReceived, this, [&](const QByteArray&, bool) {
        if (passedOverAt < 0)
            passedOverAt = clock.elapsed();
    });
    connect(&m_unit, &SimUnit::frameReceived, this, [&](const QByteArray&, bool) {
        if (takenAt < 0)
            takenAt = clock.elapsed();
    });
    // 2.5 s after construction the scan probes both ports in list order.
    QTRY_VERIFY_WITH_TIMEOUT(bar.isScanning(), 10000);
    QVERIFY2(clock.elapsed() >= 2300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(bar.scanTimer() == nullptr || !bar.scanTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(bar.foundPortName(), m_unit.serialPath(), 10000);
    QCOMPARE(bar.portCount(), 2);
    QCOMPARE(bar.findChild<Combobox*>("m_portCombo")->itemText(0), m_unit.serialPath());
    QCOMPARE(UIGlobalConfig::getInstance()->getPortName(), m_unit.serialPath());

    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("已连接"), 20000);
    // The connect button shows the report a second later; then it counts as connected.
    QTRY_VERIFY_WITH_TIMEOUT(bar.isConnected(), 10000);
    QCOMPARE(walk, QStringList({ "联机", "连接中", "已连接" }));
    QCOMPARE(int(m_comm->getCommunicationMode()), int(CommunicationModeCom));
    QVERIFY(!bar.findChild<QPushButton*>("m_PushbuttLink")->isEnabled());
    QVERIFY(bar.findChild<QPushButton*>("m_unlinkButton")->isEnabled());

    // The three-byte port got exactly the probe and nothing else; the unit got the probe first.
    const QByteArray probe = QByteArray::fromHex("E0A206B70A201100D2");
    const QList<SimUnit::Received> passedOver = m_threeBytes.received();
    QCOMPARE(passedOver.size(), 1);
    QCOMPARE(passedOver.at(0).bytes, probe);
    const QList<SimUnit::Received> taken = m_unit.received();
    QVERIFY(taken.size() > 1);
    QCOMPARE(taken.at(0).bytes, probe);
    QVERIFY(!taken.at(0).viaTcp);
    int probes = 0;
    for (const SimUnit::Received& r : taken)
        probes += r.bytes == probe ? 1 : 0;
    QCOMPARE(probes, 1);
    // The first port had its 1.2 s before the second was probed.
    QVERIFY(passedOverAt >= 0 && takenAt >= 0);
    QVERIFY2(takenAt - passedOverAt >= 1100, qPrintable(QString::number(takenAt - passedOverAt)));
    // Disconnect through the visible button: the request leaves and the label returns to idle.
    bar.findChild<QPushButton*>("m_unlinkButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("联机"), 10000);
    QVERIFY(bar.findChild<QPushButton*>("m_PushbuttLink")->isEnabled());
    QCOMPARE(bar.findChild<Combobox*>("m_portCombo")->count(), 0);
}

QTEST_MAIN(TestPortScanSerial)
#include "tst_PortScanSerial.moc"
