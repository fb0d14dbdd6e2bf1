#pragma once

#include <cstdint>

#pragma pack(push, 1)
// One band of a page's EQ record, in device codes.
struct DR43EQBand
{
    int16_t nEQType; // 0 peak, 1 high shelf, 2 low shelf
    int16_t nEQFreq; // frequency position
    int16_t nEQGain; // gain code
    int16_t nEQPEQ; // Q index of the peak filter
    int16_t nEQShelfQ; // Q index of the shelves
};

// A page's EQ record: 15 bands, band 1 first.
struct DR43EQInfo
{
    DR43EQBand bands[15];
};

// One band of the unit's per-channel band block.
struct DR43UnitBand
{
    float freq; // Hz
    uint8_t gainCode;
    uint8_t spare;
};
#pragma pack(pop)

static_assert(sizeof(DR43EQInfo) == 150, "a page's EQ record is 15 bands of 10 bytes");
static_assert(sizeof(DR43UnitBand) == 6, "a band of the unit's block is 6 bytes");
