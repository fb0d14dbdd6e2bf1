// The music, microphone, echo and reverb records: decode/encode against the bytes the
// packed layout gives.
#include "UI/Model/InputPageRecords.h"

#include <QtTest>

#include <cstring>

// Each test runs over the same four rows, one per record kind, with the expected bytes written as
// hex.
class tst_InputPageRecords : public QObject
{
    Q_OBJECT
private slots:
    void encodeMatchesPackedLayout_data();
    void encodeMatchesPackedLayout();
    void decodeReadsEveryField_data();
    void decodeReadsEveryField();
    void shortBytes_data();
    void shortBytes();
};

namespace {

// Rows store the kind as an int, and withSample switches on it.
enum Kind { Music, Mic, Echo, Reverb };

// Named words in record order take distinct values, negative and positive.
struct Words
{
    // k counts the words handed out. Each sample builder starts a fresh Words, so every record
    // begins at the same first value.
    int k = 0;
    // Word k is k × 0x0123 − 0x2000. The first is 291 − 8192 = −7901, the 28th is −44 and the 29th
    // is 247, so values climb by 291 and none is zero or repeats.
    int16_t operator()() { return int16_t(uint16_t((++k) * 0x0123 - 0x2000)); }
};

// Hands out five words per band, in member order, for every band of the array, so the number of
// words drawn follows from N.
template <size_t N> void fill(Words& next, ParamsConfig_PEQBand (&bands)[N])
{
    for (ParamsConfig_PEQBand& b : bands) {
        b.nEQType = next();
        b.nEQFreq = next();
        b.nEQGain = next();
        b.nEQPEQ = next();
        b.nEQShelfQ = next();
    }
}

// r {} starts every member at zero, so members this builder does not set stay zero.
ParamsConfig_Music sampleMusic()
{
    Words next;
    ParamsConfig_Music r {};
    r.Mode_Auto_Manual = next();
    r.Mode_Sing_Disco = next();
    r.nMusicPEQPass = next();
    r.nMusicHPF = next();
    r.nMusicHPFSlope = next();
    fill(next, r.nMusicEQ);
    return r;
}

ParamsConfig_Mic sampleMic()
{
    Words next;
    ParamsConfig_Mic r {};
    r.nMicFBE = next();
    r.nMicLimitLevel = next();
    r.nMicAttack = next();
    r.nMicRelease = next();
    r.nMicRatio = next();
    r.nMicPEQPass = next();
    r.nMicHPF = next();
    fill(next, r.nMicEQ);
    return r;
}

ParamsConfig_Echo sampleEcho()
{
    Words next;
    ParamsConfig_Echo r {};
    // Words are handed out in this list order, and the bands of the record come last.
    for (int16_t* w :
        { &r.nEchoLevelPhase, &r.nEchoLevel, &r.nDirectLevelPhase, &r.nDirectLevel, &r.nEchoPERDelay, &r.nEchoDelay,
            &r.nEchoRepeat, &r.nRightDelay, &r.nRightPERDelay, &r.nEchoPEQPass, &r.nEchoHPF, &r.nEchoLPF })
        *w = next();
    fill(next, r.nEchoEQ);
    return r;
}

ParamsConfig_Reverb sampleReverb()
{
    Words next;
    ParamsConfig_Reverb r {};
    for (int16_t* w : { &r.nReverbLevelPhase, &r.nReverbLevel, &r.nReverbDirectPhase, &r.nReverbDirectLevel,
             &r.nReverbTime, &r.nReverbPERDelay, &r.nReverbHPF, &r.nReverbLPF })
        *w = next();
    return r;
}

// Copies the object's bytes as they lie in memory, so comparing them with the table checks the
// host's own layout and byte order.
template <typename T> QByteArray packed(const T& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), int(sizeof r));
}

// The buffer is always T::Size bytes of fillByte while the writer gets only size of them, so a
// smaller size shows what encode leaves untouched.
template <typename T> QByteArray encoded(const T& r, int size, char fillByte)
{
    QByteArray bytes(T::Size, fillByte);
    RecordWriter w(bytes.data(), size);
    r.encode(w);
    return bytes;
}

// Runs f on the sample record of the kind.
template <typename F> void withSample(int kind, F f)
{
    switch (kind) {
    case Music:
        return f(sampleMusic());
    case Mic:
        return f(sampleMic());
    case Echo:
        return f(sampleEcho());
    default:
        return f(sampleReverb());
    }
}

// Shared by the three _data slots; each hex string is the expected record bytes for the sample of
// that kind.
void recordRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("music: 5 words, 4 unnamed, 7 bands, 32 unnamed")
        << int(Music)
        << QByteArray("23E146E269E38CE4AFE500000000D2E6F5E718E93BEA5EEB81ECA4EDC7EEEAEF"
                      "0DF130F253F376F499F5BCF6DFF702F925FA48FB6BFC8EFDB1FED4FFF7001A02"
                      "3D0360048305A606C907EC080F0A320B550C780D000000000000000000000000"
                      "0000000000000000000000000000000000000000");
    QTest::newRow("microphone: 7 words, 15 bands")
        << int(Mic)
        << QByteArray("23E146E269E38CE4AFE5D2E6F5E718E93BEA5EEB81ECA4EDC7EEEAEF0DF130F2"
                      "53F376F499F5BCF6DFF702F925FA48FB6BFC8EFDB1FED4FFF7001A023D036004"
                      "8305A606C907EC080F0A320B550C780D9B0EBE0FE110041227134A146D159016"
                      "B317D618F9191C1B3F1C621D851EA81FCB20EE211123342457257A269D27C028"
                      "E329062B292C4C2D6F2E922FB530D831FB321E34413564368737AA38CD39F03A"
                      "133C363D");
    QTest::newRow("echo: 12 words, 3 bands")
        << int(Echo)
        << QByteArray("23E146E269E38CE4AFE5D2E6F5E718E93BEA5EEB81ECA4EDC7EEEAEF0DF130F2"
                      "53F376F499F5BCF6DFF702F925FA48FB6BFC8EFDB1FE");
    QTest::newRow("reverb: 6 words, 1 unnamed, 2 words, 30 unnamed")
        << int(Reverb)
        << QByteArray("23E146E269E38CE4AFE5D2E60000F5E718E90000000000000000000000000000"
                      "00000000000000000000000000000000");
}

} // namespace

void tst_InputPageRecords::encodeMatchesPackedLayout_data()
{
    recordRows();
}

void tst_InputPageRecords::encodeMatchesPackedLayout()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, hex);
    const QByteArray expected = QByteArray::fromHex(hex);
    // The generic lambda is instantiated once per record type, so r.Size and encode resolve for
    // that type.
    withSample(kind, [&](const auto& r) {
        // The packed struct and the encoder must both match the same table.
        QCOMPARE(packed(r), expected);
        // Unnamed bytes are written as zero whatever the buffer held.
        QCOMPARE(encoded(r, r.Size, '\xAA'), expected);
    });
}

void tst_InputPageRecords::decodeReadsEveryField_data()
{
    recordRows();
}

void tst_InputPageRecords::decodeReadsEveryField()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, hex);
    const QByteArray expected = QByteArray::fromHex(hex);
    withSample(kind, [&](const auto& sample) {
        using T = std::decay_t<decltype(sample)>;
        // Decoding the table must rebuild the sample exactly, compared byte for byte over the
        // whole struct.
        const T back = T::decode(RecordView(expected));
        QVERIFY(std::memcmp(&back, &sample, sizeof sample) == 0);
        // Bytes no field names are not carried through.
        QByteArray dirty = expected;
        // (runs of two or more zero bytes: no named word makes one here)
        for (int i = 0; i < dirty.size(); ++i) {
            // A zero byte is overwritten only when a neighbour is also zero, so only bytes inside
            // runs of zeros are changed.
            const bool zeroRun = expected.at(i) == 0
                && ((i > 0 && expected.at(i - 1) == 0) || (i + 1 < expected.size() && expected.at(i + 1) == 0));
            if (zeroRun)
                dirty[i] = '\x5A';
        }
        // Encoding what was decoded from the altered bytes must give zeros back in those places.
        QCOMPARE(encoded(T::decode(RecordView(dirty)), T::Size, '\0'), expected);
    });
}

void tst_InputPageRecords::shortBytes_data()
{
    recordRows();
}

void tst_InputPageRecords::shortBytes()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, hex);
    const QByteArray expected = QByteArray::fromHex(hex);
    withSample(kind, [&](const auto& sample) {
        using T = std::decay_t<decltype(sample)>;
        // Six bytes in: three words read, the rest zero.
        const QByteArray head = expected.left(6);
        // Decodes only the 6-byte head and encodes into a zeroed buffer of full size.
        const QByteArray again = encoded(T::decode(RecordView(head)), T::Size, '\0');
        QCOMPARE(again.left(6), head);
        QCOMPARE(again.mid(6), QByteArray(T::Size - 6, '\0'));
        // A writer of six bytes leaves the rest of the buffer alone.
        const QByteArray partial = encoded(sample, 6, '\xAA');
        QCOMPARE(partial.left(6), head);
        QCOMPARE(partial.mid(6), QByteArray(T::Size - 6, '\xAA'));
    });
}

QTEST_APPLESS_MAIN(tst_InputPageRecords)
#include "tst_InputPageRecords.moc"
