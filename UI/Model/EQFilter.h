#pragma once

// Biquad response of one EQ point on the 512-sample display grid.

constexpr int kGridSize = 512; // samples of a point's response on the display grid
constexpr int kTableSize = 513; // entries of the response table before placement
constexpr float kResponseFloorDb = -300.0f; // value of a table entry whose magnitude is exactly 0

// Filter type codes.
enum EQFilterType { EQ_TYPE_PEAK = 0, EQ_TYPE_LOW_SHELF = 1, EQ_TYPE_HIGH_SHELF = 2, EQ_TYPE_MAX = 18 };

struct BiquadCoefficients
{
    float a0 = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
};

bool isLowPassType(int filterType);
bool isHighPassType(int filterType);
// Factor the second-order pass response is scaled by to draw the type's slope (1 for types 0..4).
float slopeMultiplier(int filterType);

void peakCoefficients(BiquadCoefficients* out, float freq, float gain, float Q);
void lowShelfCoefficients(BiquadCoefficients* out, float freq, float gain, float Q);
void lowPassCoefficients(BiquadCoefficients* out, float freq, float gain, float Q);
void highShelfCoefficients(BiquadCoefficients* out, float freq, float gain, float Q);
void highPassCoefficients(BiquadCoefficients* out, float freq, float gain, float Q);

// Fills the 513-entry table (dB) of a filter type before placement. Returns false, with
// every entry 0, when the type is unknown or the section is undefined (not finite).
bool responseTable(int filterType, float freq, float gain, float Q, float table[kTableSize]);

// The point's response in dB for each grid sample, its shape centred on sample `centre`.
// Always finite: an undefined section contributes 0 dB everywhere.
void computeResponse(int filterType, float freq, float gain, float Q, float out[kGridSize], int centre);
