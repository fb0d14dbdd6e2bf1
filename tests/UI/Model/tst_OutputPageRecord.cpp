// The 244-byte record of the four output pages, the main output's fields in it and its
// ids, and the halves as the surround, centre and subwoofer pages read them.
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainOutputRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputPageRecord.h"

#include <QtTest>

#include <iterator>

using PageRecords::Bank;

// Each slot checks one side of the output record: where ParamsConfig_MainOutPut and OutputRecord
// put their words, which bytes survive a round trip, how fromBytes takes odd lengths, the band
// table and the Sing/Disco ids.
class tst_OutputPageRecord : public QObject
{
    Q_OBJECT
private slots:
    void fieldOffsets_data();
    void fieldOffsets();
    void bandsLieBehindThePass();
    void roundTripKeepsEveryNamedByte();
    void unnamedBytesAreZero();
    void shortAndLongInput();
    void bandTable();
    void halvesOfEveryPage();
    void halvesRoundTripNamedBytes();
    void halvesDropUnnamedBytes();
    void bankedIds();
};

namespace {

// A record whose every byte differs.
OutputPageRecord pattern()
{
    OutputPageRecord r;
    // 7 is odd, so i * 7 + 3 takes a distinct value modulo 256 for each of the 244 indices, and a
    // field read from any wrong offset shows a wrong number.
    for (int i = 0; i < OutputRecord::Size; ++i)
        r.bytes[size_t(i)] = uint8_t(i * 7 + 3);
    return r;
}

int16_t le(const OutputPageRecord& r, int offset)
{
    // Little-endian: the byte at offset is the low half, so 0x34 then 0x12 reads as 0x1234.
    return int16_t(r.bytes[size_t(offset)] | r.bytes[size_t(offset + 1)] << 8);
}

OutputRecord::Bytes patterned()
{
    // Every named word a distinct value; unnamed bytes zero.
    OutputRecord::Record r;
    r.delay = { 123, 456 };
    r.mute = { 1, 0 };
    // One counter runs through both halves, so no two named words share a value and a word written
    // into the other half's place is caught.
    int v = 1;
    for (OutputRecord::Half* b : { &r.sing, &r.disco }) {
        for (int s = 0; s < 4; ++s) {
            b->level[size_t(s)] = int16_t(v++);
            b->phase[size_t(s)] = int16_t(v++);
        }
        b->limitLevel = int16_t(v++);
        b->attack = int16_t(v++);
        b->release = int16_t(v++);
        b->ratio = int16_t(v++);
        b->peqPass = int16_t(v++);
        for (auto& f : b->filter)
            f = int16_t(v++);
        for (PEQBandWords& band : b->bands)
            band = { uint16_t(v++), uint16_t(v++), uint16_t(v++), uint16_t(v++), uint16_t(-v++) };
        b->qIndex = { int16_t(v++), int16_t(v++) };
    }
    return OutputRecord::encode(r);
}

int16_t wordAt(const OutputRecord::Bytes& b, int offset)
{
    // The same little-endian read as le(), over the encoded byte array instead of a record.
    return int16_t(uint16_t(b[size_t(offset)]) | uint16_t(b[size_t(offset) + 1]) << 8);
}

} // namespace

void tst_OutputPageRecord::fieldOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("field");
    // The Disco rows sit 128 bytes after their Sing rows (8 and 136, 24 and 152, 32 and 160): both
    // halves share one layout after the 8 bytes of delays and mutes.
    QTest::newRow("left delay") << 0 << "nLeftDelay";
    QTest::newRow("right delay") << 2 << "nRightDelay";
    QTest::newRow("left mute") << 4 << "nLeftMute";
    QTest::newRow("right mute") << 6 << "nRightMute";
    QTest::newRow("Sing music level") << 8 << "sing.nMusicLevel";
    QTest::newRow("Sing reverb phase") << 22 << "sing.nReverbLevelPhase";
    QTest::newRow("Sing limit level at 24") << 24 << "sing.nLimitLevel";
    QTest::newRow("Sing ratio") << 30 << "sing.nLimitRatio";
    QTest::newRow("Sing pass") << 32 << "sing.nPEQPass";
    QTest::newRow("Disco music level") << 136 << "disco.nMusicLevel";
    QTest::newRow("Disco limit level at 152") << 152 << "disco.nLimitLevel";
    QTest::newRow("Disco attack") << 154 << "disco.nAttackTime";
    QTest::newRow("Disco pass") << 160 << "disco.nPEQPass";
}

void tst_OutputPageRecord::fieldOffsets()
{
    QFETCH(int, offset);
    QFETCH(QString, field);
    const OutputPageRecord raw = pattern();
    const ParamsConfig_MainOutPut r = ParamsConfig_MainOutPut::fromRecord(raw);
    // The map ties each row's field name to the decoded value; the QVERIFY below makes a misspelt
    // name in the data fail, instead of comparing against the 0 that value() returns for a missing
    // key.
    const QMap<QString, int16_t> fields { { "nLeftDelay", r.nLeftDelay }, { "nRightDelay", r.nRightDelay },
        { "nLeftMute", r.nLeftMute }, { "nRightMute", r.nRightMute }, { "sing.nMusicLevel", r.sing.nMusicLevel },
        { "sing.nReverbLevelPhase", r.sing.nReverbLevelPhase }, { "sing.nLimitLevel", r.sing.nLimitLevel },
        { "sing.nLimitRatio", r.sing.nLimitRatio }, { "sing.nPEQPass", r.sing.nPEQPass },
        { "disco.nMusicLevel", r.disco.nMusicLevel }, { "disco.nLimitLevel", r.disco.nLimitLevel },
        { "disco.nAttackTime", r.disco.nAttackTime }, { "disco.nPEQPass", r.disco.nPEQPass } };
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), le(raw, offset));
}

void tst_OutputPageRecord::bandsLieBehindThePass()
{
    const OutputPageRecord raw = pattern();
    const ParamsConfig_MainOutPut r = ParamsConfig_MainOutPut::fromRecord(raw);
    // Sing band 1 at 42, band 5 at 82; Disco band 1 at 170.
    QCOMPARE(int16_t(r.sing.peq[0].nType), le(raw, 42));
    // Bands are 10 bytes with the words type, frequency, gain, PEQ and shelf Q, so band 1 spans
    // 42..51 with its shelf Q at 50, and band 5 starts at 42 + 4 × 10 = 82.
    QCOMPARE(int16_t(r.sing.peq[0].nShelfQ), le(raw, 50));
    QCOMPARE(int16_t(r.sing.peq[4].nFreq), le(raw, 84));
    QCOMPARE(int16_t(r.sing.peq[4].nShelfQ), le(raw, 90));
    // Disco band 1 starts at 42 + 128 = 170 with its gain at 174, and Disco band 5's shelf Q lies
    // at 170 + 40 + 8 = 218.
    QCOMPARE(int16_t(r.disco.peq[0].nGain), le(raw, 174));
    QCOMPARE(int16_t(r.disco.peq[4].nShelfQ), le(raw, 218));
}

void tst_OutputPageRecord::roundTripKeepsEveryNamedByte()
{
    const OutputPageRecord raw = pattern();
    const OutputPageRecord back = ParamsConfig_MainOutPut::fromRecord(raw).toRecord();
    for (int i = 0; i < OutputRecord::Size; ++i) {
        // Named here are the delays, the mutes and the Sing words up to the pass (0..33), the Sing
        // bands (42..91) and the same two ranges 128 bytes on; toRecord must write zero everywhere
        // else, the filter words at 34..41 and 162..169 included.
        const bool named = i < 34 || (i >= 42 && i < 92) || (i >= 136 && i < 162) || (i >= 170 && i < 220);
        QCOMPARE(int(back.bytes[size_t(i)]), named ? int(raw.bytes[size_t(i)]) : 0);
    }
}

void tst_OutputPageRecord::unnamedBytesAreZero()
{
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = -1;
    r.nRightMute = -1;
    for (MainOutBank* b : { &r.sing, &r.disco }) {
        // Every field set here is -1 or 0xFFFF, so any of them landing in an unnamed byte would
        // leave it nonzero.
        b->nMusicLevel = b->nPEQPass = b->nLimitRatio = -1;
        for (PEQBandWords& w : b->peq)
            w = PEQBandWords { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
    }
    const OutputPageRecord raw = r.toRecord();
    // The sample covers the gap after the Sing bands (92, 100, 135), the bytes after the Disco
    // bands (220, 243) and the filter words of both halves (34, 41, 162, 169).
    for (int i : { 92, 100, 135, 220, 243, 34, 41, 162, 169 })
        QCOMPARE(int(raw.bytes[size_t(i)]), 0);
    QCOMPARE(le(raw, 0), int16_t(-1));
    QCOMPARE(le(raw, 6), int16_t(-1));
    QCOMPARE(raw.toByteArray().size(), 244);
}

void tst_OutputPageRecord::shortAndLongInput()
{
    // Two bytes of a known word, then 300 bytes of 1: more than a record, to see the copy stop at
    // 244.
    const QByteArray bytes = QByteArray::fromHex("3412") + QByteArray(300, char(1));
    const OutputPageRecord longer
        = OutputPageRecord::fromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    // Only the first 244 bytes are taken, so the last record byte holds the fill value.
    QCOMPARE(longer.word(0), int16_t(0x1234));
    QCOMPARE(int(longer.bytes[243]), 1);
    const OutputPageRecord shorter
        = OutputPageRecord::fromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), 3);
    // With a length of 3, only bytes 0..2 are copied and the rest stay zero.
    QCOMPARE(shorter.word(0), int16_t(0x1234));
    QCOMPARE(int(shorter.bytes[2]), 1);
    QCOMPARE(int(shorter.bytes[3]), 0);
    // A null pointer yields zero even with a full length.
    QCOMPARE(OutputPageRecord::fromBytes(nullptr, 244).word(0), int16_t(0));
    // A band beyond the half is neither read nor written.
    OutputPageRecord r;
    // Band 11 is beyond the Disco half, so setBand must leave all 244 bytes at zero.
    r.setBand(Bank::Disco, 11, PEQBandWords { 1, 2, 3, 4, 5 });
    QCOMPARE(r.toByteArray(), QByteArray(244, '\0'));
    QCOMPARE(r.band(Bank::Sing, 0), PEQBandWords());
}

void tst_OutputPageRecord::bandTable()
{
    std::array<PEQBandWords, 5> bands {};
    for (int i = 0; i < 5; ++i)
        bands[size_t(i)]
            = PEQBandWords { uint16_t(i % 3), uint16_t(100 + i), uint16_t(110 + i), uint16_t(20 + i), uint16_t(i) };
    // Five bands go in, and true asks for the extra entry checked below.
    const DR43EQInfo table = OutputRecord::bandTable(bands.data(), 5, true);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(int(table.bands[i].nEQType), i % 3);
        QCOMPARE(int(table.bands[i].nEQFreq), 100 + i);
        QCOMPARE(int(table.bands[i].nEQGain), 110 + i);
        QCOMPARE(int(table.bands[i].nEQPEQ), 20 + i);
        QCOMPARE(int(table.bands[i].nEQShelfQ), i);
    }
    // Entry 6 repeats band 5 at 0 dB; 7..15 are zero.
    QCOMPARE(int(table.bands[5].nEQType), 4 % 3);
    QCOMPARE(int(table.bands[5].nEQFreq), 104);
    // The repeated entry keeps band 5's type, frequency, PEQ and shelf Q (4 % 3 = 1, 104, 24, 4),
    // but its gain is 120, not band 5's 114.
    QCOMPARE(int(table.bands[5].nEQGain), 120);
    QCOMPARE(int(table.bands[5].nEQPEQ), 24);
    QCOMPARE(int(table.bands[5].nEQShelfQ), 4);
    for (int i = 6; i < 15; ++i)
        QCOMPARE(int(table.bands[i].nEQFreq) + int(table.bands[i].nEQGain) + int(table.bands[i].nEQType), 0);
    const DR43EQInfo plain = OutputRecord::bandTable(bands.data(), 5, false);
    // Without the flag, entry 6 stays empty and its gain is 0.
    QCOMPARE(int(plain.bands[5].nEQGain), 0);
}

void tst_OutputPageRecord::halvesOfEveryPage()
{
    OutputRecord::Record r;
    r.delay = { 500, 7 };
    r.mute = { 1, 1 };
    r.sing.level = { 10, 11, 12, 13 };
    r.sing.phase = { 1, 0, 1, 0 };
    r.sing.limitLevel = 34;
    r.sing.ratio = 40;
    r.sing.peqPass = 1;
    r.sing.filter = { 143, 1, 84, 3 };
    r.sing.bands[0] = { 2, 100, 120, 16, 0 };
    r.sing.bands[2] = { 1, 200, 150, 20, 4 };
    r.sing.qIndex = { 23, 9 };
    r.disco.level[0] = 99;
    r.disco.filter[0] = 62;
    r.disco.qIndex = { 5, 6 };
    const OutputRecord::Bytes b = OutputRecord::encode(r);
    QCOMPARE(int(b.size()), 244);
    // Level and phase alternate per source (level at 8 + 4s, phase at 10 + 4s), so sing.level[3]
    // is at 20. Bands start at 42, 10 bytes each, so bands[2] is at 62. qIndex sits at 112 in the
    // Sing half and at 112 + 128 = 240 in the Disco half, and Disco filter[0] is at 34 + 128 =
    // 162.
    const struct
    {
        int offset;
        int value;
    } expected[] = { { 0, 500 }, { 2, 7 }, { 4, 1 }, { 6, 1 }, { 8, 10 }, { 10, 1 }, { 12, 11 }, { 14, 0 }, { 16, 12 },
        { 20, 13 }, { 24, 34 }, { 30, 40 }, { 32, 1 }, { 34, 143 }, { 36, 1 }, { 38, 84 }, { 40, 3 }, { 42, 2 },
        { 44, 100 }, { 46, 120 }, { 48, 16 }, { 62, 1 }, { 64, 200 }, { 70, 4 }, { 112, 23 }, { 114, 9 }, { 136, 99 },
        { 162, 62 }, { 240, 5 }, { 242, 6 } };
    for (const auto& e : expected)
        QVERIFY2(wordAt(b, e.offset) == e.value, qPrintable(QStringLiteral("offset %1").arg(e.offset)));
    // decode must give back every field set, including filter and qIndex, which the
    // ParamsConfig_MainOutPut round trip above zeroes.
    QCOMPARE(OutputRecord::decode(b.data()), r);
}

void tst_OutputPageRecord::halvesRoundTripNamedBytes()
{
    const OutputRecord::Bytes b = patterned();
    // patterned() holds zero in every unnamed byte, so decoding and re-encoding must reproduce it
    // byte for byte.
    QCOMPARE(OutputRecord::encode(OutputRecord::decode(b.data())), b);
    // 136 is where the Disco half starts, its bands begin 34 bytes in, and band 5's shelf Q lies 4
    // × 10 + 8 = 48 bytes into the bands: 218.
    QCOMPARE(OutputRecord::decode(b.data()).disco.bands[4].nShelfQ, uint16_t(wordAt(b, 136 + 34 + 48)));
}

void tst_OutputPageRecord::halvesDropUnnamedBytes()
{
    OutputRecord::Bytes b = patterned();
    // Bytes no field names: 92..103, 108..135 (Sing) and 220..231 (Disco).
    for (int o : { 92, 100, 108, 130, 220, 231 })
        b[size_t(o)] = 0x5A;
    const OutputRecord::Bytes again = OutputRecord::encode(OutputRecord::decode(b.data()));
    for (int o : { 92, 100, 108, 130, 220, 231 })
        QCOMPARE(int(again[size_t(o)]), 0);
    // Apart from the overwritten bytes, nothing else changes.
    QCOMPARE(again, patterned());
}

void tst_OutputPageRecord::bankedIds()
{
    using namespace MainOutputRules;
    // bankedId reads the global g_isDiscoMode, which the loop flips; the saved value is put back
    // afterwards for the other slots.
    const bool saved = g_isDiscoMode;
    const int sing[] = { levelId(Music), phaseId(Music), levelId(Mic), phaseId(Reverb), LimitLevelId, AttackId,
        ReleaseId, RatioId, PeqPassId };
    // Level and phase ids alternate per source from 180, so the fourth source's phase is 187. The
    // limiter, attack, release, ratio and pass ids follow at 188..192.
    const int expected[] = { 180, 181, 182, 187, 188, 189, 190, 191, 192 };
    for (size_t i = 0; i < std::size(sing); ++i) {
        g_isDiscoMode = false;
        QCOMPARE(bankedId(sing[i]), expected[i]);
        g_isDiscoMode = true;
        // In Disco mode each id is its Sing id plus 54.
        QCOMPARE(bankedId(sing[i]), expected[i] + 54);
    }
    g_isDiscoMode = saved;
}

QTEST_GUILESS_MAIN(tst_OutputPageRecord)
#include "tst_OutputPageRecord.moc"
