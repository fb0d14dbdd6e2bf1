/*
 * Converts the music, microphone, echo and reverb page records to and from their packed byte
 * layout, one field at a time at fixed offsets. decode reads through a RecordView into a
 * value-initialised struct, so reserved bytes stay zero. encode first zeroes all Size bytes of the
 * writer and only then writes the named fields, so reserved gaps go out as zero. Equaliser bands
 * go through decodeBand and encodeBand.
 */
#include "UI/Model/InputPageRecords.h"

namespace InputRecord {

// A band is five i16 words at offset, offset+2, offset+4, offset+6 and offset+8.
ParamsConfig_PEQBand decodeBand(const RecordView& v, int offset)
{
    ParamsConfig_PEQBand b {};
    b.nEQType = v.i16(offset);
    b.nEQFreq = v.i16(offset + 2);
    b.nEQGain = v.i16(offset + 4);
    b.nEQPEQ = v.i16(offset + 6);
    b.nEQShelfQ = v.i16(offset + 8);
    return b;
}

void encodeBand(RecordWriter& w, int offset, const ParamsConfig_PEQBand& band)
{
    w.setI16(offset, band.nEQType);
    w.setI16(offset + 2, band.nEQFreq);
    w.setI16(offset + 4, band.nEQGain);
    w.setI16(offset + 6, band.nEQPEQ);
    w.setI16(offset + 8, band.nEQShelfQ);
}

} // namespace InputRecord

namespace {

// Ten bytes, per the static_assert in the header. Band i starts at offset + 10i: music band 6
// starts at 14 + 60 = 74 and ends before 84.
constexpr int BandSize = int(sizeof(ParamsConfig_PEQBand));

// N comes from the array type, so the number of bands follows the struct declaration.
template <size_t N> void decodeBands(const RecordView& v, int offset, ParamsConfig_PEQBand (&bands)[N])
{
    for (size_t i = 0; i < N; ++i)
        bands[i] = InputRecord::decodeBand(v, offset + int(i) * BandSize);
}

template <size_t N> void encodeBands(RecordWriter& w, int offset, const ParamsConfig_PEQBand (&bands)[N])
{
    for (size_t i = 0; i < N; ++i)
        InputRecord::encodeBand(w, offset + int(i) * BandSize, bands[i]);
}

// Must run before the field writes, since writing zeros afterwards would wipe the fields. Clears
// bytes 0..size-1.
void zero(RecordWriter& w, int size)
{
    for (int i = 0; i < size; ++i)
        w.setU8(i, 0);
}

} // namespace

ParamsConfig_Music ParamsConfig_Music::decode(const RecordView& v)
{
    ParamsConfig_Music r {};
    r.Mode_Auto_Manual = v.i16(0);
    r.Mode_Sing_Disco = v.i16(2);
    r.nMusicPEQPass = v.i16(4);
    r.nMusicHPF = v.i16(6);
    r.nMusicHPFSlope = v.i16(8);
    // Bytes 10..13 are reserved, the seven bands fill 14..83, and bytes 84..115 stay zero.
    decodeBands(v, 14, r.nMusicEQ);
    return r;
}

void ParamsConfig_Music::encode(RecordWriter& w) const
{
    // Zeroing first makes the reserved bytes 10..13 and 84..115 go out as zero.
    zero(w, Size);
    w.setI16(0, Mode_Auto_Manual);
    w.setI16(2, Mode_Sing_Disco);
    w.setI16(4, nMusicPEQPass);
    w.setI16(6, nMusicHPF);
    w.setI16(8, nMusicHPFSlope);
    encodeBands(w, 14, nMusicEQ);
}

ParamsConfig_Mic ParamsConfig_Mic::decode(const RecordView& v)
{
    ParamsConfig_Mic r {};
    r.nMicFBE = v.i16(0);
    r.nMicLimitLevel = v.i16(2);
    r.nMicAttack = v.i16(4);
    r.nMicRelease = v.i16(6);
    r.nMicRatio = v.i16(8);
    r.nMicPEQPass = v.i16(10);
    r.nMicHPF = v.i16(12);
    // Seven words end at byte 14, and 15 bands of 10 bytes fill 14..163, exactly Size.
    decodeBands(v, 14, r.nMicEQ);
    return r;
}

void ParamsConfig_Mic::encode(RecordWriter& w) const
{
    zero(w, Size);
    w.setI16(0, nMicFBE);
    w.setI16(2, nMicLimitLevel);
    w.setI16(4, nMicAttack);
    w.setI16(6, nMicRelease);
    w.setI16(8, nMicRatio);
    w.setI16(10, nMicPEQPass);
    w.setI16(12, nMicHPF);
    encodeBands(w, 14, nMicEQ);
}

ParamsConfig_Echo ParamsConfig_Echo::decode(const RecordView& v)
{
    ParamsConfig_Echo r {};
    r.nEchoLevelPhase = v.i16(0);
    r.nEchoLevel = v.i16(2);
    r.nDirectLevelPhase = v.i16(4);
    r.nDirectLevel = v.i16(6);
    r.nEchoPERDelay = v.i16(8);
    r.nEchoDelay = v.i16(10);
    r.nEchoRepeat = v.i16(12);
    r.nRightDelay = v.i16(14);
    r.nRightPERDelay = v.i16(16);
    r.nEchoPEQPass = v.i16(18);
    r.nEchoHPF = v.i16(20);
    r.nEchoLPF = v.i16(22);
    // Twelve words fill bytes 0..23, and three bands fill 24..53, exactly Size.
    decodeBands(v, 24, r.nEchoEQ);
    return r;
}

void ParamsConfig_Echo::encode(RecordWriter& w) const
{
    zero(w, Size);
    w.setI16(0, nEchoLevelPhase);
    w.setI16(2, nEchoLevel);
    w.setI16(4, nDirectLevelPhase);
    w.setI16(6, nDirectLevel);
    w.setI16(8, nEchoPERDelay);
    w.setI16(10, nEchoDelay);
    w.setI16(12, nEchoRepeat);
    w.setI16(14, nRightDelay);
    w.setI16(16, nRightPERDelay);
    w.setI16(18, nEchoPEQPass);
    w.setI16(20, nEchoHPF);
    w.setI16(22, nEchoLPF);
    encodeBands(w, 24, nEchoEQ);
}

ParamsConfig_Reverb ParamsConfig_Reverb::decode(const RecordView& v)
{
    ParamsConfig_Reverb r {};
    r.nReverbLevelPhase = v.i16(0);
    r.nReverbLevel = v.i16(2);
    r.nReverbDirectPhase = v.i16(4);
    r.nReverbDirectLevel = v.i16(6);
    r.nReverbTime = v.i16(8);
    r.nReverbPERDelay = v.i16(10);
    // Bytes 12..13 (reserved0) are skipped, and bytes 18..47 are reserved.
    r.nReverbHPF = v.i16(14);
    r.nReverbLPF = v.i16(16);
    return r;
}

void ParamsConfig_Reverb::encode(RecordWriter& w) const
{
    zero(w, Size);
    w.setI16(0, nReverbLevelPhase);
    w.setI16(2, nReverbLevel);
    w.setI16(4, nReverbDirectPhase);
    w.setI16(6, nReverbDirectLevel);
    w.setI16(8, nReverbTime);
    w.setI16(10, nReverbPERDelay);
    w.setI16(14, nReverbHPF);
    w.setI16(16, nReverbLPF);
}
