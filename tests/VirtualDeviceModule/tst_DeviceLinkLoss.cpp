#include "DeviceRig.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// A unit that falls silent is taken down: the link-control write first, then the
// notices; no heartbeat until a new connect. Over the pseudo-terminal and TCP. The
// link's timers run at a quarter of their real figures here (tst_DeviceLink and the
// worker tests keep the real ones).
namespace {

const QByteArray Heartbeat = "E0A206B70A20660027"; // 640 = 102
const QByteArray LinkLostWrite = "E0A206B70A20AA006B"; // 640 = 170

} // namespace

class tst_DeviceLinkLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { LinkTiming::setScale(0.25); }
    void silentUnitIsTakenDown_data();
    void silentUnitIsTakenDown();
    void unitThatNeverSendsAFrame_data();
    void unitThatNeverSendsAFrame();
    void vanishedDeviceIsTakenDown();
};

void tst_DeviceLinkLoss::silentUnitIsTakenDown_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pty") << int(CommunicationModeCom);
    QTest::newRow("tcp") << int(CommunicationModeTcp);
}

void tst_DeviceLinkLoss::silentUnitIsTakenDown()
{
    QFETCH(int, mode);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationMode(mode)));
    QVERIFY(rig.connectLinked());

    rig.sim.setSilent(true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(666).size(), 1, 25000);
    const QList<SimUnit::Received> lost = rig.framesStarting(LinkLostWrite);
    QCOMPARE(lost.size(), 1);
    int down = -1;
    int gone = -1;
    for (int i = 0; i < rig.reports.size(); ++i) {
        if (rig.reports[i].data.id == 3 && rig.reports[i].data.payload[0] == 0)
            down = i;
        if (rig.reports[i].data.id == 666)
            gone = i;
    }
    QVERIFY(down >= 0);
    QVERIFY(down < gone);
    QVERIFY(rig.reports[down].msecs >= lost[0].msecs); // the write is on the wire before the close
    QVERIFY(!g_isLinked);

    const qint64 tl = rig.sim.elapsed();
    QTest::qWait(LinkTiming::ms(2 * VirtualDeviceDR41Executor::HeartPeriodMs + 500));
    QCOMPARE(rig.framesSince(Heartbeat, tl), 0);
    QCOMPARE(rig.noticeCount(3, 1), 1);

    // Only a new connect brings the heartbeat and the link back.
    rig.sim.setSilent(false);
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 632));
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 1), 2, 12000);
    QVERIFY(g_isLinked);
    rig.systemFunc(5);
    QTRY_VERIFY_WITH_TIMEOUT(!g_isLinked && rig.noticeCount(3, 0) == 2, 10000);
}

void tst_DeviceLinkLoss::unitThatNeverSendsAFrame_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("text");
    QTest::newRow("serial unit silent from the start") << int(CommunicationModeCom) << false;
    QTest::newRow("tcp peer that answers every connection with text and closes") << int(CommunicationModeTcp) << true;
    QTest::newRow("tcp unit silent from the start") << int(CommunicationModeTcp) << false;
}

void tst_DeviceLinkLoss::unitThatNeverSendsAFrame()
{
    // Never linked, and lost within the same window whatever the transport does.
    QFETCH(int, mode);
    QFETCH(bool, text);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationMode(mode)));
    rig.sim.setSilent(true);
    if (text)
        rig.sim.setTcpTextAnswer("220 service ready\r\n");
    rig.systemFunc(4);
    rig.systemFunc(6); // the read-all the connect button asks for
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(666).size(), 1, 30000);
    QCOMPARE(rig.noticeCount(3, 1), 0);
    QVERIFY(rig.noticeCount(3, 0) >= 1);
    QVERIFY(!g_isLinked);
    QVERIFY(!g_isOnline);
    if (text)
        QVERIFY(rig.sim.tcpTextAnswers() >= 2);
    // Closed for good: no more connections, nothing sent.
    QTest::qWait(1500);
    const int connections = rig.sim.tcpTextAnswers();
    const int frames = rig.sim.receivedCount();
    QTest::qWait(2500);
    QCOMPARE(rig.sim.tcpTextAnswers(), connections);
    QCOMPARE(rig.sim.receivedCount(), frames);
    QCOMPARE(rig.reportsOf(666).size(), 1);
}

void tst_DeviceLinkLoss::vanishedDeviceIsTakenDown()
{
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    QVERIFY(rig.connectLinked());
    rig.sim.vanishSerial();
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(666).size(), 1, 20000);
    QVERIFY(!g_isLinked);
    QVERIFY(!g_isOnline);
    int down = -1;
    for (int i = 0; i < rig.reports.size(); ++i)
        if (rig.reports[i].data.id == 3 && rig.reports[i].data.payload[0] == 0)
            down = i;
    QVERIFY(down >= 0);
    QCOMPARE(rig.reports.last().data.id, 666);
}

QTEST_GUILESS_MAIN(tst_DeviceLinkLoss)
#include "tst_DeviceLinkLoss.moc"
