/*
 * Computes the dB response of one EQ filter for the display grid. Biquad coefficients are built
 * for a section at a fixed centre, evaluated into a 513-entry magnitude table, and the table is
 * placed so its entry 256 lands on the point's grid sample. The shape ignores frequency, so
 * responseTable keeps a per-thread ring of sixteen tables keyed by type and the exact bits of gain
 * and Q. Steeper crossover slopes are drawn by scaling the second-order dB curve by
 * slopeMultiplier, not by cascading sections.
 */
#include "UI/Model/EQFilter.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The section's centre is fixed at a quarter of the sampling rate.
constexpr double kCosW0 = 6.123233995736766e-17;
constexpr float kMinus2CosW0 = -1.2246469e-16f;
constexpr double kPi = 3.14159265358979323846;

// phi at u = 1 and at u = 511, used outside the warped range.
constexpr double kPhiLow = 3.764943479771468e-05;
constexpr double kPhiHigh = 3.9999623505652027;

// Divides by a0 so a0 is stored as 1; an a0 of zero leaves non-finite values, which computeTable
// rejects through finite().
void store(BiquadCoefficients* out, double a0, double a1, double a2, double b0, double b1, double b2)
{
    out->a0 = 1.0f;
    out->a1 = float(a1 / a0);
    out->a2 = float(a2 / a0);
    out->b0 = float(b0 / a0);
    out->b1 = float(b1 / a0);
    out->b2 = float(b2 / a0);
}

bool finite(const BiquadCoefficients& c)
{
    return std::isfinite(c.a0) && std::isfinite(c.a1) && std::isfinite(c.a2) && std::isfinite(c.b0)
        && std::isfinite(c.b1) && std::isfinite(c.b2);
}

// Second-order pass section with alpha = 1/(2Q) and linear gain G = 10^(gain/20) folded into the
// numerator; the high-pass numerator is (1 + cos w0)/2 and -(1 + cos w0) with cos w0 taken as
// zero.
void passSection(BiquadCoefficients* out, float gain, float Q, bool lowPass)
{
    const double alpha = 1.0 / (2.0 * double(Q));
    const double G = std::pow(10.0, double(gain) / 20.0);
    const double a0 = 1.0 + alpha;
    const double a2 = 1.0 - alpha;
    double b0, b1;
    if (lowPass) {
        b0 = G * (1.0 - kCosW0) / 2.0;
        b1 = G * (1.0 - kCosW0);
    } else {
        b0 = G / 2.0;
        b1 = -G;
    }
    store(out, a0, double(kMinus2CosW0), a2, b0, b1, b0);
}

// Squeezes the u sweep 0..512 into table entries low..high, with the first half spread over
// low..256 and the second over 256..high; entries outside take kPhiLow or kPhiHigh.
struct Warp
{
    int low; // first entry of the squeezed range (u = 0)
    int span; // entries per half (u 0..256 and 256..512)
    int high; // last entry of the range (u = 512)
};

} // namespace

bool isLowPassType(int t)
{
    return t == 3 || t == 5 || t == 8 || t == 10 || t == 12 || t == 14 || t == 16 || t == 18;
}

bool isHighPassType(int t)
{
    return t == 4 || t == 6 || t == 7 || t == 9 || t == 11 || t == 13 || t == 15 || t == 17;
}

// Each low-pass and high-pass code of one slope share a factor; types 3 and 4 and every
// non-crossover type return 1.
float slopeMultiplier(int t)
{
    switch (t) {
    case 7:
    case 8:
        return 0.5f;
    case 9:
    case 10:
        return 1.5f;
    case 5:
    case 6:
        return 2.0f;
    case 11:
    case 12:
        return 2.5f;
    case 13:
    case 14:
        return 3.0f;
    case 15:
    case 16:
        return 3.5f;
    case 17:
    case 18:
        return 4.0f;
    default:
        return 1.0f;
    }
}

void peakCoefficients(BiquadCoefficients* out, float, float gain, float Q)
{
    const double A = std::pow(10.0, double(gain) / 40.0);
    const float Qe = float(double(Q) / 0.35714285714285715);
    const double alpha = 1.0 / (2.0 * double(Qe));
    store(out, 1.0 + alpha / A, double(kMinus2CosW0), 1.0 - alpha / A, 1.0 + alpha * A, double(kMinus2CosW0),
        1.0 - alpha * A);
}

// Shelf in slope form with S taken from Q; the numerator also carries G = 10^(gain/20), which
// raises the table by gain dB that computeTable subtracts again.
void lowShelfCoefficients(BiquadCoefficients* out, float, float gain, float Q)
{
    const double S = double(Q);
    const double A = std::pow(10.0, double(gain) / 40.0);
    const double G = std::pow(10.0, double(gain) / 20.0);
    const double alpha = 0.5 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
    const double c = kCosW0;
    const double r = 2.0 * std::sqrt(A) * alpha;
    store(out, (A + 1) + (A - 1) * c + r, -2.0 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r,
        G * A * ((A + 1) - (A - 1) * c + r), 2.0 * G * A * ((A - 1) - (A + 1) * c),
        G * A * ((A + 1) - (A - 1) * c - r));
}

// Mirror of the low shelf with the signs of the cos terms swapped; it carries the same extra G
// factor.
void highShelfCoefficients(BiquadCoefficients* out, float, float gain, float Q)
{
    const double S = double(Q);
    const double A = std::pow(10.0, double(gain) / 40.0);
    const double G = std::pow(10.0, double(gain) / 20.0);
    const double alpha = 0.5 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
    const double c = kCosW0;
    const double r = 2.0 * std::sqrt(A) * alpha;
    store(out, (A + 1) - (A - 1) * c + r, 2.0 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r,
        G * A * ((A + 1) + (A - 1) * c + r), -2.0 * G * A * ((A - 1) + (A + 1) * c),
        G * A * ((A + 1) + (A - 1) * c - r));
}

void lowPassCoefficients(BiquadCoefficients* out, float, float gain, float Q)
{
    passSection(out, gain, Q, true);
}

void highPassCoefficients(BiquadCoefficients* out, float, float gain, float Q)
{
    passSection(out, gain, Q, false);
}

namespace {

// The tables last made, by type, gain and Q (a table does not depend on the frequency):
// the bands of a page mostly share them, at start all of them.
struct MadeTable
{
    // -1 marks an unused slot, which no valid type matches.
    int filterType = -1;
    // Gain and Q are compared by bit pattern, so -0.0 and 0.0 are different keys while a NaN still
    // matches its own bits.
    quint32 gainBits = 0;
    quint32 qBits = 0;
    // The computeTable result, returned again on every hit, so a failed table keeps failing
    // without recomputation.
    bool result = false;
    float table[kTableSize];
};

quint32 bitsOf(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr int kMadeTables = 16;
// Per thread, so concurrent callers share nothing; slots are refilled in round-robin order through
// t_nextMade, replacing the earliest filled one.
thread_local std::array<MadeTable, kMadeTables> t_made;
thread_local int t_nextMade = 0;

bool computeTable(int filterType, float gain, float Q, float table[kTableSize]);

} // namespace

// Unknown types and crossover types at their off frequency return a zero table without touching
// the cache; otherwise a hit copies the stored table, and a miss computes into the next ring slot
// and copies it out.
bool responseTable(int filterType, float freq, float gain, float Q, float table[kTableSize])
{
    if (filterType < 0 || filterType > EQ_TYPE_MAX) {
        std::fill(table, table + kTableSize, 0.0f);
        return false;
    }
    const bool lowPass = isLowPassType(filterType);
    const bool highPass = isHighPassType(filterType);
    // A crossover filter at its off frequency shows flat.
    if ((lowPass && double(freq) >= 20600.0) || (highPass && double(freq) <= 19.7)) {
        std::fill(table, table + kTableSize, 0.0f);
        return true;
    }
    // Only the off check above reads freq; the table itself ignores it, so the key leaves freq out
    // and bands at different frequencies share one slot.
    const quint32 gainBits = bitsOf(gain);
    const quint32 qBits = bitsOf(Q);
    for (const MadeTable& made : t_made) {
        if (made.filterType == filterType && made.gainBits == gainBits && made.qBits == qBits) {
            std::copy(made.table, made.table + kTableSize, table);
            return made.result;
        }
    }
    MadeTable& made = t_made[size_t(t_nextMade)];
    t_nextMade = (t_nextMade + 1) % kMadeTables;
    made.result = computeTable(filterType, gain, Q, made.table);
    made.filterType = filterType;
    made.gainBits = gainBits;
    made.qBits = qBits;
    std::copy(made.table, made.table + kTableSize, table);
    return made.result;
}

namespace {

// Evaluates the squared magnitude with phi = 4 sin²(w/2): numerator and denominator are then
// quadratics in phi with coefficients N0..N2 and D0..D2 from the biquad. Entry j spans w =
// j·pi/512, so entry 256 is w = pi/2, the section's centre.
bool computeTable(int filterType, float gain, float Q, float table[kTableSize])
{
    for (int j = 0; j < kTableSize; ++j)
        table[j] = 0.0f;
    const bool lowPass = isLowPassType(filterType);
    // The section's frequency is fixed (a quarter of the sampling rate): no coefficient takes freq.
    BiquadCoefficients c;
    Warp warp { 0, 0, 0 };
    bool warped = true;
    if (filterType == EQ_TYPE_PEAK) {
        peakCoefficients(&c, 0.0f, gain, Q);
        warped = false;
    } else if (filterType == EQ_TYPE_LOW_SHELF) {
        lowShelfCoefficients(&c, 0.0f, gain, Q);
        warp = { 120, 136, 392 };
    } else if (filterType == EQ_TYPE_HIGH_SHELF) {
        highShelfCoefficients(&c, 0.0f, gain, Q);
        warp = { 120, 136, 392 };
    } else if (lowPass) {
        lowPassCoefficients(&c, 0.0f, gain, Q);
        warp = { 140, 116, 372 };
    } else {
        highPassCoefficients(&c, 0.0f, gain, Q);
        warp = { 140, 116, 372 };
    }
    if (!finite(c))
        return false;

    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
    const double N0 = (b0 + b1 + b2) * (b0 + b1 + b2);
    const double N1 = b1 * (b0 + b2) + 4.0 * b0 * b2;
    const double N2 = b0 * b2;
    const double D0 = (a0 + a1 + a2) * (a0 + a1 + a2);
    const double D1 = a1 * (a0 + a2) + 4.0 * a0 * a2;
    const double D2 = a0 * a2;
    // Shelves and pass sections carry the extra G factor in their numerator, so their table is
    // lowered by gain; peaks keep it.
    const double subtract = warped ? double(gain) : 0.0;

    for (int j = 0; j < kTableSize; ++j) {
        double phi;
        if (!warped) {
            const double s = std::sin(j * kPi / 1024.0);
            phi = 4.0 * s * s;
        } else if (j < warp.low) {
            phi = kPhiLow;
        } else if (j > warp.high) {
            phi = kPhiHigh;
        } else {
            // For a shelf, j = 188 gives u = (188 - 120) / 136 · 256 = 128; at j = 256 both halves
            // give u = 256.
            double u = double(j - warp.low) / warp.span * 256.0;
            if (j > 256)
                u = double(j - 256) / warp.span * 256.0 + 256.0;
            const double s = std::sin(u * kPi / 1024.0);
            phi = 4.0 * s * s;
        }
        // Squared magnitudes; rounding may leave a true zero slightly negative.
        const double num = std::fmax(phi * (phi * N2 - N1) + N0, 0.0);
        const double den = std::fmax(phi * (phi * D2 - D1) + D0, 0.0);
        // num = 0 gives -HUGE_VAL, stored as the floor; 0/0 gives NaN and den = 0 with num > 0
        // gives +HUGE_VAL, and both abandon the whole table.
        const double db = 10.0 * std::log10(num / den);
        if (std::isnan(db) || db == HUGE_VAL) {
            for (int k = 0; k < kTableSize; ++k)
                table[k] = 0.0f;
            return false;
        }
        table[j] = db == -HUGE_VAL ? kResponseFloorDb : float(db - subtract);
    }
    return true;
}

} // namespace

// A failed or unknown type leaves an all-zero table, so the point adds 0 dB. centre is clamped to
// 0..511, and both loops reach out from entry 256, repeating table[0] or table[511] past the ends:
// centre 400 fills out[0..143] with table[0] and out[400..511] from entries 256..367. Entry 512 is
// never read here.
void computeResponse(int filterType, float freq, float gain, float Q, float out[kGridSize], int centre)
{
    float table[kTableSize];
    responseTable(filterType, freq, gain, Q, table);

    // Every entry is scaled by the type's factor, so types 17 and 18 draw four times the
    // second-order dB curve.
    const float mult = slopeMultiplier(filterType);
    const int c = centre < 0 ? 0 : (centre >= kGridSize ? kGridSize - 1 : centre);
    for (int k = 0; k <= c; ++k) {
        const int idx = 256 - k;
        out[c - k] = (idx < 0 ? table[0] : table[idx]) * mult;
    }
    for (int k = 0; k <= kGridSize - 1 - c; ++k) {
        const int idx = 256 + k;
        out[c + k] = (idx > 511 ? table[511] : table[idx]) * mult;
    }
}
