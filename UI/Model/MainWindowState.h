#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <cstdint>

// State the main window owns and the panels read (GUI thread only).

// Work mode: false Sing, true Disco. Banked parameters are written to the Disco id
// (Sing id + 54) while it is set; read at the moment each record is built.
extern bool g_isDiscoMode;

#pragma pack(push, 1)
// The unit's configuration record (44 bytes), replaced whole by value report 43.
struct DspConfigRecord
{
    static constexpr int Size = 44;
    uint8_t head[8]; // byte 2: device type code
    float freqs[9]; // F0 lowest, F1 highest, F2..F8 crossover presets per speaker type (Hz)

    static DspConfigRecord decode(const RecordView& v)
    {
        DspConfigRecord r {};
        for (int i = 0; i < 8; ++i)
            r.head[i] = v.u8(i);
        for (int i = 0; i < 9; ++i)
            r.freqs[i] = v.f32(8 + 4 * i);
        return r;
    }
};

// Delay conversion factors of the seat-delay page and the input-source priority.
struct DelayParams
{
    float msPerStep;
    float cmPerStep;
    float inchPerStep;
    uint8_t flag1; // no reader
    uint8_t flag2; // no reader
    int32_t inputSourceMode; // read by the routing page's input table
};
#pragma pack(pop)
static_assert(sizeof(DspConfigRecord) == DspConfigRecord::Size, "the unit's configuration record is 44 bytes");
static_assert(sizeof(DelayParams) == 18, "the delay record is 18 bytes");

extern DspConfigRecord g_dspConfig;
extern DelayParams g_delayParams;

// The delay factors for a device type the unit reports (record byte 2): types 1 and 2
// step 0.023 ms, type 3 steps 0.01 ms; other types leave the factors as they are.
void applyDeviceTypeDelays(int deviceType, DelayParams* params);
