/*
 * Runs WidgetTitle_2's port scan against two SimUnits that never answer the probe and a TCP
 * listener that stays silent, so every scan ends with nothing found. Environment variables set per
 * test choose the serial ports and the TCP port the scan walks; init sets them and cleanup resets
 * them. Most tests stop the start timer made in the constructor and start the scan with the link
 * button. They then follow it through isScanning(), the link label, the buttons and the signals
 * the bar emits. The global language decides which idle text the label shows.
 */
#include "TitleBarTestEnv.h"

#include "CommunicationModule/CommunicationManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "support/SimUnit.h"

#include <QPushButton>

using namespace TitleBarTest;

// The scan's rules without a unit that answers: one scan at a time over its own copy
// of the port list, the press rate limit, the port report after a fruitless press,
// the disconnect press, and the newest link state winning over a scan's outcome.
class TestPortScan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nothingFoundShowsIdleAndSendsNothing_data();
    void nothingFoundShowsIdleAndSendsNothing();
    void refusedTcpCountsAsNoAnswer();
    void pressThatFindsNothingReportsPorts();
    void pressStopsTheStartTimer();
    void secondPressWithinFourSecondsIsRefused();
    void triggerDuringScanIsIgnored();
    void scanWalksItsOwnCopyOfThePorts();
    void newerLinkStateWinsOverScanOutcome();
    void disconnectWhileDisconnectedDoesNothing();
    void disconnectWhileConnecting();
    void mainWindowHoldsTheButtonsOff();
    void connectTimerResetsConnectingLabel();
    void usbPortNames();

private:
    // Controls are found by object name, so these tests depend on the bar keeping those names.
    static Label* linkLabel(WidgetTitle_2& bar) { return bar.findChild<Label*>("m_linkLabel"); }
    static QPushButton* button(WidgetTitle_2& bar, const char* name) { return bar.findChild<QPushButton*>(name); }

    // Both SimUnits are set to answer the probe with zero bytes, which the scan counts as no
    // answer.
    SimUnit m_silentA;
    SimUnit m_silentB;
    SilentProbeTarget m_probeTarget;
    // Held in optional so each test can emplace fresh values in init and drop them in cleanup.
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

void TestPortScan::initTestCase()
{
    loadResources();
    // Registered so QSignalSpy and queued connections can carry these pointer types.
    qRegisterMetaType<SystemData*>("SystemData*");
    qRegisterMetaType<RequestData*>("RequestData*");
    QVERIFY(m_silentA.start());
    QVERIFY(m_silentB.start());
    m_silentA.setProbeAnswerLength(0);
    m_silentB.setProbeAnswerLength(0);
    QVERIFY(m_probeTarget.listen());
}

void TestPortScan::cleanupTestCase()
{
    delete g_communicationManager;
    m_silentA.stop();
    m_silentB.stop();
}

void TestPortScan::init()
{
    // Language 1 gives the Chinese texts compared below, and an empty serial list leaves only the
    // TCP probe against the silent target unless a test sets ports.
    g_language = 1;
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
    m_unitPort.emplace("V9PC_UNIT_PORT", QByteArray::number(m_probeTarget.server.serverPort()));
    m_silentA.clearLog();
    m_silentB.clearLog();
}

void TestPortScan::cleanup()
{
    m_unitPort.reset();
    m_ports.reset();
}

void TestPortScan::nothingFoundShowsIdleAndSendsNothing_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("idle");
    QTest::newRow("Chinese") << 1 << "联机";
    QTest::newRow("English") << 0 << "Connect";
}

void TestPortScan::nothingFoundShowsIdleAndSendsNothing()
{
    QFETCH(int, language);
    QFETCH(QString, idle);
    g_language = language;
    WidgetTitle_2 bar;
    QSignalSpy functions(&bar, &Widget::evt_systemFunc);
    QSignalSpy report(&bar, &WidgetTitle_2::evt_DisConTips);
    linkLabel(bar)->setText("x");
    // No press here: the constructor's start timer launches the scan, and the test waits for it to
    // begin and then end.
    QTRY_VERIFY_WITH_TIMEOUT(bar.isScanning(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QCOMPARE(linkLabel(bar)->text(), idle);
    QVERIFY(!bar.tcpFound());
    // The start timer is gone once its scan finishes.
    QCOMPARE(bar.scanTimer(), nullptr);
    QVERIFY(button(bar, "m_PushbuttLink")->isEnabled());
    QTest::qWait(500);
    QCOMPARE(functions.count(), 0);
    QCOMPARE(report.count(), 0); // no report without a press
    QCOMPARE(m_probeTarget.server.isListening(), true);
}

void TestPortScan::refusedTcpCountsAsNoAnswer()
{
    // Listening and then closing yields a local port with no listener, so the connect attempt is
    // refused rather than left unanswered.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    m_unitPort->set(QByteArray::number(port));
    WidgetTitle_2 bar;
    // Stopping the start timer makes the press the only thing that starts a scan.
    bar.scanTimer()->stop();
    button(bar, "m_PushbuttLink")->click();
    QVERIFY(bar.isScanning());
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QVERIFY(!bar.tcpFound());
    QCOMPARE(linkLabel(bar)->text(), QString("联机"));
}

void TestPortScan::pressThatFindsNothingReportsPorts()
{
    m_ports->set((m_silentA.serialPath() + "," + m_silentB.serialPath()).toLocal8Bit());
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy report(&bar, &WidgetTitle_2::evt_DisConTips);
    QElapsedTimer clock;
    clock.start();
    button(bar, "m_PushbuttLink")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    const qint64 scanEnd = clock.elapsed();
    // Two silent ports of 1.2 s each, then the TCP probe.
    QVERIFY2(scanEnd >= 2900, qPrintable(QString::number(scanEnd)));
    QCOMPARE(report.count(), 0);
    QVERIFY(report.wait(20000));
    // The report is not sent at scan end but at least 1.8 s later.
    QVERIFY2(clock.elapsed() - scanEnd >= 1800, qPrintable(QString::number(clock.elapsed() - scanEnd)));
    // The report tells what the scan did: both ports opened and probed, neither
    // answered; the TCP probe connected to the port it really used and got nothing.
    const auto what = report.at(0).at(0).value<PortScanReport>();
    QCOMPARE(what.serial.size(), 2);
    QCOMPARE(what.serial[0].name, m_silentA.serialPath());
    QCOMPARE(what.serial[1].name, m_silentB.serialPath());
    for (const PortScanReport::SerialAttempt& port : what.serial) {
        QVERIFY(port.opened);
        QVERIFY(port.probeSent);
        QCOMPARE(port.answerBytes, 0);
    }
    // The report names the address and port the TCP probe used, which must match the silent target
    // set in init.
    QCOMPARE(what.tcpAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(what.tcpPort, m_probeTarget.server.serverPort());
    QCOMPARE(what.tcp, PortScanReport::Tcp::NoAnswer);
    // Each listed port got exactly the probe.
    const QByteArray probe = QByteArray::fromHex("E0A206B70A201100D2");
    for (SimUnit* sim : { &m_silentA, &m_silentB }) {
        const QList<SimUnit::Received> got = sim->received();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.at(0).bytes, probe);
    }
}

void TestPortScan::pressStopsTheStartTimer()
{
    WidgetTitle_2 bar;
    QVERIFY(bar.scanTimer()->isActive());
    button(bar, "m_PushbuttLink")->click();
    QVERIFY(bar.isScanning());
    QVERIFY(bar.scanTimer() == nullptr || !bar.scanTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QCOMPARE(bar.scanTimer(), nullptr);
}

void TestPortScan::secondPressWithinFourSecondsIsRefused()
{
    m_ports->set(m_silentA.serialPath().toLocal8Bit());
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QPushButton* link = button(bar, "m_PushbuttLink");
    link->click();
    // The press itself disables the button and closes the rate window at once.
    QVERIFY(!bar.linkAllowed());
    QVERIFY(!link->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    // Enabled early by someone else: still refused until the 4 s have passed.
    link->setEnabled(true);
    // ignoreMessage also fails the test if this debug line is not printed, so the refusal is
    // checked through its log.
    QTest::ignoreMessage(QtDebugMsg, "连接操作还在限流中------------");
    link->click();
    QVERIFY(!bar.isScanning());
    // The refused press sent no second probe.
    QCOMPARE(m_silentA.received().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(bar.linkAllowed(), 10000);
    // The button comes back on its own when the window reopens, and the next press probes the port
    // again.
    QVERIFY(link->isEnabled());
    link->click();
    QVERIFY(bar.isScanning());
    QTRY_COMPARE_WITH_TIMEOUT(m_silentA.received().size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
}

void TestPortScan::triggerDuringScanIsIgnored()
{
    m_ports->set(m_silentA.serialPath().toLocal8Bit());
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    button(bar, "m_PushbuttLink")->click();
    QVERIFY(bar.isScanning());
    QTRY_COMPARE_WITH_TIMEOUT(m_silentA.received().size(), 1, 10000);
    // Calling the scan slot while a scan runs must start nothing: the port still holds only its
    // one probe 300 ms after the scan ends.
    QMetaObject::invokeMethod(&bar, "on_timeout_sacnCom");
    QMetaObject::invokeMethod(&bar, "on_timeout_sacnCom");
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QTest::qWait(300);
    QCOMPARE(m_silentA.received().size(), 1);
}

void TestPortScan::scanWalksItsOwnCopyOfThePorts()
{
    m_ports->set((m_silentA.serialPath() + "," + m_silentB.serialPath()).toLocal8Bit());
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    button(bar, "m_PushbuttLink")->click();
    // The system's list changes while the scan runs: the scan keeps walking its own.
    m_ports->set("");
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QCOMPARE(m_silentA.received().size(), 1);
    QCOMPARE(m_silentB.received().size(), 1);
    QCOMPARE(bar.portCount(), 2);
}

void TestPortScan::newerLinkStateWinsOverScanOutcome()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    button(bar, "m_PushbuttLink")->click();
    QVERIFY(bar.isScanning());
    // A link report arrives while the probe waits: the scan's "nothing found" must not hide it.
    bar.setConnectStatus(true);
    QCOMPARE(linkLabel(bar)->text(), QString("已连接"));
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isScanning(), 10000);
    QCOMPARE(linkLabel(bar)->text(), QString("已连接"));
    // Reports keep their order: the last one is shown.
    bar.setConnectStatus(false);
    bar.setConnectStatus(true);
    QCOMPARE(linkLabel(bar)->text(), QString("已连接"));
    auto* connect = bar.findChild<PushButtonConnect*>("m_connectButton");
    // The connect button follows the reports later than the label, so its status is polled.
    QTRY_COMPARE_WITH_TIMEOUT(connect->status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTED), 10000);
}

void TestPortScan::disconnectWhileDisconnectedDoesNothing()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bar.fillPortCombo("ttyX");
    QSignalSpy functions(&bar, &Widget::evt_systemFunc);
    // With no link, the disconnect press sends no request and keeps the port list.
    button(bar, "m_unlinkButton")->click();
    QCOMPARE(functions.count(), 0);
    QCOMPARE(bar.findChild<Combobox*>("m_portCombo")->count(), 1);
}

void TestPortScan::disconnectWhileConnecting()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* connect = bar.findChild<PushButtonConnect*>("m_connectButton");
    std::vector<std::unique_ptr<SystemData>> sent;
    // Each emitted SystemData is taken into a unique_ptr, so the test owns and frees what the bar
    // sends.
    QObject::connect(&bar, &Widget::evt_systemFunc, this, [&](SystemData* d, bool) { sent.emplace_back(d); });
    emit connect->clicked(false); // connecting
    QCOMPARE(connect->status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTING));
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent.at(0)->functionCode, 4);
    bar.fillPortCombo("ttyX");
    button(bar, "m_PushbuttLink")->setEnabled(false);
    button(bar, "m_unlinkButton")->click();
    // Disconnecting while connecting sends nothing more and leaves the button connecting, yet it
    // empties the port list and turns the link button back on.
    QCOMPARE(connect->status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTING));
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(bar.findChild<Combobox*>("m_portCombo")->count(), 0);
    QVERIFY(button(bar, "m_PushbuttLink")->isEnabled());
}

void TestPortScan::mainWindowHoldsTheButtonsOff()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // These setters let the main window keep both buttons off; turning the link button back on
    // does not mark the bar connected.
    bar.setConnectButtonEnabled(false);
    bar.setLinkButtonEnabled(false);
    QVERIFY(!bar.findChild<PushButtonConnect*>("m_connectButton")->isEnabled());
    QVERIFY(!button(bar, "m_PushbuttLink")->isEnabled());
    bar.setLinkButtonEnabled(true);
    QVERIFY(button(bar, "m_PushbuttLink")->isEnabled());
    QVERIFY(!bar.isConnected());
}

void TestPortScan::connectTimerResetsConnectingLabel()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    linkLabel(bar)->setText("连接中");
    button(bar, "m_PushbuttLink")->setEnabled(false);
    // The connect timer resets only the connecting text: it turns back to idle with the link
    // button on, while the connected text is kept.
    QMetaObject::invokeMethod(&bar, "on_connect_timer");
    QCOMPARE(linkLabel(bar)->text(), QString("联机"));
    QVERIFY(button(bar, "m_PushbuttLink")->isEnabled());
    linkLabel(bar)->setText("已连接");
    QMetaObject::invokeMethod(&bar, "on_connect_timer");
    QCOMPARE(linkLabel(bar)->text(), QString("已连接"));
}

void TestPortScan::usbPortNames()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy refreshed(&bar, &WidgetTitle_2::evt_Combobox_refresh);
    // fillUsbPortNames(3) fills the combo with three names, the last being USB3, and signals one
    // refresh.
    bar.fillUsbPortNames(3);
    auto* ports = bar.findChild<Combobox*>("m_portCombo");
    QCOMPARE(ports->count(), 3);
    QCOMPARE(ports->itemText(2), QString("USB3"));
    QCOMPARE(refreshed.count(), 1);
}

QTEST_MAIN(TestPortScan)
#include "tst_PortScan.moc"
