#include "UI/Model/EQBandRecords.h"
#include "UI/Model/GeneralRecordHead.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QtTest>

// The general record head and the band records of the reports, as hex.
class tst_ReportRecords : public QObject
{
    Q_OBJECT
private slots:
    void generalHead();
    void bandRecords();
};

void tst_ReportRecords::generalHead()
{
    const QByteArray bytes = QByteArray::fromHex("00000000000000 02 000048c1 01");
    const GeneralRecordHead h = GeneralRecordHead::decode(RecordView(bytes));
    QCOMPARE(int(h.delayUnit), 2);
    QCOMPARE(h.volume, -12.5f);
    QCOMPARE(int(h.mute), 1);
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
    ModeFile::Band { 20.0f, 0, 0 }.encode(w, 0);
    s.encode(w, ModeFile::Band::Size);
    QCOMPARE(written.toHex(), shortBands.toHex());
    const QByteArray floatBand = QByteArray::fromHex("ffff 00007a44 0000f042 0000a03f");
    const FloatBandRecord f = FloatBandRecord::decode(reinterpret_cast<const uint8_t*>(floatBand.constData()));
    QCOMPARE(f.frequency, 1000.0f);
    QCOMPARE(f.gain, 120.0f);
    QCOMPARE(f.q, 1.25f);
}

QTEST_GUILESS_MAIN(tst_ReportRecords)
#include "tst_ReportRecords.moc"
