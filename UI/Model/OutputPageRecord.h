#pragma once

#include "CommunicationModule/LittleEndian.h"
#include "UI/Model/PageRecords.h"

#include <QByteArray>

#include <array>
#include <cstdint>

struct DR43EQInfo;

// The 244-byte record of the four output pages (main, centre, subwoofer, surround): four
// shared 16-bit words (delays and mutes), then a Sing half at byte 8 and a Disco half
// at byte 136 of the same shape. Every word is 16-bit little-endian; bytes no field
// names are zero.
namespace OutputRecord {

constexpr int Size = PageRecords::OutputSize;
constexpr int SingOffset = 8;
constexpr int DiscoOffset = 136;

// Shared words, record offsets.
constexpr int Delay1 = 0;
constexpr int Delay2 = 2;
constexpr int Mute1 = 4;
constexpr int Mute2 = 6;

// Words of a half, offsets within the half.
constexpr int MusicLevel = 0;
constexpr int MusicPhase = 2;
constexpr int MicLevel = 4;
constexpr int MicPhase = 6;
constexpr int EchoLevel = 8;
constexpr int EchoPhase = 10;
constexpr int ReverbLevel = 12;
constexpr int ReverbPhase = 14;
constexpr int LimitLevel = 16;
constexpr int AttackTime = 18;
constexpr int ReleaseTime = 20;
constexpr int LimitRatio = 22;
constexpr int PeqPass = 24;
constexpr int Filter = 26; // four words a page may use
constexpr int FilterWords = 4;
constexpr int Bands = 34; // band 1; ten bytes a band
constexpr int BandSize = 10;
constexpr int HalfBands = 5; // room in a half; the surround, centre and subwoofer use 3
constexpr int QIndex = 104; // subwoofer: high-pass and low-pass Q indexes

using Bytes = std::array<uint8_t, Size>;

constexpr int halfOffset(PageRecords::Bank bank)
{
    return bank == PageRecords::Bank::Disco ? DiscoOffset : SingOffset;
}

} // namespace OutputRecord

// One equaliser band of a page record: type, frequency position, gain code, peaking-Q
// index, shelf-Q index (the ParamsConfig_PEQBand order).
struct PEQBandWords
{
    uint16_t nType = 0;
    uint16_t nFreq = 0;
    uint16_t nGain = 0;
    uint16_t nPeakQ = 0;
    uint16_t nShelfQ = 0;

    bool operator==(const PEQBandWords& o) const
    {
        return nType == o.nType && nFreq == o.nFreq && nGain == o.nGain && nPeakQ == o.nPeakQ && nShelfQ == o.nShelfQ;
    }
};

// The raw record: 244 bytes with word access by field offset.
struct OutputPageRecord
{
    std::array<uint8_t, OutputRecord::Size> bytes {};

    // The first length bytes of data (at most 244); the rest stays zero.
    static OutputPageRecord fromBytes(const uint8_t* data, int length);
    QByteArray toByteArray() const;

    RecordView view() const { return RecordView(bytes.data(), OutputRecord::Size); }
    RecordWriter writer() { return RecordWriter(bytes.data(), OutputRecord::Size); }
    int16_t word(int offset) const { return view().i16(offset); }
    void setWord(int offset, int16_t value) { writer().setI16(offset, value); }
    int16_t halfWord(PageRecords::Bank bank, int offset) const { return word(OutputRecord::halfOffset(bank) + offset); }
    void setHalfWord(PageRecords::Bank bank, int offset, int16_t value)
    {
        setWord(OutputRecord::halfOffset(bank) + offset, value);
    }
    // Band n (1-based) of a half.
    PEQBandWords band(PageRecords::Bank bank, int n) const;
    void setBand(PageRecords::Bank bank, int n, const PEQBandWords& band);
};

namespace OutputRecord {

// Every named word of a half, as the surround, centre and subwoofer pages read it.
struct Half
{
    std::array<int16_t, 4> level {}; // music, microphone, echo, reverb
    std::array<int16_t, 4> phase {};
    int16_t limitLevel = 0;
    int16_t attack = 0;
    int16_t release = 0;
    int16_t ratio = 0;
    int16_t peqPass = 0;
    std::array<int16_t, FilterWords> filter {};
    std::array<PEQBandWords, HalfBands> bands {};
    std::array<int16_t, 2> qIndex {};
    bool operator==(const Half& o) const;
};

struct Record
{
    std::array<int16_t, 2> delay {};
    std::array<int16_t, 2> mute {};
    Half sing;
    Half disco;

    Half& half(bool disco_) { return disco_ ? disco : sing; }
    const Half& half(bool disco_) const { return disco_ ? disco : sing; }
    bool operator==(const Record& o) const;
};

// Reads the named words of 244 bytes; bytes no field names are ignored.
Record decode(const uint8_t* bytes);
// The record as 244 bytes, zero where no field lies.
Bytes encode(const Record& record);

} // namespace OutputRecord

// One bank of the main output record.
struct MainOutBank
{
    static constexpr int BandCount = 5;

    int16_t nMusicLevel = 0;
    int16_t nMusicLevelPhase = 0;
    int16_t nMicLevel = 0;
    int16_t nMicLevelPhase = 0;
    int16_t nEchoLevel = 0;
    int16_t nEchoLevelPhase = 0;
    int16_t nReverbLevel = 0;
    int16_t nReverbLevelPhase = 0;
    int16_t nLimitLevel = 0;
    int16_t nAttackTime = 0;
    int16_t nReleaseTime = 0;
    int16_t nLimitRatio = 0;
    int16_t nPEQPass = 0;
    std::array<PEQBandWords, BandCount> peq {};
};

// The main output page's record.
struct ParamsConfig_MainOutPut
{
    int16_t nLeftDelay = 0;
    int16_t nRightDelay = 0;
    int16_t nLeftMute = 0;
    int16_t nRightMute = 0;
    MainOutBank sing;
    MainOutBank disco;

    const MainOutBank& bank(PageRecords::Bank b) const { return b == PageRecords::Bank::Disco ? disco : sing; }
    MainOutBank& bank(PageRecords::Bank b) { return b == PageRecords::Bank::Disco ? disco : sing; }

    static ParamsConfig_MainOutPut fromRecord(const OutputPageRecord& record);
    static ParamsConfig_MainOutPut fromBytes(const uint8_t* data, int length);
    OutputPageRecord toRecord() const;
};

namespace OutputRecord {

// The band editor's table for a bank's bands: entries 1..count the bands, the entry
// after them repeats the last band at 0 dB (gain code 120) when repeatLast is set,
// the rest zero.
DR43EQInfo bandTable(const PEQBandWords* bands, int count, bool repeatLast);

} // namespace OutputRecord
