/*
 * Converts between Hz and positions on the 1/36-octave scale based at 19.7 Hz, between Q values
 * and indices of the 101-entry table, and between dB and the device gain code. It also applies the
 * rounding rules for the frequencies that fields show.
 */
#include "UI/Model/EQScales.h"

#include <cmath>

namespace {
constexpr double kStep = 0.008361944323999; // log10(2) / 36
constexpr float kBaseFreq = 19.7f;
} // namespace

const float g_qTable[kQTableSize] = { 0.4f, 0.42f, 0.45f, 0.47f, 0.5f, 0.53f, 0.56f, 0.59f, 0.63f, 0.67f, 0.71f, 0.75f,
    0.79f, 0.84f, 0.89f, 0.94f, 1.0f, 1.06f, 1.12f, 1.19f, 1.26f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.1f,
    2.2f, 2.4f, 2.5f, 2.7f, 2.8f, 3.0f, 3.2f, 3.4f, 3.6f, 3.8f, 4.0f, 4.2f, 4.5f, 4.8f, 5.0f, 5.3f, 5.7f, 6.0f, 6.3f,
    6.7f, 7.1f, 7.6f, 8.0f, 8.5f, 9.0f, 9.5f, 10.1f, 10.7f, 11.3f, 12.0f, 12.7f, 13.5f, 14.0f, 15.0f, 16.0f, 17.0f,
    18.0f, 19.0f, 20.0f, 21.0f, 23.0f, 24.0f, 25.0f, 27.0f, 29.0f, 30.0f, 32.0f, 34.0f, 36.0f, 38.0f, 40.0f, 43.0f,
    45.0f, 48.0f, 51.0f, 54.0f, 57.0f, 60.0f, 64.0f, 68.0f, 72.0f, 76.0f, 81.0f, 85.0f, 91.0f, 96.0f, 102.0f, 108.0f,
    114.0f, 121.0f, 128.0f };

float positionToFreq(int position)
{
    return float(std::pow(10.0, kStep * position) * double(kBaseFreq));
}

// Adds 0.1 Hz so that 0 Hz still has a logarithm, and rounds up only from .6: p = 12.6 gives 13,
// while p = 12.55 gives 12.
int freqToPosition(float freq)
{
    if (!std::isfinite(freq) || freq < 0.0f)
        freq = 0.0f;
    const float p = float(std::log10((double(freq) + 0.1) / double(kBaseFreq)) / kStep);
    return int(double(p) + 0.4);
}

// Rounds the position half up before converting, then coarsens: above 10 kHz to the nearest 100
// Hz, above 1 kHz truncated to 10 Hz, and above 100 Hz truncated to 1 Hz.
float displayFreq(float position)
{
    const int p = int(position + 0.5f);
    const float f = positionToFreq(p);
    if (f > 10000.0f)
        return float(int(f + 50.0f) / 100 * 100);
    if (f > 1000.0f)
        return float(int(f) / 10 * 10);
    if (f > 100.0f)
        return float(int(f));
    return f;
}

float roundedPositionFreq(int position)
{
    const float f = positionToFreq(position);
    if (f > 10000.0f)
        return float(std::round(f / 100.0f) * 100.0f);
    if (f >= 1000.0f)
        return float(std::round(f / 10.0f) * 10.0f);
    return f;
}

int qToIndex(float Q)
{
    // Checks neighbouring entries in order, so a Q below 0.4 also finds no pair and maps to 100,
    // not 0.
    for (int i = 1; i < kQTableSize; ++i) {
        const float lo = g_qTable[i - 1];
        const float hi = g_qTable[i];
        if (lo <= Q && Q <= hi)
            return (Q - lo <= hi - Q) ? i - 1 : i;
    }
    return kQTableSize - 1;
}

float qFromIndex(int index)
{
    if (index < 0)
        index = 0;
    if (index > kQTableSize - 1)
        index = kQTableSize - 1;
    return g_qTable[index];
}

void computeQTable(float out[kQTableSize])
{
    for (int i = 0; i < kQTableSize; ++i) {
        // i = 0 gives 0.3744 · e^0.0578 ≈ 0.397, rounded to 0.40; values below 1.305 keep two
        // decimals, below 14.05 one, and larger ones are whole.
        const double q = 0.3744 * std::exp(0.0578 * (i + 1));
        double r;
        if (q < 1.305)
            r = std::round(q * 100.0) / 100.0;
        else if (q < 14.05)
            r = std::round(q * 10.0) / 10.0;
        else
            r = std::round(q);
        out[i] = float(r);
    }
}

int gainToCode(float gain)
{
    // Adds 0.05 dB, then truncates: 0 dB gives 240.5 / 2 = 120, and -3.1 dB gives 209.5 / 2 =
    // 104.75, so 104.
    return int(((double(gain) + 0.05) * 10.0 + 240.0) / 2.0);
}

float codeToGain(int code)
{
    // Code 104 gives -3.2 dB, so an odd tenth does not survive a round trip through gainToCode.
    return float(code * 2 - 240) / 10.0f;
}
