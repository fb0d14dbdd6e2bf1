#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <cstdint>

// The fourteen-byte equaliser band of the unit's reports, read from the bytes at
// `record`: two bytes, then frequency (Hz), gain and Q, each a float. The six-byte band
// is ModeFile::Band.
struct FloatBandRecord
{
    static constexpr int Size = 14;
    float frequency = 0.0f;
    float gain = 0.0f;
    float q = 0.0f;

    static FloatBandRecord decode(const uint8_t* record)
    {
        const RecordView v(record, Size);
        return { v.f32(2), v.f32(6), v.f32(10) };
    }
};
