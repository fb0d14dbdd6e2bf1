/*
 * Runs PortProbe against simulated units on pseudo-terminals and loopback TCP. Two SimUnit
 * instances answer the probe frame, and a QTcpServer that only listens plays a peer that never
 * replies. Each test reads the verdict from the found, not-found and TCP-done signals, and the
 * record of each attempt from report(). A serial port counts as found only when exactly
 * SerialAnswerLength bytes come back, while over TCP any bytes count as an answer. The probe runs
 * one scan at a time, and abort() ends one without a signal.
 */
#include "UI/Model/PortProbe.h"
#include "support/LogLineWatch.h"
#include "support/PeakMemory.h"
#include "support/SimUnit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>

// The probe's I/O against simulated units on pseudo-terminals and loopback.
class TestPortProbe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void serialAnswerLength_data();
    void serialAnswerLength();
    void firstOfTwoAnsweringPortsIsTaken();
    void unopenablePortIsSkipped();
    void oneProbeAtATime();
    void tcp_data();
    void tcp();
    void refusedTcpIsNotConnected();
    void abortReportsNothing();
    void answerWaitingAtTheDeadlineIsTaken_data();
    void answerWaitingAtTheDeadlineIsTaken();
    void staleBytesInThePortAreNotTheAnswer();
    void whatAPeerSendsIsBounded_data();
    void whatAPeerSendsIsBounded();

private:
    // These units are shared by every slot; init() resets their input, logs and answer length
    // before each one.
    SimUnit m_a;
    SimUnit m_b;
    // Accepts connections but never writes, so a TCP probe to it gets no answer.
    QTcpServer m_silent;
};

void TestPortProbe::initTestCase()
{
    QVERIFY(m_a.start());
    QVERIFY(m_b.start());
    QVERIFY(m_silent.listen(QHostAddress::LocalHost, 0));
}

void TestPortProbe::cleanupTestCase()
{
    m_a.stop();
    m_b.stop();
}

void TestPortProbe::init()
{
    // Bytes or log entries a previous slot left behind would otherwise count against this one; a
    // two-byte answer is the one the probe takes as found.
    m_a.flushSerialInput();
    m_b.flushSerialInput();
    m_a.clearLog();
    m_b.clearLog();
    m_a.setProbeAnswerLength(2);
    m_b.setProbeAnswerLength(2);
}

void TestPortProbe::serialAnswerLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("found");
    // Only a two-byte answer is found; three bytes or silence make the probe pass the port over.
    QTest::newRow("two bytes: found") << 2 << true;
    QTest::newRow("three bytes: passed over") << 3 << false;
    QTest::newRow("silent: passed over") << 0 << false;
}

void TestPortProbe::serialAnswerLength()
{
    QFETCH(int, length);
    QFETCH(bool, found);
    m_a.setProbeAnswerLength(length);
    PortProbe probe;
    QSignalSpy yes(&probe, &PortProbe::evt_serialFound);
    QSignalSpy no(&probe, &PortProbe::evt_serialNotFound);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(probe.probeSerial({ m_a.serialPath() }));
    QTRY_COMPARE_WITH_TIMEOUT(yes.count() + no.count(), 1, 10000);
    // 1.2 s for the answer (plus 0.12 s after a find).
    QVERIFY2(clock.elapsed() >= 1150, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(yes.count(), found ? 1 : 0);
    if (found)
        QCOMPARE(yes.at(0).at(0).toString(), m_a.serialPath());
    // Once a signal has come the scan is over, and the probe is no longer busy.
    QVERIFY(!probe.isBusy());
    QCOMPARE(m_a.received().size(), 1);
    // The unit got exactly one frame, the probe frame, whatever it answered.
    QCOMPARE(m_a.received().at(0).bytes, QByteArray::fromHex("E0A206B70A201100D2"));
    probe.closeSerial();
}

void TestPortProbe::firstOfTwoAnsweringPortsIsTaken()
{
    PortProbe probe;
    QSignalSpy yes(&probe, &PortProbe::evt_serialFound);
    QVERIFY(probe.probeSerial({ m_b.serialPath(), m_a.serialPath() }));
    // Ports are tried in list order, so once m_b answers, m_a gets nothing; the 200 ms wait gives
    // a late write time to show.
    QVERIFY(yes.wait(20000));
    QCOMPARE(yes.at(0).at(0).toString(), m_b.serialPath());
    QTest::qWait(200);
    QCOMPARE(m_a.received().size(), 0);
    probe.closeSerial();
}

void TestPortProbe::unopenablePortIsSkipped()
{
    PortProbe probe;
    QSignalSpy yes(&probe, &PortProbe::evt_serialFound);
    // A path in the temporary directory that names no device, so opening it fails.
    const QString missing = QDir::temp().filePath("v9pc-no-such-port");
    QVERIFY(probe.probeSerial({ missing, m_a.serialPath() }));
    QVERIFY(yes.wait(20000));
    QCOMPARE(yes.at(0).at(0).toString(), m_a.serialPath());
    // The report keeps what happened: no probe to the port that did not open.
    const PortScanReport& report = probe.report();
    QCOMPARE(report.serial.size(), 2);
    QCOMPARE(report.serial[0].name, missing);
    QVERIFY(!report.serial[0].opened);
    QVERIFY(!report.serial[0].probeSent);
    QVERIFY(!report.serial[0].error.isEmpty());
    QVERIFY(report.serial[1].opened);
    QVERIFY(report.serial[1].probeSent);
    QCOMPARE(report.serial[1].answerBytes, 2);
    QCOMPARE(report.tcp, PortScanReport::Tcp::NotTried);
    probe.closeSerial();
}

void TestPortProbe::oneProbeAtATime()
{
    PortProbe probe;
    QSignalSpy done(&probe, &PortProbe::evt_serialFound);
    QVERIFY(probe.probeSerial({ m_a.serialPath() }));
    QVERIFY(probe.isBusy());
    // While a scan runs, both probe calls return false and send nothing, so m_b still has no frame
    // after the first scan ends.
    QVERIFY(!probe.probeSerial({ m_b.serialPath() }));
    QVERIFY(!probe.probeTcp("127.0.0.1", m_silent.serverPort()));
    QVERIFY(done.wait(20000));
    QCOMPARE(m_b.received().size(), 0);
    probe.closeSerial();
}

void TestPortProbe::tcp_data()
{
    QTest::addColumn<bool>("answering");
    QTest::newRow("unit echoes the probe") << true;
    QTest::newRow("peer that never answers") << false;
}

void TestPortProbe::tcp()
{
    QFETCH(bool, answering);
    PortProbe probe;
    QSignalSpy done(&probe, &PortProbe::evt_tcpDone);
    // The answering case targets m_a's TCP port and the other the silent server; the report names
    // the port either way.
    QVERIFY(probe.probeTcp("127.0.0.1", answering ? m_a.tcpPort() : m_silent.serverPort()));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.at(0).at(0).toBool(), answering);
    QCOMPARE(probe.report().tcpPort, answering ? m_a.tcpPort() : m_silent.serverPort());
    QCOMPARE(probe.report().tcp, answering ? PortScanReport::Tcp::Answered : PortScanReport::Tcp::NoAnswer);
    if (answering) {
        QCOMPARE(m_a.received().size(), 1);
        QCOMPARE(m_a.received().at(0).bytes, QByteArray::fromHex("E0A206B70A201100D2"));
        QVERIFY(m_a.received().at(0).viaTcp);
        // After the answer the probe closes its connection, so the unit's client count drops back
        // to 0.
        QTRY_COMPARE_WITH_TIMEOUT(m_a.tcpClientCount(), 0, 10000);
    }
}

void TestPortProbe::refusedTcpIsNotConnected()
{
    QTcpServer closed;
    // Listening and then closing leaves a port with no listener, so the connect is refused and the
    // report holds NotConnected with an error text.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    PortProbe probe;
    QSignalSpy done(&probe, &PortProbe::evt_tcpDone);
    QVERIFY(probe.probeTcp("127.0.0.1", port));
    QVERIFY(done.wait(20000));
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QCOMPARE(probe.report().tcp, PortScanReport::Tcp::NotConnected);
    QCOMPARE(probe.report().tcpPort, port);
    QVERIFY(!probe.report().tcpError.isEmpty());
}

void TestPortProbe::abortReportsNothing()
{
    PortProbe probe;
    QSignalSpy yes(&probe, &PortProbe::evt_serialFound);
    QSignalSpy no(&probe, &PortProbe::evt_serialNotFound);
    QVERIFY(probe.probeSerial({ m_a.serialPath() }));
    probe.abort();
    QVERIFY(!probe.isBusy());
    // 1.5 s outlasts the 1.2 s answer window, so a timer left running would have signalled by now.
    QTest::qWait(1500);
    QCOMPARE(yes.count() + no.count(), 0);
}

void TestPortProbe::answerWaitingAtTheDeadlineIsTaken_data()
{
    QTest::addColumn<bool>("viaTcp");
    QTest::newRow("serial") << false;
    QTest::newRow("tcp") << true;
}

// The thread is kept from its event loop (as by a long page build) from the start of the
// probe until the unit has had it and every time of the probe is over: its answer and
// the probe's timers then reach the loop together, in any order.
void TestPortProbe::answerWaitingAtTheDeadlineIsTaken()
{
    QFETCH(bool, viaTcp);
    PortProbe probe;
    QSignalSpy found(&probe, &PortProbe::evt_serialFound);
    QSignalSpy notFound(&probe, &PortProbe::evt_serialNotFound);
    QSignalSpy tcpDone(&probe, &PortProbe::evt_tcpDone);
    QVERIFY(viaTcp ? probe.probeTcp("127.0.0.1", m_a.tcpPort()) : probe.probeSerial({ m_a.serialPath() }));
    QElapsedTimer held;
    held.start();
    // Over TCP the probe is written from the event loop: only the time is held then.
    const int holdMs = viaTcp ? PortProbe::TcpFlushMs + PortProbe::TcpAnswerMs : PortProbe::SerialAnswerMs;
    // Busy-waits without processing events for the hold time, and on serial also until the unit
    // has received the frame; 20 s caps the loop.
    while ((held.elapsed() <= holdMs || (!viaTcp && m_a.receivedCount() == 0)) && held.elapsed() < 20000) { }
    if (viaTcp) {
        QVERIFY(tcpDone.wait(20000));
        QCOMPARE(tcpDone.at(0).at(0).toBool(), true);
        QCOMPARE(probe.report().tcp, PortScanReport::Tcp::Answered);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(found.count() + notFound.count(), 1, 20000);
        QCOMPARE(found.count(), 1);
        // The held-back answer still counts: the port is found with the full two bytes.
        QCOMPARE(probe.report().serial.value(0).answerBytes, PortProbe::SerialAnswerLength);
        probe.closeSerial();
    }
    QCOMPARE(m_a.received().size(), 1);
}

// An answer an earlier probe left unread is in the port before the probe: it is
// dropped when the port opens, and the unit's two bytes alone are the answer.
void TestPortProbe::staleBytesInThePortAreNotTheAnswer()
{
    m_a.writeRaw(QByteArray::fromHex("1100"), false);
    PortProbe probe;
    QSignalSpy found(&probe, &PortProbe::evt_serialFound);
    QSignalSpy notFound(&probe, &PortProbe::evt_serialNotFound);
    QVERIFY(probe.probeSerial({ m_a.serialPath() }));
    QTRY_COMPARE_WITH_TIMEOUT(found.count() + notFound.count(), 1, 20000);
    QCOMPARE(found.count(), 1);
    // The count equals SerialAnswerLength, so the stale bytes were not read as part of the answer.
    QCOMPARE(probe.report().serial.value(0).answerBytes, PortProbe::SerialAnswerLength);
    probe.closeSerial();
}

void TestPortProbe::whatAPeerSendsIsBounded_data()
{
    QTest::addColumn<bool>("viaTcp");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("noise");
    QTest::addColumn<bool>("answered"); // serial: found; TCP: answered
    QTest::addColumn<int>("fewestRead");
    QTest::addColumn<int>("mostRead");
    const QByteArray right = QByteArray::fromHex("1100");
    const qint64 mib = 1024 * 1024;
    // Serial reads one byte past the expected length, enough to tell that an answer is too long;
    // TCP reads at most TcpAnswerRead bytes.
    const int serialMost = PortProbe::SerialAnswerLength + 1;
    const int tcpMost = PortProbe::TcpAnswerRead;
    QTest::newRow("serial, nothing") << false << QByteArray() << qint64(0) << false << 0 << 0;
    QTest::newRow("serial, the two bytes") << false << right << qint64(0) << true << 2 << 2;
    QTest::newRow("serial, the two bytes and 1 MiB") << false << right << mib << false << serialMost << serialMost;
    // Serial noise alone is read for 1 to serialMost bytes and is never found, while over TCP the
    // same noise still counts as answered.
    QTest::newRow("serial, 64 MiB of noise") << false << QByteArray() << 64 * mib << false << 1 << serialMost;
    QTest::newRow("tcp, nothing") << true << QByteArray() << qint64(0) << false << 0 << 0;
    QTest::newRow("tcp, the two bytes") << true << right << qint64(0) << true << 2 << 2;
    QTest::newRow("tcp, the two bytes and 1 MiB") << true << right << mib << true << 2 << tcpMost;
    QTest::newRow("tcp, 64 MiB of noise") << true << QByteArray() << 64 * mib << true << 1 << tcpMost;
}

// A peer may answer the probe with anything: the verdict is the one its first bytes
// give, the probe reads no more than that takes, nothing of the rest reaches memory,
// and a log line shows only the first few bytes.
void TestPortProbe::whatAPeerSendsIsBounded()
{
    QFETCH(bool, viaTcp);
    QFETCH(QByteArray, head);
    QFETCH(qint64, noise);
    QFETCH(bool, answered);
    QFETCH(int, fewestRead);
    QFETCH(int, mostRead);
    // A unit of its own, so its noisy answer cannot reach m_a or m_b.
    SimUnit peer;
    QVERIFY(peer.start());
    peer.setProbeAnswer(head, noise);
    LogLineWatch log;
    PeakMemory memory;
    PortProbe probe;
    QSignalSpy found(&probe, &PortProbe::evt_serialFound);
    QSignalSpy notFound(&probe, &PortProbe::evt_serialNotFound);
    QSignalSpy tcpDone(&probe, &PortProbe::evt_tcpDone);
    QVERIFY(viaTcp ? probe.probeTcp("127.0.0.1", peer.tcpPort()) : probe.probeSerial({ peer.serialPath() }));
    // Exactly one of the three signals is expected, whichever path was probed.
    QTRY_COMPARE_WITH_TIMEOUT(found.count() + notFound.count() + tcpDone.count(), 1, 20000);

    int read = 0;
    if (viaTcp) {
        QCOMPARE(tcpDone.at(0).at(0).toBool(), answered);
        QCOMPARE(probe.report().tcp, answered ? PortScanReport::Tcp::Answered : PortScanReport::Tcp::NoAnswer);
        read = probe.report().tcpAnswerBytes;
    } else {
        QCOMPARE(found.count(), answered ? 1 : 0);
        read = probe.report().serial.value(0).answerBytes;
        probe.closeSerial();
    }
    const qint64 grew = memory.growthKiB();
    qInfo() << "read" << read << "memory grew" << grew << "KiB, peer handed out" << peer.bytesSent()
            << "bytes, longest log line" << log.longest();
    QVERIFY2(read >= fewestRead && read <= mostRead, qPrintable(QString::number(read)));
    // Whatever the peer sends, the probe keeps no more than a few bytes of it.
    if (PeakMemory::TellsWhatIsHeld)
        QVERIFY2(grew < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grew)));
    // Log lines stay under 200 characters, however much the peer sent.
    QVERIFY2(log.longest() < 200, qPrintable(QString::number(log.longest())));
    // The peer must have received the same bytes that probeFrame() returns.
    QCOMPARE(peer.received().value(0).bytes, PortProbe::probeFrame());
}

QTEST_MAIN(TestPortProbe)
#include "tst_PortProbe.moc"
