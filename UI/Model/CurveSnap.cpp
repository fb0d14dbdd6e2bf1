/*
 * Turns a dragged frequency and gain into stored values. Frequency is snapped to a neighbouring
 * 1/36-octave scale point, then coarsened by magnitude and clamped; gain is cut to one decimal and
 * moved onto the 0.2 dB code grid.
 */
#include "UI/Model/CurveSnap.h"

#include <QString>

#include <cmath>

namespace {
constexpr float kStep = 0.008361944323999f;

// Rounds through decimal text, so the result is what a one-decimal field would show and parse
// back.
float oneDecimal(double v)
{
    return QString::number(v, 'f', 1).toFloat();
}
} // namespace

float snapToScale(float f)
{
    // Keep the logarithm defined; callers only pass 0..21000 Hz.
    if (!(f >= 0.0f))
        f = 0.0f;
    if (f > 1.0e6f)
        f = 1.0e6f;
    // n is the floor of the scale position; lo and hi lie one step either side of n, so n itself
    // is returned only when r sits exactly midway.
    const float p = std::log10((f + 0.1f) / 19.7f) / kStep;
    const int n = int(p);
    const float lo = 19.7f * std::pow(10.0f, float(n - 1) * kStep);
    const float hi = 19.7f * std::pow(10.0f, float(n + 1) * kStep);
    const float r = oneDecimal(double(f));
    if (hi - r > r - lo)
        return lo;
    if (hi - r < r - lo)
        return hi;
    return 19.7f * std::pow(10.0f, float(n) * kStep);
}

float dragFrequency(float f)
{
    const float s = snapToScale(f);
    // m is ten times the one-decimal value: 1234.5 Hz gives m = 12345, so the value is truncated
    // to 1230.
    const int m = int(10.0f * oneDecimal(double(s)));
    float v;
    if (m <= 999)
        v = s;
    else if (m <= 9999)
        v = float(int(s));
    else if (m <= 99999)
        v = float(int(s) / 10 * 10);
    else
        v = float(int(s) / 100 * 100);
    if (v <= 19.7f)
        return 19.7f;
    if (v >= 20600.0f)
        return 20600.0f;
    return v;
}

float dragGain(double gain)
{
    float g = oneDecimal(gain);
    // The 24 dB offset puts the 0.2 dB codes on even tenths: -3.1 gives int(20.905 * 10) = 209,
    // odd, so g becomes -3.0.
    if (int((g + 0.005f + 24.0f) * 10.0f) % 2 != 0)
        g += 0.1f;
    return g;
}
