#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <cstdint>

// The equaliser band records of the unit's reports, read from the bytes at `record`.

// Six bytes: frequency (Hz, float), gain code, Q code.
struct ShortBandRecord
{
    static constexpr int Size = 6;
    float hz = 0.0f;
    uint8_t gainCode = 0;
    uint8_t qCode = 0;

    static ShortBandRecord decode(const uint8_t* record)
    {
        const RecordView v(record, Size);
        return { v.f32(0), v.u8(4), v.u8(5) };
    }
};

// Fourteen bytes: two bytes before frequency (Hz), gain and Q, each a float.
struct FloatBandRecord
{
    static constexpr int Size = 14;
    float hz = 0.0f;
    float gain = 0.0f;
    float q = 0.0f;

    static FloatBandRecord decode(const uint8_t* record)
    {
        const RecordView v(record, Size);
        return { v.f32(2), v.f32(6), v.f32(10) };
    }
};
