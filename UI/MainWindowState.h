#pragma once

#include <cstdint>

// State the main window owns and the panels read (GUI thread only).

// Work mode: false Sing, true Disco. Banked parameters are written to the Disco id
// (Sing id + 54) while it is set; read at the moment each record is built.
extern bool g_isDiscoMode;

#pragma pack(push, 1)
// The unit's configuration record (44 bytes), replaced whole by value report 43.
struct DspConfigRecord
{
    uint8_t head[8]; // byte 2: device type code
    float freqs[9]; // F0 lowest, F1 highest, F2..F8 crossover presets per speaker type (Hz)
};
#pragma pack(pop)
static_assert(sizeof(DspConfigRecord) == 44, "the unit's configuration record is 44 bytes");

extern DspConfigRecord g_dspConfig;
