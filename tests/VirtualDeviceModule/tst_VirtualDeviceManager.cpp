/*
 * Exercises the virtual device manager through its public signals and calls. It checks that
 * getInstance returns one shared object whose executor lives in a separate running device thread,
 * and that the attribute table is filled before that thread starts. Requests leave as
 * SystemRequest objects on evt_sendMsg; replies come back on evt_recvMsg and surface as
 * evt_updateUi reports. WindowRelay copies the main window's two connections, so changes reach the
 * manager as they do at start-up. The afterPosted callbacks and stop() are checked for ordering
 * and thread shutdown. cleanup deletes the instance and clears g_isInputView after every test, so
 * no test inherits another's manager or view flag.
 */
#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/VirtualDeviceExecutor.h"
#include "VirtualDeviceModule/VirtualDeviceManager.h"
#include "config/UIGlobalConfig.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// Stands in for the main window: start-up connects its signal to the manager twice.
class WindowRelay : public QObject
{
    Q_OBJECT
public:
    // The first connection is queued, so the manager's evt_dataChanged fires only once control
    // returns to the event loop. The second uses the default connection type, so
    // resetDeviceAttributes runs at emission time when relay and manager share a thread.
    explicit WindowRelay(VirtualDeviceManager* m)
    {
        connect(this, &WindowRelay::evt_dataChanged, m, &VirtualDeviceManager::evt_dataChanged, Qt::QueuedConnection);
        connect(this, &WindowRelay::evt_dataChanged, m, &VirtualDeviceManager::resetDeviceAttributes);
    }
signals:
    void evt_dataChanged(RequestData* data);
};

// The virtual device manager: its thread, its relays and its end.
class tst_VirtualDeviceManager : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void oneInstanceOneThread();
    void attributesExistFromTheStart();
    void realDataRunsInTheDeviceThread();
    void changeFollowsTheViewShownWhenEmitted();
    void relaysRequestsUpToTheCommunicationLayer();
    void afterPostedComesBehindTheChangesRequest();
    void stopEndsTheThreadBeforeTheCommunicationManagerGoes();
};

void tst_VirtualDeviceManager::cleanup()
{
    // Deleting here lets every test begin from getInstance without a manager left running by the
    // test before it.
    delete VirtualDeviceManager::getInstance();
    // changeFollowsTheViewShownWhenEmitted sets the flag, and a failing check there returns before
    // it is cleared again.
    g_isInputView = false;
}

void tst_VirtualDeviceManager::oneInstanceOneThread()
{
    VirtualDeviceManager* first = VirtualDeviceManager::getInstance();
    VirtualDeviceManager* second = VirtualDeviceManager::getInstance();
    QCOMPARE(first, second);
    QVERIFY(first->deviceThread()->isRunning());
    QVERIFY(first->deviceThread() != QThread::currentThread());
    // The executor has been moved into the device thread, so queued calls to it run there and not
    // in the test thread.
    QCOMPARE(first->executor()->thread(), first->deviceThread());
}

void tst_VirtualDeviceManager::attributesExistFromTheStart()
{
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    QCOMPARE(m->executor()->attributeCount(), 651);
    int inThread = 0;
    // Runs after the queued on_startThread.
    QMetaObject::invokeMethod(
        m->executor(), [&] { inThread = m->executor()->attributeCount(); }, Qt::BlockingQueuedConnection);
    QCOMPARE(inThread, 651);
}

void tst_VirtualDeviceManager::realDataRunsInTheDeviceThread()
{
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    // Atomic because the direct connection writes it from the device thread while the test thread
    // reads it.
    std::atomic<QThread*> where { nullptr };
    connect(
        m->executor(), &VirtualDeviceExecutor::evt_updateUi, this,
        [&](RequestData* d) {
            if (d->id == 667)
                where = QThread::currentThread();
        },
        Qt::DirectConnection);
    QList<int> reports;
    // The manager's relay is delivered in the test thread, which takes ownership of each report
    // and deletes it.
    connect(m, &VirtualDeviceManager::evt_updateUi, this, [&](RequestData* d) {
        reports << d->id;
        delete d;
    });
    // Nothing forwards outgoing requests in this test, so each one is deleted as it arrives.
    connect(m, &VirtualDeviceManager::evt_sendMsg, this, [](void* r) { delete static_cast<SystemRequest*>(r); });
    emit m->evt_RealData();
    QTRY_COMPARE_WITH_TIMEOUT(reports, QList<int>() << 667, 3000);
    QCOMPARE(where.load(), m->deviceThread());
    m->stop(); // the read-all rows end with the thread before any has fired
}

void tst_VirtualDeviceManager::changeFollowsTheViewShownWhenEmitted()
{
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    QList<QByteArray> frames;
    connect(m, &VirtualDeviceManager::evt_sendMsg, this, [&](void* r) {
        auto* request = static_cast<SystemRequest*>(r);
        frames << QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength());
        delete request;
    });
    WindowRelay window(m);
    // Builds a write to register id carrying a 16-bit value and emits it the way the window would.
    auto change = [&window](int id, int value) {
        auto* d = RequestData::write(5, id);
        d->setU16(0, uint16_t(value));
        emit window.evt_dataChanged(d);
    };
    // The view changes between user actions, never within one.
    g_isInputView = true;
    change(100, 1);
    // Waiting for the first frame before clearing the flag keeps each change entirely inside one
    // view setting.
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 1, 3000);
    g_isInputView = false;
    // Id 49 is below 50 and id 101 is not, so the two changes test both sides of the bank rule
    // under the output view.
    change(49, 2);
    change(101, 3);
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 3, 3000);
    QCOMPARE(uint8_t(frames[0][4]), uint8_t(0x81)); // input bank
    QCOMPARE(uint8_t(frames[1][4]), uint8_t(0x01)); // ids below 50 never move
    QCOMPARE(uint8_t(frames[2][4]), uint8_t(0x01)); // output bank again
}

// The manager's call back comes once the change's request has been relayed, in the
// manager's thread, whatever the device thread was busy with.
void tst_VirtualDeviceManager::afterPostedComesBehindTheChangesRequest()
{
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    QStringList log;
    connect(m, &VirtualDeviceManager::evt_sendMsg, this, [&](void* r) {
        auto* request = static_cast<SystemRequest*>(r);
        log << QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength()).toHex();
        delete request;
    });
    // Each relayed change queues a callback; the check inside it fails if afterPosted runs
    // callbacks outside the manager's thread.
    connect(m, &VirtualDeviceManager::evt_dataChanged, this, [&] {
        m->afterPosted([&] {
            QCOMPARE(QThread::currentThread(), thread());
            log << QStringLiteral("taken");
        });
    });
    WindowRelay window(m);
    for (int value : { 1, 2 }) {
        auto* d = RequestData::write(5, 100);
        d->setU16(0, uint16_t(value));
        emit window.evt_dataChanged(d);
    }
    // The second change to the register is held: taken, nothing sent yet.
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 3, 10000);
    QCOMPARE(log.at(1), QStringLiteral("taken"));
    QCOMPARE(log.at(2), QStringLiteral("taken"));
    // Only the first change produced a frame, and it comes before both callbacks in the log.
    QVERIFY(log.at(0).startsWith(QStringLiteral("e0a2")));
    m->stop();
    // After stop, a callback given to afterPosted does not run, even once the test thread's posted
    // events have been processed.
    m->afterPosted([&] { log << QStringLiteral("after stop"); });
    QCoreApplication::processEvents();
    QVERIFY(!log.contains(QStringLiteral("after stop")));
}

void tst_VirtualDeviceManager::relaysRequestsUpToTheCommunicationLayer()
{
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    QList<SystemRequest*> sent;
    connect(m, &VirtualDeviceManager::evt_sendMsg, this, [&](void* r) { sent << static_cast<SystemRequest*>(r); });
    // SystemData 15 with false yields exactly one outgoing request, whose frame the next check
    // fixes byte for byte.
    emit m->evt_systemFunc(new SystemData(15), false);
    QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 1, 3000);
    SystemRequest* request = sent.first();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength()),
        QByteArray::fromHex("E0A204B0010697"));
    // A request given back through the manager is consumed in the device thread.
    QList<RequestData*> reports;
    connect(m, &VirtualDeviceManager::evt_updateUi, this, [&](RequestData* d) { reports << d; });
    // A known id is set so the report produced from this reply can be matched.
    request->getRequestData()->id = 632;
    const QByteArray reply = QByteArray::fromHex("E0A205B00A0C2A"
                                                 "10");
    request->setRecvData(reinterpret_cast<const uint8_t*>(reply.constData()), reply.size());
    emit m->evt_recvMsg(request);
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 3000);
    RequestData* report = reports.first();
    QCOMPARE(report->id, 632);
    // The reply's bytes are E0 A2 05 B0 0A 0C 2A 10, and the report's first payload byte is 0x2A,
    // its seventh byte.
    QCOMPARE(int(report->payload[0]), 0x2A);
    delete report;
}

void tst_VirtualDeviceManager::stopEndsTheThreadBeforeTheCommunicationManagerGoes()
{
    CommunicationManager* comm = CommunicationManager::getInstance();
    // COM mode with a port path that does not exist gives the communication manager a serial setup
    // without a real device.
    comm->changeCommunicationMode(CommunicationModeCom);
    VirtualDeviceManager* m = VirtualDeviceManager::getInstance();
    UIGlobalConfig::getInstance()->setPortName(QStringLiteral("/nonexistent/tty"));
    emit m->evt_systemFunc(new SystemData(4), false); // the heartbeat's timers exist
    emit m->evt_systemFunc(new SystemData(16, 1), false);
    emit m->evt_RealData();
    // Queued, so packets posted before stop wait in the test thread's event queue rather than
    // reaching comm directly.
    connect(m, &VirtualDeviceManager::evt_sendMsg, comm, &CommunicationManager::evt_sendPacket, Qt::QueuedConnection);
    connect(m, &VirtualDeviceManager::evt_updateUi, this, [](RequestData* d) { delete d; });
    QThread* thread = m->deviceThread();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isRunning(), 1000);
    // Gives the heartbeat, the system call and the real-data request time to start work in the
    // device thread before it is stopped.
    QTest::qWait(200);
    m->stop();
    // stop returns only after the device thread has finished, so nothing in it can still post to
    // comm.
    QVERIFY(thread->isFinished());
    // Several rounds deliver queued packets and any events those deliveries post before comm is
    // deleted.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
    delete comm;
    delete m; // stops nothing twice
}

QTEST_GUILESS_MAIN(tst_VirtualDeviceManager)
#include "tst_VirtualDeviceManager.moc"
