// The USB HID transport worker against the simulated unit behind a fake HID bus:
// finding the unit by its ids, frames in output reports, replies from input reports,
// refused reply lengths, and loops that stop before the worker is gone.
// The worker's slots run in the test thread; its two loops run on threads of their own.
#include "CommunicationModule/CommunicationWHidWorker.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/HidBackend.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"
#include "support/FakeHid.h"
#include "support/RequestFrames.h"
#include "support/SimUnitHid.h"
#include "support/SimUnitImage.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace RequestFrames;

namespace {

// Three fake device paths; the mouse carries other vendor and product ids and must never be
// opened.
const QString kUnitA = QStringLiteral("/dev/hidraw-unit-a");
const QString kUnitB = QStringLiteral("/dev/hidraw-unit-b");
const QString kMouse = QStringLiteral("/dev/hidraw-mouse");

// Every interface gets the same usage page and usage, so the worker can only tell them apart by
// vendor id, product id and their order in the backend.
HidInterfaceInfo interfaceOf(const QString& path, quint16 vid, quint16 pid)
{
    HidInterfaceInfo info;
    info.path = path;
    info.vendorId = vid;
    info.productId = pid;
    info.usagePage = 0xFF00;
    info.usage = 0x0001;
    return info;
}

} // namespace

// Each test starts from init with a fresh fake backend, two simulated units with equal ids and a
// worker whose loops are already running.
class tst_HidWorker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startEmptiesTheSemaphores();
    void findsUnitByIds_data();
    void findsUnitByIds();
    void writeAndReply();
    void twoRequestsInOrder();
    void replyLaterThanItsWindow();
    void emptyReportsAreNoReply();
    void replyLengthBeyondReportRefused();
    void frameLongerThanReportGivenBack();
    void connectGivesBackQueued();
    void unansweredRequestExpires_data();
    void unansweredRequestExpires();
    void linkControlWrittenThenClosed_data();
    void linkControlWrittenThenClosed();
    void statusOnlineFlagAndClose();
    void clearQueuedDataDropsQueue();
    void connectionInfoRecords();
    void destroyedWhileBusy();
    void inputReportReply_data();
    void inputReportReply();

private:
    void newWorker();
    void connectWorker(int index = 0);

    // m_scope is given the backend and is reset before it in cleanup, so it never outlives the
    // backend it points to.
    std::unique_ptr<FakeHidBackend> m_backend;
    std::unique_ptr<HidBackendScope> m_scope;
    std::shared_ptr<SimUnitHid> m_unitA;
    std::shared_ptr<SimUnitHid> m_unitB;
    std::unique_ptr<CommunicationWHidWorker> m_worker;
    // Every request the worker gives back through evt_recvMessage; cleanup deletes them.
    QList<SystemRequest*> m_returned;
};

void tst_HidWorker::init()
{
    // Lets SystemRequest* travel through queued signal connections, which a signal emitted on a
    // loop thread needs.
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    m_backend = std::make_unique<FakeHidBackend>();
    m_scope = std::make_unique<HidBackendScope>(m_backend.get());
    m_unitA = std::make_shared<SimUnitHid>();
    m_unitB = std::make_shared<SimUnitHid>();
    // Insertion order is mouse, unit A, unit B: among interfaces with ids 0x6666/0x1234, index 0
    // is unit A and index 1 is unit B, as the rows of findsUnitByIds show.
    m_backend->addInterface(interfaceOf(kMouse, 0x046D, 0xC077));
    m_backend->addInterface(interfaceOf(kUnitA, 0x6666, 0x1234), m_unitA);
    m_backend->addInterface(interfaceOf(kUnitB, 0x6666, 0x1234), m_unitB);
    newWorker();
}

void tst_HidWorker::cleanup()
{
    // The worker goes first and must have closed every connection it opened; only then are the
    // scope and the backend released.
    m_worker.reset();
    QCOMPARE(m_backend->openConnections(), 0);
    m_scope.reset();
    m_backend.reset();
    qDeleteAll(m_returned);
    m_returned.clear();
    // The worker sets this global; without the reset one test's online state would leak into the
    // next.
    g_isOnline = false;
}

void tst_HidWorker::newWorker()
{
    m_worker = std::make_unique<CommunicationWHidWorker>();
    // The QTRY macros spin the event loop, so requests delivered by queued connection from the
    // loop threads still reach m_returned.
    connect(m_worker.get(), &CommunicationWorker::evt_recvMessage, this,
        [this](SystemRequest* request) { m_returned << request; });
    m_worker->on_startThread();
}

void tst_HidWorker::connectWorker(int index)
{
    // Connects to the index-th interface carrying the units' ids; the default 0 is unit A.
    m_worker->on_changeCommunicationInfo(ConnectionInfo::hid(0x6666, 0x1234, index));
    QVERIFY(m_worker->isOpen());
}

// The semaphores are globals shared by every worker: the old worker is destroyed first, both are
// drained, then preloaded with 3 and 2 permits; on_startThread must log those counts and leave at
// most one permit in each.
void tst_HidWorker::startEmptiesTheSemaphores()
{
    m_worker.reset();
    t_sendSem.tryAcquire(t_sendSem.available());
    t_recvSem.tryAcquire(t_recvSem.available());
    t_sendSem.release(3);
    t_recvSem.release(2);
    QTest::ignoreMessage(QtDebugMsg, "t_sendSem 3");
    QTest::ignoreMessage(QtDebugMsg, "t_recvSem 2");
    newWorker();
    QVERIFY(m_worker->loopsRunning());
    QVERIFY(t_sendSem.available() <= 1 && t_recvSem.available() <= 1);
}

void tst_HidWorker::findsUnitByIds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("lockedPath");
    QTest::addColumn<QString>("kept");
    // scanState 1 means an interface was kept; 3 means no matching interface was left or none
    // could be opened.
    QTest::addColumn<int>("scanState");
    QTest::newRow("first match") << 0 << "" << kUnitA << 1;
    QTest::newRow("index 1 passes over the first") << 1 << "" << kUnitB << 1;
    QTest::newRow("index 2: none left") << 2 << ""
                                        << "" << 3;
    // Unit A refuses to open, so index 0 falls through to unit B.
    QTest::newRow("first cannot be opened") << 0 << kUnitA << kUnitB << 1;
    // "both" is a marker read by the test, not a path; it makes both units refuse to open.
    QTest::newRow("neither can be opened") << 0 << "both"
                                           << "" << 3;
}

void tst_HidWorker::findsUnitByIds()
{
    QFETCH(int, index);
    QFETCH(QString, lockedPath);
    QFETCH(QString, kept);
    QFETCH(int, scanState);
    if (lockedPath == "both") {
        m_backend->failOpen(kUnitA);
        m_backend->failOpen(kUnitB);
    } else if (!lockedPath.isEmpty()) {
        m_backend->failOpen(lockedPath);
    }
    m_worker->on_changeCommunicationInfo(ConnectionInfo::hid(0x6666, 0x1234, index));
    QCOMPARE(m_worker->isOpen(), !kept.isEmpty());
    QCOMPARE(m_backend->openCount(kMouse), 0); // other ids are not touched
    QCOMPARE(m_backend->openConnections(), kept.isEmpty() ? 0 : 1);
    QCOMPARE(m_worker->scanState(), scanState);
    // One round trip proves that the kept path is the interface actually written to.
    if (!kept.isEmpty()) {
        m_worker->on_sendPacket(makeRequest(0xB7, 0x01, 0x02, QByteArray::fromHex("03")));
        QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
        QCOMPARE(m_backend->outputReports(kept).size(), 1);
    }
}

void tst_HidWorker::writeAndReply()
{
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x04, 0x05, QByteArray::fromHex("0102"));
    const QByteArray frame = frameOf(a);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(m_returned.first(), a);
    // The simulated unit answers a write with the same frame, so the reply equals the request's
    // frame.
    QCOMPARE(replyOf(a), frame);
    QCOMPARE(a->getStatus(), 0);
    const QList<QByteArray> reports = m_backend->outputReports(kUnitA);
    QCOMPARE(reports.size(), 1);
    // Each output report is 257 bytes: a zero first byte, the frame from byte 1, zeros after it; a
    // 9-byte frame fills bytes 1 to 9 and leaves 10 to 256 zero.
    QByteArray expected(257, '\0');
    expected.replace(1, frame.size(), frame);
    QCOMPARE(reports.first(), expected);
}

// With a 30 ms reply delay the second request waits its turn; replies come back in hand-in order,
// each with its own register, and the unit sees just two frames, so nothing was resent.
void tst_HidWorker::twoRequestsInOrder()
{
    m_unitA->setRegister(0x01, 0x10, QByteArray::fromHex("A1A2"));
    m_unitA->setRegister(0x01, 0x11, QByteArray(200, '\x11'));
    m_unitA->replyDelayMs = 30;
    connectWorker();
    SystemRequest* a = makeRequest(0xB0, 0x01, 0x10);
    SystemRequest* b = makeRequest(0xB0, 0x01, 0x11);
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(m_returned.at(1), b);
    QCOMPARE(replyOf(a), SimUnitImage::frame(0xB0, 0x01, 0x10, QByteArray::fromHex("A1A2")));
    QCOMPARE(replyOf(b), SimUnitImage::frame(0xB0, 0x01, 0x11, QByteArray(200, '\x11')));
    QCOMPARE(m_unitA->frames().size(), 2);
}

// The reply misses the first input-report read; the worker must keep reading and not resend, hence
// a single frame at the unit.
void tst_HidWorker::replyLaterThanItsWindow()
{
    m_unitA->replyDelayMs = 180; // after the 100 ms window of its report
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x02, 0x02, QByteArray::fromHex("07"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
    QCOMPARE(m_unitA->frames().size(), 1);
}

// The unit returns input reports even with nothing to say; those empty reports must not be taken
// as the reply, which comes 60 ms later.
void tst_HidWorker::emptyReportsAreNoReply()
{
    m_unitA->alwaysReport = true;
    m_unitA->replyDelayMs = 60;
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x02, 0x03, QByteArray::fromHex("08"));
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(replyOf(a), frameOf(a));
}

void tst_HidWorker::replyLengthBeyondReportRefused()
{
    // A stated length of 300 cannot fit in one report, so the reply is refused with a warning.
    m_unitA->nextClaimedLength = 300;
    connectWorker();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HID 应答长度无效"));
    m_worker->on_sendPacket(makeRequest(0xB7, 0x02, 0x04, QByteArray::fromHex("09")));
    QTRY_COMPARE_WITH_TIMEOUT(m_unitA->frames().size(), 1, 10000);
    // The answer with its bad length has been read.
    const auto answered = [this] {
        for (const FakeHidBackend::Record& r : m_backend->records())
            if (r.kind == FakeHidBackend::Kind::InputRequest && !r.bytes.isEmpty())
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answered(), 10000);
    // The extra 300 ms shows that the refused reply is not given back late and leaves nothing
    // buffered.
    QTest::qWait(300);
    QCOMPARE(m_returned.size(), 0);
    QCOMPARE(m_worker->bufferSize(), 0);
}

void tst_HidWorker::frameLongerThanReportGivenBack()
{
    m_unitA->setRegister(0x03, 0x02, QByteArray::fromHex("4455"));
    connectWorker();
    // A 251-byte payload makes a 258-byte frame and 249 bytes make 256, so a frame carries 7 bytes
    // beyond its payload and at most 256 bytes fit behind the report's first byte.
    SystemRequest* big = makeRequest(0xB7, 0x03, 0x01, QByteArray(251, '\x22')); // 258 bytes
    SystemRequest* fits = makeRequest(0xB0, 0x03, 0x02, QByteArray(249, '\x33')); // 256 bytes
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度超过 HID 报告"));
    m_worker->on_sendPacket(big);
    m_worker->on_sendPacket(fits);
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 2, 10000);
    QCOMPARE(m_returned.at(0), big);
    QCOMPARE(big->getStatus(), int(SystemRequest::StatusDiscarded));
    // Refused before writing: it is given back discarded with no send, and only the request that
    // fits reaches the unit.
    QCOMPARE(big->getSendCount(), 0);
    QCOMPARE(m_returned.at(1), fits);
    QCOMPARE(replyOf(fits), SimUnitImage::frame(0xB0, 0x03, 0x02, QByteArray::fromHex("4455")));
    QCOMPARE(m_backend->outputReports(kUnitA).first().mid(1), frameOf(fits));
    QCOMPARE(m_backend->outputReports(kUnitA).size(), 1);
}

// Requests handed in with no device open are held unwritten; the connect gives them back
// discarded, in order, before connectWorker returns, since nothing waits between them.
void tst_HidWorker::connectGivesBackQueued()
{
    SystemRequest* a = makeRequest(0xB7, 0x05, 0x01, QByteArray::fromHex("01"));
    SystemRequest* b = makeRequest(0xB7, 0x05, 0x02, QByteArray::fromHex("02"));
    m_worker->on_sendPacket(a);
    m_worker->on_sendPacket(b);
    QTest::qWait(100);
    QVERIFY(m_backend->outputReports().isEmpty()); // nothing open yet
    connectWorker();
    QCOMPARE(m_returned.size(), 2);
    QCOMPARE(m_returned.at(0), a);
    QCOMPARE(m_returned.at(1), b);
    QCOMPARE(a->getStatus(), int(SystemRequest::StatusDiscarded));
    QCOMPARE(b->getStatus(), int(SystemRequest::StatusDiscarded));
}

void tst_HidWorker::unansweredRequestExpires_data()
{
    QTest::addColumn<int>("maxSends");
    QTest::newRow("written once") << 1;
    QTest::newRow("written twice") << 2;
}

void tst_HidWorker::unansweredRequestExpires()
{
    // Never answered: written as often as it may be, then given back timed out.
    QFETCH(int, maxSends);
    // A silent unit never answers; waiting for waitingCount 1 ensures the request has been written
    // before the time-out clock matters.
    m_unitA->silent = true;
    connectWorker();
    SystemRequest* a = makeRequest(0xB7, 0x06, 0x01, QByteArray::fromHex("01"));
    a->setMaxSends(maxSends);
    m_worker->on_sendPacket(a);
    QTRY_COMPARE_WITH_TIMEOUT(m_worker->waitingCount(), 1, 10000);
    // The allowance grows with the number of sends: maxSends 2 gives 2 × ReplyTimeoutMs plus 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, maxSends * ReplyPolicy::ReplyTimeoutMs + 10000);
    // timedOutProblem returns an empty string when the given-back list, the send count and the
    // unit's frames agree with a time-out after maxSends writes.
    const QString problem = timedOutProblem(m_returned, a, maxSends, m_unitA->frames());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_worker->waitingCount(), 0);
}

void tst_HidWorker::linkControlWrittenThenClosed_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("device open: written, then closed") << true;
    QTest::newRow("no device: given back unwritten") << false;
}

void tst_HidWorker::linkControlWrittenThenClosed()
{
    QFETCH(bool, open);
    if (open)
        connectWorker();
    SystemRequest* control = makeRequest(0xB7, 0x0A, 0x20, QByteArray::fromHex("AA00"));
    // A request marked this way closes the device inside on_sendPacket itself, as the check that
    // follows without waiting shows.
    control->setClosesTransport(true);
    m_worker->on_sendPacket(control);
    QVERIFY(!m_worker->isOpen());
    const QString problem = closedProblem(m_returned, control, open, m_unitA->frames());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The connection count reaches zero only once the loops have let go of the device, so it is
    // polled.
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->openConnections(), 0, 10000);
}

void tst_HidWorker::statusOnlineFlagAndClose()
{
    g_isOnline = false;
    // Before any traffic the status is 0 and the init flag is false; one answered request makes
    // the status 1 and sets g_isOnline.
    QCOMPARE(int(m_worker->getCommunicationStatus()), 0);
    QTest::ignoreMessage(QtDebugMsg, "CommunicationWHidWorker::getCommunicationInitFlag");
    QVERIFY(!m_worker->getCommunicationInitFlag());
    connectWorker();
    m_worker->on_sendPacket(makeRequest(0xB7, 0x07, 0x01, QByteArray::fromHex("01")));
    QTRY_COMPARE_WITH_TIMEOUT(m_returned.size(), 1, 10000);
    QCOMPARE(int(m_worker->getCommunicationStatus()), 1);
    QVERIFY(g_isOnline);
    QTest::ignoreMessage(QtDebugMsg, "当前HID通讯中，关闭HANDLE");
    m_worker->on_closeCommunication();
    QVERIFY(!m_worker->isOpen());
    QVERIFY(!g_isOnline);
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->openConnections(), 0, 10000);
    // Requests wait for the next connect, which gives them back discarded.
    m_worker->on_sendPacket(makeRequest(0xB7, 0x07, 0x02, QByteArray::fromHex("02")));
    QTest::qWait(150);
    QCOMPARE(m_worker->queuedCount(), 1);
    QCOMPARE(m_backend->outputReports().size(), 1);
}

void tst_HidWorker::clearQueuedDataDropsQueue()
{
    // A silent unit keeps the first request waiting for its reply, so the other two are still
    // queued when the clear drops them; after 400 ms the unit has seen only the first.
    m_unitA->silent = true;
    connectWorker();
    for (int i = 0; i < 3; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x08, uint8_t(i), QByteArray::fromHex("01")));
    QTest::ignoreMessage(QtDebugMsg, "CommunicationWHidWorker::on_clearQueuedData");
    m_worker->on_clearQueuedData();
    QCOMPARE(m_worker->queuedCount(), 0);
    QTest::qWait(400);
    QCOMPARE(m_unitA->frames().size(), 1);
}

void tst_HidWorker::connectionInfoRecords()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("HID 连接信息无效"));
    // TCP details are refused with a warning and a null pointer is ignored; neither enumerates the
    // bus nor opens anything.
    m_worker->on_changeCommunicationInfo(ConnectionInfo::tcp(QStringLiteral("127.0.0.1"), 8889));
    m_worker->on_changeCommunicationInfo(nullptr);
    QVERIFY(!m_worker->isOpen());
    QCOMPARE(m_backend->enumerateCount(), 0);
    // Ids that match no interface end the scan in state 3 with nothing open.
    m_worker->on_changeCommunicationInfo(ConnectionInfo::hid(0x1111, 0x2222));
    QVERIFY(!m_worker->isOpen());
    QCOMPARE(m_worker->scanState(), 3);
}

void tst_HidWorker::destroyedWhileBusy()
{
    // A unit slow to answer, requests queued and written: the worker goes while its
    // loops are inside report calls. Under the sanitizers a loop touching freed state fails.
    m_unitA->replyDelayMs = 50;
    m_unitA->alwaysReport = true;
    connectWorker();
    for (int i = 0; i < 5; ++i)
        m_worker->on_sendPacket(makeRequest(0xB7, 0x09, uint8_t(i), QByteArray::fromHex("01")));
    QTRY_VERIFY_WITH_TIMEOUT(m_unitA->frames().size() >= 1, 10000);
    // The destructor must stop both loops: the backend's record count taken right after it must
    // not grow over the next 200 ms.
    m_worker.reset();
    const int records = m_backend->records().size();
    QCOMPARE(m_backend->openConnections(), 0);
    QTest::qWait(200);
    QCOMPARE(m_backend->records().size(), records); // nothing runs any more
}

void tst_HidWorker::inputReportReply_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("reply");
    // The rows show a stated length accepted up to 254 bytes and refused at 255, at 0xFFFF, and
    // when it exceeds the bytes actually read.
    QTest::newRow("length 3") << QByteArray::fromHex("000300AABBCC") << true << QByteArray::fromHex("AABBCC");
    QTest::newRow("length 0") << QByteArray::fromHex("000000") << true << QByteArray();
    QTest::newRow("length 254 in a whole report")
        << SimUnitHid::inputReportFor(QByteArray(254, 'x')) << true << QByteArray(254, 'x');
    QTest::newRow("length 255 refused") << SimUnitHid::inputReportFor(QByteArray(254, 'x'), 255) << false
                                        << QByteArray();
    QTest::newRow("length beyond the bytes read") << QByteArray::fromHex("000500AABB") << false << QByteArray();
    QTest::newRow("length 0xFFFF refused") << SimUnitHid::inputReportFor(QByteArray(), 0xFFFF) << false << QByteArray();
    // A two-byte report is accepted with an empty reply, so got must be cleared rather than left
    // as it was.
    QTest::newRow("two bytes: nothing") << QByteArray::fromHex("0001") << true << QByteArray();
}

void tst_HidWorker::inputReportReply()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, ok);
    QFETCH(QByteArray, reply);
    // Starts non-empty so a call that leaves it alone fails the compare; on a refused reply its
    // content is not checked.
    QByteArray got("untouched");
    QCOMPARE(
        CommunicationWHidWorker::replyOf(reinterpret_cast<const uint8_t*>(report.constData()), report.size(), &got),
        ok);
    if (ok)
        QCOMPARE(got, reply);
}

// Runs under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_HidWorker)
#include "tst_HidWorker.moc"
