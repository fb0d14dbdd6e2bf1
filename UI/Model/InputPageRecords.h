#pragma once

#include "CommunicationModule/LittleEndian.h"
#include "UI/Model/DR43EQInfo.h"

#include <cstdint>

// Page records of the input pages as they travel in blocks of parameter 636 and in
// the PC backup file: packed 16-bit little-endian words; bytes no field names are zero.

// One equaliser band of a page record: type, frequency position, gain code, peak Q
// index, shelf Q index.
using ParamsConfig_PEQBand = DR43EQBand;

namespace InputRecord {
ParamsConfig_PEQBand decodeBand(const RecordView& v, int offset);
void encodeBand(RecordWriter& w, int offset, const ParamsConfig_PEQBand& band);
} // namespace InputRecord

#pragma pack(push, 1)
struct ParamsConfig_Music
{
    static constexpr int Size = 116;
    int16_t Mode_Auto_Manual; // 1 Manual, 0 Auto
    int16_t Mode_Sing_Disco; // 1 Disco, 0 Sing
    int16_t nMusicPEQPass; // the band editor's Sing-mode pass value
    int16_t nMusicHPF; // high-pass position 0..143, 0 = off
    int16_t nMusicHPFSlope; // 0 = 12 dB/octave, 1 = 24 dB/octave
    uint8_t reserved0[4];
    ParamsConfig_PEQBand nMusicEQ[7];
    uint8_t reserved1[32];

    static ParamsConfig_Music decode(const RecordView& v);
    // Writes all Size bytes, the unnamed ones zero.
    void encode(RecordWriter& w) const;
};

struct ParamsConfig_Mic
{
    static constexpr int Size = 164;
    int16_t nMicFBE; // 0 off, 1..3
    int16_t nMicLimitLevel; // dBu + 34, 0..34
    int16_t nMicAttack; // attack list index 0..15
    int16_t nMicRelease; // release list index 0..7
    int16_t nMicRatio; // ratio list index 0..40
    int16_t nMicPEQPass; // the band editor's Sing-mode pass value
    int16_t nMicHPF; // high-pass position 0..143
    ParamsConfig_PEQBand nMicEQ[15];

    static ParamsConfig_Mic decode(const RecordView& v);
    // Writes all Size bytes, the unnamed ones zero.
    void encode(RecordWriter& w) const;
};

struct ParamsConfig_Echo
{
    static constexpr int Size = 54;
    int16_t nEchoLevelPhase; // 1 normal, 0 inverted
    int16_t nEchoLevel; // 0..100
    int16_t nDirectLevelPhase;
    int16_t nDirectLevel; // 0..100
    int16_t nEchoPERDelay; // step n: 2n ms
    int16_t nEchoDelay; // step n: 2n ms
    int16_t nEchoRepeat; // 0..90
    int16_t nRightDelay; // -50..50 stored + 50
    int16_t nRightPERDelay; // 0..50
    int16_t nEchoPEQPass;
    int16_t nEchoHPF; // position 0..205
    int16_t nEchoLPF; // position 297..361
    ParamsConfig_PEQBand nEchoEQ[3];

    static ParamsConfig_Echo decode(const RecordView& v);
    // Writes all Size bytes, the unnamed ones zero.
    void encode(RecordWriter& w) const;
};

struct ParamsConfig_Reverb
{
    static constexpr int Size = 48;
    int16_t nReverbLevelPhase;
    int16_t nReverbLevel;
    int16_t nReverbDirectPhase;
    int16_t nReverbDirectLevel;
    int16_t nReverbTime; // step n: trunc(62.5 n) ms
    int16_t nReverbPERDelay; // step n: 2n ms
    int16_t reserved0;
    int16_t nReverbHPF; // position 1..205
    int16_t nReverbLPF; // position 297..361
    uint8_t reserved1[30];

    static ParamsConfig_Reverb decode(const RecordView& v);
    // Writes all Size bytes, the unnamed ones zero.
    void encode(RecordWriter& w) const;
};
#pragma pack(pop)

static_assert(sizeof(ParamsConfig_PEQBand) == 10, "a band of a page record is 10 bytes");
static_assert(sizeof(ParamsConfig_Music) == ParamsConfig_Music::Size, "the music record is 116 bytes");
static_assert(sizeof(ParamsConfig_Mic) == ParamsConfig_Mic::Size, "the microphone record is 164 bytes");
static_assert(sizeof(ParamsConfig_Echo) == ParamsConfig_Echo::Size, "the echo record is 54 bytes");
static_assert(sizeof(ParamsConfig_Reverb) == ParamsConfig_Reverb::Size, "the reverb record is 48 bytes");
