/*
 * Checks ModeFile's fixed 6593-byte layout, the 210-byte channel record with its 31 six-byte
 * bands, the gain and Q byte codes, and parse. parse must accept what build writes and refuse
 * short files or a wrong magic. The offsets add up as 5 magic bytes, 12 output records of 238
 * bytes, 17 input records of 210, then 16 and 24 four-byte masks and 2 tail bytes: 5 + 2856 =
 * 2861, + 3570 = 6431, + 64 = 6495, + 96 = 6591, + 2 = 6593. Build and parse are run as a pair on
 * the same sample content.
 */
#include "VirtualDeviceModule/ModeFile.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Reads four bytes as a little-endian 32-bit value: FF FF FF 7F gives 0x7FFFFFFF.
uint32_t u32At(const QByteArray& b, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[offset + i])) << (8 * i);
    return v;
}

// Seed 1 starts at 14 and seed 2 at 27, so records with different seeds differ from the first byte
// on and a misplaced record fails its compare.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 7 + seed * 13 + 1) & 0xFF);
    return b;
}

ModeFile::Content sampleContent()
{
    ModeFile::Content c;
    for (int k = 0; k < ModeFile::OutputChannels; ++k)
        c.outputRecords[size_t(k)] = pattern(ModeFile::OutputRecordSize, k + 1);
    for (int k = 0; k < ModeFile::InputChannels; ++k)
        c.inputRecords[size_t(k)] = pattern(ModeFile::InputRecordSize, 100 + k);
    // Output masks count down from 0x7FFFFFFF and input masks are multiples of 0x01020304, so no
    // two masks are equal and reversed byte order shows.
    for (int i = 0; i < ModeFile::OutputMasks; ++i)
        c.outputMasks[size_t(i)] = 0x7FFFFFFFu - uint32_t(i);
    for (int i = 0; i < ModeFile::InputMasks; ++i)
        c.inputMasks[size_t(i)] = 0x01020304u * uint32_t(i + 1);
    return c;
}

} // namespace

class tst_ModeFile : public QObject
{
    Q_OBJECT
private slots:
    void layoutConstants();
    void buildPlacesEveryPart();
    void channelRecordBytes();
    void outputRecordIsRouteRowThenRecord();
    void gainCode_data();
    void gainCode();
    void qCode_data();
    void qCode();
    void parseRoundTrip();
    void parseRefuses_data();
    void parseRefuses();
    void parseReadsOnlyTheFirst6593Bytes();
};

void tst_ModeFile::layoutConstants()
{
    QCOMPARE(ModeFile::Size, 6593);
    QCOMPARE(ModeFile::OutputOffset, 5);
    QCOMPARE(ModeFile::OutputRecordSize, 238);
    QCOMPARE(ModeFile::InputOffset, 2861);
    QCOMPARE(ModeFile::OutputMaskOffset, 6431);
    QCOMPARE(ModeFile::InputMaskOffset, 6495);
    QCOMPARE(ModeFile::TailOffset, 6591);
}

void tst_ModeFile::buildPlacesEveryPart()
{
    const ModeFile::Content c = sampleContent();
    const QByteArray file = ModeFile::build(c);
    QCOMPARE(file.size(), 6593);
    // The file starts with the magic KT506; the fifth of these bytes is not checked by parse (see
    // parseRefuses_data).
    QCOMPARE(file.left(5), QByteArray("KT506"));
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(file.mid(5 + 238 * (k - 1), 238), c.outputRecords[size_t(k - 1)]);
    for (int k = 1; k <= 17; ++k)
        QCOMPARE(file.mid(2861 + 210 * (k - 1), 210), c.inputRecords[size_t(k - 1)]);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(u32At(file, 6431 + 4 * i), c.outputMasks[size_t(i)]);
    for (int i = 0; i < 24; ++i)
        QCOMPARE(u32At(file, 6495 + 4 * i), c.inputMasks[size_t(i)]);
    QCOMPARE(file.mid(6591), QByteArray::fromHex("0000"));
    // Output mask 0 is 0x7FFFFFFF - 0 and lies little-endian as FF FF FF 7F.
    QCOMPARE(file.mid(6431, 4), QByteArray::fromHex("FFFFFF7F"));
}

void tst_ModeFile::channelRecordBytes()
{
    // Every field gets its own value so the expected bytes show the order. The first 24 bytes are
    // mute and phase bytes, then gain, delay and high-pass frequency as little-endian floats, two
    // high-pass bytes, the low-pass float, two low-pass bytes, then eqPass and freqType.
    ModeFile::ChannelRecord r;
    r.mute = 1;
    r.phase = 2;
    r.gain = -6.0f;
    r.delay = 1.5f;
    r.highPassFrequency = 20.0f;
    r.highPassSlope = 3;
    r.highPassFamily = 4;
    r.lowPassFrequency = 20000.0f;
    r.lowPassSlope = 5;
    r.lowPassFamily = 6;
    r.eqPass = 7;
    r.freqType = 8;
    r.bands[0] = { 1000.0f, ModeFile::gainCode(-3.0), ModeFile::qCode(0.7) };
    r.bands[30] = { 16000.0f, ModeFile::gainCode(12.0), ModeFile::qCode(128.0) };
    const QByteArray b = r.toBytes();
    QCOMPARE(b.size(), 210);
    QCOMPARE(b.left(24),
        QByteArray::fromHex("0102"
                            "0000C0C0"
                            "0000C03F"
                            "0000A041"
                            "0304"
                            "00409C46"
                            "0506"
                            "0708"));
    // Each band is six bytes, a float frequency followed by the gain and Q codes: band 0 holds
    // gainCode(-3.0) = 90 = 0x5A and qCode(0.7) = 7.
    QCOMPARE(b.mid(24, 6),
        QByteArray::fromHex("00007A44"
                            "5A07"));
    // Band 30, the last, ends at 24 + 31 * 6 = 210; 12 dB gives 240 (F0) and Q 128 is held at 255
    // (FF).
    QCOMPARE(b.mid(24 + 6 * 30, 6),
        QByteArray::fromHex("00007A46"
                            "F0FF"));
    // Bands 1 to 29 were never set and must be zero bytes.
    QCOMPARE(b.mid(30, 6 * 29), QByteArray(6 * 29, '\0'));

    // Reading the bytes back and writing them again gives the same 210 bytes, and band 0's gain
    // code survives as 90.
    const ModeFile::ChannelRecord back = ModeFile::ChannelRecord::fromBytes(b);
    QCOMPARE(back.toBytes(), b);
    QCOMPARE(back.bands[0].gain, uint8_t(90));
    QCOMPARE(back.lowPassFrequency, 20000.0f);
}

void tst_ModeFile::outputRecordIsRouteRowThenRecord()
{
    const QByteArray row = pattern(28, 9);
    ModeFile::ChannelRecord r;
    r.mute = 1;
    // An output record is a 28-byte row followed by the 210-byte channel record: 28 + 210 = 238.
    const QByteArray out = ModeFile::outputRecord(row, r);
    QCOMPARE(out.size(), 238);
    QCOMPARE(out.left(28), row);
    QCOMPARE(out.mid(28), r.toBytes());
}

// The expected gain codes go in steps of 0.1 dB with 0 dB at 120: +1.2 dB is 120 + 12 = 132 and
// -3.4 dB is 120 - 34 = 86. The range -12 to +13.5 dB covers 0 to 255, and values beyond it are
// held at the nearer end rather than wrapping. Float inputs must round to the same code as
// doubles, and NaN gives 120.
void tst_ModeFile::gainCode_data()
{
    QTest::addColumn<double>("dB");
    QTest::addColumn<int>("code");
    QTest::newRow("0 dB is 120") << 0.0 << 120;
    QTest::newRow("+1.2 dB is 132") << 1.2 << 132;
    QTest::newRow("-3.4 dB is 86") << -3.4 << 86;
    QTest::newRow("-3.0 dB is 90") << -3.0 << 90;
    QTest::newRow("+12 dB is 240") << 12.0 << 240;
    QTest::newRow("float +1.2 dB") << double(1.2f) << 132;
    QTest::newRow("float -3.4 dB") << double(-3.4f) << 86;
    QTest::newRow("+13.5 dB is the top 255") << 13.5 << 255;
    QTest::newRow("+13.6 dB held at 255, not 0") << 13.6 << 255;
    QTest::newRow("+40 dB held at 255") << 40.0 << 255;
    QTest::newRow("-12 dB is 0") << -12.0 << 0;
    QTest::newRow("-12.1 dB held at 0, not 255") << -12.1 << 0;
    QTest::newRow("-60 dB held at 0") << -60.0 << 0;
    QTest::newRow("infinite gain held at 255") << std::numeric_limits<double>::infinity() << 255;
    QTest::newRow("not a number gives the 0 dB code") << std::nan("") << 120;
}

void tst_ModeFile::gainCode()
{
    QFETCH(double, dB);
    QFETCH(int, code);
    QCOMPARE(int(ModeFile::gainCode(dB)), code);
}

// Q codes are tenths, so 0.7 gives 7 and 25.5 gives 255; larger Q is held at 255 and negative Q at
// 0.
void tst_ModeFile::qCode_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("code");
    QTest::newRow("Q 0.7 is 7") << 0.7 << 7;
    QTest::newRow("float Q 0.7 is 7") << double(0.7f) << 7;
    QTest::newRow("Q 0.4 is 4") << 0.4 << 4;
    QTest::newRow("Q 25.5 is 255") << 25.5 << 255;
    QTest::newRow("Q 25.6 held at 255, not 0") << 25.6 << 255;
    QTest::newRow("Q 128 held at 255, not 0") << 128.0 << 255;
    QTest::newRow("Q 0 is 0") << 0.0 << 0;
    QTest::newRow("negative Q held at 0") << -3.0 << 0;
}

void tst_ModeFile::qCode()
{
    QFETCH(double, q);
    QFETCH(int, code);
    QCOMPARE(int(ModeFile::qCode(q)), code);
}

void tst_ModeFile::parseRoundTrip()
{
    const ModeFile::Content c = sampleContent();
    ModeFile::Content back;
    // parse must return Error::None for build's output and give back every record and mask
    // unchanged.
    QCOMPARE(ModeFile::parse(ModeFile::build(c), &back), ModeFile::Error::None);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(back.outputRecords[size_t(k)], c.outputRecords[size_t(k)]);
    for (int k = 0; k < 17; ++k)
        QCOMPARE(back.inputRecords[size_t(k)], c.inputRecords[size_t(k)]);
    QVERIFY(back.outputMasks == c.outputMasks);
    QVERIFY(back.inputMasks == c.inputMasks);
}

void tst_ModeFile::parseRefuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("error");
    const QByteArray good = ModeFile::build(sampleContent());
    // Anything under 6593 bytes gives Short, even the correct magic alone.
    QTest::newRow("empty file") << QByteArray() << int(ModeFile::Error::Short);
    QTest::newRow("one byte short") << good.left(6592) << int(ModeFile::Error::Short);
    QTest::newRow("magic only") << QByteArray("KT506") << int(ModeFile::Error::Short);
    QByteArray bad = good;
    bad[0] = 'X';
    QTest::newRow("first magic byte wrong") << bad << int(ModeFile::Error::BadMagic);
    bad = good;
    bad[3] = '7';
    QTest::newRow("fourth magic byte wrong") << bad << int(ModeFile::Error::BadMagic);
    // A changed fifth byte is accepted, so parse does not compare it.
    QByteArray fifth = good;
    fifth[4] = '9';
    QTest::newRow("fifth magic byte differs: accepted") << fifth << int(ModeFile::Error::None);
}

void tst_ModeFile::parseRefuses()
{
    QFETCH(QByteArray, file);
    QFETCH(int, error);
    ModeFile::Content c;
    QCOMPARE(int(ModeFile::parse(file, &c)), error);
}

void tst_ModeFile::parseReadsOnlyTheFirst6593Bytes()
{
    const ModeFile::Content c = sampleContent();
    QByteArray longer = ModeFile::build(c);
    // 100 bytes of 0x55 after the end are ignored: the parts nearest the end still match.
    longer.append(QByteArray(100, '\x55'));
    ModeFile::Content back;
    QCOMPARE(ModeFile::parse(longer, &back), ModeFile::Error::None);
    QVERIFY(back.inputMasks == c.inputMasks);
    QCOMPARE(back.inputRecords[16], c.inputRecords[16]);
}

// No application object is made: these tests only call ModeFile.
QTEST_APPLESS_MAIN(tst_ModeFile)
#include "tst_ModeFile.moc"
