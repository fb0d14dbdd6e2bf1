// The TCP transport worker against the simulated unit on 127.0.0.1.
// The worker runs in the test thread here; its timers run in the test's event loop.
#include "CommunicationModule/CommunicationTcpWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/RequestFrames.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using namespace RequestFrames;

SystemRequest* makeHeartbeat()
{
    return makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600"));
}

} // namespace

class tst_TcpWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectsAndReportsInitFlag();
    void ticksOnlyWhileConnectionWanted();
    void requestBeforeConnectWaitsForIt();
    void firstWriteTwentyMsAfterHandIn_data();
    void firstWriteTwentyMsAfterHandIn();
    void writeAndReply();
    void queuedRequestsOnePerTick_data();
    void queuedRequestsOnePerTick();
    void twoRequestsCloseTogether();
    void replyOfNineBytesInFourPlusFive();
    void twoRepliesInOneChunk();
    void chunkStartingEeBbIgnored();
    void heartbeatHeldBackAfterClear();
    void refusedPorts_data();
    void refusedPorts();
    void serialRecordRefused();
    void droppedLinkRetriedAfterPause();
    void unreachableUnitRetriedWithoutTightLoop();
    void closeWithoutReconnect();
    void connectAfterCloseResumesTicks();
    void silenceReportedAsLostLink();
    void noGoodFrameMeansLostLink_data();
    void noGoodFrameMeansLostLink();
    void queueBeforeConnectKeepsTheNewestWrite();
    void linkControlWrittenThenClosed();

private:
    void newWorker();
    void connectWorker(CommunicationTcpWorker* worker = nullptr);

    SimUnit m_sim;
    std::unique_ptr<CommunicationTcpWorker> m_worker;
    QList<SystemRequest*> m_returned;
};

// The simulated unit is started once for the whole run; a failed check here stops every test
// function, since none could reach the unit.
void tst_TcpWorker::initTestCase()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_sim.start());
}

void tst_TcpWorker::cleanupTestCase()
{
    m_sim.stop();
}

// Each test gets the same simulated unit back in its default behaviour and a fresh worker, so the
// faults, delays and log of one test cannot leak into the next.
void tst_TcpWorker::init()
{
    m_sim.setSilent(false);
    m_sim.setReplyDelay(0);
    m_sim.setSplitReplies(1, 0);
    m_sim.setMergeReplies(false);
    m_sim.clearReplyFaults();
    m_sim.setTcpTextAnswer(QByteArray());
    // Clearing the log makes received() and receivedCount() count only the frames written by this
    // test.
    m_sim.clearLog();
    newWorker();
}

// Runs after every test, whether it passed or not.
void tst_TcpWorker::cleanup()
{
    // Restores the real timings that the silence tests halve, before the worker goes.
    LinkTiming::setScale(1.0);
    // Destroying the worker drops its connection; the wait below lets the unit see it go, so the
    // next test starts counting clients from zero.
    m_worker.reset();
    // Every request the worker gave back is deleted here, once.
    qDeleteAll(m_returned);
    m_returned.clear();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 0, 10000);
}

// The worker lives in the test thread, so this connection is direct: a request given back is in
// m_returned as soon as the emitting slot returns, which linkControlWrittenThenClosed relies on.
void tst_TcpWorker::newWorker()
{
    m_worker = std::make_unique<CommunicationTcpWorker>();
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this,
        [this](SystemRequest* request) { m_returned << request; });
    // With no thread of its own, the worker's start slot is called by hand before any test uses
    // it.
    m_worker->on_startThread();
}

// The tick runs only while a connection is wanted: not after start alone, and not after a close.
void tst_TcpWorker::ticksOnlyWhileConnectionWanted()
{
    QVERIFY(!m_worker->isTicking()); // started, nothing to connect to
    connectWorker();
    QVERIFY(m_worker->isTicking());
    m_worker->on_closeCommunication();
    QVERIFY(!m_worker->isTicking());
}

// A null worker means the test's own; silenceReportedAsLostLink passes a second one.
void tst_TcpWorker::connectWorker(CommunicationTcpWorker* worker)
{
    if (!worker)
        worker = m_worker.get();
    worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    // Waits for both sides, the worker's flag and the unit's client list; ">= 1" allows two
    // workers on the same unit.
    QTRY_VERIFY_WITH_TIMEOUT(worker->getCommunicationInitFlag(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.tcpClientCount() >= 1, 10000); // the unit has taken it too
}

void tst_TcpWorker::connectsAndReportsInitFlag()
{
    QCOMPARE(m_worker->getCommunicationInitFlag(), false);
    // The worker prints the host and port when it starts connecting; QtTest also fails the test if
    // this message never appears.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ip =  \"127.0.0.1\"  port =  \\d+$"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    // Connecting is asynchronous: right after the call the socket is still ConnectingState and the
    // flag false.
    QCOMPARE(m_worker->getCommunicationInitFlag(), false); // still connecting
    QCOMPARE(m_worker->socketState(), QAbstractSocket::ConnectingState);
    QTRY_VERIFY_WITH_TIMEOUT(m_worker->getCommunicationInitFlag(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 1, 10000);
    QCOMPARE(m_worker->host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(m_worker->port(), m_sim.tcpPort());
    // The status stays 0 on connect alone; chunkStartingEeBbIgnored shows that only a good frame
    // from the unit sets it to 1.
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
}

// A request handed in while unconnected is neither dropped nor timed out: it waits in the queue,
// is written once after the connect and is answered.
void tst_TcpWorker::requestBeforeConnectWaitsForIt()
{
    SystemRequest* a = makeRequest(0xB7, 0x01, 0x01, QByteArray::fromHex("01"));
    m_worker->on_sendPacket(a);
    QTest::qWait(350);
    QCOMPARE(m_worker->queuedCount(), 1);
    connectWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    // The unit answers a write with the same frame, so reply and request frame must match.
    QCOMPARE(replyOf(a), frameOf(a));
    QCOMPARE(a->getSendCount(), 1);
}

void tst_TcpWorker::firstWriteTwentyMsAfterHandIn_data()
{
    QTest::addColumn<int>("delay");
    QTest::newRow("no delay") << 0;
    QTest::newRow("delay 30 ms") << 30;
}

// Times each request from hand-in to the unit's receipt, on the unit's own clock; each must take
// at least the request's delay plus 19 ms, e.g. delay 30 needs at least 49 ms.
void tst_TcpWorker::firstWriteTwentyMsAfterHandIn()
{
    QFETCH(int, delay);
    connectWorker();
    QSignalSpy frames(&m_sim, &SimUnit::frameReceived);
    QList<qint64> delays;
    for (int i = 0; i < 5; ++i) {
        const qint64 handedIn = m_sim.elapsed();
        m_worker->on_sendPacket(makeRequest(0xB7, 0x02, uint8_t(i), QByteArray::fromHex("01"), delay));
        // frames.wait() returns once the unit reports a received frame, or false after 10 s.
        QVERIFY(frames.wait(10000));
        delays << m_sim.received().last().msecs - handedIn;
        // Waiting for the reply plus 20 ms lets each request find the worker idle, so no queueing
        // adds to the measured time.
        QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), i + 1, 10000);
        QTest::qWait(20);
    }
    // Never early; how late depends on the machine's load, so it is only shown.
    qInfo() << "first-write delays (ms) with delay" << delay << ":" << delays << "median" << median(delays);
    for (qint64 d : qAsConst(delays))
        QVERIFY2(d >= delay + 19, qPrintable(QString::number(d)));
}

void tst_TcpWorker::writeAndReply()
{
    const QByteArray value = QByteArray::fromHex("0A0B0C");
    m_sim.setRegister(0x03, 0x01, value);
    connectWorker();
    // Cleared first, so finding it true afterwards shows the reply set it.
    g_isOnline = false;
    SystemRequest* read = makeRequest(0xB0, 0x03, 0x01);
    m_worker->on_sendPacket(read);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    // The same object comes back, with the unit's register value in its reply, status 0, one
    // write, and the link marked as heard.
    QCOMPARE(m_returned.first(), read);
    QCOMPARE(replyOf(read), SimUnit::makeFrame(0xB0, 0x03, 0x01, value));
    QCOMPARE(read->getStatus(), 0);
    QCOMPARE(read->getSendCount(), 1);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1);
    QVERIFY(g_isOnline);
    // The unit logged exactly one frame, over TCP, equal to the request's own frame.
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 1);
    QVERIFY(log.first().viaTcp);
    QCOMPARE(log.first().bytes, frameOf(read));
}

void tst_TcpWorker::queuedRequestsOnePerTick_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("unit answers") << false;
    QTest::newRow("unit silent") << true;
}

// Three requests handed in at once must each be written once, in hand-in order.
void tst_TcpWorker::queuedRequestsOnePerTick()
{
    QFETCH(bool, silent);
    m_sim.setSilent(silent);
    connectWorker();
    QSignalSpy frames(&m_sim, &SimUnit::frameReceived);
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x04, uint8_t(i), QByteArray::fromHex("01")));
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 3, 10000);
    // The extra 700 ms gives any repeated write time to show up in the log before it is checked.
    QTest::qWait(700);
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 3); // each written once
    for (int i = 0; i < 3; ++i)
        QCOMPARE(uint8_t(log.at(i).bytes[5]), uint8_t(i));
    const qint64 second = log.at(1).msecs - log.at(0).msecs;
    const qint64 third = log.at(2).msecs - log.at(1).msecs;
    qInfo() << "write intervals (ms):" << second << third;
    // Unanswered, each write waits out the reply wait of the one before (250 ms); the
    // tick rhythm itself depends on the machine's load and is only shown.
    if (silent) {
        // The 5 ms slack allows for timer granularity against the reply wait.
        QVERIFY2(second >= CommunicationTcpWorker::ReplyWaitMs - 5, qPrintable(QString::number(second)));
        QVERIFY2(third >= CommunicationTcpWorker::ReplyWaitMs - 5, qPrintable(QString::number(third)));
        // Unanswered, none is given back as answered (one may have timed out meanwhile).
        for (const SystemRequest* r : qAsConst(m_returned))
            QCOMPARE(r->getStatus(), int(SystemRequest::COMMUNICATION_ERROR_TIMEOUT));
    } else {
        // When the unit answers, all three come back.
        QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 3, 10000);
    }
}

void tst_TcpWorker::twoRequestsCloseTogether()
{
    // The 40 ms reply delay keeps b queued while a is still waiting for its answer.
    m_sim.setRegister(0x05, 0x01, QByteArray::fromHex("1111"));
    m_sim.setRegister(0x05, 0x02, QByteArray::fromHex("222222"));
    m_sim.setReplyDelay(40);
    connectWorker();
    SystemRequest* a = makeRequest(0xB0, 0x05, 0x01);
    SystemRequest* b = makeRequest(0xB0, 0x05, 0x02);
    // The helper's value is read after a comes back and must then be 0: b had not been written, so
    // a's reply cannot have been given to b.
    const auto bWritesWhenAReturned = sendCountWhenGivenBack(m_worker.get(), a, b);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), a);
    QCOMPARE(*bWritesWhenAReturned, 0); // not written, so not given a reply
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    // Each request carries its own register's value, so the replies were not swapped.
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x05, 0x01, QByteArray::fromHex("1111")));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x05, 0x02, QByteArray::fromHex("222222")));
}

void tst_TcpWorker::replyOfNineBytesInFourPlusFive()
{
    // The unit sends its reply in pieces with a pause between; the worker must hold the first 4
    // bytes, give nothing back, and hand back the request only once all 9 bytes have arrived,
    // leaving the buffer empty.
    m_sim.setSplitReplies(2, 80);
    connectWorker();
    SystemRequest* heartbeat = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600"));
    m_worker->on_sendPacket(heartbeat);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), 4, 10000);
    QCOMPARE(m_returned.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(heartbeat), QByteArray::fromHex("E0A206B70A20660027"));
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_TcpWorker::twoRepliesInOneChunk()
{
    // With merging on, both replies arrive in one chunk; the worker must cut it into two frames
    // and match them to a and b in order.
    m_sim.setMergeReplies(true);
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x06, 0x01, QByteArray::fromHex("01"));
    SystemRequest* b = makeRequest(0xB7, 0x06, 0x02, QByteArray::fromHex("02"));
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(replyOf(a), frameOf(a));
    QCOMPARE(replyOf(b), frameOf(b));
}

void tst_TcpWorker::chunkStartingEeBbIgnored()
{
    // Ignored in full, and no good frame: the unit has not been heard yet.
    connectWorker();
    const QByteArray frame = SimUnit::makeFrame(0xB0, 0x0A, 0x33, QByteArray::fromHex("25"));
    // A good frame behind the two leading bytes is dropped with the rest of the chunk: the buffer
    // stays empty and the status stays 0.
    m_sim.writeRaw(QByteArray::fromHex("EEBB") + frame, true);
    QTest::qWait(300);
    QCOMPARE(m_worker->bufferSize(), 0);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    // The same frame on its own counts as the unit heard.
    m_sim.writeRaw(frame, true);
    QTRY_COMPARE_WITH_TIMEOUT(int(m_worker->getCommunicationStatus()), 1, 10000);
}

void tst_TcpWorker::heartbeatHeldBackAfterClear()
{
    connectWorker();
    // Clearing the queue starts a period during which heartbeats are held back.
    m_worker->on_clearQueuedData();
    QVERIFY(m_worker->isHoldingBackHeartbeats());
    SystemRequest* other = makeRequest(0xB7, 0x0A, 0x21, QByteArray::fromHex("6600")); // another function
    // The held-back heartbeat is deleted unwritten, while the other request, differing only in its
    // third argument, is written and answered.
    m_worker->on_sendPacket(makeHeartbeat());
    m_worker->on_sendPacket(other);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), other);
    QTest::qWait(200);
    QCOMPARE(m_sim.receivedCount(), 1); // the heartbeat was deleted unwritten
    QCOMPARE(m_worker->queuedCount(), 0);

    // The hold-back ends by itself, after which a heartbeat goes through as normal.
    QTRY_VERIFY_WITH_TIMEOUT(!m_worker->isHoldingBackHeartbeats(), 10000);
    SystemRequest* later = makeHeartbeat();
    m_worker->on_sendPacket(later);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.last(), later);
    // Only the exact heartbeat frame counts: changing the byte that carries 0x20 to 0x21, or 0xB7
    // to 0xB0, with its last byte changed as well, is not a heartbeat.
    QVERIFY(CommunicationTcpWorker::isHeartbeatFrame(QByteArray::fromHex("E0A206B70A20660027")));
    QVERIFY(!CommunicationTcpWorker::isHeartbeatFrame(QByteArray::fromHex("E0A206B70A21660028")));
    QVERIFY(!CommunicationTcpWorker::isHeartbeatFrame(QByteArray::fromHex("E0A206B00A20660020")));
}

void tst_TcpWorker::refusedPorts_data()
{
    QTest::addColumn<int>("offset"); // added to the unit's port
    QTest::addColumn<int>("port"); // used when offset is 0
    QTest::newRow("port 0") << 0 << 0;
    QTest::newRow("negative") << 0 << -1;
    QTest::newRow("65536") << 0 << 65536;
    // If the port were cut to 16 bits, the unit's port plus 65536 would land on the unit's own
    // port, e.g. 40000 + 65536 = 105536 becomes 40000; the test checks that no connection reaches
    // it.
    QTest::newRow("unit's port + 65536 is not cut to it") << 65536 << 0;
}

void tst_TcpWorker::refusedPorts()
{
    QFETCH(int, offset);
    QFETCH(int, port);
    if (offset)
        port = m_sim.tcpPort() + offset;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TCP 端口无效"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), port));
    // A refused port leaves the worker unconnected, with port 0 and no connection wanted, and no
    // client ever shows up at the unit.
    QCOMPARE(m_worker->socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_worker->port(), quint16(0));
    QVERIFY(!m_worker->isConnectionWanted());
    QTest::qWait(300);
    QCOMPARE(m_sim.tcpClientCount(), 0);
    // The bounds 1 and 65535 are still accepted.
    QVERIFY(ConnectionInfo::isValidTcpPort(1));
    QVERIFY(ConnectionInfo::isValidTcpPort(65535));
}

// A serial record handed to the TCP worker is refused the same way.
void tst_TcpWorker::serialRecordRefused()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("TCP 连接信息无效"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::serial(QStringLiteral("ttyS0")));
    QCOMPARE(m_worker->socketState(), QAbstractSocket::UnconnectedState);
    QVERIFY(!m_worker->isConnectionWanted());
}

void tst_TcpWorker::droppedLinkRetriedAfterPause()
{
    connectWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 1, 10000);
    QElapsedTimer clock;
    clock.start();
    // After the unit drops the link, the worker must see it (flag false), wait at least the retry
    // pause, less 50 ms slack, then reconnect.
    m_sim.dropTcpClients();
    QTRY_VERIFY_WITH_TIMEOUT(!m_worker->getCommunicationInitFlag(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_worker->getCommunicationInitFlag(), 10000);
    const qint64 after = clock.elapsed();
    qInfo() << "reconnected" << after << "ms after the drop";
    QVERIFY2(after >= CommunicationTcpWorker::RetryPauseMs - 50, qPrintable(QString::number(after)));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 1, 10000);

    // Requests go through the new connection.
    SystemRequest* a = makeRequest(0xB7, 0x07, 0x01, QByteArray::fromHex("01"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
}

void tst_TcpWorker::unreachableUnitRetriedWithoutTightLoop()
{
    // A server that hangs up on every connection: the worker asks again after a
    // pause each time, never sooner (how much later depends on the machine's load).
    QTcpServer server;
    // Port 0 lets the system choose a free port.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QList<qint64> attempts;
    QElapsedTimer clock;
    clock.start();
    // Every accepted connection is aborted at once, and the time of each attempt is recorded.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            attempts << clock.elapsed();
            socket->abort();
            socket->deleteLater();
        }
    });
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(attempts.size() >= 3, 20000);
    // Closing must stop the retries; no attempt may follow in the next 1.5 s.
    m_worker->on_closeCommunication();
    qInfo() << "connection attempts at (ms):" << attempts;
    // A connection is seen when the server's thread gets to it, up to a tick late.
    for (int i = 1; i < attempts.size(); ++i)
        QVERIFY2(attempts.at(i) - attempts.at(i - 1) >= CommunicationTcpWorker::RetryPauseMs - 100,
            qPrintable(QString::number(attempts.at(i) - attempts.at(i - 1))));
    const int atClose = attempts.size();
    QTest::qWait(1500);
    QCOMPARE(attempts.size(), atClose);
}

void tst_TcpWorker::closeWithoutReconnect()
{
    connectWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 1, 10000);
    // A good frame from the unit marks the link as online before the close.
    m_sim.writeRaw(SimUnit::makeFrame(0xB0, 0x0A, 0x33, QByteArray::fromHex("25")), true);
    QTRY_VERIFY_WITH_TIMEOUT(g_isOnline, 10000);
    // Closing clears the online flag and the init flag and stops wanting a connection.
    m_worker->on_closeCommunication();
    QVERIFY(!g_isOnline);
    QVERIFY(!m_worker->getCommunicationInitFlag());
    QVERIFY(!m_worker->isConnectionWanted());
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 0, 10000);
    // A request handed in after a close opens no connection and is not written.
    m_worker->on_sendPacket(makeRequest(0xB7, 0x08, 0x01, QByteArray::fromHex("01")));
    QTest::qWait(2500); // more than two retry pauses
    QCOMPARE(m_sim.tcpClientCount(), 0);
    QCOMPARE(m_worker->socketState(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_sim.receivedCount(), 0);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1); // stays 1 for the worker's life
}

void tst_TcpWorker::connectAfterCloseResumesTicks()
{
    // Connecting again after a close restarts the tick, so all three queued requests are written
    // and answered.
    connectWorker();
    m_worker->on_closeCommunication();
    connectWorker();
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x09, uint8_t(i), QByteArray::fromHex("01")));
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 3, 10000);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(replyOf(m_returned.at(i)), frameOf(m_returned.at(i)));
}

void tst_TcpWorker::silenceReportedAsLostLink()
{
    // A silent unit is reported as lost at the third check (4.5, 7.7, 10.9 s after
    // the connection came up, here at half those figures; the serial worker's test
    // keeps the real ones); a worker closed while its check runs reports nothing.
    LinkTiming::setScale(0.5);
    m_sim.setSilent(true);
    // A second worker on the same unit, closed while its silence check runs, must report nothing
    // at all.
    CommunicationTcpWorker closed;
    closed.on_startThread();
    QSignalSpy closedSpy(&closed, &CommunicationWorker::evt_recvMessage);
    connectWorker();
    QElapsedTimer clock;
    // The clock starts between the two connects, close to when the first worker's connection came
    // up.
    clock.start();
    connectWorker(&closed);
    // Set true so its being cleared shows the report cleared it.
    g_isOnline = true;

    QTRY_VERIFY_WITH_TIMEOUT(closed.isSilenceCheckRunning(), 10000);
    closed.on_closeCommunication();
    QVERIFY(!closed.isSilenceCheckRunning());

    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 15000);
    const qint64 at = clock.elapsed();
    qInfo() << "lost-link report" << at << "ms after the connection";
    QVERIFY2(at >= LinkTiming::ms(10900) - 700, qPrintable(QString::number(at))); // never before the third check
    // The report is a request made by the worker itself; each of its fields is checked value by
    // value.
    SystemRequest* report = m_returned.first();
    QCOMPARE(report->getStatus(), 0);
    QCOMPARE(replyOf(report), QByteArray::fromHex("1111"));
    QCOMPARE(report->getRequestData()->id, 649);
    QCOMPARE(report->getRequestData()->kind, 5);
    QCOMPARE(report->getRequestData()->command, uint8_t(0xB7));
    QCOMPARE(report->getRequestData()->i16(0), int16_t(2));
    QVERIFY(!g_isOnline);
    QVERIFY(!m_worker->isSilenceCheckRunning());
    // No second report follows within a second, and the closed worker emitted nothing.
    QTest::qWait(1000);
    QCOMPARE(m_returned.size(), 1);
    QCOMPARE(closedSpy.size(), 0);
}

void tst_TcpWorker::noGoodFrameMeansLostLink_data()
{
    QTest::addColumn<bool>("textAndClose");
    QTest::newRow("peer answers every connection with text and closes it") << true;
    QTest::newRow("connected peer sends only text") << false;
}

void tst_TcpWorker::noGoodFrameMeansLostLink()
{
    // Reconnects and bytes that are no frame do not count as the unit: the lost link is
    // reported at the third silence check, as for a silent unit (at half the figures).
    QFETCH(bool, textAndClose);
    LinkTiming::setScale(0.5);
    m_sim.setSilent(true);
    // In this row the unit answers every connection with text and closes it, so the worker keeps
    // reconnecting without ever hearing a frame.
    if (textAndClose)
        m_sim.setTcpTextAnswer("HTTP/1.0 400 Bad Request\r\n\r\n");
    g_isOnline = false;
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    // In the other row the connection stays up and the unit sends only a text line every 500 ms.
    QTimer chatter;
    connect(&chatter, &QTimer::timeout, this, [this] { m_sim.writeRaw("OK\r\n", true); });
    if (!textAndClose) {
        QTRY_VERIFY_WITH_TIMEOUT(m_worker->getCommunicationInitFlag(), 10000);
        chatter.start(500);
    }
    // A heartbeat is handed in, which the silent unit never answers.
    m_worker->on_sendPacket(makeHeartbeat());
    // Finds the report by its id, since the timed-out heartbeat may also be among the returned
    // requests.
    auto report649 = [this]() -> SystemRequest* {
        for (SystemRequest* r : qAsConst(m_returned))
            if (r->getRequestData() && r->getRequestData()->id == 649)
                return r;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(report649(), 30000);
    chatter.stop();
    SystemRequest* report = report649();
    QCOMPARE(report->getRequestData()->i16(0), int16_t(2));
    // Status 0: no good frame was ever seen, despite the text and the reconnects.
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    QVERIFY(!g_isOnline);
    // At least three text answers means at least three connections before the report.
    if (textAndClose)
        QVERIFY2(m_sim.tcpTextAnswers() >= 3, qPrintable(QString::number(m_sim.tcpTextAnswers())));
    m_sim.setTcpTextAnswer(QByteArray());
    m_worker->on_closeCommunication();
}

void tst_TcpWorker::queueBeforeConnectKeepsTheNewestWrite()
{
    // While not connected a write replaces the queued write of its parameter and kind;
    // after the connect only the newest of each reaches the unit, in order.
    for (int i = 0; i < 500; ++i) {
        SystemRequest* r = makeRequest(0xB7, 0x0A, 0x0C, QByteArray::fromHex("00") + char(i));
        r->getRequestData()->id = 632;
        r->getRequestData()->kind = 5;
        m_worker->on_sendPacket(r);
        SystemRequest* h = makeHeartbeat();
        h->getRequestData()->id = 640;
        h->getRequestData()->kind = 5;
        m_worker->on_sendPacket(h);
    }
    QCOMPARE(m_worker->queuedCount(), 2);
    connectWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 2);
    // The surviving write carries the last loop value, 499 & 0xFF = 0xF3, and reaches the unit
    // before the heartbeat.
    QCOMPARE(log.at(0).bytes, SimUnit::makeFrame(0xB7, 0x0A, 0x0C, QByteArray::fromHex("00") + char(499 & 0xFF)));
    QCOMPARE(log.at(1).bytes, QByteArray::fromHex("E0A206B70A20660027"));
}

void tst_TcpWorker::linkControlWrittenThenClosed()
{
    connectWorker();
    SystemRequest* control = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("AA00"));
    // A request flagged to close the transport is given back at once with StatusClosed, before its
    // frame is written, and the connection is no longer wanted.
    control->setClosesTransport(true);
    m_worker->on_sendPacket(control);
    QCOMPARE(m_returned.size(), 1);
    QCOMPARE(control->getStatus(), int(SystemRequest::StatusClosed));
    QVERIFY(!m_worker->isConnectionWanted());
    // Its frame still reaches the unit before the connection closes.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.receivedCount(), 1, 10000);
    QCOMPARE(m_sim.received().first().bytes, frameOf(control));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 0, 10000);
    // Waiting out a retry pause and more shows that no reconnect follows.
    QTest::qWait(CommunicationTcpWorker::RetryPauseMs + 500);
    QCOMPARE(m_sim.tcpClientCount(), 0); // closed for good
}

// Runs the tests with a QCoreApplication, as no GUI is needed.
QTEST_GUILESS_MAIN(tst_TcpWorker)
#include "tst_TcpWorker.moc"
