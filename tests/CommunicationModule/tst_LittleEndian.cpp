/*
 * Checks reading and writing little-endian values at byte offsets of a QByteArray: RecordView
 * reads unsigned and signed integers of one to four bytes and 32-bit floats, RecordWriter writes
 * them in place, and littleEndianBytes turns one value into its bytes. Writes go into buffers
 * filled with 0x55, so any byte a write should not touch still shows 0x55 in the hex compare.
 * Reads that would run past either end of the bytes give 0, and writes there change nothing, so no
 * caller needs its own bounds check.
 */
#include "CommunicationModule/LittleEndian.h"

#include <QtTest>

#include <cstring>

class tst_LittleEndian : public QObject
{
    Q_OBJECT
private slots:
    void readsIntegers_data();
    void readsIntegers();
    void floatsRoundTrip_data();
    void floatsRoundTrip();
    void writesIntegers_data();
    void writesIntegers();
    void outsideTheBytes_data();
    void outsideTheBytes();
    void bytesOfOneValue();
};

// 16 bytes read at offsets 0, 2, 4 and 8; bytes 12 to 15 are the 1.25 float of the float rows but
// are not read here.
static const QByteArray Record = QByteArray::fromHex("0102 80ff 7856 3412 feff ffff 0000 a03f");

void tst_LittleEndian::readsIntegers_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("value");
    QTest::newRow("u8") << 2 << "u8" << qint64(0x80);
    QTest::newRow("u16") << 0 << "u16" << qint64(0x0201);
    // Bytes 80 FF read as 0xFF80, which is -128 signed and 65408 unsigned, as the next row shows.
    QTest::newRow("i16 negative") << 2 << "i16" << qint64(-128);
    QTest::newRow("u16 high byte set") << 2 << "u16" << qint64(0xFF80);
    // u24 at offset 4 takes 78 56 34 and ignores the 12 after them.
    QTest::newRow("u24") << 4 << "u24" << qint64(0x345678);
    QTest::newRow("u32") << 4 << "u32" << qint64(0x12345678);
    QTest::newRow("i32 -2") << 8 << "i32" << qint64(-2);
    QTest::newRow("u32 of -2") << 8 << "u32" << qint64(0xFFFFFFFEu);
}

void tst_LittleEndian::readsIntegers()
{
    QFETCH(int, offset);
    QFETCH(QString, type);
    QFETCH(qint64, value);
    const RecordView view(Record);
    // Starts at -1 so a misspelt type fails the compare.
    qint64 got = -1;
    if (type == "u8")
        got = view.u8(offset);
    else if (type == "u16")
        got = view.u16(offset);
    else if (type == "i16")
        got = view.i16(offset);
    else if (type == "u24")
        got = view.u24(offset);
    else if (type == "u32")
        got = view.u32(offset);
    else if (type == "i32")
        got = view.i32(offset);
    QCOMPARE(got, value);
}

void tst_LittleEndian::floatsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("value");
    QTest::newRow("1.25") << QByteArray::fromHex("0000a03f") << 1.25f;
    QTest::newRow("-12.5") << QByteArray::fromHex("000048c1") << -12.5f;
    QTest::newRow("20000") << QByteArray::fromHex("00409c46") << 20000.0f;
    // Exact compares work because the bytes are those of the float nearest to 0.023, so reading
    // and writing land on the same value.
    QTest::newRow("0.023") << QByteArray::fromHex("7f6abc3c") << 0.023f;
}

void tst_LittleEndian::floatsRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(float, value);
    QCOMPARE(RecordView(bytes).f32(0), value);
    QByteArray written(4, '\x55');
    RecordWriter(written).setF32(0, value);
    // The buffer starts as 55 55 55 55, so any byte the writer skips would show in the hex.
    QCOMPARE(written.toHex(), bytes.toHex());
}

void tst_LittleEndian::writesIntegers_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("u8") << "u8" << qint64(0xA5) << QByteArray::fromHex("55a5555555555555");
    QTest::newRow("u16") << "u16" << qint64(0x1234) << QByteArray::fromHex("5534125555555555");
    QTest::newRow("i16 -1") << "i16" << qint64(-1) << QByteArray::fromHex("55ffff5555555555");
    // The three bytes go to offsets 1 to 3 lowest first; offset 4 keeps its 0x55.
    QTest::newRow("u24 keeps the byte after") << "u24" << qint64(0xABCDEF) << QByteArray::fromHex("55efcdab55555555");
    QTest::newRow("u32") << "u32" << qint64(0xDEADBEEF) << QByteArray::fromHex("55efbeadde555555");
    // -300 is 0xFFFFFED4, written as d4 fe ff ff.
    QTest::newRow("i32 -300") << "i32" << qint64(-300) << QByteArray::fromHex("55d4feffff555555");
}

void tst_LittleEndian::writesIntegers()
{
    QFETCH(QString, type);
    QFETCH(qint64, value);
    QFETCH(QByteArray, bytes);
    QByteArray record(8, '\x55');
    RecordWriter w(record);
    if (type == "u8")
        w.setU8(1, uint8_t(value));
    else if (type == "u16")
        w.setU16(1, uint16_t(value));
    else if (type == "i16")
        w.setI16(1, int16_t(value));
    else if (type == "u24")
        w.setU24(1, uint32_t(value));
    else if (type == "u32")
        w.setU32(1, uint32_t(value));
    else if (type == "i32")
        w.setI32(1, int32_t(value));
    QCOMPARE(record.toHex(), bytes.toHex());
}

void tst_LittleEndian::outsideTheBytes_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("negative") << -1;
    QTest::newRow("last byte only") << 3;
    QTest::newRow("just past") << 4;
    QTest::newRow("far past") << 30;
}

void tst_LittleEndian::outsideTheBytes()
{
    QFETCH(int, offset);
    const QByteArray four = QByteArray::fromHex("11223344");
    // Shifting the three-byte access by one keeps it out of range in every row: offset 3 puts u32
    // over bytes 3 to 6 and u24 over 4 to 6, both past a four-byte array; a negative offset is
    // kept as is.
    const int at24 = offset < 0 ? offset : offset + 1;
    // A partly covered read such as offset 3 gives 0, not the one byte that exists.
    QCOMPARE(RecordView(four).u32(offset), 0u);
    QCOMPARE(RecordView(four).u24(at24), 0u);
    QByteArray copy = four;
    RecordWriter w(copy);
    w.setU32(offset, 0xFFFFFFFFu);
    w.setU24(at24, 0xFFFFFFu);
    QCOMPARE(copy.toHex(), four.toHex());
    // A view over a null pointer reads 0 even with a length given.
    QCOMPARE(RecordView(nullptr, 4).u8(0), uint8_t(0));
}

void tst_LittleEndian::bytesOfOneValue()
{
    // Lowest byte first, as many bytes as the type is wide: four for quint32, two for qint16 -2.
    QCOMPARE(littleEndianBytes(quint32(0x01020304)).toHex(), QByteArray("04030201"));
    QCOMPARE(littleEndianBytes(qint16(-2)).toHex(), QByteArray("feff"));
}

QTEST_GUILESS_MAIN(tst_LittleEndian)
#include "tst_LittleEndian.moc"
