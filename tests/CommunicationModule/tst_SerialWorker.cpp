// The serial transport worker against the simulated unit on a pseudo-terminal.
// The worker runs in the test thread here; its timers run in the test's event loop.
#include "CommunicationModule/CommunicationComWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/RequestFrames.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace RequestFrames;

} // namespace

class tst_SerialWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ticksOnlyWhilePortOpen();
    void firstWriteThirteenMsAfterHandIn();
    void laterWritesOnAttemptTicks();
    void twoRequestsCloseTogether_data();
    void twoRequestsCloseTogether();
    void unwrittenRequestStaysQueued();
    void replySplitOverChunks();
    void nextWriteKeepsReplyStillArriving();
    void twoRepliesInOneChunk();
    void garbageBeforeReplySkipped();
    void replyWithNobodyWaitingDropped();
    void remnantOfOldFrameDropped();
    void lostReplyDoesNotShiftLaterReplies();
    void damagedReplyDroppedAndAskedAgain_data();
    void damagedReplyDroppedAndAskedAgain();
    void badFrameLoggedWithoutPayload();
    void unsolicitedFrameGoesToNobody_data();
    void unsolicitedFrameGoesToNobody();
    void sameAddressWaitsForItsAnswer();
    void lateAnswerAfterAResendIsNotTakenByTheNext();
    void overflowDropsGatheredBytes();
    void unansweredRequestExpires_data();
    void unansweredRequestExpires();
    void statusAndOnlineFlag();
    void closedPortKeepsQueueUntilReopen();
    void clearQueuedDataDropsQueue();
    void closedQueueKeepsTheNewestWrite();
    void linkControlWrittenThenClosed_data();
    void linkControlWrittenThenClosed();
    void vanishedDeviceIsLostAtOnce();
    void connectionInfoRecords();
    void invalidFramesRefused();
    void deviceListFromEnvironment();
    void silenceChecks();

private:
    void newWorker();
    bool openWorker() { return m_worker->openPort(m_sim.serialPath()); }

    SimUnit m_sim;
    std::unique_ptr<CommunicationComWorker> m_worker;
    QList<SystemRequest*> m_returned;
};

void tst_SerialWorker::initTestCase()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_sim.start());
}

void tst_SerialWorker::cleanupTestCase()
{
    m_sim.stop();
}

void tst_SerialWorker::init()
{
    m_sim.setSilent(false);
    m_sim.setReplyDelay(0);
    m_sim.setSplitReplies(1, 0);
    m_sim.setMergeReplies(false);
    m_sim.setResponder({});
    m_sim.clearReplyFaults();
    m_sim.flushSerialInput();
    m_sim.clearLog();
    newWorker();
}

void tst_SerialWorker::cleanup()
{
    m_sim.setResponder({});
    m_worker.reset();
    qDeleteAll(m_returned);
    m_returned.clear();
}

void tst_SerialWorker::newWorker()
{
    m_worker = std::make_unique<CommunicationComWorker>();
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this,
        [this](SystemRequest* request) { m_returned << request; });
    m_worker->on_startThread();
}

void tst_SerialWorker::ticksOnlyWhilePortOpen()
{
    QVERIFY(!m_worker->isTicking()); // started, no port
    QVERIFY(openWorker());
    QVERIFY(m_worker->isTicking());
    m_worker->on_closeCommunication();
    QVERIFY(!m_worker->isTicking());
    QVERIFY(!m_worker->openPort(QStringLiteral("/nonexistent/tty-v9")));
    QVERIFY(!m_worker->isTicking());
    QVERIFY(openWorker());
    QVERIFY(m_worker->isTicking());
}

void tst_SerialWorker::firstWriteThirteenMsAfterHandIn()
{
    QVERIFY(openWorker());
    QSignalSpy frames(&m_sim, &SimUnit::frameReceived);
    QList<qint64> delays;
    for (int i = 0; i < 7; ++i) {
        const qint64 handedIn = m_sim.elapsed();
        m_worker->on_sendPacket(makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600")));
        QVERIFY(frames.wait(10000));
        const QList<SimUnit::Received> log = m_sim.received();
        QCOMPARE(log.size(), i + 1);
        delays << log.last().msecs - handedIn;
        QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), i + 1, 10000); // idle again
        QTest::qWait(80);
    }
    // Never early; how late depends on the machine's load, so it is only shown.
    qInfo() << "first-write delays (ms):" << delays << "median" << median(delays);
    for (qint64 d : qAsConst(delays))
        QVERIFY2(d >= 12, qPrintable(QString("written after %1 ms").arg(d)));
}

void tst_SerialWorker::laterWritesOnAttemptTicks()
{
    // A silent unit: each written request waits two ticks for its reply, and the
    // next goes out on the next attempt tick, every third tick (96 ms).
    m_sim.setSilent(true);
    QVERIFY(openWorker());
    QSignalSpy frames(&m_sim, &SimUnit::frameReceived);
    for (int i = 0; i < 4; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x01, uint8_t(i), QByteArray::fromHex("01")));
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 4, 10000);
    QTest::qWait(400);
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 4); // each written once
    for (int i = 0; i < 4; ++i)
        QCOMPARE(uint8_t(log.at(i).bytes[5]), uint8_t(i)); // in order
    const qint64 first = log.at(1).msecs - log.at(0).msecs;
    qInfo() << "write intervals (ms):" << first << log.at(2).msecs - log.at(1).msecs
            << log.at(3).msecs - log.at(2).msecs;
    // Each write waits out the reply wait of the one before; later than that is load.
    for (int i = 1; i < 4; ++i) {
        const qint64 interval = log.at(i).msecs - log.at(i - 1).msecs;
        QVERIFY2(interval >= CommunicationComWorker::ReplyWaitMs - 2, qPrintable(QString::number(interval)));
    }
}

void tst_SerialWorker::twoRequestsCloseTogether_data()
{
    QTest::addColumn<int>("replyDelay");
    QTest::addColumn<int>("gap");
    QTest::newRow("prompt replies, handed in together") << 0 << 0;
    QTest::newRow("replies 40 ms late, handed in together") << 40 << 0;
    QTest::newRow("replies 40 ms late, second 20 ms later") << 40 << 20;
    QTest::newRow("replies 150 ms late, handed in together") << 150 << 0;
}

void tst_SerialWorker::twoRequestsCloseTogether()
{
    QFETCH(int, replyDelay);
    QFETCH(int, gap);
    const QByteArray valueA = QByteArray::fromHex("A1A2");
    const QByteArray valueB = QByteArray::fromHex("B1B2B3B4");
    m_sim.setRegister(0x01, 0x10, valueA);
    m_sim.setRegister(0x01, 0x11, valueB);
    m_sim.setReplyDelay(replyDelay);
    QVERIFY(openWorker());

    SystemRequest* a = makeRequest(0xB0, 0x01, 0x10);
    SystemRequest* b = makeRequest(0xB0, 0x01, 0x11);
    m_worker->on_sendPacket(a);
    if (gap > 0)
        QTest::qWait(gap);
    m_worker->on_sendPacket(b);

    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(m_returned.at(1), b);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x01, 0x10, valueA));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x01, 0x11, valueB));
    QCOMPARE(a->getSendCount(), 1);
    QCOMPARE(b->getSendCount(), 1);
    QCOMPARE(a->getStatus(), 0);
    QCOMPARE(b->getStatus(), 0);
    QTest::qWait(200);
    QCOMPARE(m_returned.size(), 2);
    QCOMPARE(m_sim.receivedCount(), 2);
}

void tst_SerialWorker::unwrittenRequestStaysQueued()
{
    // The reply to the first request must not land in the second, which was not
    // written yet; the second keeps its place and is written in its turn.
    m_sim.setReplyDelay(30);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB7, 0x02, 0x01, QByteArray::fromHex("11"));
    SystemRequest* b = makeRequest(0xB7, 0x02, 0x02, QByteArray::fromHex("22"));
    int bWritesWhenAReturned = -1;
    int queuedWhenAReturned = -1;
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this, [&](SystemRequest* r) {
        if (r == a) {
            bWritesWhenAReturned = b->getSendCount();
            queuedWhenAReturned = m_worker->queuedCount();
        }
    });
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), a);
    QCOMPARE(replyOf(a), frameOf(a));
    QCOMPARE(bWritesWhenAReturned, 0);
    QCOMPARE(queuedWhenAReturned, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(replyOf(b), frameOf(b));
    QCOMPARE(b->getSendCount(), 1);
}

void tst_SerialWorker::replySplitOverChunks()
{
    const QByteArray value = QByteArray(40, '\x5A');
    m_sim.setRegister(0x03, 0x04, value);
    m_sim.setSplitReplies(4, 30);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x03, 0x04);
    m_worker->on_sendPacket(a);
    // Not complete before its last chunk: while part of the reply is held, the request
    // is not given back (a busy machine may take in every chunk at once).
    QTRY_VERIFY_WITH_TIMEOUT(m_worker->bufferSize() > 0 || !m_returned.isEmpty(), 10000);
    QCOMPARE(m_returned.isEmpty(), m_worker->bufferSize() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x03, 0x04, value));
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_SerialWorker::nextWriteKeepsReplyStillArriving()
{
    // The first reply arrives in four chunks over 180 ms; the second request is
    // written meanwhile. The bytes already gathered are kept, and each request gets
    // its own reply.
    const QByteArray valueA(60, '\x0A');
    const QByteArray valueB(10, '\x0B');
    m_sim.setRegister(0x05, 0x01, valueA);
    m_sim.setRegister(0x05, 0x02, valueB);
    m_sim.setSplitReplies(4, 60);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x05, 0x01);
    SystemRequest* b = makeRequest(0xB0, 0x05, 0x02);
    const auto bWritesWhenAReturned = sendCountWhenGivenBack(m_worker.get(), a, b);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(*bWritesWhenAReturned, 1); // b was written while a's reply was arriving
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x05, 0x01, valueA));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x05, 0x02, valueB));
}

void tst_SerialWorker::twoRepliesInOneChunk()
{
    const QByteArray valueA = QByteArray::fromHex("0102");
    const QByteArray valueB = QByteArray::fromHex("030405");
    m_sim.setRegister(0x06, 0x01, valueA);
    m_sim.setRegister(0x06, 0x02, valueB);
    m_sim.setMergeReplies(true); // the first reply waits and goes out with the second
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x06, 0x01);
    SystemRequest* b = makeRequest(0xB0, 0x06, 0x02);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x06, 0x01, valueA));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x06, 0x02, valueB));
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_SerialWorker::garbageBeforeReplySkipped()
{
    QVERIFY(openWorker());
    m_sim.sendGarbageBeforeNextReply(QByteArray::fromHex("11000102E0"));
    SystemRequest* a = makeRequest(0xB7, 0x07, 0x01, QByteArray::fromHex("33"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
}

void tst_SerialWorker::replyWithNobodyWaitingDropped()
{
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB7, 0x07, 0x02, QByteArray::fromHex("44"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    // A second reply after the first was given back has no request to go to.
    QTest::ignoreMessage(QtDebugMsg, " m_requestData == nullptr");
    m_sim.writeRaw(frameOf(a), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), 0, 10000);
    QTest::qWait(100);
    QCOMPARE(m_returned.size(), 1);
}

void tst_SerialWorker::remnantOfOldFrameDropped()
{
    // The start of a frame whose rest never came does not swallow the next reply.
    QVERIFY(openWorker());
    m_sim.writeRaw(QByteArray::fromHex("E0A20AB001"), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), 5, 10000);
    QTest::qWait(400);
    SystemRequest* a = makeRequest(0xB7, 0x07, 0x03, QByteArray::fromHex("77"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_SerialWorker::lostReplyDoesNotShiftLaterReplies()
{
    // The unit loses the reply to the first request: the second request's reply goes
    // to the second by its register address, and the first is given back timed out.
    SimUnit::ReplyFault lost;
    lost.match = QByteArray::fromHex("E0A205B70801");
    m_sim.addReplyFault(lost);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB7, 0x08, 0x01, QByteArray::fromHex("01"));
    SystemRequest* b = makeRequest(0xB7, 0x08, 0x02, QByteArray::fromHex("02"));
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), b);
    QCOMPARE(replyOf(b), frameOf(b));
    QCOMPARE(b->getStatus(), int(SystemRequest::StatusReplied));
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, ReplyPolicy::ReplyTimeoutMs + 5000);
    QCOMPARE(m_returned.at(1), a);
    QCOMPARE(a->getStatus(), int(SystemRequest::COMMUNICATION_ERROR_TIMEOUT));
    QCOMPARE(a->recvLength(), 0);
    QCOMPARE(a->getSendCount(), 1);
    QCOMPARE(m_worker->waitingCount(), 0);
}

void tst_SerialWorker::damagedReplyDroppedAndAskedAgain_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("reply damaged") << int(SimUnit::ReplyFault::Damage);
    QTest::newRow("reply lost") << int(SimUnit::ReplyFault::Drop);
}

void tst_SerialWorker::damagedReplyDroppedAndAskedAgain()
{
    const QByteArray value = QByteArray::fromHex("4142434445");
    m_sim.setRegister(0x0A, 0x31, value);
    SimUnit::ReplyFault fault;
    QFETCH(int, kind);
    fault.kind = SimUnit::ReplyFault::Kind(kind);
    fault.match = QByteArray::fromHex("E0A204B00A31");
    m_sim.addReplyFault(fault);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x0A, 0x31);
    a->setMaxSends(2);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, ReplyPolicy::ReplyTimeoutMs + 5000);
    QCOMPARE(m_returned.first(), a);
    QCOMPARE(a->getStatus(), int(SystemRequest::StatusReplied));
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x0A, 0x31, value)); // the good second reply
    QCOMPARE(a->getSendCount(), 2);
    QCOMPARE(m_sim.receivedCount(), 2);
    QCOMPARE(m_sim.received().at(1).bytes, frameOf(a));
}

namespace {

QStringList g_logged;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_logged << text;
}

} // namespace

void tst_SerialWorker::badFrameLoggedWithoutPayload()
{
    // A write of a password echoed with a wrong check byte: it is dropped, and the log
    // names its header and length, never the password's bytes.
    QVERIFY(openWorker());
    const QByteArray secret = "Pw-9371";
    QByteArray bad = SimUnit::makeFrame(0xB7, 0x0A, 0x33, secret);
    bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x5A);
    g_logged.clear();
    QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    m_sim.writeRaw(bad, false);
    const bool logged
        = QTest::qWaitFor([] { return g_logged.filter(QStringLiteral("校验字节错误")).size() == 1; }, 10000);
    qInstallMessageHandler(previous);
    QVERIFY(logged);
    const QString line = g_logged.filter(QStringLiteral("校验字节错误")).first();
    QVERIFY2(line.contains(QStringLiteral("e0 a2 0b b7 0a 33")), qPrintable(line));
    QVERIFY2(line.contains(QString::number(bad.size())), qPrintable(line));
    const QString secretHex = QString::fromLatin1(secret.toHex(' '));
    const QString secretHexTight = QString::fromLatin1(secret.toHex());
    for (const QString& text : qAsConst(g_logged)) {
        QVERIFY2(!text.contains(secretHex, Qt::CaseInsensitive) && !text.contains(secretHexTight, Qt::CaseInsensitive)
                && !text.contains(QLatin1String(secret)),
            qPrintable(text));
    }
    QVERIFY(m_returned.isEmpty());
}

void tst_SerialWorker::unsolicitedFrameGoesToNobody_data()
{
    QTest::addColumn<bool>("before");
    QTest::newRow("before the reply") << true;
    QTest::newRow("after the reply") << false;
}

void tst_SerialWorker::unsolicitedFrameGoesToNobody()
{
    // The unit volunteers a frame of another register around the reply to a read: the
    // read gets its own reply, the other frame is dropped, not given to a waiting request.
    QFETCH(bool, before);
    m_sim.setRegister(0x0A, 0x32, QByteArray::fromHex("25"));
    SimUnit::ReplyFault inject;
    inject.kind = before ? SimUnit::ReplyFault::InjectBefore : SimUnit::ReplyFault::InjectAfter;
    inject.match = QByteArray::fromHex("E0A204B00A32");
    inject.bytes = SimUnit::makeFrame(0xB0, 0x0A, 0x33, QByteArray::fromHex("77"));
    m_sim.addReplyFault(inject);
    m_sim.setReplyDelay(40);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x0A, 0x32);
    SystemRequest* b = makeRequest(0xB0, 0x0A, 0x34);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x0A, 0x32, QByteArray::fromHex("25")));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x0A, 0x34, QByteArray(2, '\0')));
    QTest::qWait(200);
    QCOMPARE(m_returned.size(), 2);
    QCOMPARE(m_worker->waitingCount(), 0);
}

void tst_SerialWorker::sameAddressWaitsForItsAnswer()
{
    // Two block reads of one register: the second is written only once the first is
    // answered, so each answer can only be its own.
    m_sim.setBlock(0x0A, 0x10, 1, QByteArray(164, '\x01'));
    m_sim.setBlock(0x0A, 0x10, 3, QByteArray(54, '\x03'));
    m_sim.setReplyDelay(300);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0100"));
    SystemRequest* b = makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0300"));
    const auto bWritesWhenAReturned = sendCountWhenGivenBack(m_worker.get(), a, b);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(*bWritesWhenAReturned, 0);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(164, '\x01')));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(54, '\x03')));
}

void tst_SerialWorker::lateAnswerAfterAResendIsNotTakenByTheNext()
{
    // The first answer to block 1 comes after the reply time-out: block 1 is asked again
    // and answered; the late first answer arrives while block 3 would be due. Block 3 is
    // written only once that late answer can no longer come, and gets its own.
    m_sim.setBlock(0x0A, 0x10, 1, QByteArray(164, '\x01'));
    m_sim.setBlock(0x0A, 0x10, 3, QByteArray(54, '\x03'));
    SimUnit::ReplyFault late;
    late.kind = SimUnit::ReplyFault::Delay;
    late.match = QByteArray::fromHex("E0A206B00A100100");
    late.delayMs = ReplyPolicy::ReplyTimeoutMs + 600;
    m_sim.addReplyFault(late);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0100"));
    SystemRequest* b = makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0300"));
    a->setMaxSends(2);
    b->setMaxSends(2);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 4 * ReplyPolicy::ReplyTimeoutMs + 5000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(a->getSendCount(), 2);
    QCOMPARE(replyOf(a), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(164, '\x01')));
    QCOMPARE(m_returned.at(1), b);
    QCOMPARE(b->getStatus(), int(SystemRequest::StatusReplied));
    QCOMPARE(replyOf(b), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(54, '\x03')));
    QCOMPARE(b->getSendCount(), 1);
    // The unit saw block 1 twice, then block 3 after the late answer had gone out.
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(2).bytes, frameOf(b));
}

void tst_SerialWorker::overflowDropsGatheredBytes()
{
    QVERIFY(openWorker());
    // A frame announced as 258 bytes, of which 203 arrive...
    const QByteArray partial = QByteArray::fromHex("E0A2FF") + QByteArray(200, '\x01');
    m_sim.writeRaw(partial, false);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), partial.size(), 10000);
    // ...then 830 bytes: more than the 1021 the buffer takes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("溢出"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^m_BufferSize size-------- \\d+$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^array size-------- \\d+$"));
    m_sim.writeRaw(QByteArray(830, '\0'), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), 0, 10000);
    QTest::qWait(50);
    QCOMPARE(m_worker->bufferSize(), 0);

    // The link goes on working.
    SystemRequest* a = makeRequest(0xB7, 0x09, 0x01, QByteArray::fromHex("55"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
}

void tst_SerialWorker::unansweredRequestExpires_data()
{
    QTest::addColumn<int>("maxSends");
    QTest::newRow("written once") << 1;
    QTest::newRow("written three times") << 3;
}

void tst_SerialWorker::unansweredRequestExpires()
{
    // Never answered: written as often as it may be, then given back timed out.
    QFETCH(int, maxSends);
    m_sim.setSilent(true);
    QVERIFY(openWorker());
    SystemRequest* a = makeRequest(0xB7, 0x09, 0x02, QByteArray::fromHex("66"));
    a->setMaxSends(maxSends);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->waitingCount(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, maxSends * ReplyPolicy::ReplyTimeoutMs + 5000);
    QCOMPARE(m_returned.first(), a);
    QCOMPARE(a->getStatus(), int(SystemRequest::COMMUNICATION_ERROR_TIMEOUT));
    QCOMPARE(a->getSendCount(), maxSends);
    QCOMPARE(m_sim.receivedCount(), maxSends);
    for (const SimUnit::Received& r : m_sim.received())
        QCOMPARE(r.bytes, frameOf(a));
    QCOMPARE(m_worker->waitingCount(), 0);
}

void tst_SerialWorker::statusAndOnlineFlag()
{
    g_isOnline = false;
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    QTest::ignoreMessage(QtDebugMsg, " CommunicationComWorker::getCommunicationInitFlag ");
    QCOMPARE(m_worker->getCommunicationInitFlag(), false);
    QVERIFY(openWorker());
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    // Bytes that are no frame, and a frame whose check byte is wrong, are not the unit.
    m_sim.writeRaw(QByteArray("OK\r\n"), false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("校验字节错误"));
    m_sim.writeRaw(QByteArray::fromHex("E0A205B00A3325FF"), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->bufferSize(), 0, 10000);
    QTest::qWait(100);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    QVERIFY(!g_isOnline);
    // A good frame is, even one nobody asked for.
    m_sim.writeRaw(SimUnit::makeFrame(0xB0, 0x0A, 0x33, QByteArray::fromHex("25")), false);
    QTRY_COMPARE_WITH_TIMEOUT(int(m_worker->getCommunicationStatus()), 1, 10000);
    QVERIFY(g_isOnline);
    m_worker->on_closeCommunication();
    QVERIFY(!g_isOnline);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1);
    QVERIFY(!m_worker->isPortOpen());
}

void tst_SerialWorker::closedPortKeepsQueueUntilReopen()
{
    QVERIFY(openWorker());
    m_worker->on_closeCommunication();
    m_worker->on_sendPacket(makeRequest(0xB7, 0x0B, 0x01, QByteArray::fromHex("01")));
    m_worker->on_sendPacket(makeRequest(0xB7, 0x0B, 0x02, QByteArray::fromHex("02")));
    QTest::qWait(300);
    QCOMPARE(m_worker->queuedCount(), 2);
    QCOMPARE(m_sim.receivedCount(), 0);
    QVERIFY(openWorker()); // a successful open drops them
    QCOMPARE(m_worker->queuedCount(), 0);
    QTest::qWait(200);
    QCOMPARE(m_sim.receivedCount(), 0);
    QCOMPARE(m_returned.size(), 0);
}

void tst_SerialWorker::clearQueuedDataDropsQueue()
{
    m_sim.setSilent(true);
    QVERIFY(openWorker());
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x0C, uint8_t(i), QByteArray::fromHex("01")));
    QCOMPARE(m_worker->queuedCount(), 2); // the first is being written
    QTest::ignoreMessage(QtDebugMsg, " CommunicationComWorker::on_clearQueuedData ");
    QTest::ignoreMessage(QtDebugMsg, "CommunicationComWorker::  on_clearQueuedData   size is: 0");
    m_worker->on_clearQueuedData();
    QCOMPARE(m_worker->queuedCount(), 0);
    QTest::qWait(400);
    QCOMPARE(m_sim.receivedCount(), 1);
}

void tst_SerialWorker::closedQueueKeepsTheNewestWrite()
{
    // Nothing open: a write replaces the queued writes of its parameter and kind (and
    // channel, for kind 2); reads are kept unless they are the same read.
    auto write = [](int id, int kind, uint8_t function, const QByteArray& payload) {
        SystemRequest* r = makeRequest(0xB7, 0x0A, function, payload);
        r->getRequestData()->id = id;
        r->getRequestData()->kind = kind;
        return r;
    };
    for (int i = 0; i < 2000; ++i) {
        m_worker->on_sendPacket(write(632, 5, 0x0C, QByteArray::fromHex("0000") + char(i)));
        m_worker->on_sendPacket(write(633, 5, 0x0D, QByteArray::fromHex("0000") + char(i)));
    }
    QCOMPARE(m_worker->queuedFrames(),
        (QList<QByteArray> { SimUnit::makeFrame(0xB7, 0x0A, 0x0C, QByteArray::fromHex("0000") + char(1999 & 0xFF)),
            SimUnit::makeFrame(0xB7, 0x0A, 0x0D, QByteArray::fromHex("0000") + char(1999 & 0xFF)) }));
    m_worker->on_sendPacket(write(700, 2, 0x40, QByteArray::fromHex("01")));
    m_worker->on_sendPacket(write(700, 2, 0x40, QByteArray::fromHex("02"))); // another channel: kept
    m_worker->on_sendPacket(write(700, 2, 0x40, QByteArray::fromHex("01")));
    QCOMPARE(m_worker->queuedCount(), 4);
    m_worker->on_sendPacket(makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0100")));
    m_worker->on_sendPacket(makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0300")));
    m_worker->on_sendPacket(makeRequest(0xB0, 0x0A, 0x10, QByteArray::fromHex("0100")));
    const QList<QByteArray> queued = m_worker->queuedFrames();
    QCOMPARE(queued.size(), 6);
    QCOMPARE(queued.at(2), SimUnit::makeFrame(0xB7, 0x0A, 0x40, QByteArray::fromHex("02")));
    QCOMPARE(queued.at(3), SimUnit::makeFrame(0xB7, 0x0A, 0x40, QByteArray::fromHex("01")));
    QCOMPARE(queued.at(4), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray::fromHex("0300")));
    QCOMPARE(queued.at(5), SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray::fromHex("0100")));
    // An open drops what was queued; with the port open nothing is replaced.
    QVERIFY(openWorker());
    QCOMPARE(m_worker->queuedCount(), 0);
    m_sim.setSilent(true);
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(write(634, 5, 0x0E, QByteArray::fromHex("0000") + char(i)));
    QCOMPARE(m_worker->queuedCount(), 2); // the first is being written
}

void tst_SerialWorker::linkControlWrittenThenClosed_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("port open: written, then closed") << true;
    QTest::newRow("port closed: given back unwritten") << false;
}

void tst_SerialWorker::linkControlWrittenThenClosed()
{
    QFETCH(bool, open);
    if (open)
        QVERIFY(openWorker());
    // A write is on its way when the link-control write comes: both go out, in order.
    SystemRequest* before = makeRequest(0xB7, 0x0A, 0x0C, QByteArray::fromHex("4000"));
    SystemRequest* control = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("AA00"));
    control->setClosesTransport(true);
    const QByteArray beforeFrame = frameOf(before); // the close drops it, unanswered
    m_worker->on_sendPacket(before);
    m_worker->on_sendPacket(control);
    QCOMPARE(m_returned.size(), 1);
    QCOMPARE(m_returned.first(), control);
    QCOMPARE(control->getStatus(), int(SystemRequest::StatusClosed));
    QVERIFY(!m_worker->isPortOpen());
    QVERIFY(!m_worker->isSilenceCheckRunning());
    if (open) {
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.receivedCount(), 2, 10000);
        QCOMPARE(m_sim.received().at(0).bytes, beforeFrame);
        QCOMPARE(m_sim.received().at(1).bytes, frameOf(control));
        QCOMPARE(control->getSendCount(), 1);
    } else {
        QTest::qWait(200);
        QCOMPARE(m_sim.receivedCount(), 0);
        QCOMPARE(control->getSendCount(), 0);
    }
}

void tst_SerialWorker::vanishedDeviceIsLostAtOnce()
{
    // The device disappears while linked: the port is closed on its own error and the
    // lost link reported then (not by the silence check, which leaves the port open),
    // and the thread stays idle afterwards: no writes, no busy loop.
    SimUnit unit;
    QVERIFY(unit.start());
    QVERIFY(m_worker->openPort(unit.serialPath()));
    SystemRequest* a = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QVERIFY(g_isOnline);
    bool portOpenAtReport = true;
    int reports = 0;
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this, [&](SystemRequest* r) {
        if (r->getRequestData() && r->getRequestData()->id == 649) {
            ++reports;
            portOpenAtReport = m_worker->isPortOpen();
        }
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("串口错误"));
    unit.vanishSerial();
    QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 10000);
    QVERIFY(!portOpenAtReport);
    QVERIFY(!m_worker->isPortOpen());
    QVERIFY(!g_isOnline);
    QVERIFY(!m_worker->isSilenceCheckRunning());
    SystemRequest* report = m_returned.last();
    QCOMPARE(report->getRequestData()->i16(0), int16_t(2));
    QCOMPARE(replyOf(report), QByteArray::fromHex("1111"));

    const qint64 writes = m_worker->writeCount();
    rusage before {};
    ::getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < 10; ++i) {
        m_worker->on_sendPacket(makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600")));
        QTest::qWait(150);
    }
    rusage after {};
    ::getrusage(RUSAGE_THREAD, &after);
    const auto cpuMs = [](const rusage& r) {
        return qint64(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
    };
    const qint64 used = cpuMs(after) - cpuMs(before);
    qInfo() << "thread CPU time over 1.5 s after the loss:" << used << "ms";
    QCOMPARE(m_worker->writeCount(), writes);
    QCOMPARE(reports, 1);
    QVERIFY2(used < 500, qPrintable(QString::number(used)));
}

void tst_SerialWorker::connectionInfoRecords()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("串口连接信息无效"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), 8889));
    QVERIFY(!m_worker->isPortOpen());
    m_worker->on_changeCommunicationInfo(ConnectionInfo::serial(m_sim.serialPath()));
    QVERIFY(m_worker->isPortOpen());
    QCOMPARE(m_worker->portName(), m_sim.serialPath());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("打开失败!"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::serial(QStringLiteral("/nonexistent/ttyV9")));
    QVERIFY(!m_worker->isPortOpen());
}

void tst_SerialWorker::invalidFramesRefused()
{
    QVERIFY(openWorker());
    auto* empty = new SystemRequest; // a refused encoding leaves length 0
    empty->setRequestData(new RequestData(7, 1, RequestData::Write));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度无效"));
    m_worker->on_sendPacket(empty);
    auto* huge = makeRequest(0xB7, 0x01, 0x01);
    huge->setSendLength(DeviceFrame::MaxFrameSize + 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度无效"));
    m_worker->on_sendPacket(huge);
    m_worker->on_sendPacket(nullptr);
    QCOMPARE(m_worker->queuedCount(), 0);
    QTest::qWait(150);
    QCOMPARE(m_sim.receivedCount(), 0);
}

void tst_SerialWorker::deviceListFromEnvironment()
{
    ScopedEnv ports("V9PC_SERIAL_PORTS", QByteArray(""));
    m_worker->on_scanPorts();
    QCOMPARE(m_worker->getDevicesList(), QStringList());
    ports.set((m_sim.serialPath() + QStringLiteral(",ttyV9X")).toLocal8Bit());
    m_worker->on_scanPorts();
    QCOMPARE(m_worker->getDevicesList(), (QStringList { m_sim.serialPath(), QStringLiteral("ttyV9X") }));
}

void tst_SerialWorker::silenceChecks()
{
    // Three workers on three units at once: a silent unit is reported as lost at the
    // third check (4.5, 7.7, 10.9 s after the open); a worker closed before its check
    // starts and one closed while it runs report nothing.
    m_sim.setSilent(true);
    SimUnit early, late;
    QVERIFY(early.start());
    QVERIFY(late.start());
    early.setSilent(true);
    late.setSilent(true);
    CommunicationComWorker closedEarly, closedLate;
    closedEarly.on_startThread();
    closedLate.on_startThread();
    QSignalSpy earlySpy(&closedEarly, &CommunicationWorker::evt_recvMessage);
    QSignalSpy lateSpy(&closedLate, &CommunicationWorker::evt_recvMessage);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(openWorker());
    QVERIFY(closedEarly.openPort(early.serialPath()));
    QVERIFY(closedLate.openPort(late.serialPath()));
    g_isOnline = true;

    QTest::qWait(1000);
    closedEarly.on_closeCommunication();
    QTRY_VERIFY_WITH_TIMEOUT(closedLate.isSilenceCheckRunning(), 10000);
    QVERIFY(m_worker->isSilenceCheckRunning());
    closedLate.on_closeCommunication();
    QVERIFY(!closedLate.isSilenceCheckRunning());

    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 15000);
    const qint64 at = clock.elapsed();
    qInfo() << "lost-link report" << at << "ms after the open";
    QVERIFY2(at >= 10900 - 700, qPrintable(QString::number(at))); // never before the third check
    SystemRequest* report = m_returned.first();
    QCOMPARE(report->getStatus(), 0);
    QCOMPARE(replyOf(report), QByteArray::fromHex("1111"));
    QVERIFY(report->getRequestData());
    QCOMPARE(report->getRequestData()->id, 649);
    QCOMPARE(report->getRequestData()->kind, 5);
    QCOMPARE(report->getRequestData()->command, uint8_t(0xB7));
    QCOMPARE(report->getRequestData()->i16(0), int16_t(2));
    QVERIFY(!g_isOnline);
    QVERIFY(!m_worker->isSilenceCheckRunning()); // stopped until the next open

    QTest::qWait(1500);
    QCOMPARE(m_returned.size(), 1);
    QCOMPARE(earlySpy.size(), 0);
    QCOMPARE(lateSpy.size(), 0);
}

QTEST_GUILESS_MAIN(tst_SerialWorker)
#include "tst_SerialWorker.moc"
