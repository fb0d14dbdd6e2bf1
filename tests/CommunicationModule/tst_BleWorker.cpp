// The Bluetooth LE transport worker against the simulated unit behind a fake link:
// discovery, the characteristic and its notifications, frames in pieces of 20 bytes,
// replies over one or several notifications, and the worker interface's duties.
// The worker runs in the test thread here; its timers run in the test's event loop.
#include "CommunicationModule/BleLink.h"
#include "CommunicationModule/CommunicationBleWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/FakeBleLink.h"
#include "support/RequestFrames.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace RequestFrames;

// init gives each test a fresh simulated unit and worker; cleanup checks that destroying the
// worker left no fake link alive.
class tst_BleWorker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectsAndFindsCharacteristic();
    void notReady_data();
    void notReady();
    void framesGoOutInPieces_data();
    void framesGoOutInPieces();
    void writeAndReply();
    void replyOverSeveralNotifications();
    void twoRequestsInOrder();
    void ignoredNotifications();
    void replyWithNobodyWaitingDropped();
    void unansweredRequestExpires_data();
    void unansweredRequestExpires();
    void linkControlWrittenThenClosed_data();
    void linkControlWrittenThenClosed();
    void statusOnlineFlagAndClose();
    void newRecordReplacesLink();
    void connectionInfoRecords();
    void invalidFramesRefused();
    void clearQueuedDataDropsQueue();

private:
    void newWorker();
    void connectWorker();

    // Shared with each FakeBleLink the factory makes, so the unit's counters can still be read
    // after a link is gone.
    std::shared_ptr<FakeBleUnit> m_unit;
    std::unique_ptr<CommunicationBleWorker> m_worker;
    // The link the factory made last. The worker owns it, so the pointer is valid only while that
    // link lives.
    FakeBleLink* m_link = nullptr;
    // Requests the worker gave back through evt_recvMessage; cleanup deletes them.
    QList<SystemRequest*> m_returned;
};

void tst_BleWorker::init()
{
    // Registered so SystemRequest* can travel through queued connections and signal spies.
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    m_unit = std::make_shared<FakeBleUnit>();
    newWorker();
}

void tst_BleWorker::cleanup()
{
    // The worker goes first, so its links are destroyed before linksAlive is checked. g_isOnline
    // is reset so the next test starts offline.
    m_worker.reset();
    QCOMPARE(m_unit->linksAlive, 0);
    qDeleteAll(m_returned);
    m_returned.clear();
    g_isOnline = false;
}

void tst_BleWorker::newWorker()
{
    m_worker = std::make_unique<CommunicationBleWorker>();
    // Warns if the worker asks for any device other than the one connectWorker names.
    m_worker->setLinkFactory([this](const QBluetoothDeviceInfo& device) {
        if (device.name() != QLatin1String("T450"))
            qWarning() << "unexpected device";
        auto link = std::make_unique<FakeBleLink>(m_unit);
        m_link = link.get();
        return link;
    });
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this,
        [this](SystemRequest* request) { m_returned << request; });
    // Called directly in the test thread; no separate thread is started for the worker.
    m_worker->on_startThread();
}

void tst_BleWorker::connectWorker()
{
    // Same name as the factory expects, so no warning appears.
    const QBluetoothDeviceInfo device(
        QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), QStringLiteral("T450"), 0);
    m_worker->on_changeCommunicationInfo(ConnectionInfo::ble(device));
    // Polls with the event loop running, so connection, discovery and notification set-up can
    // finish in steps.
    QTRY_VERIFY_WITH_TIMEOUT(m_worker->isReady(), 10000);
}

void tst_BleWorker::connectsAndFindsCharacteristic()
{
    QVERIFY(!m_worker->isReady());
    connectWorker();
    QCOMPARE(m_unit->connects, 1);
    QCOMPARE(m_unit->discoverRequests, 1); // asked for once connected
    QCOMPARE(m_unit->detailRequests, m_unit->services); // every service found is looked into
    QVERIFY(m_unit->notificationsEnabled);
    // The debug line getCommunicationInitFlag prints is declared as expected.
    QTest::ignoreMessage(QtDebugMsg, "CommunicationBleWorker::getCommunicationInitFlag");
    QVERIFY(m_worker->getCommunicationInitFlag());
}

void tst_BleWorker::notReady_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no characteristic") << "characteristic";
    QTest::newRow("no client configuration descriptor") << "descriptor";
    QTest::newRow("unit not reachable") << "connect";
}

void tst_BleWorker::notReady()
{
    QFETCH(QString, fault);
    // Each row disables exactly one of the three things a ready link needs.
    m_unit->hasCharacteristic = fault != "characteristic";
    m_unit->hasDescriptor = fault != "descriptor";
    m_unit->connectable = fault != "connect";
    const QBluetoothDeviceInfo device(
        QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), QStringLiteral("T450"), 0);
    m_worker->on_changeCommunicationInfo(ConnectionInfo::ble(device));
    // Sent before the link is ready; after a fixed wait it must still be queued, with nothing
    // written.
    m_worker->on_sendPacket(makeRequest(0xB7, 0x01, 0x02, QByteArray::fromHex("03")));
    QTest::qWait(500);
    QVERIFY(!m_worker->isReady());
    QCOMPARE(m_worker->queuedCount(), 1); // waits for the link
    QVERIFY(m_unit->pieces.isEmpty());
}

void tst_BleWorker::framesGoOutInPieces_data()
{
    QTest::addColumn<int>("payload");
    QTest::addColumn<QList<int>>("sizes");
    // The frame is the payload plus 7 bytes: payload 18 gives 25 bytes, sent as 20 + 5; payload
    // 251 gives 258 bytes, twelve pieces of 20 and one of 18.
    QTest::newRow("7-byte frame in one piece") << 0 << QList<int> { 7 };
    QTest::newRow("20-byte frame in one piece") << 13 << QList<int> { 20 };
    QTest::newRow("25-byte frame as 20 + 5") << 18 << QList<int> { 20, 5 };
    QTest::newRow("40-byte frame as 20 + 20") << 33 << QList<int> { 20, 20 };
    QTest::newRow("largest frame, 258 bytes")
        << 251 << QList<int> { 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 18 };
}

void tst_BleWorker::framesGoOutInPieces()
{
    QFETCH(int, payload);
    QFETCH(QList<int>, sizes);
    connectWorker();
    SystemRequest* request = makeRequest(0xB7, 0x02, 0x03, QByteArray(payload, '\x5A'));
    const QByteArray frame = frameOf(request);
    m_worker->on_sendPacket(request);
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->frames.size(), 1, 10000);
    QList<int> got;
    for (const QByteArray& piece : qAsConst(m_unit->pieces))
        got << piece.size();
    QCOMPARE(got, sizes);
    QCOMPARE(m_unit->frames.first(), frame);
    // The static split joins back into the exact frame.
    QCOMPARE(CommunicationBleWorker::pieces(frame).join(), frame);
}

void tst_BleWorker::writeAndReply()
{
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x04, 0x05, QByteArray::fromHex("0102"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), a);
    // The reply is the frame itself, the request counts as successful, and it was written once.
    QCOMPARE(replyOf(a), frameOf(a)); // a write is echoed
    QCOMPARE(a->getStatus(), 0);
    QCOMPARE(a->getSendCount(), 1);
}

void tst_BleWorker::replyOverSeveralNotifications()
{
    // A reply too large for one 20-byte notification, so the worker must join the pieces.
    const QByteArray value(60, '\x3C');
    m_unit->image.setRegister(0x05, 0x06, value);
    connectWorker();
    SystemRequest* a = makeRequest(0xB0, 0x05, 0x06);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), SimUnitImage::frame(0xB0, 0x05, 0x06, value)); // 67 bytes in 4 notifications
    // Nothing is left in the reassembly buffer once the reply is complete.
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_BleWorker::twoRequestsInOrder()
{
    m_unit->image.setRegister(0x01, 0x10, QByteArray::fromHex("A1A2"));
    m_unit->image.setRegister(0x01, 0x11, QByteArray::fromHex("B1B2B3B4"));
    // The unit delays each reply, so b is still queued while a waits for its answer.
    m_unit->replyDelayMs = 40;
    connectWorker();
    SystemRequest* a = makeRequest(0xB0, 0x01, 0x10);
    SystemRequest* b = makeRequest(0xB0, 0x01, 0x11);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(m_returned.at(1), b);
    QCOMPARE(replyOf(a), SimUnitImage::frame(0xB0, 0x01, 0x10, QByteArray::fromHex("A1A2")));
    QCOMPARE(replyOf(b), SimUnitImage::frame(0xB0, 0x01, 0x11, QByteArray::fromHex("B1B2B3B4")));
    QCOMPARE(m_unit->frames.size(), 2); // each written once
}

void tst_BleWorker::ignoredNotifications()
{
    // The unit answers nothing, so only notifications injected through m_link arrive.
    m_unit->silent = true;
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x06, 0x07, QByteArray::fromHex("09"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->waitingCount(), 1, 10000);
    // A short notification that is not the reply, then the right frame on another characteristic;
    // neither completes the request or changes the status from 0.
    m_link->notify(QByteArray::fromHex("BE702200"));
    m_link->notify(frameOf(a), QBluetoothUuid(quint16(0x2A19)));
    QTest::qWait(100);
    QCOMPARE(m_returned.size(), 0);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    // The unit's own characteristic is heard.
    m_link->notify(frameOf(a));
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1);
}

void tst_BleWorker::replyWithNobodyWaitingDropped()
{
    connectWorker();
    // A complete frame with no request waiting is logged and discarded.
    QTest::ignoreMessage(QtDebugMsg, " m_requestData == nullptr");
    m_link->notify(SimUnitImage::frame(0xB7, 0x01, 0x01, QByteArray::fromHex("01")));
    QTest::qWait(100);
    QCOMPARE(m_returned.size(), 0);
    // The dropped bytes do not stay in the buffer to spoil the next reply.
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_BleWorker::unansweredRequestExpires_data()
{
    QTest::addColumn<int>("maxSends");
    QTest::newRow("written once") << 1;
    QTest::newRow("written twice") << 2;
}

void tst_BleWorker::unansweredRequestExpires()
{
    // Never answered: written as often as it may be, then given back timed out.
    QFETCH(int, maxSends);
    m_unit->silent = true;
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x07, 0x08, QByteArray::fromHex("01"));
    a->setMaxSends(maxSends);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->waitingCount(), 1, 10000);
    // The wait allows maxSends reply periods plus a margin.
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, maxSends * ReplyPolicy::ReplyTimeoutMs + 10000);
    // The helper returns an empty string when the request came back timed out after maxSends
    // writes.
    const QString problem = timedOutProblem(m_returned, a, maxSends, m_unit->frames);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_worker->waitingCount(), 0);
}

void tst_BleWorker::linkControlWrittenThenClosed_data()
{
    QTest::addColumn<bool>("ready");
    QTest::newRow("link ready: written, then closed") << true;
    QTest::newRow("no link: given back unwritten") << false;
}

void tst_BleWorker::linkControlWrittenThenClosed()
{
    QFETCH(bool, ready);
    if (ready)
        connectWorker();
    SystemRequest* control = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("AA00"));
    // Marks the request as one after which the worker closes the link.
    control->setClosesTransport(true);
    m_worker->on_sendPacket(control);
    // Not ready right after the send in both rows, whether or not a link was open.
    QVERIFY(!m_worker->isReady());
    if (ready) {
        // The disconnect happens at once, while the frame is seen on the unit only later.
        QVERIFY(m_unit->disconnected);
        QTRY_VERIFY_WITH_TIMEOUT(!m_unit->frames.isEmpty(), 10000);
    }
    // An empty result means the request came back in the way its row expects.
    const QString problem = closedProblem(m_returned, control, ready, m_unit->frames);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_BleWorker::statusOnlineFlagAndClose()
{
    g_isOnline = false;
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    connectWorker();
    m_worker->on_sendPacket(makeRequest(0xB7, 0x08, 0x09, QByteArray::fromHex("01")));
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1);
    QVERIFY(g_isOnline);
    QTest::ignoreMessage(QtDebugMsg, "CommunicationBleWorker::on_closeCommunication");
    m_worker->on_closeCommunication();
    QVERIFY(!g_isOnline);
    QVERIFY(!m_worker->isReady());
    QVERIFY(m_unit->disconnected);
    QCOMPARE(m_unit->linksAlive, 0);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1); // stays 1 for the worker's life
    // Requests wait for the next connect.
    m_worker->on_sendPacket(makeRequest(0xB7, 0x08, 0x0A, QByteArray::fromHex("02")));
    // After a wait the request is still only queued.
    QTest::qWait(400);
    QCOMPARE(m_worker->queuedCount(), 1);
    // Reconnecting sends it, so both requests have now come back.
    connectWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
}

void tst_BleWorker::newRecordReplacesLink()
{
    // Connecting again replaces the link: two connects, but only one link still alive.
    connectWorker();
    connectWorker();
    QCOMPARE(m_unit->connects, 2);
    QCOMPARE(m_unit->linksAlive, 1);
}

void tst_BleWorker::connectionInfoRecords()
{
    // A serial record is refused with a warning and nullptr is ignored; neither starts a
    // connection.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("蓝牙连接信息无效"));
    m_worker->on_changeCommunicationInfo(ConnectionInfo::serial(QStringLiteral("/dev/null")));
    m_worker->on_changeCommunicationInfo(nullptr);
    QTest::qWait(50);
    QCOMPARE(m_unit->connects, 0);
    QVERIFY(!m_worker->isReady());
}

void tst_BleWorker::invalidFramesRefused()
{
    connectWorker();
    // A request with request data but no frame is refused.
    auto* empty = new SystemRequest;
    empty->setRequestData(new RequestData(7, 1, RequestData::Write));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度无效"));
    m_worker->on_sendPacket(empty);
    auto* huge = makeRequest(0xB7, 0x01, 0x01);
    // One byte over the largest frame is refused too; nullptr is ignored, and none of the three is
    // queued.
    huge->setSendLength(DeviceFrame::MaxFrameSize + 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度无效"));
    m_worker->on_sendPacket(huge);
    m_worker->on_sendPacket(nullptr);
    QCOMPARE(m_worker->queuedCount(), 0);
    // The wait shows that nothing is written later either.
    QTest::qWait(350);
    QVERIFY(m_unit->pieces.isEmpty());
}

void tst_BleWorker::clearQueuedDataDropsQueue()
{
    // The unit stays silent, so the first request keeps waiting and the other two stay queued.
    m_unit->silent = true;
    connectWorker();
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x0C, uint8_t(i), QByteArray::fromHex("01")));
    QCOMPARE(m_worker->queuedCount(), 2); // the first went out at once
    QTest::ignoreMessage(QtDebugMsg, "CommunicationBleWorker::on_clearQueuedData");
    m_worker->on_clearQueuedData();
    QCOMPARE(m_worker->queuedCount(), 0);
    QTest::qWait(400);
    // Only the request already sent reached the unit.
    QCOMPARE(m_unit->frames.size(), 1);
}

QTEST_GUILESS_MAIN(tst_BleWorker)
#include "tst_BleWorker.moc"
