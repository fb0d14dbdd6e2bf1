// The reply matching that the transport workers share, through the serial worker on a
// pseudo-terminal and the TCP worker on 127.0.0.1. The worker runs in the test thread
// here, so the test decides when it takes in what the unit sent.
#include "CommunicationModule/CommunicationComWorker.h"
#include "CommunicationModule/CommunicationTcpWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/RequestFrames.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using namespace RequestFrames;

// Waits until done without running the event loop: the worker takes nothing in meanwhile.
bool waitOutsideEventLoop(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

} // namespace

class tst_CommunicationWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answerBeforeTheResendIsWrittenIsTaken_data();
    void answerBeforeTheResendIsWrittenIsTaken();

private:
    bool openWorker(CommunicationMode mode);
    // What a send tick does once a request is overdue: it is taken off the queue to be
    // written again.
    void resendNow(CommunicationMode mode);

    std::unique_ptr<SimUnit> m_sim;
    std::unique_ptr<CommunicationWorker> m_worker;
    QList<SystemRequest*> m_returned;
};

void tst_CommunicationWorker::initTestCase()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
}

void tst_CommunicationWorker::init()
{
    // A unit of its own for each case: no late answer of one reaches the next.
    m_sim = std::make_unique<SimUnit>();
    QVERIFY(m_sim->start());
}

void tst_CommunicationWorker::cleanup()
{
    m_worker.reset();
    m_sim.reset();
    LinkTiming::setScale(1.0);
    qDeleteAll(m_returned);
    m_returned.clear();
}

bool tst_CommunicationWorker::openWorker(CommunicationMode mode)
{
    if (mode == CommunicationModeTcp)
        m_worker = std::make_unique<CommunicationTcpWorker>();
    else
        m_worker = std::make_unique<CommunicationComWorker>();
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this,
        [this](SystemRequest* request) { m_returned << request; });
    m_worker->on_startThread();
    if (mode != CommunicationModeTcp)
        return static_cast<CommunicationComWorker*>(m_worker.get())->openPort(m_sim->serialPath());
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim->tcpPort()));
    return QTest::qWaitFor(
        [this] { return m_worker->getCommunicationInitFlag() && m_sim->tcpClientCount() >= 1; }, 10000);
}

void tst_CommunicationWorker::resendNow(CommunicationMode mode)
{
    if (mode == CommunicationModeTcp) {
        static_cast<CommunicationTcpWorker*>(m_worker.get())->on_timeout();
        return;
    }
    auto* com = static_cast<CommunicationComWorker*>(m_worker.get());
    com->Func_Pack_Check(); // the overdue request goes back to the head of the queue
    com->funcSendMessage();
}

void tst_CommunicationWorker::answerBeforeTheResendIsWrittenIsTaken_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("serial") << int(CommunicationModeCom);
    QTest::newRow("tcp") << int(CommunicationModeTcp);
}

void tst_CommunicationWorker::answerBeforeTheResendIsWrittenIsTaken()
{
    // Every answer to the read comes twice the reply time-out late. The first one is in
    // when the request, overdue, has been taken off the queue to be written again and
    // that write has not been made yet: it is the request's answer. The second write
    // would be answered late too, so the request would time out if the first answer were
    // dropped.
    QFETCH(int, mode);
    const auto transport = CommunicationMode(mode);
    LinkTiming::setScale(0.25);
    const int timeoutMs = ReplyPolicy::replyTimeoutMs();
    m_sim->setRegister(0x0A, 0x61, QByteArray::fromHex("22"));
    SimUnit::ReplyFault late;
    late.kind = SimUnit::ReplyFault::Delay;
    late.match = QByteArray::fromHex("E0A204B00A61");
    late.count = -1;
    late.delayMs = 2 * timeoutMs;
    m_sim->addReplyFault(late);
    QVERIFY(openWorker(transport));

    SystemRequest* read = makeRequest(0xB0, 0x0A, 0x61);
    read->setMaxSends(2);
    const QByteArray answer = SimUnit::makeFrame(0xB0, 0x0A, 0x61, QByteArray::fromHex("22"));
    const qint64 sentBefore = m_sim->bytesSent();
    m_worker->on_sendPacket(read);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->receivedCount(), 1, 10000);
    // Sent by the unit after the time-out of the first write, not yet taken in.
    QVERIFY(waitOutsideEventLoop([&] { return m_sim->bytesSent() >= sentBefore + answer.size(); }, 30000));
    resendNow(transport);

    QTRY_VERIFY_WITH_TIMEOUT(m_returned.contains(read), 4 * timeoutMs + 10000);
    QCOMPARE(read->getStatus(), int(SystemRequest::StatusReplied));
    QCOMPARE(replyOf(read), answer);
    // The second write was called off, or made before the answer was taken in (its own
    // answer is then owed and dropped).
    QVERIFY(m_sim->receivedCount() <= 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->bytesSent() - sentBefore, m_sim->receivedCount() * answer.size(), 10000);

    // The link goes on: the next request is written and answered.
    m_sim->setRegister(0x0A, 0x02, QByteArray::fromHex("16"));
    SystemRequest* next = makeRequest(0xB0, 0x0A, 0x02);
    m_worker->on_sendPacket(next);
    QTRY_VERIFY_WITH_TIMEOUT(m_returned.contains(next), 4 * timeoutMs + 10000);
    QCOMPARE(next->getStatus(), int(SystemRequest::StatusReplied));
    QCOMPARE(replyOf(next), SimUnit::makeFrame(0xB0, 0x0A, 0x02, QByteArray::fromHex("16")));
}

QTEST_GUILESS_MAIN(tst_CommunicationWorker)
#include "tst_CommunicationWorker.moc"
