#pragma once

#include "UI/Model/DR43EQInfo.h"

#include <cstdint>

// Page records of the input pages as they travel in blocks of parameter 636 and in
// the PC backup file: packed 16-bit little-endian words; bytes no field names are zero.

// One equaliser band of a page record: type, frequency position, gain code, peak Q
// index, shelf Q index.
using ParamsConfig_PEQBand = DR43EQBand;

#pragma pack(push, 1)
struct ParamsConfig_Music
{
    int16_t Mode_Auto_Manual; // 1 Manual, 0 Auto
    int16_t Mode_Sing_Disco; // 1 Disco, 0 Sing
    int16_t nMusicPEQPass; // the band editor's Sing-mode pass value
    int16_t nMusicHPF; // high-pass position 0..143, 0 = off
    int16_t nMusicHPFSlope; // 0 = 12 dB/octave, 1 = 24 dB/octave
    uint8_t reserved0[4];
    ParamsConfig_PEQBand nMusicEQ[7];
    uint8_t reserved1[32];
};

struct ParamsConfig_Mic
{
    int16_t nMicFBE; // 0 off, 1..3
    int16_t nMicLimitLevel; // dBu + 34, 0..34
    int16_t nMicAttack; // attack list index 0..15
    int16_t nMicRelease; // release list index 0..7
    int16_t nMicRatio; // ratio list index 0..40
    int16_t nMicPEQPass; // the band editor's Sing-mode pass value
    int16_t nMicHPF; // high-pass position 0..143
    ParamsConfig_PEQBand nMicEQ[15];
};

struct ParamsConfig_Echo
{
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
};

struct ParamsConfig_Reverb
{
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
};
#pragma pack(pop)

static_assert(sizeof(ParamsConfig_PEQBand) == 10, "a band of a page record is 10 bytes");
static_assert(sizeof(ParamsConfig_Music) == 116, "the music record is 116 bytes");
static_assert(sizeof(ParamsConfig_Mic) == 164, "the microphone record is 164 bytes");
static_assert(sizeof(ParamsConfig_Echo) == 54, "the echo record is 54 bytes");
static_assert(sizeof(ParamsConfig_Reverb) == 48, "the reverb record is 48 bytes");
