#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <cstdint>

// The head of the general record: delay unit 7, main volume 8 (float), mute 12. Its
// output links start at byte 36, its input links at 68.
struct GeneralRecordHead
{
    static constexpr int Size = 13;
    static constexpr int OutputLinks = 36;
    static constexpr int InputLinks = 68;
    uint8_t delayUnit = 0;
    float volume = 0.0f;
    uint8_t mute = 0;

    static GeneralRecordHead decode(const RecordView& v)
    {
        GeneralRecordHead r;
        r.delayUnit = v.u8(7);
        r.volume = v.f32(8);
        r.mute = v.u8(12);
        return r;
    }
};
