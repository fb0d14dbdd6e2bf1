#pragma once

#include <QStringList>

#include <cstdint>

#pragma pack(push, 1)
// The crossover settings of one channel as the unit and the mode file carry them.
struct DR41ModeFilePFInfo
{
    float hpfFreq; // Hz
    uint8_t hpfSlope; // 0..7
    uint8_t hpfType; // family 0..2
    float lpfFreq; // Hz
    uint8_t lpfSlope;
    uint8_t lpfType;
};
#pragma pack(pop)
static_assert(sizeof(DR41ModeFilePFInfo) == 12, "a channel's crossover record is 12 bytes");

// Slopes, families, limits and presets of the crossover filters. No widgets here.
namespace CrossoverRules {

constexpr float OffHighPass = 19.6f; // high-pass frequency that means off
constexpr float OffLowPass = 20600.0f; // low-pass frequency that means off
constexpr int SlopeCount = 8;
constexpr int FamilyCount = 3;

// Filter type code of slope index 0..7 (6..48 dB per octave); -1 outside.
int highPassType(int slope);
int lowPassType(int slope);
// Q of family 0 Linkwitz-Riley, 1 Bessel, 2 Butterworth; 0 outside.
float familyQ(int family);
bool isSlope(int index);
bool isFamily(int index);
QStringList slopeTexts(); // "6dB" .. "48dB"

// Frequencies a speaker type 1..6 gives, from the nine preset floats F0..F8.
struct SpeakerPreset
{
    float highPass = 0.0f;
    float lowPass = 0.0f;
    bool raiseHighPassFloor = false; // type 1: the high-pass lower limit becomes F3
};
SpeakerPreset speakerPreset(int type, const float presets[9]);

// A subwoofer-page preset (mode 0..4) applied to one filter; false for other modes.
struct FilterState
{
    int type = 0;
    int slope = 0;
    int family = 0;
    float q = 0.0f;
};
bool applySubPreset(FilterState* filter, bool highPass, int mode, float q);

// Maximum of the high-pass frequency field of a channel.
float highPassMaximum(int channel);

} // namespace CrossoverRules
