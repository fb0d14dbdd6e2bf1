// The communication manager and executor: worker replacement, threads, relays and
// the values other threads read.
#include "CommunicationModule/CommunicationComWorker.h"
#include "CommunicationModule/CommunicationExecutor.h"
#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/CommunicationTcpWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/RequestFrames.h"
#include "support/SimUnit.h"

#include <QPointer>
#include <QSerialPort>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

using namespace RequestFrames;

// Collects the requests a manager gives back, and deletes them at the end.
struct Returned
{
    // The manager is the context object, so a signal from a worker thread runs the lambda in the
    // manager's thread, the only place list is touched.
    explicit Returned(CommunicationManager* manager)
    {
        QObject::connect(manager, &CommunicationManager::evt_recvMessage, manager,
            [this](SystemRequest* request) { list << request; });
    }
    ~Returned() { qDeleteAll(list); }
    QList<SystemRequest*> list;
};

// True when another opener can take the port, i.e. nobody holds it.
bool portIsFree(const QString& path)
{
    // If ReadWrite cannot be opened, the port counts as held; on success the probe closes at once
    // so it does not hold the port itself.
    QSerialPort probe;
    probe.setPortName(path);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

} // namespace

class tst_CommunicationManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void statusZeroBeforeAnyWorker();
    void getInstanceIsOneObject();
    void comThenTcpLeavesOneTcpWorker();
    void unknownModeKeepsOldWorker();
    void sameModeReplacesWorker();
    void requestRightAfterModeChangeReachesNewWorker_data();
    void requestRightAfterModeChangeReachesNewWorker();
    void requestsPostedToOldWorkerDieWithIt();
    void noWorkerDropsRecords();
    void everyPacketIsReportedTaken_data();
    void everyPacketIsReportedTaken();
    void statusAndInitFlagFollowTheWorker();
    void callsFromAnotherThreadDuringSwitches();

private:
    // Started once for every test; init resets its silence, delay, serial input and log.
    SimUnit m_sim;
};

void tst_CommunicationManager::initTestCase()
{
    QVERIFY(m_sim.start());
}

void tst_CommunicationManager::cleanupTestCase()
{
    m_sim.stop();
}

void tst_CommunicationManager::init()
{
    m_sim.setSilent(false);
    m_sim.setReplyDelay(0);
    m_sim.flushSerialInput();
    m_sim.clearLog();
}

void tst_CommunicationManager::statusZeroBeforeAnyWorker()
{
    CommunicationManager manager;
    // With no mode chosen yet: status 0, flag false, mode 0, and no worker.
    QCOMPARE(int(manager.getCommunicationStatus()), 0);
    QCOMPARE(manager.getCommunicationInitFlag(), false);
    QCOMPARE(int(manager.getCommunicationMode()), 0);
    QVERIFY(manager.executor()->worker() == nullptr);
}

void tst_CommunicationManager::getInstanceIsOneObject()
{
    // The global is set only by the first getInstance call and cleared by the destructor.
    QVERIFY(g_communicationManager == nullptr);
    CommunicationManager* first = CommunicationManager::getInstance();
    QVERIFY(first);
    QCOMPARE(CommunicationManager::getInstance(), first);
    QCOMPARE(g_communicationManager, first);
    QTest::ignoreMessage(QtDebugMsg, "CommunicationManager~");
    delete first;
    QVERIFY(g_communicationManager == nullptr);
}

void tst_CommunicationManager::comThenTcpLeavesOneTcpWorker()
{
    CommunicationManager manager;
    Returned returned(&manager);
    QVERIFY(manager.changeCommunicationMode(CommunicationModeCom));
    QPointer<CommunicationWorker> serial = manager.executor()->worker();
    QThread* serialThread = manager.executor()->workerThread();
    QVERIFY(qobject_cast<CommunicationComWorker*>(serial.data()));
    QVERIFY(serialThread && serialThread != QThread::currentThread());
    QCOMPARE(serial->thread(), serialThread);
    QVERIFY(serialThread->isRunning());

    // Atomic because it is written in the serial worker's thread.
    std::atomic<QThread*> destroyedIn { nullptr };
    // A functor without a context object runs in the emitting thread.
    connect(serial.data(), &QObject::destroyed, [&destroyedIn] { destroyedIn = QThread::currentThread(); });

    // Open the port and see a request through it.
    manager.changeCommunicationInfo(QString(), ConnectionInfo::serial(m_sim.serialPath()));
    SystemRequest* request = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("6600"));
    const QByteArray frame = frameOf(request);
    emit manager.evt_sendPacket(request);
    QTRY_COMPARE_WITH_TIMEOUT(returned.list.size(), 1, 5000);
    QCOMPARE(replyOf(returned.list.first()), frame);
    // While the serial worker lives it holds the port, so a second opener fails.
    QVERIFY(!portIsFree(m_sim.serialPath()));

    QVERIFY(manager.changeCommunicationMode(CommunicationModeTcp));
    // CommunicationModeTcp reads back as 5.
    QCOMPARE(int(manager.getCommunicationMode()), 5);
    // By the time changeCommunicationMode returns, the old worker has been deleted.
    QVERIFY(serial.isNull());
    QVERIFY(destroyedIn.load() == serialThread); // torn down in its own thread
    CommunicationWorker* tcp = manager.executor()->worker();
    QVERIFY(qobject_cast<CommunicationTcpWorker*>(tcp));
    QThread* tcpThread = manager.executor()->workerThread();
    QVERIFY(tcpThread && tcpThread != QThread::currentThread());
    QCOMPARE(tcp->thread(), tcpThread);
    QVERIFY(tcpThread->isRunning());
    // Deleting the serial worker released the port.
    QVERIFY(portIsFree(m_sim.serialPath()));
    // The worker is not a child of the executor.
    QCOMPARE(manager.executor()->findChildren<CommunicationWorker*>().size(), 0);
}

void tst_CommunicationManager::unknownModeKeepsOldWorker()
{
    CommunicationManager manager;
    QVERIFY(manager.changeCommunicationMode(CommunicationModeCom));
    CommunicationWorker* worker = manager.executor()->worker();
    QThread* thread = manager.executor()->workerThread();
    // Mode 7 has no worker: the change succeeds and the mode is stored, but the worker and its
    // thread are untouched.
    QVERIFY(manager.changeCommunicationMode(CommunicationMode(7)));
    QCOMPARE(int(manager.getCommunicationMode()), 7);
    QCOMPARE(manager.executor()->worker(), worker);
    QCOMPARE(manager.executor()->workerThread(), thread);
    QVERIFY(thread->isRunning());
}

void tst_CommunicationManager::sameModeReplacesWorker()
{
    CommunicationManager manager;
    QVERIFY(manager.changeCommunicationMode(CommunicationModeTcp));
    QPointer<CommunicationWorker> first = manager.executor()->worker();
    manager.changeCommunicationInfo(QString(), ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    // The init flag turns true once the TCP connection is made, and the unit then sees one client.
    QTRY_VERIFY_WITH_TIMEOUT(manager.getCommunicationInitFlag(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 1, 5000);

    QVERIFY(manager.changeCommunicationMode(CommunicationModeTcp));
    QVERIFY(first.isNull());
    QVERIFY(manager.executor()->worker());
    // The replacement worker starts with the flag false until it connects.
    QCOMPARE(manager.getCommunicationInitFlag(), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.tcpClientCount(), 0, 5000); // the old socket was closed
}

void tst_CommunicationManager::requestRightAfterModeChangeReachesNewWorker_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("serial after TCP") << int(CommunicationModeCom);
    QTest::newRow("TCP after serial") << int(CommunicationModeTcp);
}

void tst_CommunicationManager::requestRightAfterModeChangeReachesNewWorker()
{
    QFETCH(int, mode);
    CommunicationManager manager;
    Returned returned(&manager);
    // The manager starts in the other mode, so the next change really switches workers.
    manager.changeCommunicationMode(mode == CommunicationModeCom ? CommunicationModeTcp : CommunicationModeCom);
    QVERIFY(manager.changeCommunicationMode(CommunicationMode(mode)));
    auto* info = mode == CommunicationModeCom ? ConnectionInfo::serial(m_sim.serialPath())
                                              : ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort());
    manager.changeCommunicationInfo(QString(), info);
    SystemRequest* request = makeRequest(0xB7, 0x01, 0x02, QByteArray::fromHex("0102"));
    const QByteArray frame = frameOf(request);
    // Sent at once after the switch and the connection record, with no wait in between.
    emit manager.evt_sendPacket(request);

    QTRY_COMPARE_WITH_TIMEOUT(returned.list.size(), 1, 5000);
    QCOMPARE(returned.list.first(), request);
    QCOMPARE(replyOf(request), frame); // the unit echoes a write
    QCOMPARE(request->getSendCount(), 1);
    const QList<SimUnit::Received> log = m_sim.received();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().bytes, frame);
    // The unit logs which side, serial or TCP, the frame came in on.
    QCOMPARE(log.first().viaTcp, mode == CommunicationModeTcp);
}

void tst_CommunicationManager::requestsPostedToOldWorkerDieWithIt()
{
    // Requests already posted to the old worker are queued there and deleted with it
    // (the sanitizer build checks that each is deleted once); none reaches the unit
    // or comes back.
    CommunicationManager manager;
    Returned returned(&manager);
    manager.changeCommunicationMode(CommunicationModeCom);
    // Posted straight to the worker through the executor, and pointed at a port that cannot open,
    // so all 20 stay queued.
    for (int i = 0; i < 20; ++i)
        manager.executor()->on_sendPacket(makeRequest(0xB7, 0x01, uint8_t(i), QByteArray::fromHex("01")));
    manager.executor()->changeCommunicationInfo(QString(), ConnectionInfo::serial(QStringLiteral("/nonexistent/tty")));
    QVERIFY(manager.changeCommunicationMode(CommunicationModeCom));
    QTest::qWait(200);
    QCOMPARE(returned.list.size(), 0);
    // The unit received nothing at all.
    QCOMPARE(m_sim.receivedCount(), 0);
}

void tst_CommunicationManager::noWorkerDropsRecords()
{
    CommunicationManager manager;
    Returned returned(&manager);
    // With no worker, the connection record and the request are both dropped with warnings.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("连接信息被丢弃"));
    manager.changeCommunicationInfo(QString(), ConnectionInfo::serial(m_sim.serialPath()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("请求被丢弃"));
    emit manager.evt_sendPacket(makeRequest(0xB0, 0x01, 0x02));
    QTest::qWait(50);
    QCOMPARE(returned.list.size(), 0);
    manager.closeCommunication();
    // Close and clear are called with no worker, and the status stays 0.
    manager.clearQueuedData();
    QCOMPARE(int(manager.getCommunicationStatus()), 0);
}

void tst_CommunicationManager::everyPacketIsReportedTaken_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<bool>("null");
    QTest::newRow("serial worker") << true << false;
    QTest::newRow("no worker") << false << false;
    QTest::newRow("no packet") << true << true;
}

// Each packet handed to the transport is reported taken once: from the worker's thread
// after its send when there is a worker, at once when the packet is dropped.
void tst_CommunicationManager::everyPacketIsReportedTaken()
{
    QFETCH(bool, worker);
    QFETCH(bool, null);
    CommunicationManager manager;
    Returned returned(&manager);
    if (worker) {
        QVERIFY(manager.changeCommunicationMode(CommunicationModeCom));
        manager.changeCommunicationInfo(QString(), ConnectionInfo::serial(m_sim.serialPath()));
    }
    // Atomic because the lambda may run in the worker's thread.
    std::atomic<int> taken { 0 };
    std::atomic<bool> onMainThread { false };
    QThread* main = QThread::currentThread();
    // Gone before the counters it writes.
    struct Connection
    {
        QMetaObject::Connection c;
        ~Connection() { QObject::disconnect(c); }
    } counting { connect(
        manager.executor(), &CommunicationExecutor::evt_packetTaken, this,
        [&] {
            // The direct connection runs the lambda in the emitting thread, which is what
            // onMainThread records.
            onMainThread = QThread::currentThread() == main;
            ++taken;
        },
        Qt::DirectConnection) };
    // The manager's relay of evt_packetTaken must fire exactly once.
    QSignalSpy relayed(&manager, &CommunicationManager::evt_packetTaken);
    if (!worker)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("请求被丢弃"));
    emit manager.evt_sendPacket(null ? nullptr : makeRequest(0xB7, 0x01, 0x02, QByteArray::fromHex("0102")));
    QTRY_COMPARE_WITH_TIMEOUT(relayed.size(), 1, 10000);
    QCOMPARE(taken.load(), 1);
    // Reported from the main thread when the packet was dropped or null; from the worker's thread
    // otherwise.
    QCOMPARE(onMainThread.load(), !worker || null);
    if (worker && !null)
        QTRY_COMPARE_WITH_TIMEOUT(returned.list.size(), 1, 10000); // and it was sent
    // Pending events are processed, so a second relay would show up here.
    QTest::qWait(0);
    QCOMPARE(relayed.size(), 1);
}

void tst_CommunicationManager::statusAndInitFlagFollowTheWorker()
{
    CommunicationManager manager;
    Returned returned(&manager);
    manager.changeCommunicationMode(CommunicationModeCom);
    manager.changeCommunicationInfo(QString(), ConnectionInfo::serial(m_sim.serialPath()));
    // The status stays 0 until a reply has been received.
    QCOMPARE(int(manager.getCommunicationStatus()), 0);
    emit manager.evt_sendPacket(makeRequest(0xB0, 0x0A, 0x20));
    QTRY_COMPARE_WITH_TIMEOUT(returned.list.size(), 1, 5000);
    QCOMPARE(int(manager.getCommunicationStatus()), 1);
    QCOMPARE(manager.getCommunicationInitFlag(), false); // the serial worker never answers true

    // A fresh worker starts again from nothing received.
    manager.changeCommunicationMode(CommunicationModeTcp);
    QCOMPARE(int(manager.getCommunicationStatus()), 0);
    QCOMPARE(manager.getCommunicationInitFlag(), false);
    manager.changeCommunicationInfo(QString(), ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
    QTRY_VERIFY_WITH_TIMEOUT(manager.getCommunicationInitFlag(), 5000);
    // A TCP worker that is connected but has received nothing still reports 0.
    QCOMPARE(int(manager.getCommunicationStatus()), 0);
    emit manager.evt_sendPacket(makeRequest(0xB0, 0x0A, 0x20));
    QTRY_COMPARE_WITH_TIMEOUT(returned.list.size(), 2, 5000);
    QCOMPARE(int(manager.getCommunicationStatus()), 1);

    manager.closeCommunication();
    // Closing clears the init flag.
    QTRY_VERIFY_WITH_TIMEOUT(!manager.getCommunicationInitFlag(), 5000);
    QCOMPARE(int(manager.getCommunicationStatus()), 1); // stays 1 for the worker's life
}

void tst_CommunicationManager::callsFromAnotherThreadDuringSwitches()
{
    // The device thread reads the status and asks for close and clear while the GUI
    // thread replaces workers; nothing it does may touch a worker being deleted.
    CommunicationManager manager;
    Returned returned(&manager);
    manager.changeCommunicationMode(CommunicationModeTcp);
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    // Stands in for the device thread: it reads the three values over and over.
    std::thread device([&] {
        while (!stop) {
            const int status = manager.getCommunicationStatus();
            const bool init = manager.getCommunicationInitFlag();
            Q_UNUSED(init)
            const int mode = manager.getCommunicationMode();
            // qFatal ends the whole process, since a failed check in this thread cannot report
            // through QTest.
            if (status < 0 || status > 1 || mode < 0)
                qFatal("bad value read across threads");
            // Every 4096 reads it also asks for clear and close, to overlap the switches below.
            if (++reads % 4096 == 0) {
                manager.clearQueuedData();
                manager.closeCommunication();
            }
        }
    });
    for (int i = 0; i < 12; ++i) {
        // Alternates modes, so each pass deletes the previous worker and creates a new one.
        manager.changeCommunicationMode(i % 2 ? CommunicationModeCom : CommunicationModeTcp);
        manager.changeCommunicationInfo(QString(),
            i % 2 ? ConnectionInfo::serial(m_sim.serialPath())
                  : ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), m_sim.tcpPort()));
        emit manager.evt_sendPacket(makeRequest(0xB0, 0x0A, 0x20));
        QTest::qWait(30);
    }
    stop = true;
    device.join();
    // Enough reads happened that the device thread ran while workers were being replaced.
    QVERIFY(reads > 100);
    // A worker is still in place after the last switch.
    QVERIFY(manager.executor()->worker());
}

QTEST_GUILESS_MAIN(tst_CommunicationManager)
#include "tst_CommunicationManager.moc"
