/*
 * Checks the strip record's decode and encode, and the general head and band records, against hex
 * bytes. Each strip case decodes a whole record, then encodes it into a zeroed buffer that holds
 * only the record's unread middle bytes, and expects the input back. A separate case encodes into
 * a longer buffer through a writer bounded to Size and expects every byte outside the fields to be
 * left alone.
 */
#include "UI/Model/EQBandRecords.h"
#include "UI/Model/StripRecord.h"

#include <QtTest>

// The record heads and band records the window reads, as hex.
class tst_StripRecord : public QObject
{
    Q_OBJECT
private slots:
    void stripDecodes_data();
    void stripDecodes();
    void stripEncodeLeavesOtherBytes();
    void generalHead();
    void bandRecords();
};

void tst_StripRecord::stripDecodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mute");
    QTest::addColumn<int>("phase");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("delay");
    QTest::addColumn<int>("freqType");
    QTest::newRow("muted, inverted, -12.5 dB, 1.25 ms, type 3")
        << QByteArray::fromHex("0101 000048c1 0000a03f 00000000000000000000000000 03") << 1 << 1 << -12.5f << 1.25f
        << 3;
    QTest::newRow("open, 0 dB, no delay, type 0")
        << QByteArray::fromHex("0000 00000000 00000000 aaaaaaaaaaaaaaaaaaaaaaaaaa 00") << 0 << 0 << 0.0f << 0.0f << 0;
}

void tst_StripRecord::stripDecodes()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(bytes.size(), StripRecord::Size);
    const StripRecord r = StripRecord::decode(RecordView(bytes));
    QTEST(int(r.mute), "mute");
    QTEST(int(r.phase), "phase");
    QTEST(r.gain, "gain");
    QTEST(r.delay, "delay");
    QTEST(int(r.freqType), "freqType");
    QByteArray again(StripRecord::Size, '\0');
    // Bytes 10..22 are not among the fields decode reads, so they are copied in before encode, and
    // the round trip then shows that encode writes all the other bytes.
    again.replace(10, 13, bytes.mid(10, 13));
    r.encode(RecordWriter(again));
    QCOMPARE(again.toHex(), bytes.toHex());
}

void tst_StripRecord::stripEncodeLeavesOtherBytes()
{
    // Thirty bytes of 0x5a, six more than the 24-byte record, so the tail shows the writer stops
    // at Size and the middle shows encode skips bytes 10..22.
    QByteArray record(30, '\x5a');
    StripRecord r;
    r.mute = 1;
    r.gain = 20000.0f;
    // phase and delay keep their defaults and come out as zero bytes.
    r.freqType = 2;
    r.encode(RecordWriter(record.data(), StripRecord::Size));
    QCOMPARE(record.toHex(),
        QByteArray::fromHex("0100 00409c46 00000000 5a5a5a5a5a5a5a5a5a5a5a5a5a 02 5a5a5a5a5a5a").toHex());
}

void tst_StripRecord::generalHead()
{
    const QByteArray bytes = QByteArray::fromHex("00000000000000 02 000048c1 01");
    const GeneralRecordHead h = GeneralRecordHead::decode(RecordView(bytes));
    QCOMPARE(int(h.delayUnit), 2);
    QCOMPARE(h.volume, -12.5f);
    QCOMPARE(int(h.mute), 1);
    // Cut to 12 bytes, the view ends before the mute byte, and decoding it leaves mute at 0.
    const GeneralRecordHead shortRecord = GeneralRecordHead::decode(RecordView(bytes.left(12)));
    QCOMPARE(int(shortRecord.mute), 0);
}

void tst_StripRecord::bandRecords()
{
    // Six bytes: four for the frequency, then the gain code and the q code, one byte each.
    const QByteArray shortBand = QByteArray::fromHex("00409c46 78 0a");
    const ShortBandRecord s = ShortBandRecord::decode(reinterpret_cast<const uint8_t*>(shortBand.constData()));
    QCOMPARE(s.hz, 20000.0f);
    QCOMPARE(int(s.gainCode), 0x78);
    QCOMPARE(int(s.qCode), 10);
    const QByteArray floatBand = QByteArray::fromHex("ffff 00007a44 0000f042 0000a03f");
    const FloatBandRecord f = FloatBandRecord::decode(reinterpret_cast<const uint8_t*>(floatBand.constData()));
    QCOMPARE(f.hz, 1000.0f);
    QCOMPARE(f.gain, 120.0f);
    QCOMPARE(f.q, 1.25f);
}

QTEST_GUILESS_MAIN(tst_StripRecord)
#include "tst_StripRecord.moc"
