/*
 * Exercises the simulated unit over its two host-side links, a pseudo-terminal serial port and a
 * local TCP connection. Each test gets a fresh SimUnit from init, opens a Client on one link,
 * sends frames built from hex text or makeFrame, and polls with QTRY until the bytes collected by
 * the client's readyRead handler equal the expected reply. Tests that take the transports data
 * rows run once per link. Besides the replies, the tests check the unit's side state: its log of
 * received frames, stored register and archive values, and its counters of applied faults and text
 * answers. Behaviour knobs are set on the unit before the frames they should affect are sent.
 */
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Command byte at index 3 of a frame: readFrame(0x01, 0x02) encodes to E0 A2 04 B0 01 02 93, with
// Read in fourth place.
constexpr quint8 Read = 0xB0;
constexpr quint8 Write = 0xB7;

// One host-side link to the unit: the pty slave or a TCP connection.
class Client
{
public:
    // Opens the chosen link and starts the client clock, so later entries in times and the value
    // send returns share one zero. The device is stored in m_device before connecting or opening,
    // so a failed attempt is still freed by the unique_ptr. The readyRead handler captures this,
    // so the Client must outlive its device; close destroys the device first.
    bool open(SimUnit& unit, bool tcp)
    {
        if (tcp) {
            auto* socket = new QTcpSocket;
            m_device.reset(socket);
            socket->connectToHost(QHostAddress::LocalHost, unit.tcpPort());
            if (!socket->waitForConnected(5000))
                return false;
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        } else {
            auto* port = new QSerialPort(unit.serialPath());
            m_device.reset(port);
            if (!port->open(QIODevice::ReadWrite))
                return false;
        }
        m_clock.start();
        // Every arrival is kept three ways: appended to in for content checks, as its own chunk to
        // count separate writes, and stamped in times for latency checks.
        QObject::connect(m_device.get(), &QIODevice::readyRead, [this] {
            const QByteArray chunk = m_device->readAll();
            in += chunk;
            chunks << chunk;
            times << m_clock.elapsed();
        });
        return true;
    }
    void close() { m_device.reset(); }
    // Flushing pushes the bytes out at once instead of waiting for the event loop. The returned
    // send time is compared with times to measure how late a reply came. Only call this after a
    // successful open, since the device is cast to one of the two link types.
    qint64 send(const QByteArray& bytes)
    {
        m_device->write(bytes);
        if (auto* port = qobject_cast<QSerialPort*>(m_device.get()))
            port->flush();
        else
            static_cast<QTcpSocket*>(m_device.get())->flush();
        return m_clock.elapsed();
    }
    QIODevice* device() const { return m_device.get(); }

    // All bytes received since open, in order.
    QByteArray in;
    // Bytes of each readyRead, so a reply sent in one write shows up as one entry unless the host
    // joins or splits writes.
    QList<QByteArray> chunks;
    // Milliseconds since open at which each chunk arrived, parallel to chunks.
    QList<qint64> times;

private:
    std::unique_ptr<QIODevice> m_device;
    QElapsedTimer m_clock;
};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A frame with the Read command byte; the module ends up at index 4 and the function at index 5,
// the bytes readAnswers and the responder read back.
QByteArray readFrame(quint8 module, quint8 function, const QByteArray& payload = {})
{
    return SimUnit::makeFrame(Read, module, function, payload);
}

} // namespace

class tst_SimUnit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void makeFrameUsesTheLibraryEncoder();
    void writeThenReadEchoes_data() { transports(); }
    void writeThenReadEchoes();
    void readAnswers_data();
    void readAnswers();
    void archiveImportWriteIsStored();
    void badCheckByteIsLoggedNotAnswered_data() { transports(); }
    void badCheckByteIsLoggedNotAnswered();
    void hostGarbageAndSplitFrames();
    void probe_data();
    void probe();
    void silent_data() { transports(); }
    void silent();
    void replyDelay_data() { transports(); }
    void replyDelay();
    void splitReplies_data() { transports(); }
    void splitReplies();
    void mergeReplies_data() { transports(); }
    void mergeReplies();
    void garbageBeforeNextReply_data() { transports(); }
    void garbageBeforeNextReply();
    void writeRaw_data() { transports(); }
    void writeRaw();
    void responder();
    void replyFaults_data();
    void replyFaults();
    void tcpTextAnswer();
    void vanishSerial();
    void serialReopensByPath();
    void dropTcpClients();
    void stopAndRestart();

private:
    // Shared data function: one row per link, giving the tcp column that openClient fetches.
    static void transports()
    {
        QTest::addColumn<bool>("tcp");
        QTest::newRow("serial") << false;
        QTest::newRow("tcp") << true;
    }
    // Usable only from a test whose data function adds the bool column "tcp"; QFETCH fails
    // otherwise.
    bool openClient(Client& client)
    {
        QFETCH(bool, tcp);
        return client.open(*m_unit, tcp);
    }

    std::unique_ptr<SimUnit> m_unit;
};

// A new unit per test function, so registers, logs, faults and knobs never carry over between
// tests.
void tst_SimUnit::init()
{
    m_unit = std::make_unique<SimUnit>();
    // No pseudo-terminal or no TCP server is a failure, never a skip.
    QVERIFY2(m_unit->start(), "the simulated unit could not open its pty or TCP server");
    QVERIFY(m_unit->serialPath().startsWith("/dev/"));
    QVERIFY(m_unit->tcpPort() != 0);
}

void tst_SimUnit::cleanup()
{
    m_unit.reset();
}

// Pins makeFrame's output to fixed bytes, so every hex literal below that is compared against
// makeFrame matches the frames the unit produces.
void tst_SimUnit::makeFrameUsesTheLibraryEncoder()
{
    QCOMPARE(SimUnit::makeFrame(Write, 0x0A, 0x20, hex("6600")), hex("E0A206B70A20660027"));
    QCOMPARE(readFrame(0x01, 0x02), hex("E0A204B0010293"));
}

void tst_SimUnit::writeThenReadEchoes()
{
    QFETCH(bool, tcp);
    QSignalSpy spy(m_unit.get(), &SimUnit::frameReceived);
    Client client;
    QVERIFY(openClient(client));

    // Written values are echoed back verbatim and stored, so the later read of the same module and
    // function returns 4000 inside a Read frame.
    const QByteArray write = hex("E0A206B70A0C4000ED"); // 632 = 0x40
    client.send(write);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, write, 10000);
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, write + hex("E0A206B00A0C4000E6"), 10000);
    QCOMPARE(m_unit->registerValue(0x0A, 0x0C), hex("4000"));

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    QCOMPARE(spy.at(0).at(0).toByteArray(), write);
    // The second signal argument is the link flag, true only for TCP.
    QCOMPARE(spy.at(1).at(1).toBool(), tcp);
    const QList<SimUnit::Received> log = m_unit->received();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].bytes, write);
    QCOMPARE(log[1].bytes, hex("E0A204B00A0CA6"));
    for (const SimUnit::Received& r : log) {
        QCOMPARE(r.viaTcp, tcp);
        QVERIFY(r.checkOk);
    }
    // Log timestamps rise in arrival order and never pass the unit's own clock.
    QVERIFY(log[0].msecs <= log[1].msecs);
    QVERIFY(log[1].msecs <= m_unit->elapsed());
    m_unit->clearLog();
    QCOMPARE(m_unit->receivedCount(), 0);
}

void tst_SimUnit::readAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    // presetBlock chooses which setter readAnswers calls before sending; payload is the data
    // expected in the reply.
    QTest::addColumn<int>("presetBlock"); // -2 none, -1 the register, else a block
    QTest::addColumn<QByteArray>("preset");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray none;
    QTest::newRow("632 unwritten: two zero bytes") << readFrame(0x0A, 0x0C) << -2 << none << QByteArray(2, 0);
    QTest::newRow("624 six bytes") << readFrame(0x0A, 0x04) << -2 << none << QByteArray(6, 0);
    QTest::newRow("625 four bytes") << readFrame(0x0A, 0x05) << -2 << none << QByteArray(4, 0);
    QTest::newRow("636 block 0 music record") << readFrame(0x0A, 0x10, hex("0000")) << -2 << none << QByteArray(116, 0);
    QTest::newRow("636 block 1 mic record") << readFrame(0x8A, 0x10, hex("0100")) << -2 << none << QByteArray(164, 0);
    QTest::newRow("636 block 5 output record")
        << readFrame(0x0A, 0x10, hex("0500")) << -2 << none << QByteArray(244, 0);
    QTest::newRow("620 block 3 slot name") << readFrame(0x0A, 0x00, hex("0300")) << -2 << none << QByteArray(20, 0);
    QTest::newRow("650 four channel records") << readFrame(0x0A, 0xC1) << -2 << none << QByteArray(20, 0);
    QTest::newRow("43 configuration record") << readFrame(0x01, 0x00) << -2 << none << QByteArray(44, 0);
    QTest::newRow("4 channel 3 record") << readFrame(0x00, 0x04, hex("03")) << -2 << none
                                        << hex("03") + QByteArray(238, 0);
    QTest::newRow("4 input channel 129 record")
        << readFrame(0x00, 0x04, hex("81")) << -2 << none << hex("81") + QByteArray(210, 0);
    QTest::newRow("setRegister value") << readFrame(0x0A, 0x0D) << -1 << hex("2A00") << hex("2A00");
    QTest::newRow("setBlock value") << readFrame(0x0A, 0x10, hex("0300")) << 3 << hex("AABB") << hex("AABB");
    // The value set with setRegister on 0A 61 is returned even though the read carries a block
    // parameter (0E00).
    QTest::newRow("other block falls back to the register")
        << readFrame(0x0A, 0x61, hex("0E00")) << -1 << hex("05") << hex("05");
    // setBlock on block 3 does not touch block 4, which still answers with its default length of
    // zeros.
    QTest::newRow("setBlock leaves other blocks")
        << readFrame(0x0A, 0x10, hex("0400")) << 3 << hex("AABB") << QByteArray(48, 0);
    // Expected data after the echoed parameters: byte i is (i + 17) & 0xFF, so it starts at 0x11
    // and wraps to 0x00 at i = 239.
    QByteArray chunk;
    for (int i = 0; i < 240; ++i)
        chunk += char((i + 17) & 0xFF);
    QTest::newRow("44 export read of memory 1")
        << readFrame(0x01, 0x01, hex("0000F03A2201")) << -2 << none << hex("000000F03A2201") + chunk;
}

void tst_SimUnit::readAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(int, presetBlock);
    QFETCH(QByteArray, preset);
    QFETCH(QByteArray, payload);
    // Module and function are taken from the fixed frame positions, so the expected reply can be
    // built with the same makeFrame call the unit uses.
    const quint8 module = quint8(request[4]);
    const quint8 function = quint8(request[5]);
    if (presetBlock == -1)
        m_unit->setRegister(module, function, preset);
    else if (presetBlock >= 0)
        m_unit->setBlock(module, function, presetBlock, preset);

    Client client;
    // Always TCP here: the reply content does not depend on the link.
    QVERIFY(client.open(*m_unit, true));
    client.send(request);
    const QByteArray reply = SimUnit::makeFrame(Read, module, function, payload);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, reply, 10000);
}

void tst_SimUnit::archiveImportWriteIsStored()
{
    Client client;
    QVERIFY(client.open(*m_unit, false));
    // Memory 2, position 16, four bytes.
    const QByteArray write = SimUnit::makeFrame(Write, 0x01, 0x01, hex("1000043A2202DEADBEEF"));
    client.send(write);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, write, 10000);
    // The image holds six memories of 8762 bytes each, so memory 2 starts at offset 8762 and
    // position 16 lies at 8762 + 16.
    QCOMPARE(m_unit->archiveImage().size(), 6 * 8762);
    QCOMPARE(m_unit->archiveImage().mid(8762 + 16, 4), hex("DEADBEEF"));

    // A read with the same parameters returns 00, the parameters, then the four stored bytes.
    client.send(readFrame(0x01, 0x01, hex("1000043A2202")));
    QTRY_COMPARE_WITH_TIMEOUT(
        client.in, write + SimUnit::makeFrame(Read, 0x01, 0x01, hex("001000043A2202DEADBEEF")), 10000);
}

void tst_SimUnit::badCheckByteIsLoggedNotAnswered()
{
    QFETCH(bool, tcp);
    Client client;
    QVERIFY(openClient(client));
    // Same read as elsewhere but with the last byte A7 instead of A6, so the check byte does not
    // match.
    client.send(hex("E0A204B00A0CA7"));
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 1, 10000);
    QCOMPARE(m_unit->received().at(0).checkOk, false);
    QCOMPARE(m_unit->received().at(0).viaTcp, tcp);

    // The next good frame's reply is the first byte that comes back.
    client.send(hex("E0A204B00A0CA6"));
    // If the damaged frame had been answered, its reply would come first and this exact comparison
    // would fail.
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B00A0C0000A6"), 10000);
    QVERIFY(m_unit->received().at(1).checkOk);
}

void tst_SimUnit::hostGarbageAndSplitFrames()
{
    Client client;
    QVERIFY(client.open(*m_unit, false));
    // Leading 1234 is junk before the E0 A2 start, and the frame is cut after its length byte.
    client.send(hex("1234E0A204"));
    // The junk is logged on its own as soon as it arrives, while the partial frame is held until
    // the rest comes.
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 1, 10000);
    client.send(hex("B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B00A0C0000A6"), 10000);
    const QList<SimUnit::Received> log = m_unit->received();
    QCOMPARE(log.size(), 2);
    // The junk entry fails the check; the joined halves form one good entry.
    QCOMPARE(log[0].bytes, hex("1234"));
    QVERIFY(!log[0].checkOk);
    QCOMPARE(log[1].bytes, hex("E0A204B00A0CA6"));
    QVERIFY(log[1].checkOk);
}

void tst_SimUnit::probe_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("register640");
    // A write of 1100 to module 0A function 20.
    const QByteArray probe = hex("E0A206B70A201100D2");
    // On serial the probe is answered with the raw payload and not stored, so register 0A 20 stays
    // 0000; setProbeAnswerLength changes how many bytes come back, with 0 meaning none. Over TCP
    // the same frame is echoed and stored like any write.
    QTest::newRow("serial: two bytes") << false << -1 << hex("1100") << hex("0000");
    QTest::newRow("serial: three when set") << false << 3 << hex("110000") << hex("0000");
    QTest::newRow("serial: none when set to 0") << false << 0 << QByteArray() << hex("0000");
    QTest::newRow("tcp: an ordinary write") << true << -1 << probe << hex("1100");
}

void tst_SimUnit::probe()
{
    QFETCH(int, length);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, register640);
    if (length >= 0)
        m_unit->setProbeAnswerLength(length);
    Client client;
    QVERIFY(openClient(client));
    client.send(hex("E0A206B70A201100D2"));
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 1, 10000);
    // A read after it: the answer is exactly what comes before its reply.
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, answer + hex("E0A206B00A0C0000A6"), 10000);
    // Shows whether the probe was applied as a write: 1100 only for the TCP row.
    QCOMPARE(m_unit->registerValue(0x0A, 0x20), register640);
}

void tst_SimUnit::silent()
{
    Client client;
    QVERIFY(openClient(client));
    // Set after opening, so the two writes below are logged but neither answered nor applied.
    m_unit->setSilent(true);
    client.send(hex("E0A206B70A0C4000ED"));
    client.send(hex("E0A206B70A201100D2"));
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 2, 10000);
    m_unit->setSilent(false);
    client.send(hex("E0A204B00A0CA6"));
    // A silent unit took nothing in: the register is still unwritten.
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::replyDelay()
{
    Client client;
    QVERIFY(openClient(client));
    m_unit->setReplyDelay(300);
    const qint64 sent = client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B00A0C0000A6"), 10000);
    const qint64 late = client.times.first() - sent;
    // 290 rather than 300 leaves room for timer granularity between the two clocks.
    QVERIFY2(late >= 290, qPrintable(QString::number(late)));

    m_unit->setReplyDelay(0);
    client.send(hex("E0A204B00A0CA6"));
    // With the delay off, the next reply arrives as a separate second chunk.
    QTRY_COMPARE_WITH_TIMEOUT(client.chunks.size(), 2, 10000);
}

void tst_SimUnit::splitReplies()
{
    Client client;
    QVERIFY(openClient(client));
    // The nine-byte reply is sent in three three-byte pieces 200 ms apart.
    m_unit->setSplitReplies(3, 200);
    const QByteArray reply = hex("E0A206B00A0C0000A6");
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, reply, 10000);
    // Three writes 200 ms apart; a loaded host may still join two of them.
    QVERIFY2(client.chunks.size() >= 2, qPrintable(QString::number(client.chunks.size())));
    // At most six bytes means the first piece was not joined with both of the others.
    QVERIFY(client.chunks.first().size() <= 6);
    const qint64 span = client.times.last() - client.times.first();
    // Checks the spacing took effect, with 50 ms of slack.
    QVERIFY2(span >= 150, qPrintable(QString::number(span)));
    if (client.chunks.size() == 3)
        QCOMPARE(client.chunks, (QList<QByteArray> { hex("E0A206"), hex("B00A0C"), hex("0000A6") }));
}

void tst_SimUnit::mergeReplies()
{
    Client client;
    QVERIFY(openClient(client));
    m_unit->setMergeReplies(true);
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 1, 10000);
    // The first reply is held back while merging is on, so nothing may arrive within this wait.
    QTest::qWait(150); // nothing may come back for the first frame alone
    QVERIFY(client.in.isEmpty());
    client.send(hex("E0A204B00A0DA7"));
    const QByteArray both = hex("E0A206B00A0C0000A6") + hex("E0A206B00A0D0000A7");
    QTRY_COMPARE_WITH_TIMEOUT(client.in, both, 10000);
    // Both held replies leave in one write, so the client sees a single chunk.
    QCOMPARE(client.chunks.size(), 1);

    // A held reply goes out when merging is switched off.
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 3, 10000);
    m_unit->setMergeReplies(false);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, both + hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::garbageBeforeNextReply()
{
    Client client;
    QVERIFY(openClient(client));
    // One-shot: the garbage goes out only with the very next reply.
    m_unit->sendGarbageBeforeNextReply(hex("55AA01"));
    client.send(hex("E0A204B00A0CA6"));
    const QByteArray first = hex("55AA01E0A206B00A0C0000A6");
    QTRY_COMPARE_WITH_TIMEOUT(client.in, first, 10000);
    QCOMPARE(client.chunks.first(), first); // garbage and reply in one write
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, first + hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::writeRaw()
{
    QFETCH(bool, tcp);
    Client client;
    QVERIFY(openClient(client));
    // Waits for the server to accept the connection, since writeRaw over TCP only reaches clients
    // already accepted; on serial the count stays 0.
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->tcpClientCount(), tcp ? 1 : 0, 10000); // accepted before it speaks
    m_unit->writeRaw(hex("EEBB0102"), tcp);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("EEBB0102"), 10000);
    // Raw output never enters the received log.
    QCOMPARE(m_unit->receivedCount(), 0);
}

void tst_SimUnit::responder()
{
    // Returning true with a reply replaces the unit's own answer; returning false leaves the frame
    // to normal handling. Here only frames with module 01 at index 4 are taken over.
    m_unit->setResponder([](const QByteArray& frame, bool, QByteArray* reply) {
        if (quint8(frame[4]) != 0x01)
            return false;
        *reply = hex("EE55");
        return true;
    });
    Client client;
    QVERIFY(client.open(*m_unit, true));
    client.send(readFrame(0x01, 0x01, hex("0000F03A2201")));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("EE55"), 10000);
    client.send(hex("E0A204B00A0CA6"));
    // Module 0A is declined, so the usual register reply follows the EE55.
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("EE55E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::replyFaults_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    // What the third send, the second read of A, produces once the fault hits it.
    QTest::addColumn<QByteArray>("expected"); // after the answers to A and B
    const QByteArray a = hex("E0A206B00A0C0000A6");
    QByteArray damaged = a;
    // Byte 7 of reply A is 00, so the damaged copy carries 5A there while its check byte is left
    // as it was.
    damaged[7] = char(damaged[7] ^ 0x5A);
    const QByteArray x = hex("E0A205B70A0D77");
    using F = SimUnit::ReplyFault;
    QTest::newRow("serial drop") << false << int(F::Drop) << 1 << QByteArray();
    QTest::newRow("tcp drop") << true << int(F::Drop) << 1 << QByteArray();
    QTest::newRow("serial damage") << false << int(F::Damage) << 1 << damaged;
    QTest::newRow("tcp damage") << true << int(F::Damage) << 1 << damaged;
    QTest::newRow("serial delay") << false << int(F::Delay) << 1 << a;
    QTest::newRow("serial inject before") << false << int(F::InjectBefore) << 1 << x + a;
    QTest::newRow("tcp inject after") << true << int(F::InjectAfter) << 1 << a + x;
    // count -1 keeps the fault active, so every later matching reply is dropped too.
    QTest::newRow("serial silent from then on") << false << int(F::Drop) << -1 << QByteArray();
}

void tst_SimUnit::replyFaults()
{
    // Reads of A (0A 0C) and B (0A 0D); the fault matches A and passes over the first.
    QFETCH(bool, tcp);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    const QByteArray readA = hex("E0A204B00A0CA6");
    const QByteArray readB = hex("E0A204B00A0DA7");
    const QByteArray a = hex("E0A206B00A0C0000A6");
    const QByteArray b = hex("E0A206B00A0D0000A7");
    SimUnit::ReplyFault fault;
    fault.kind = SimUnit::ReplyFault::Kind(kind);
    // The first six bytes cover start, length, command, module and function without the check
    // byte, so read B (function 0D) never matches.
    fault.match = readA.left(6);
    // skip = 1 lets the first matching reply through, so the fault first hits the third send.
    fault.skip = 1;
    fault.count = count;
    fault.delayMs = 400;
    fault.bytes = hex("E0A205B70A0D77");
    m_unit->addReplyFault(fault);
    Client client;
    QVERIFY(client.open(*m_unit, tcp));
    client.send(readA);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, a, 10000);
    client.send(readB);
    QTRY_COMPARE_WITH_TIMEOUT(client.in, a + b, 10000);
    const qint64 sent = client.send(readA);
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 3, 10000);
    if (expected.isEmpty()) {
        // For dropped replies there is nothing to wait for; a fixed pause then shows nothing
        // arrived.
        QTest::qWait(300);
        QCOMPARE(client.in, a + b);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(client.in, a + b + expected, 10000);
    }
    if (fault.kind == SimUnit::ReplyFault::Delay)
        QVERIFY2(client.times.last() - sent >= 390, qPrintable(QString::number(client.times.last() - sent)));
    QCOMPARE(m_unit->faultsApplied(), 1);
    // Once used up (or for good with -1) the next answers are (not) there.
    client.send(readA);
    QTRY_COMPARE_WITH_TIMEOUT(m_unit->receivedCount(), 4, 10000);
    // Still-active fault: the fourth read is dropped as well and counted a second time.
    if (count < 0) {
        QTest::qWait(300);
        QCOMPARE(client.in, a + b);
        QCOMPARE(m_unit->faultsApplied(), 2);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(client.in, a + b + expected + a, 10000);
    }
    m_unit->clearReplyFaults();
    // Clearing the faults also resets the applied count.
    QCOMPARE(m_unit->faultsApplied(), 0);
}

void tst_SimUnit::tcpTextAnswer()
{
    // Every TCP connection is sent this text and then closed by the unit, whatever the client
    // sends.
    m_unit->setTcpTextAnswer("HTTP/1.0 400 Bad Request\r\n");
    for (int i = 0; i < 2; ++i) {
        Client client;
        QVERIFY(client.open(*m_unit, true));
        client.send(hex("E0A204B00A0CA6"));
        auto* socket = static_cast<QTcpSocket*>(client.device());
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 10000);
        QCOMPARE(client.in, QByteArray("HTTP/1.0 400 Bad Request\r\n"));
    }
    // One text answer per connection, and the frames sent on them never reach the log.
    QCOMPARE(m_unit->tcpTextAnswers(), 2);
    QCOMPARE(m_unit->receivedCount(), 0);
    // An empty text switches the behaviour off, and the next connection gets normal frame replies.
    m_unit->setTcpTextAnswer(QByteArray());
    Client unit;
    QVERIFY(unit.open(*m_unit, true));
    unit.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(unit.in, hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::vanishSerial()
{
    Client client;
    QVERIFY(client.open(*m_unit, false));
    auto* port = static_cast<QSerialPort*>(client.device());
    QSignalSpy errors(port, &QSerialPort::errorOccurred);
    // The client sees an error on its open port, and the path can no longer be opened afterwards.
    m_unit->vanishSerial();
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 10000);
    port->close();
    QVERIFY(!QSerialPort(m_unit->serialPath()).open(QIODevice::ReadWrite));
    // TCP goes on.
    Client tcp;
    QVERIFY(tcp.open(*m_unit, true));
    tcp.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(tcp.in, hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::serialReopensByPath()
{
    Client client;
    QVERIFY(client.open(*m_unit, false));
    client.send(hex("E0A206B70A0C4000ED"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B70A0C4000ED"), 10000);
    // Closing the host side leaves the unit's state intact: the same path reopens and still holds
    // the written 4000.
    client.close();
    Client again;
    QVERIFY(again.open(*m_unit, false));
    again.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(again.in, hex("E0A206B00A0C4000E6"), 10000);

    // Bytes written while nobody reads wait in the pty until flushed.
    again.close();
    m_unit->writeRaw(hex("0102"), false);
    // Discards the 0102 left unread, so the third client sees only bytes written after it opened.
    m_unit->flushSerialInput();
    Client third;
    QVERIFY(third.open(*m_unit, false));
    m_unit->writeRaw(hex("0304"), false);
    QTRY_COMPARE_WITH_TIMEOUT(third.in, hex("0304"), 10000);
}

void tst_SimUnit::dropTcpClients()
{
    Client client;
    QVERIFY(client.open(*m_unit, true));
    client.send(hex("E0A204B00A0CA6"));
    // Nine bytes is one full reply, so the connection is known to be working before it is dropped.
    QTRY_COMPARE_WITH_TIMEOUT(client.in.size(), 9, 10000);
    m_unit->dropTcpClients();
    auto* socket = static_cast<QTcpSocket*>(client.device());
    QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 10000);
    // The server keeps listening after the drop, as the next connection shows.
    QCOMPARE(m_unit->tcpClientCount(), 0);

    Client next;
    QVERIFY(next.open(*m_unit, true));
    next.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(next.in, hex("E0A206B00A0C0000A6"), 10000);
}

void tst_SimUnit::stopAndRestart()
{
    // A second unit running at the same time gets its own pty path and port.
    SimUnit other;
    QVERIFY(other.start());
    QVERIFY(other.serialPath() != m_unit->serialPath());
    QVERIFY(other.tcpPort() != m_unit->tcpPort());

    m_unit->setRegister(0x0A, 0x0C, hex("0700"));
    // stop clears the path and port, but registers survive: the restarted unit still answers 0700.
    m_unit->stop();
    QVERIFY(m_unit->serialPath().isEmpty());
    QCOMPARE(m_unit->tcpPort(), quint16(0));
    QVERIFY(m_unit->start());
    Client client;
    QVERIFY(client.open(*m_unit, false));
    client.send(hex("E0A204B00A0CA6"));
    QTRY_COMPARE_WITH_TIMEOUT(client.in, hex("E0A206B00A0C0700AD"), 10000);
}

// GUI-less main with a core application, whose event loop drives readyRead and the QTRY polling.
QTEST_GUILESS_MAIN(tst_SimUnit)
#include "tst_SimUnit.moc"
