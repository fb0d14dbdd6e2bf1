#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <cstdint>

// The strip's fields at the head of a channel record: mute 0, phase 1, gain 2 and
// delay 6 (floats), frequency type 23. The bytes between belong to the crossover and
// the equaliser pass and are left as they are.
struct StripRecord
{
    static constexpr int Size = 24; // the bytes the fields span
    uint8_t mute = 0;
    uint8_t phase = 0;
    float gain = 0.0f;
    float delay = 0.0f;
    uint8_t freqType = 0;

    static StripRecord decode(const RecordView& v)
    {
        StripRecord r;
        r.mute = v.u8(0);
        r.phase = v.u8(1);
        r.gain = v.f32(2);
        r.delay = v.f32(6);
        r.freqType = v.u8(23);
        return r;
    }
    void encode(RecordWriter w) const
    {
        w.setU8(0, mute);
        w.setU8(1, phase);
        w.setF32(2, gain);
        w.setF32(6, delay);
        w.setU8(23, freqType);
    }
};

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
