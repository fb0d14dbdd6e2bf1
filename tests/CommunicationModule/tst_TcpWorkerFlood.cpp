// The TCP transport worker against a peer that floods its connection with noise: the
// worker takes it in chunks no larger than its gathering holds, nothing of it piles up
// in memory or in a log line, and the link answers again once the flood is over.
#include "CommunicationModule/CommunicationTcpWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/LogLineWatch.h"
#include "support/RequestFrames.h"
#include "support/SimUnit.h"

#include <QtTest>

#include <memory>

using namespace RequestFrames;

class tst_TcpWorkerFlood : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void floodIsTakenAChunkAtATime();

private:
    SimUnit m_sim;
};

void tst_TcpWorkerFlood::initTestCase()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_sim.start());
}

void tst_TcpWorkerFlood::cleanupTestCase()
{
    m_sim.stop();
}

void tst_TcpWorkerFlood::floodIsTakenAChunkAtATime()
{
    CommunicationTcpWorker worker;
    QList<SystemRequest*> returned;
    const auto freeReturned = qScopeGuard([&returned] { qDeleteAll(returned); });
    connect(&worker, &CommunicationWorker::evt_recvMessage, this,
        [&returned](SystemRequest* request) { returned << request; });
    worker.on_startThread();
    worker.on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    QTRY_VERIFY_WITH_TIMEOUT(worker.getCommunicationInitFlag(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.tcpClientCount() >= 1, 10000);

    // The unit hands out noise only as fast as the worker's side takes it.
    const qint64 flood = 16 * 1024 * 1024;
    auto log = std::make_unique<LogLineWatch>(true); // the dropped noise's warnings stay out of the test log
    m_sim.streamNoise(flood, true);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.bytesSent(), flood, 120000);

    // Read behind the rest of the flood, the request is still answered (its first answer
    // may fall into a frame the noise seemed to start; then it is asked again).
    const QByteArray value = QByteArray::fromHex("0A0B0C");
    m_sim.setRegister(0x03, 0x01, value);
    SystemRequest* read = makeRequest(0xB0, 0x03, 0x01);
    read->setMaxSends(ReplyPolicy::RequestAttempts); // as the device layer asks a read
    worker.on_sendPacket(read);
    QTRY_VERIFY_WITH_TIMEOUT(returned.contains(read), 30000);
    QCOMPARE(read->getStatus(), int(SystemRequest::StatusReplied));
    QCOMPARE(replyOf(read), SimUnit::makeFrame(0xB0, 0x03, 0x01, value));

    const int lines = log->lines();
    const int longest = log->longest();
    log.reset();
    qInfo() << "largest read" << worker.largestRead() << "bytes," << lines << "log lines, the longest" << longest;
    QVERIFY2(worker.largestRead() <= CommunicationTcpWorker::ReceiveLimit,
        qPrintable(QString::number(worker.largestRead())));
    QVERIFY(worker.bufferSize() <= CommunicationTcpWorker::ReceiveLimit);
    QVERIFY2(longest < 200, qPrintable(QString::number(longest)));
    worker.on_closeCommunication();
}

QTEST_MAIN(tst_TcpWorkerFlood)
#include "tst_TcpWorkerFlood.moc"
