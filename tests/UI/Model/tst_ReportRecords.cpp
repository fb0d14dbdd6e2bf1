/*
 * Checks the fixed-layout record decoders against hex bytes written by hand: the general record
 * head, mode-file band records with an encode round trip, the float band record read from a raw
 * pointer, and the device config record. Each case wraps the bytes in a RecordView, or passes
 * their pointer, and compares the decoded fields with the values the bytes were built to hold.
 */
#include "UI/Model/EQBandRecords.h"
#include "UI/Model/GeneralRecordHead.h"
#include "UI/Model/MainWindowState.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QtTest>

// The general record head and the band records of the reports, as hex.
class tst_ReportRecords : public QObject
{
    Q_OBJECT
private slots:
    void generalHead();
    void bandRecords();
    void deviceConfigRecord();
};

void tst_ReportRecords::generalHead()
{
    // Thirteen bytes: seven zero bytes, the delay unit at index 7, the four volume bytes at 8..11
    // and mute at 12.
    const QByteArray bytes = QByteArray::fromHex("00000000000000 02 000048c1 01");
    const GeneralRecordHead h = GeneralRecordHead::decode(RecordView(bytes));
    QCOMPARE(int(h.delayUnit), 2);
    QCOMPARE(h.volume, -12.5f);
    QCOMPARE(int(h.mute), 1);
    // Cut to 12 bytes, the view ends before the mute byte, and decoding it leaves mute at 0.
    const GeneralRecordHead shortRecord = GeneralRecordHead::decode(RecordView(bytes.left(12)));
    QCOMPARE(int(shortRecord.mute), 0);
}

void tst_ReportRecords::bandRecords()
{
    const QByteArray shortBands = QByteArray::fromHex("0000a041 00 00 00409c46 78 0a");
    const ModeFile::Band s = ModeFile::Band::decode(RecordView(shortBands), ModeFile::Band::Size);
    QCOMPARE(s.frequency, 20000.0f);
    QCOMPARE(int(s.gain), 0x78);
    QCOMPARE(int(s.q), 10);
    QByteArray written(2 * ModeFile::Band::Size, '\0');
    RecordWriter w(written);
    // A band with frequency 20 and zero gain and q fills the first Size bytes as shortBands does,
    // and s goes at offset Size, so the written buffer must equal the input.
    ModeFile::Band { 20.0f, 0, 0 }.encode(w, 0);
    s.encode(w, ModeFile::Band::Size);
    QCOMPARE(written.toHex(), shortBands.toHex());
    const QByteArray floatBand = QByteArray::fromHex("ffff 00007a44 0000f042 0000a03f");
    const FloatBandRecord f = FloatBandRecord::decode(reinterpret_cast<const uint8_t*>(floatBand.constData()));
    QCOMPARE(f.frequency, 1000.0f);
    QCOMPARE(f.gain, 120.0f);
    QCOMPARE(f.q, 1.25f);
}

void tst_ReportRecords::deviceConfigRecord()
{
    // Head (device type 3 at byte 2), then nine floats: 20, 20000, 80, 1000 and zeros.
    const QByteArray bytes = QByteArray::fromHex("000a0306aa011700 0000a041 00409c46 0000a042 00007a44"
                                                 "00000000 00000000 00000000 00000000 00000000");
    // An eight-byte head plus nine four-byte floats is 8 + 36 = 44 bytes, which must be the whole
    // record.
    QCOMPARE(bytes.size(), DspConfigRecord::Size);
    const DspConfigRecord r = DspConfigRecord::decode(RecordView(bytes));
    QCOMPARE(int(r.head[2]), 3);
    QCOMPARE(int(r.head[4]), 0xAA);
    QCOMPARE(r.freqs[0], 20.0f);
    QCOMPARE(r.freqs[1], 20000.0f);
    QCOMPARE(r.freqs[2], 80.0f);
    QCOMPARE(r.freqs[3], 1000.0f);
    QCOMPARE(r.freqs[8], 0.0f);
}

QTEST_GUILESS_MAIN(tst_ReportRecords)
#include "tst_ReportRecords.moc"
