#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The mode file: the channel records of both views and the band pass masks of
// both views, 6593 bytes, little-endian, behind the magic "KT506".
namespace ModeFile {

constexpr int Size = 6593;
constexpr int MagicSize = 5;
constexpr int MagicCheckSize = 4; // a load compares the first four bytes
constexpr const char* Magic = "KT506";

constexpr int OutputChannels = 12;
constexpr int InputChannels = 17;
constexpr int RouteRowSize = 28;
constexpr int InputRecordSize = 210;
constexpr int OutputRecordSize = RouteRowSize + InputRecordSize; // 238
constexpr int OutputMasks = 16;
constexpr int InputMasks = 24;
constexpr int Bands = 31;

constexpr int OutputOffset = MagicSize; // 5
constexpr int InputOffset = OutputOffset + OutputChannels * OutputRecordSize; // 2861
constexpr int OutputMaskOffset = InputOffset + InputChannels * InputRecordSize; // 6431
constexpr int InputMaskOffset = OutputMaskOffset + OutputMasks * 4; // 6495
constexpr int TailOffset = InputMaskOffset + InputMasks * 4; // 6591

// Block numbers of a parse result: k for output channel k, 128 + k for input channel k.
constexpr int InputBlockBase = 128;

// Gain in dB to the file's gain code (0.1 dB per step, 0 dB at 120) and Q to
// its Q code (tenths); both are held to 0..255.
uint8_t gainCode(double dB);
uint8_t qCode(double q);
// The codes before they are held to a byte (beyond 0..255 they saturate).
int gainCodeUnclamped(double dB);
int qCodeUnclamped(double q);

// One equaliser band of six bytes: frequency (float), gain code, Q code.
struct Band
{
    static constexpr int Size = 6;
    float frequency = 0.0f;
    uint8_t gain = 0; // gain code
    uint8_t q = 0; // Q code

    static Band decode(const RecordView& v, int offset)
    {
        return { v.f32(offset), v.u8(offset + 4), v.u8(offset + 5) };
    }
    void encode(RecordWriter& w, int offset) const
    {
        w.setF32(offset, frequency);
        w.setU8(offset + 4, gain);
        w.setU8(offset + 5, q);
    }
};

// One channel's 210-byte record of the input-view layout.
struct ChannelRecord
{
    uint8_t mute = 0;
    uint8_t phase = 0;
    float gain = 0.0f;
    float delay = 0.0f;
    float highPassFrequency = 0.0f;
    uint8_t highPassSlope = 0;
    uint8_t highPassFamily = 0;
    float lowPassFrequency = 0.0f;
    uint8_t lowPassSlope = 0;
    uint8_t lowPassFamily = 0;
    uint8_t eqPass = 0;
    uint8_t freqType = 0;
    std::array<Band, Bands> bands {};

    QByteArray toBytes() const;
    // Reads the first 210 bytes; a shorter array leaves the rest zero.
    static ChannelRecord fromBytes(const QByteArray& bytes);
};

// The 238-byte output-view record: the 28-byte route row, then the channel record.
QByteArray outputRecord(const QByteArray& routeRow, const ChannelRecord& record);

struct Content
{
    std::array<QByteArray, OutputChannels> outputRecords; // 238 bytes each
    std::array<QByteArray, InputChannels> inputRecords; // 210 bytes each
    std::array<uint32_t, OutputMasks> outputMasks {};
    std::array<uint32_t, InputMasks> inputMasks {};
};

// The whole file. Records shorter than their slot are padded with zeros,
// longer ones cut to it.
QByteArray build(const Content& content);

enum class Error { None, Short, BadMagic };

// Parses a file image. A file shorter than Size or without the magic is refused;
// a longer one is read up to Size.
Error parse(const QByteArray& file, Content* content);

QByteArray maskBytes(const uint32_t* masks, int count);
QString errorText(Error error);

} // namespace ModeFile
