/*
 * Feeds hand-built replies, lost-link reports and system calls into a VirtualDeviceDR41Executor
 * and checks what the executor reports upward and which frames it sends, through an ExecutorProbe
 * attached to it. Each test runs on a fresh executor: init starts it and attaches the probe, and
 * cleanup detaches the probe, then stops and destroys the executor. The reply tests build a
 * request the executor could have sent, attach a device frame as its received data and pass it to
 * on_recvMsg. The link tests follow a close of the link: a link-control write must come back
 * marked closed before the notices go out, and before a waiting connect runs.
 */
#include "ExecutorProbe.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/CommunicationWorker.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemData.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"
#include "support/SimUnit.h"

#include <QtTest>

namespace {

// Makes n deterministic bytes, each (i * 3 + seed) mod 256, so a payload that is shifted or cut
// shows in the comparison; bytes(3, 1) is 01 04 07.
QByteArray bytes(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 3 + seed) & 0xFF);
    return b;
}

// A request the executor sent, given back with reply (status 0) or with status alone.
SystemRequest* answered(int id, int kind, uint8_t command, int value, const QByteArray& reply, int status = 0)
{
    // The register id picks module and function through RegisterTable, the same address replyFrame
    // puts on the reply for that id.
    auto* data = new RequestData(kind, id, command);
    // The value goes into the first 16-bit field of the request; for ids 620 and 636 the rows
    // expect it back as the reported function.
    data->setU16(0, uint16_t(value));
    const RegisterTable::Address a = RegisterTable::address(id);
    data->module = a.module;
    data->function = a.function;
    auto* request = new SystemRequest;
    request->setRequestData(data);
    request->setRecvData(reinterpret_cast<const uint8_t*>(reply.constData()), reply.size());
    // Status 0 goes with a real reply; the nothingIsReported rows also pass 3 and 4, named
    // time-out and discarded.
    request->setStatus(status);
    return request;
}

// Wraps a payload in a device frame with the module and function that RegisterTable gives for the
// id, matching what answered() puts on the request.
QByteArray replyFrame(int id, uint8_t command, const QByteArray& payload)
{
    const RegisterTable::Address a = RegisterTable::address(id);
    return SimUnit::makeFrame(command, a.module, a.function, payload);
}

} // namespace

class tst_DeviceReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void reports_data();
    void reports();
    void nothingIsReported_data();
    void nothingIsReported();
    void repliesToWritesLogNoEmptyLine_data();
    void repliesToWritesLogNoEmptyLine();
    void lostLinkSendsTheWriteFirstThenNotices();
    void closeWithoutTheWriteBackFallsBackToATimer();
    void connectWhileClosingWaitsForTheClose();
    void otherLostLinkValueDoesNothing();

private:
    // Both are made anew in init for every test; the probe holds a pointer to the executor.
    std::unique_ptr<VirtualDeviceDR41Executor> m_executor;
    std::unique_ptr<ExecutorProbe> m_probe;
};

// Starts the executor first, then attaches the probe, which is handed the executor's pointer.
void tst_DeviceReplies::init()
{
    m_executor = std::make_unique<VirtualDeviceDR41Executor>();
    m_executor->on_startThread();
    m_probe = std::make_unique<ExecutorProbe>(m_executor.get());
}

// The probe goes before on_stop and before the executor is destroyed, so it never points at a dead
// executor.
void tst_DeviceReplies::cleanup()
{
    m_probe.reset();
    m_executor->on_stop();
    m_executor.reset();
}

// Each row gives a reply payload and what the single report must carry: block is the expected
// function field and values the expected payload bytes. The rows show widening, cutting and
// passing through: for 632 the one byte 40 becomes 40 00, 622 keeps 03 of 03 99 and adds a zero,
// 625 keeps 4 of 8 bytes, 620 slot 15 keeps 20 of 24, and id 43 puts one zero byte in front of its
// 44-byte record, 45 bytes in all.
void tst_DeviceReplies::reports_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("block");
    QTest::addColumn<QByteArray>("values");

    QTest::newRow("632 music volume 0x40")
        << 632 << 0 << 0 << QByteArray::fromHex("40") << 0 << QByteArray::fromHex("4000");
    QTest::newRow("622 device mode from a longer payload")
        << 622 << 0 << 0 << QByteArray::fromHex("0399") << 0 << QByteArray::fromHex("0300");
    QTest::newRow("641 read with value 14")
        << 641 << 5 << 14 << QByteArray::fromHex("FF") << 0 << QByteArray::fromHex("FF00");
    QTest::newRow("624 six bytes") << 624 << 0 << 0 << bytes(6, 1) << 0 << bytes(6, 1);
    QTest::newRow("625 four bytes") << 625 << 0 << 0 << bytes(8, 2) << 0 << bytes(4, 2);
    QTest::newRow("620 slot 3") << 620 << 5 << 3 << bytes(20, 3) << 3 << bytes(20, 3);
    QTest::newRow("620 slot 15") << 620 << 5 << 15 << bytes(24, 4) << 15 << bytes(20, 4);
    QTest::newRow("636 block 0 music 116") << 636 << 5 << 0 << bytes(116, 5) << 0 << bytes(116, 5);
    QTest::newRow("636 block 1 microphone 164") << 636 << 5 << 1 << bytes(164, 6) << 1 << bytes(164, 6);
    QTest::newRow("636 block 3 echo 54") << 636 << 5 << 3 << bytes(54, 7) << 3 << bytes(54, 7);
    QTest::newRow("636 block 4 reverb 48") << 636 << 5 << 4 << bytes(48, 8) << 4 << bytes(48, 8);
    QTest::newRow("636 block 8 surround 244") << 636 << 5 << 8 << bytes(244, 9) << 8 << bytes(244, 9);
    // The row names count the whole frame, seven bytes more than the payload: 5 bytes make 12 and
    // 20 make 27. The expected functions are 2 and 1.
    QTest::newRow("650 reply of 12 bytes: one record") << 650 << 0 << 0 << bytes(5, 10) << 2 << bytes(5, 10);
    QTest::newRow("650 reply of 27 bytes: four records") << 650 << 0 << 0 << bytes(20, 11) << 1 << bytes(20, 11);
    // The channel byte and the record of a module block, whole: output and input view.
    QByteArray module = QByteArray(1, char(3)) + bytes(238, 12);
    // The first payload byte is the channel. Here it is 3 with a 238-byte record; in the next row
    // it is 131 (128 + 3) with a 210-byte record. Both are reported exactly as given.
    QTest::newRow("module block of channel 3") << 4 << 2 << 3 << module << 0 << module;
    QByteArray input = QByteArray(1, char(131)) + bytes(210, 13);
    QTest::newRow("module block of input channel 3") << 4 << 2 << 131 << input << 0 << input;
    // The configuration record behind one leading byte.
    QTest::newRow("configuration record 44")
        << 43 << 0 << 0 << bytes(44, 14) << 0 << QByteArray(1, '\0') + bytes(44, 14);
}

// One answered read must give exactly one report and no frame sent.
void tst_DeviceReplies::reports()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QByteArray, payload);
    QFETCH(int, block);
    QFETCH(QByteArray, values);
    m_executor->on_recvMsg(answered(id, kind, 0xB0, value, replyFrame(id, 0xB0, payload)));
    QCOMPARE(m_probe->reports.size(), 1);
    const RequestData& r = m_probe->reports[0].data;
    QCOMPARE(r.id, id);
    // The report is rebuilt rather than passed on: function holds the block, while kind, command
    // and module come back as zero whatever the request had.
    QCOMPARE(int(r.function), block);
    QCOMPARE(int(r.payloadLength), int(values.size()));
    QCOMPARE(r.kind, 0);
    QCOMPARE(int(r.command), 0);
    QCOMPARE(int(r.module), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.payload), values.size()), values);
    // The 16 bytes after the values must be zero, so a shorter result is zero-filled and nothing
    // from a longer payload shows past its end; for 625 the last 4 of the 8 bytes sent must not
    // appear.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.payload) + values.size(), 16), QByteArray(16, '\0'));
    QCOMPARE(m_probe->sent.size(), 0);
}

// Rows the executor must drop. They cover blocks or slots that reports does not accept (636 blocks
// 2 and 9, 620 slot 16) and payloads short of the sizes reports uses (620 needs 20, 624 six, 625
// four, 43 forty-four). They also cover a 632 frame without its value byte or cut to three raw
// bytes, replies to B7 writes, and non-zero status.
void tst_DeviceReplies::nothingIsReported_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");

    QTest::newRow("636 block 2") << 636 << 5 << 2 << replyFrame(636, 0xB0, bytes(164, 1)) << 0;
    QTest::newRow("636 block 9") << 636 << 5 << 9 << replyFrame(636, 0xB0, bytes(244, 1)) << 0;
    // Block 5 is held to 244 bytes, the size block 8 is reported with; 100 bytes are not enough.
    QTest::newRow("636 block 5 short of its 244 bytes") << 636 << 5 << 5 << replyFrame(636, 0xB0, bytes(100, 1)) << 0;
    QTest::newRow("620 slot 16") << 620 << 5 << 16 << replyFrame(620, 0xB0, bytes(20, 1)) << 0;
    QTest::newRow("620 short of 20 bytes") << 620 << 5 << 1 << replyFrame(620, 0xB0, bytes(19, 1)) << 0;
    QTest::newRow("624 short of 6 bytes") << 624 << 0 << 0 << replyFrame(624, 0xB0, bytes(5, 1)) << 0;
    QTest::newRow("625 short of 4 bytes") << 625 << 0 << 0 << replyFrame(625, 0xB0, bytes(3, 1)) << 0;
    QTest::newRow("632 without a value byte") << 632 << 0 << 0 << replyFrame(632, 0xB0, QByteArray()) << 0;
    QTest::newRow("632 reply cut to 3 bytes") << 632 << 0 << 0 << QByteArray::fromHex("E0A205") << 0;
    QTest::newRow("650 reply of 20 bytes") << 650 << 0 << 0 << replyFrame(650, 0xB0, bytes(13, 1)) << 0;
    QTest::newRow("write of a panel parameter") << 100 << 5 << 3 << replyFrame(100, 0xB7, bytes(2, 1)) << 0;
    QTest::newRow("module read id 4 without a channel byte") << 4 << 2 << 0 << replyFrame(4, 0xB0, QByteArray()) << 0;
    QTest::newRow("configuration short of 44 bytes") << 43 << 0 << 0 << replyFrame(43, 0xB0, bytes(43, 1)) << 0;
    // A one-byte 632 payload is reported with status 0, so here status 3 alone must stop it.
    QTest::newRow("time-out") << 632 << 0 << 0 << replyFrame(632, 0xB0, bytes(1, 1)) << 3;
    QTest::newRow("discarded") << 632 << 0 << 0 << QByteArray() << 4;
    // The value 102 is 0x66, the first byte the echo carries back.
    QTest::newRow("heartbeat echo") << 640 << 5 << 102 << replyFrame(640, 0xB7, QByteArray::fromHex("6600")) << 0;
}

void tst_DeviceReplies::nothingIsReported()
{
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    m_executor->on_recvMsg(answered(id, kind, 0xB0, value, reply, status));
    // A null message follows each row, so the executor must also take on_recvMsg(nullptr) without
    // reporting or sending.
    m_executor->on_recvMsg(nullptr);
    QCOMPARE(m_probe->reports.size(), 0);
    QCOMPARE(m_probe->sent.size(), 0);
}

namespace {
// Gathers each message text while recordMessage is installed; it is a global because a Qt message
// handler is a plain function.
QStringList s_logged;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_logged << text;
}
} // namespace

void tst_DeviceReplies::repliesToWritesLogNoEmptyLine_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("heartbeat echo") << 640 << replyFrame(640, 0xB7, QByteArray::fromHex("6600"));
    QTest::newRow("write of a panel parameter") << 100 << replyFrame(100, 0xB7, bytes(2, 1));
}

// The heartbeat is answered about twice a second: its replies must not fill the log.
void tst_DeviceReplies::repliesToWritesLogNoEmptyLine()
{
    QFETCH(int, id);
    QFETCH(QByteArray, reply);
    s_logged.clear();
    // The handler is swapped in only around the three replies and put back before any check, so
    // failure output goes to the usual handler.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    for (int i = 0; i < 3; ++i)
        m_executor->on_recvMsg(answered(id, 5, 0xB7, 102, reply));
    qInstallMessageHandler(previous);
    // Each captured line must hold text after trimming; the failure message joins all lines with |
    // to show where a blank one fell.
    for (const QString& line : qAsConst(s_logged))
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(s_logged.join(QLatin1Char('|'))));
    // A reply to a write must not produce a report either.
    QCOMPARE(m_probe->reports.size(), 0);
}

// With g_isLinked set, a lost-link report leads to one write, the link marked down and the
// executor closing; the notices wait for that write to come back closed.
void tst_DeviceReplies::lostLinkSendsTheWriteFirstThenNotices()
{
    // The link-control write goes to the transport marked to close it; the notices
    // follow only when the transport gives it back closed.
    m_probe.reset();
    // The shared probe is dropped and replaced by one built with true, from which takeRequest
    // later gives the sent request.
    ExecutorProbe probe(m_executor.get(), true);
    g_isLinked = true;
    m_executor->on_recvMsg(CommunicationWorker::makeLostLinkReport());
    QCOMPARE(probe.sent.size(), 1);
    // The frame is compared whole; the close started by system call 5 expects a different frame.
    QCOMPARE(probe.sent[0].frame, QByteArray::fromHex("E0A206B70A20AA006B"));
    SystemRequest* control = probe.takeRequest();
    QVERIFY(control->closesTransport());
    // maxSends is 1: the write is not repeated.
    QCOMPARE(control->maxSends(), 1);
    QVERIFY(!g_isLinked);
    QVERIFY(m_executor->isClosingLink());
    // After 100 ms still nothing is reported, so the notices do not come from a short timer.
    QTest::qWait(100);
    QCOMPARE(probe.reports.size(), 0);

    // A second loss while closing sends nothing more.
    m_executor->on_recvMsg(CommunicationWorker::makeLostLinkReport());
    QCOMPARE(probe.sent.size(), 1);

    // Handing the request back with StatusClosed ends the close. The two notices follow, id 3 with
    // first payload byte 0 and then id 666, and the heartbeat stays stopped.
    control->setStatus(SystemRequest::StatusClosed);
    m_executor->on_recvMsg(control);
    QCOMPARE(probe.reports.size(), 2);
    QCOMPARE(probe.reports[0].data.id, 3);
    QCOMPARE(int(probe.reports[0].data.payload[0]), 0);
    QCOMPARE(probe.reports[1].data.id, 666);
    QVERIFY(!m_executor->isClosingLink());
    QVERIFY(!m_executor->isHeartbeatRunning());
}

// When the write never comes back, the notices follow only after the executor's back-stop of
// CloseBackstopMs.
void tst_DeviceReplies::closeWithoutTheWriteBackFallsBackToATimer()
{
    // No transport gives the write back (none exists): the close is made after the
    // back-stop, and the notices follow it.
    CommunicationManager::getInstance();
    // getInstance makes the manager here, and it is deleted at the end so later tests start
    // without one.
    m_executor->on_recvMsg(CommunicationWorker::makeLostLinkReport());
    QCOMPARE(m_probe->sent.size(), 1);
    // At 200 ms nothing has been reported yet; the wait below allows CloseBackstopMs plus 10
    // seconds.
    QTest::qWait(200);
    QCOMPARE(m_probe->reports.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->reports.size(), 2, VirtualDeviceDR41Executor::CloseBackstopMs + 10000);
    QCOMPARE(m_probe->reports[0].data.id, 3);
    QCOMPARE(m_probe->reports[1].data.id, 666);
    delete CommunicationManager::getInstance();
}

// System call 5 starts the same kind of close. A connect, system call 4, made during it must not
// start the heartbeat until the write returns closed, and then it must.
void tst_DeviceReplies::connectWhileClosingWaitsForTheClose()
{
    m_probe.reset();
    ExecutorProbe probe(m_executor.get(), true);
    CommunicationManager::getInstance();
    m_executor->on_systemFunc(new SystemData(5), false);
    QVERIFY(m_executor->isClosingLink());
    SystemRequest* control = probe.takeRequest();
    QVERIFY(control->closesTransport());
    QCOMPARE(probe.sent[0].frame, QByteArray::fromHex("E0A206B70A20660027"));
    // The connect waits: no heartbeat start is armed until the close is done.
    m_executor->on_systemFunc(new SystemData(4), false);
    QVERIFY(!m_executor->isHeartbeatRunning());
    control->setStatus(SystemRequest::StatusClosed);
    m_executor->on_recvMsg(control);
    QVERIFY(!m_executor->isClosingLink());
    QVERIFY(m_executor->isHeartbeatRunning()); // the connect ran after the close
    delete CommunicationManager::getInstance();
}

void tst_DeviceReplies::otherLostLinkValueDoesNothing()
{
    // Only the value makeLostLinkReport puts in the first field starts a close. With that field
    // set to 1, nothing is sent or reported, even after 300 ms for timers to fire.
    SystemRequest* report = CommunicationWorker::makeLostLinkReport();
    report->getRequestData()->setU16(0, 1);
    m_executor->on_recvMsg(report);
    QTest::qWait(300);
    QCOMPARE(m_probe->sent.size(), 0);
    QCOMPARE(m_probe->reports.size(), 0);
}

// Runs without a GUI but with the event loop that timers, qWait and QTRY need.
QTEST_GUILESS_MAIN(tst_DeviceReplies)
#include "tst_DeviceReplies.moc"
