// The frame encoder, the receive check and the frame assembler.
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstring>

namespace {

// The third constructor argument is the command byte and the first is the kind. The payload is
// copied in from offset 0.
RequestData makeRecord(int kind, uint8_t command, uint8_t module, uint8_t function, const QByteArray& payload)
{
    RequestData data(kind, 0, command);
    data.module = module;
    data.function = function;
    data.setBytes(0, payload.constData(), payload.size());
    return data;
}

QByteArray encode(const RequestData& data)
{
    // The buffer is 16 bytes larger than the largest frame and pre-filled with 0xCC. Only the n
    // bytes packRequest reports are returned, so a refused record (n = 0) encodes to an empty
    // array.
    uint8_t dst[DeviceFrame::MaxFrameSize + 16];
    std::memset(dst, 0xCC, sizeof dst);
    const int n = packRequest(dst, &data);
    return QByteArray(reinterpret_cast<const char*>(dst), n);
}

// Independent check sum: 0xE0 + command + module + function + payload bytes.
uint8_t expectedCheck(const QByteArray& frame)
{
    // Worked example for E0 A2 06 B7 0A 20 66 00 27: E0+B7+0A+20+66+00 = 0x227, and the low byte
    // 0x27 matches the last byte. The loop skips E0, A2 and LEN and stops before the check byte.
    unsigned sum = 0xE0;
    for (int i = 3; i < frame.size() - 1; ++i)
        sum += uint8_t(frame[i]);
    return uint8_t(sum & 0xFF);
}

} // namespace

// Covers the frame encoder packRequest with DeviceFrame::payloadLength, the receive check
// isCompleteFrame, and FrameAssembler, which splits a byte stream into frames.
class tst_DeviceFrame : public QObject
{
    Q_OBJECT
private slots:
    void goldenFrames_data();
    void goldenFrames();
    void payloadLengthByKind_data();
    void payloadLengthByKind();
    void refusedLengths_data();
    void refusedLengths();
    void encoderLeavesRecordUnchanged();
    void largestLegalFrames();
    void receiveCheck_data();
    void receiveCheck();
    void assembler_data();
    void assembler();
    void assemblerPartialFrame();
};

void tst_DeviceFrame::goldenFrames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("function");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");

    // The layout is E0 A2 LEN command module function payload check, with LEN = payload + 4, so a
    // 2-byte payload gives 06. The kind alone sets how many payload bytes are sent: 0 for kinds 0
    // and 34 whatever bytes are given, 1 for kind 2 and 3 for kind 16.
    QTest::newRow("heartbeat 640=102") << 5 << 0xB7 << 0x0A << 0x20 << QByteArray::fromHex("6600")
                                       << QByteArray::fromHex("E0A206B70A20660027");
    QTest::newRow("probe 640=17") << 5 << 0xB7 << 0x0A << 0x20 << QByteArray::fromHex("1100")
                                  << QByteArray::fromHex("E0A206B70A201100D2");
    QTest::newRow("link-loss write 640=170")
        << 5 << 0xB7 << 0x0A << 0x20 << QByteArray::fromHex("AA00") << QByteArray::fromHex("E0A206B70A20AA006B");
    QTest::newRow("kind 0 query carries no payload")
        << 0 << 0xB0 << 0x01 << 0x02 << QByteArray::fromHex("FFFF") << QByteArray::fromHex("E0A204B0010293");
    // Kind 33 sends five bytes: a zero first, then the first four payload bytes, so the fifth
    // (0x99) is dropped. LEN is 09 and the check sum works out to 0xD9.
    QTest::newRow("kind 33 shifts one byte, drops byte 4")
        << 33 << 0xB7 << 0x01 << 0x05 << QByteArray::fromHex("0510270099")
        << QByteArray::fromHex("E0A209B701050005102700D9");
    QTest::newRow("kind 2 one byte") << 2 << 0xB7 << 0x03 << 0x04 << QByteArray::fromHex("7F01")
                                     << QByteArray::fromHex("E0A205B703047F1D");
    QTest::newRow("kind 16 three bytes") << 16 << 0xB7 << 0x00 << 0x00 << QByteArray::fromHex("01020304")
                                         << QByteArray::fromHex("E0A207B700000102039D");
    QTest::newRow("unknown kind 34 has no payload")
        << 34 << 0xB7 << 0x01 << 0x02 << QByteArray::fromHex("55") << QByteArray::fromHex("E0A204B701029A");
}

void tst_DeviceFrame::goldenFrames()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(int, module);
    QFETCH(int, function);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    const RequestData data = makeRecord(kind, uint8_t(command), uint8_t(module), uint8_t(function), payload);
    QCOMPARE(encode(data).toHex(' ').toUpper(), frame.toHex(' ').toUpper());
}

void tst_DeviceFrame::payloadLengthByKind_data()
{
    QTest::addColumn<int>("kind");
    // A setupOffset of -2 sets payloadLength directly, 2 writes one byte at offset 2, and any
    // other non-negative value writes an int32 at that offset.
    QTest::addColumn<int>("setupOffset"); // where to put setupValue, -1 for none
    QTest::addColumn<int>("setupValue");
    QTest::addColumn<int>("n");

    // These kinds have a fixed length whatever the payload holds. Unlisted and unknown kinds (-1,
    // 99) give 0.
    const struct
    {
        const char* name;
        int kind;
        int n;
    } fixed[] = { { "kind 2", 2, 1 }, { "kind 8", 8, 1 }, { "kind 5", 5, 2 }, { "kind 17", 17, 2 },
        { "kind 24", 24, 2 }, { "kind 16", 16, 3 }, { "kind 3", 3, 4 }, { "kind 6", 6, 4 }, { "kind 15", 15, 4 },
        { "kind 18", 18, 4 }, { "kind 26", 26, 4 }, { "kind 14", 14, 5 }, { "kind 33", 33, 5 }, { "kind 10", 10, 6 },
        { "kind 12", 12, 6 }, { "kind 13", 13, 6 }, { "kind 30", 30, 6 }, { "kind 4", 4, 8 }, { "kind 11", 11, 14 },
        { "kind 23", 23, 27 }, { "kind 29", 29, 28 }, { "kind 0", 0, 0 }, { "kind 1", 1, 0 }, { "kind 9", 9, 0 },
        { "kind 19", 19, 0 }, { "kind 20", 20, 0 }, { "kind 22", 22, 0 }, { "kind 25", 25, 0 }, { "kind 27", 27, 0 },
        { "kind 28", 28, 0 }, { "kind -1", -1, 0 }, { "kind 99", 99, 0 } };
    for (const auto& row : fixed)
        QTest::newRow(row.name) << row.kind << -1 << 0 << row.n;
    // "7 bytes" is the whole frame: 0 payload bytes plus 7 framing bytes.
    QTest::newRow("kind 7 length 0 gives 7 bytes") << 7 << -2 << 0 << 0;
    QTest::newRow("kind 7 length 100") << 7 << -2 << 100 << 100;
    QTest::newRow("kind 7 length 251") << 7 << -2 << 251 << 251;
    // Kind 21 gives the int32 at 129 plus 1, kind 31 the byte at 2 plus 6 (240 gives 246), and
    // kind 32 the int32 at 248 as is. Each accepts up to 251.
    QTest::newRow("kind 21 v=0 gives 1") << 21 << 129 << 0 << 1;
    QTest::newRow("kind 21 v=250 gives 251") << 21 << 129 << 250 << 251;
    QTest::newRow("kind 31 m=0 gives 6") << 31 << 2 << 0 << 6;
    QTest::newRow("kind 31 m=240 archive block") << 31 << 2 << 240 << 246;
    QTest::newRow("kind 31 m=245 gives 251") << 31 << 2 << 245 << 251;
    QTest::newRow("kind 32 v=0") << 32 << 248 << 0 << 0;
    QTest::newRow("kind 32 v=251") << 32 << 248 << 251 << 251;
}

void tst_DeviceFrame::payloadLengthByKind()
{
    QFETCH(int, kind);
    QFETCH(int, setupOffset);
    QFETCH(int, setupValue);
    QFETCH(int, n);
    RequestData data(kind, 1, RequestData::Write);
    // The payload is filled with the pattern i*7+3 so that a shifted or truncated copy shows up in
    // the comparisons below.
    for (int i = 0; i < RequestData::PayloadSize; ++i)
        data.payload[i] = uint8_t(i * 7 + 3);
    if (setupOffset == -2)
        data.payloadLength = setupValue;
    else if (setupOffset == 2)
        data.setU8(2, uint8_t(setupValue));
    else if (setupOffset >= 0)
        data.setI32(setupOffset, setupValue);

    // The encoded frame must be n+7 bytes long, with LEN = n+4 at index 2 and 0xB7 at index 3. Its
    // check byte must match the independent sum.
    QCOMPARE(DeviceFrame::payloadLength(data), n);
    const QByteArray frame = encode(data);
    QCOMPARE(frame.size(), n + 7);
    QCOMPARE(uint8_t(frame[0]), uint8_t(0xE0));
    QCOMPARE(uint8_t(frame[1]), uint8_t(0xA2));
    QCOMPARE(int(uint8_t(frame[2])), n + 4);
    QCOMPARE(uint8_t(frame[3]), uint8_t(0xB7));
    QCOMPARE(uint8_t(frame.back()), expectedCheck(frame));
    // For kind 33, byte 6 is the inserted zero and bytes 7 to 10 are payload[0..3].
    if (kind == 33) {
        QCOMPARE(uint8_t(frame[6]), uint8_t(0));
        QCOMPARE(frame.mid(7, 4), QByteArray(reinterpret_cast<const char*>(data.payload), 4));
    } else {
        QCOMPARE(frame.mid(6, n), QByteArray(reinterpret_cast<const char*>(data.payload), n));
    }
    // Whatever the encoder produces must also pass the receive check.
    QVERIFY(isCompleteFrame(reinterpret_cast<const uint8_t*>(frame.constData()), frame.size()));
}

void tst_DeviceFrame::refusedLengths_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");

    // Each variable kind refuses a length below 0 or above 251. Kind 21 with 251 gives 252, and
    // kind 31 with 246 gives 252, both one over. For kind 21 with 0x7FFFFFFF, the expected result
    // is -1.
    QTest::newRow("kind 7 negative length") << 7 << -2 << -1;
    QTest::newRow("kind 7 length 252") << 7 << -2 << 252;
    QTest::newRow("kind 7 length 1025") << 7 << -2 << 1025;
    QTest::newRow("kind 7 length 100000") << 7 << -2 << 100000;
    QTest::newRow("kind 21 v=251 gives 252") << 21 << 129 << 251;
    QTest::newRow("kind 21 v negative") << 21 << 129 << -5;
    QTest::newRow("kind 21 v huge") << 21 << 129 << 0x7FFFFFFF;
    QTest::newRow("kind 31 m=246") << 31 << 2 << 246;
    QTest::newRow("kind 31 m=255") << 31 << 2 << 255;
    QTest::newRow("kind 32 v=252") << 32 << 248 << 252;
    QTest::newRow("kind 32 v negative") << 32 << 248 << -1;
    QTest::newRow("kind 32 v=2000") << 32 << 248 << 2000;
}

void tst_DeviceFrame::refusedLengths()
{
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(int, value);
    RequestData data(kind, 7, RequestData::Write);
    if (offset == -2)
        data.payloadLength = value;
    else if (offset == 2)
        data.setU8(2, uint8_t(value));
    else
        data.setI32(offset, value);

    // -1 marks a refused length. packRequest must then return 0 and write nothing, which the 0xCC
    // fill checks across the whole buffer. ignoreMessage also fails the test if the encoder does
    // not log its warning.
    QCOMPARE(DeviceFrame::payloadLength(data), -1);
    uint8_t dst[DeviceFrame::MaxFrameSize + 16];
    std::memset(dst, 0xCC, sizeof dst);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("帧长度无效"));
    QCOMPARE(packRequest(dst, &data), 0);
    for (uint8_t b : dst)
        QCOMPARE(b, uint8_t(0xCC)); // nothing written
}

// memcmp compares the record byte for byte with its copy after encoding. A null destination or a
// null record must give 0.
void tst_DeviceFrame::encoderLeavesRecordUnchanged()
{
    RequestData data(31, 620, RequestData::Write);
    for (int i = 0; i < RequestData::PayloadSize; ++i)
        data.payload[i] = uint8_t(i);
    data.setU8(2, 240);
    data.module = 0x12;
    data.function = 0x34;
    RequestData copy = data;
    encode(data);
    QCOMPARE(std::memcmp(&copy, &data, sizeof data), 0);
    QCOMPARE(packRequest(nullptr, &data), 0);
    uint8_t dst[DeviceFrame::MaxFrameSize];
    QCOMPARE(packRequest(dst, nullptr), 0);
}

void tst_DeviceFrame::largestLegalFrames()
{
    // The archive block: 246 payload bytes, LEN FA, 253 bytes in all.
    RequestData block(31, 650, RequestData::Write);
    block.setU8(2, 240);
    QByteArray frame = encode(block);
    QCOMPARE(frame.size(), 253);
    QCOMPARE(uint8_t(frame[2]), uint8_t(0xFA));

    // LEN FF: the largest frame the one length byte allows.
    RequestData largest(7, 1, RequestData::Write);
    // MaxPayload is 251 here, since 251 + 7 = 258 and LEN 251 + 4 = 255 (0xFF). An all-0xFF
    // payload makes the running sum large, testing the 8-bit wrap.
    largest.payloadLength = DeviceFrame::MaxPayload;
    for (int i = 0; i < largest.payloadLength; ++i)
        largest.payload[i] = 0xFF;
    frame = encode(largest);
    QCOMPARE(frame.size(), DeviceFrame::MaxFrameSize);
    QCOMPARE(DeviceFrame::MaxFrameSize, 258);
    QCOMPARE(uint8_t(frame[2]), uint8_t(0xFF));
    QCOMPARE(uint8_t(frame.back()), expectedCheck(frame));
}

void tst_DeviceFrame::receiveCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");

    // A frame is complete only when the byte count is exactly LEN + 3: 9 bytes for LEN 06, with 8
    // too few and 10 too many. The check byte is not verified. The first two bytes must be E0 A2.
    QTest::newRow("8 of 9 bytes: not yet") << QByteArray::fromHex("E0A206B70A206600") << false;
    QTest::newRow("9 bytes: complete") << QByteArray::fromHex("E0A206B70A20660027") << true;
    QTest::newRow("9 bytes, wrong check byte: still complete") << QByteArray::fromHex("E0A206B70A20660000") << true;
    QTest::newRow("10 bytes: never") << QByteArray::fromHex("E0A206B70A2066002700") << false;
    QTest::newRow("wrong first byte") << QByteArray::fromHex("E1A206B70A20660027") << false;
    QTest::newRow("wrong second byte") << QByteArray::fromHex("E0A306B70A20660027") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("two bytes") << QByteArray::fromHex("E0A2") << false;
    QTest::newRow("7-byte frame") << QByteArray::fromHex("E0A204B0010293") << true;
}

void tst_DeviceFrame::receiveCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QCOMPARE(isCompleteFrame(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()), complete);
}

void tst_DeviceFrame::assembler_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QByteArray>("left");

    // Each chunk is appended in order, frames are taken after each append, and "left" is what must
    // stay buffered at the end.
    const QByteArray a = QByteArray::fromHex("E0A206B70A20660027");
    const QByteArray b = QByteArray::fromHex("E0A204B0010293");
    QTest::newRow("one frame") << QList<QByteArray> { a } << QList<QByteArray> { a } << QByteArray();
    QTest::newRow("split 4 + 5") << QList<QByteArray> { a.left(4), a.mid(4) } << QList<QByteArray> { a }
                                 << QByteArray();
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> l;
        for (char c : a)
            l << QByteArray(1, c);
        return l;
    }() << QList<QByteArray> { a } << QByteArray();
    QTest::newRow("two frames in one chunk")
        << QList<QByteArray> { a + b } << QList<QByteArray> { a, b } << QByteArray();
    QTest::newRow("frame and start of next kept")
        << QList<QByteArray> { a + b.left(3) } << QList<QByteArray> { a } << b.left(3);
    // The lone E0 before the real frame is not followed by A2, so it is dropped with the 11 11.
    QTest::newRow("garbage before E0 A2 skipped")
        << QList<QByteArray> { QByteArray::fromHex("1111E0") + a } << QList<QByteArray> { a } << QByteArray();
    QTest::newRow("probe answer then frame")
        << QList<QByteArray> { QByteArray::fromHex("1111"), b } << QList<QByteArray> { b } << QByteArray();
    // LEN 02 is below the 4 a frame needs even with no payload. E0 A2 02 is therefore a false
    // start, and the scan resumes to find b.
    QTest::newRow("false start with LEN below 4")
        << QList<QByteArray> { QByteArray::fromHex("E0A202") + b } << QList<QByteArray> { b } << QByteArray();
    // Bytes with no E0 in them are discarded, not kept, so the buffer ends empty.
    QTest::newRow("only garbage") << QList<QByteArray> { QByteArray::fromHex("0102030405") } << QList<QByteArray> {}
                                  << QByteArray();
}

void tst_DeviceFrame::assembler()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QByteArray, left);
    FrameAssembler assembler;
    QList<QByteArray> got;
    for (const QByteArray& chunk : chunks) {
        assembler.append(chunk);
        QByteArray frame;
        // The loop drains every complete frame after each append, because one chunk may hold two.
        while (assembler.takeFrame(&frame))
            got << frame;
    }
    QCOMPARE(got, frames);
    QCOMPARE(assembler.buffer(), left);
}

void tst_DeviceFrame::assemblerPartialFrame()
{
    FrameAssembler assembler;
    QVERIFY(!assembler.hasPartialFrame());
    // Bytes with no E0 are dropped on append, so pendingBytes is 0. A buffered E0 alone already
    // counts as a partial frame.
    assembler.append(QByteArray::fromHex("0102"));
    QVERIFY(!assembler.hasPartialFrame());
    QCOMPARE(assembler.pendingBytes(), 0);
    assembler.append(QByteArray::fromHex("E0"));
    QVERIFY(assembler.hasPartialFrame());
    // LEN 0A needs 13 bytes and only 4 are held, so takeFrame yields nothing. clear then drops the
    // partial frame.
    assembler.append(QByteArray::fromHex("A20AB0"));
    QVERIFY(assembler.hasPartialFrame());
    QByteArray frame;
    QVERIFY(!assembler.takeFrame(&frame));
    assembler.clear();
    QVERIFY(!assembler.hasPartialFrame());
}

QTEST_GUILESS_MAIN(tst_DeviceFrame)
#include "tst_DeviceFrame.moc"
