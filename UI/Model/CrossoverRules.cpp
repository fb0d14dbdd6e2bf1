/*
 * Maps crossover slope indices and families to filter type codes and Q values, picks speaker-type
 * preset frequencies and applies subwoofer presets, all as free functions over constant tables.
 * Each table lookup checks its index with isSlope or isFamily first and returns a sentinel (-1 or
 * 0) outside the range, so callers never index the tables directly.
 */
#include "UI/Model/CrossoverRules.h"

namespace CrossoverRules {

namespace {
constexpr int kHighTypes[SlopeCount] = { 7, 4, 9, 6, 11, 13, 15, 17 };
constexpr int kLowTypes[SlopeCount] = { 8, 3, 10, 5, 12, 14, 16, 18 };
constexpr float kFamilyQ[FamilyCount] = { 0.64f, 0.72f, 0.67f };
} // namespace

bool isSlope(int index)
{
    return index >= 0 && index < SlopeCount;
}

bool isFamily(int index)
{
    return index >= 0 && index < FamilyCount;
}

int highPassType(int slope)
{
    return isSlope(slope) ? kHighTypes[slope] : -1;
}

int lowPassType(int slope)
{
    return isSlope(slope) ? kLowTypes[slope] : -1;
}

float familyQ(int family)
{
    return isFamily(family) ? kFamilyQ[family] : 0.0f;
}

QStringList slopeTexts()
{
    return { "6dB", "12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB" };
}

// Unknown types reach the default and return 0 Hz for both frequencies with the floor flag clear;
// indices up to 8 are read, so presets must hold nine floats.
SpeakerPreset speakerPreset(int type, const float presets[9])
{
    SpeakerPreset p;
    switch (type) {
    case 1:
        p.highPass = presets[2];
        p.lowPass = presets[1];
        p.raiseHighPassFloor = true;
        break;
    case 2:
        p.highPass = presets[4];
        p.lowPass = presets[5];
        break;
    case 3:
        p.highPass = presets[0];
        p.lowPass = presets[6];
        break;
    case 4:
        p.highPass = presets[7];
        p.lowPass = presets[1];
        break;
    case 5:
        p.highPass = presets[0];
        p.lowPass = presets[8];
        break;
    case 6:
        p.highPass = presets[0];
        p.lowPass = presets[1];
        break;
    default:
        break;
    }
    return p;
}

// Modes 0..2 overwrite all four fields with a fixed preset at slope 3 ("24dB") and ignore q; modes
// 3 and 4 keep the family and set only type, slope and q. Other modes leave filter untouched.
bool applySubPreset(FilterState* filter, bool highPass, int mode, float q)
{
    const int type24 = highPass ? 6 : 5;
    const int type12 = highPass ? 4 : 3;
    switch (mode) {
    case 0:
        *filter = { type24, 3, 1, 0.72f };
        return true;
    case 1:
        *filter = { type24, 3, 2, 0.67f };
        return true;
    case 2:
        *filter = { type24, 3, 0, 0.64f };
        return true;
    case 3:
        filter->type = type12;
        filter->slope = 1;
        filter->q = q;
        return true;
    case 4:
        filter->type = type24;
        filter->slope = 3;
        filter->q = q;
        return true;
    default:
        return false;
    }
}

// Channels 1 and 2 get a lower cap; every other channel may go up to the low-pass off frequency.
float highPassMaximum(int channel)
{
    return channel == 1 || channel == 2 ? 303.0f : OffLowPass;
}

} // namespace CrossoverRules
