#include "DeviceRig.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// Connect, device heartbeat and disconnect, end to end through the
// communication layer to the simulated unit, over the pseudo-terminal and over TCP.
namespace {

const QByteArray Heartbeat = "E0A206B70A20660027"; // 640 = 102

} // namespace

class tst_DeviceLink : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LinkTiming::setScale(1.0); }
    void transports_data();
    void connectHeartbeatDisconnect_data();
    void connectHeartbeatDisconnect();
    void heartbeatSwitch();
    void disconnectCancelsWhatIsPending();
};

void tst_DeviceLink::transports_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pty") << int(CommunicationModeCom);
    QTest::newRow("tcp") << int(CommunicationModeTcp);
}

// The real heartbeat figures over both transports (shortened, the silence check takes
// a busy machine's pauses for a lost unit).
void tst_DeviceLink::connectHeartbeatDisconnect_data()
{
    transports_data();
}

void tst_DeviceLink::connectHeartbeatDisconnect()
{
    QFETCH(int, mode);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationMode(mode)));
    rig.systemFunc(4);
    QTest::qWait(500);
    // A second connect restarts the wait; it makes no second heartbeat.
    const qint64 t0 = rig.sim.elapsed();
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 632)); // the unit answers: the transport has heard it
    QTRY_VERIFY_WITH_TIMEOUT(!rig.reportsOf(632).isEmpty(), 10000);

    QTRY_VERIFY_WITH_TIMEOUT(rig.framesStarting(Heartbeat).size() >= 3, 30000);
    const QList<SimUnit::Received> beats = rig.framesStarting(Heartbeat);
    // Not before 6.7 + 1.7 s, and on average no faster than the 1.7 s period (scaled);
    // how much later depends on the machine's load, so it is only shown.
    const qint64 first = beats[0].msecs - t0;
    const qint64 period = (beats.last().msecs - beats.first().msecs) / (beats.size() - 1);
    qInfo() << "first heartbeat" << first << "ms after the connect, then every" << period << "ms";
    QVERIFY2(first >= LinkTiming::ms(8400) - 50, qPrintable(QString::number(first)));
    QVERIFY2(period >= LinkTiming::ms(1700) - 200, qPrintable(QString::number(period)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 1), 1, 10000);
    QVERIFY(g_isLinked);

    // Everything from here on comes after the last heartbeat seen.
    const qint64 td = rig.framesStarting(Heartbeat).last().msecs + 1;
    rig.systemFunc(5);
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 0), 1, 10000);
    // The disconnect's own 640 = 102 reaches the unit before the close; nothing after it.
    QTRY_COMPARE_WITH_TIMEOUT(rig.framesSince(Heartbeat, td), 1, 10000);
    QVERIFY(!g_isLinked);
    QTest::qWait(LinkTiming::ms(2 * VirtualDeviceDR41Executor::HeartPeriodMs + 500));
    QCOMPARE(rig.framesSince(Heartbeat, td), 1);
    QCOMPARE(rig.noticeCount(3, 1), 1);
    QCOMPARE(rig.reportsOf(666).size(), 0);
}

void tst_DeviceLink::heartbeatSwitch()
{
    // The real figures: with the heartbeat off nothing is sent, and two periods of that
    // stay well inside the silence check's window.
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    // Before any connect the switch finds no timer and starts nothing.
    rig.systemFunc(16, 1);
    QVERIFY(rig.connectLinked());
    rig.systemFunc(16, 0);
    qint64 t = rig.settledTime(); // a beat already on its way arrives before it
    QVERIFY(t > 0);
    QTest::qWait(LinkTiming::ms(2 * VirtualDeviceDR41Executor::HeartPeriodMs) + 200);
    QCOMPARE(rig.framesSince(Heartbeat, t), 0);
    rig.systemFunc(16, 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t) >= 1, 10000);
    // After a disconnect the switch does not bring the heartbeat back. The unit gets the
    // disconnect's own 640 = 102, and before it at most one beat that was on its way
    // (a busy machine may run the beat's timer just before the disconnect).
    t = rig.sim.elapsed();
    rig.systemFunc(5);
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 0), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t) >= 1, 10000);
    rig.systemFunc(16, 1);
    QTest::qWait(LinkTiming::ms(2 * VirtualDeviceDR41Executor::HeartPeriodMs + 500));
    QVERIFY2(rig.framesSince(Heartbeat, t) <= 2, qPrintable(QString::number(rig.framesSince(Heartbeat, t))));
}

// A disconnect within the wait after a connect and during a read-all: neither the
// connect's single shot nor the read-all's last row brings the heartbeat back, and the
// remaining reads are not sent.
void tst_DeviceLink::disconnectCancelsWhatIsPending()
{
    LinkTiming::setScale(0.25);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 632));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.reportsOf(632).isEmpty(), 10000);
    emit rig.device->evt_RealData();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.reportsOf(636).isEmpty(), 10000);
    const qint64 t5 = rig.sim.elapsed();
    rig.systemFunc(5);
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 0), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t5) >= 1, 10000); // the disconnect's own 640 = 102
    const qint64 td = rig.framesStarting(Heartbeat).last().msecs + 1;
    // Past the heartbeat's start and two periods, and past the read-all's last row.
    QTest::qWait(
        qMax(LinkTiming::ms(VirtualDeviceDR41Executor::HeartStartMs + 2 * VirtualDeviceDR41Executor::HeartPeriodMs),
            7100 + 500));
    QCOMPARE(rig.framesSince(Heartbeat, td), 0);
    QCOMPARE(rig.framesSince("E0A2", td), 0);
    QCOMPARE(rig.reportsOf(622).size(), 0);
    QCOMPARE(rig.noticeCount(3, 1), 0);
}

QTEST_GUILESS_MAIN(tst_DeviceLink)
#include "tst_DeviceLink.moc"
