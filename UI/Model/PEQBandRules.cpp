/*
 * Computes parameter ids, value codes and default frequencies of the equaliser bands of channels
 * 1..7 from fixed per-channel tables. It also builds the reset timetables and the band pass mask.
 * The default frequencies come from one table set, built on first use and shared by defaultFreqs,
 * defaultFreq and resetShot. resetShot calls resetPlan each time to learn the band count, so the
 * two always agree.
 */
#include "UI/Model/PEQBandRules.h"

#include "UI/Model/EQScales.h"
#include "UI/Model/ValueRules.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace PEQBandRules {

namespace {

// Indexed by channel 1..7; entry 0 is never read, because hasParams rejects channel 0.
constexpr int kSingBanks[8] = { -1, 2, 45, 132, 192, 524, 302, 412 };

// The base list with each channel's own defaults over its first entries.
struct FreqTables
{
    // Row 0 serves channels without their own defaults; rows 1..7 serve channels 1..7, and rows 5
    // and 6 share one list.
    float table[8][MaxBands];

    FreqTables()
    {
        static const float base[MaxBands] = { 20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
            628, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000 };
        static const float music[] = { 31.9f, 80.3f, 191, 490, 1260, 3770, 12000 };
        static const float mic[]
            = { 20.5f, 31.9f, 50.6f, 80.3f, 125, 198, 315, 490, 721, 1240, 1920, 3050, 4940, 7550, 12000 };
        static const float echo[] = { 202, 1000, 18000 };
        static const float mainOut[] = { 32.5f, 143, 642, 2940, 12500 };
        static const float side[] = { 78.7f, 981, 11800 };
        static const float sub[] = { 19.7f, 78.7f, 236 };
        // The base list is copied first, then each channel's own list overwrites the leading
        // entries. Row 3, for example, reads 202, 1000, 18000, 40, 50 and so on.
        for (auto& t : table)
            std::copy(std::begin(base), std::end(base), t);
        std::copy(std::begin(music), std::end(music), table[1]);
        std::copy(std::begin(mic), std::end(mic), table[2]);
        std::copy(std::begin(echo), std::end(echo), table[3]);
        std::copy(std::begin(mainOut), std::end(mainOut), table[4]);
        std::copy(std::begin(side), std::end(side), table[5]);
        std::copy(std::begin(side), std::end(side), table[6]);
        std::copy(std::begin(sub), std::end(sub), table[7]);
    }
};

const FreqTables& freqTables()
{
    static const FreqTables tables;
    return tables;
}

bool hasParams(int channel)
{
    return channel >= 1 && channel <= 7;
}

} // namespace

int bandBank(int channel, bool disco)
{
    if (!hasParams(channel))
        return -1;
    // Only channels 4..7 move by 54 in Disco; channels 1..3 use one bank in both modes. Example:
    // channel 5 in Disco gives 524 + 54 = 578.
    return kSingBanks[channel] + (disco && channel >= 4 ? DiscoOffset : 0);
}

int bandParamId(int channel, int band, int field, bool disco)
{
    const int bank = bandBank(channel, disco);
    if (bank < 0 || band < 1 || band > MaxBands || field < FieldType || field > FieldShelfQ)
        return -1;
    // Example: channel 2, band 3, gain gives 5*3 + 45 + 2 = 62.
    return 5 * band + bank + field;
}

int eqPassId(int channel)
{
    switch (channel) {
    case 1:
        return 2;
    case 2:
        return 48;
    case 3:
        return 134;
    default:
        return -1;
    }
}

int outputEqPassId(int channel, bool disco)
{
    if (channel < 4 || channel > 7)
        return -1;
    return bandBank(channel, disco);
}

int deviceTypeCode(int curveType)
{
    // Codes 1 and 2 swap in both directions; every other value maps to 0.
    if (curveType == 1)
        return 2;
    if (curveType == 2)
        return 1;
    return 0;
}

int curveTypeOfDevice(int deviceType)
{
    if (deviceType == 1)
        return 2;
    if (deviceType == 2)
        return 1;
    return 0;
}

bool isKnownDeviceType(int deviceType)
{
    return deviceType >= 0 && deviceType <= 2;
}

float snapTypedGain(float gain)
{
    // Counts tenths from -24 dB. For example, -3.1 gives trunc(209.05) = 209, which is odd, so the
    // gain becomes -3.0; -3.2 gives 208 and stays as it is.
    const int t = ValueRules::truncToInt(double((gain + 0.005f + 24.0f) * 10.0f));
    if (t % 2 != 0)
        gain += 0.1f;
    return gain;
}

float oneDecimal(float v)
{
    return QString::number(double(v), 'f', 1).toFloat();
}

int editGainCode(float gain)
{
    // Integer division truncates: -3.1 gives round(-31) = -31, then 209 / 2 = 104.
    return int((int64_t(ValueRules::truncToInt(std::round(double(gain) * 10.0))) + 240) / 2);
}

int sliderGainCode(float gain)
{
    // Example: 1.27 gives trunc(12.74) = 12, then 252 / 2 = 126.
    return int((int64_t(ValueRules::truncToInt(double(gain * 10.0f + 0.04f))) + 240) / 2);
}

const float* defaultFreqs(int channel)
{
    return freqTables().table[hasParams(channel) ? channel : 0];
}

float defaultFreq(int channel, int band)
{
    if (band < 1 || band > MaxBands)
        return 0.0f;
    // A band outside 1..31 gives 0 Hz.
    return defaultFreqs(channel)[band - 1];
}

int visibleBands(int channel)
{
    switch (channel) {
    case 1:
        return 7;
    case 2:
        return 15;
    case 3:
    case 5:
    case 6:
    case 7:
        return 3;
    case 4:
        return 5;
    default:
        return MaxBands;
    }
}

int loadBands(int channel)
{
    switch (channel) {
    case 1:
        return 7;
    case 3:
    case 5:
    case 6:
    case 7:
        return 3;
    case 4:
        return 6;
    default:
        return RecordBands;
    }
}

float loadedFreq(int position)
{
    // A position from a record may be far off the scale: above the top the result is
    // the top whatever hz is, so hz is held there before it becomes an int.
    double hz = std::min(19.7 * std::pow(10.0, position * 0.008361944323999), 1.0e6);
    hz = QString::number(hz, 'f', 2).toDouble();
    // t is in tenths of a hertz. Above 10000 Hz it rounds to 100 Hz, above 1000 Hz to 10 Hz, above
    // 100 Hz to 1 Hz; below that 0.1 Hz is kept. Position 100 ends at 135.0 Hz.
    int t = int(hz * 10.0);
    if (t > 100000)
        t = (t + 500) / 1000 * 1000;
    else if (t > 10000)
        t = (t + 50) / 100 * 100;
    else if (t > 1000)
        t = (t + 5) / 10 * 10;
    float f = float(t) / 10.0f;
    if (f <= 19.6f)
        f = 19.6f;
    else if (f >= 20600.0f)
        f = 20600.0f;
    return f;
}

float loadedGain(int code)
{
    // Example: code 105 gives (210 - 240) / 10 = -3.0 dB.
    float db = float(code * 2 - 240) / 10.0f;
    if (db <= -24.0f)
        db = -24.0f;
    else if (db >= 12.0f)
        db = 12.0f;
    return db;
}

float loadedQ(int index)
{
    const float q = qFromIndex(index);
    return q < 0.4f ? 0.4f : q;
}

ResetPlan resetPlan(int channel)
{
    ResetPlan plan;
    if (!hasParams(channel))
        return plan;
    // Indexed by channel; entry 0 is never used.
    static const int bands[8] = { 0, 7, 15, 3, 5, 3, 3, 3 };
    static const int notice[8] = { 0, 5, 8, 2, 3, 3, 3, 3 };
    plan.bands = bands[channel];
    plan.noticeSeconds = notice[channel];
    const int shots = 5 * plan.bands;
    plan.delaysMs.reserve(shots);
    for (int k = 1; k <= shots; ++k) {
        int ms = 0;
        switch (channel) {
        case 1:
            // Channel 1 skips one slot after shot 14: shot 14 is at 1680 ms and shot 15 at 1920
            // ms.
            ms = (k <= 14 ? k : k + 1) * 120;
            break;
        case 2:
            ms = k * 100;
            break;
        case 3:
            ms = k * 120;
            break;
        case 4:
            // Channel 4 has a 140 ms gap between shot 22 (2640 ms) and shot 23 (2780 ms), then
            // steps of 120 ms again.
            ms = k <= 22 ? k * 120 : 2780 + (k - 23) * 120;
            break;
        default:
            ms = k * 200;
            break;
        }
        plan.delaysMs.append(ms);
    }
    return plan;
}

ResetShot resetShot(int channel, int shot)
{
    ResetShot s;
    const int n = resetPlan(channel).bands;
    if (n == 0 || shot < 1 || shot > 5 * n)
        return s;
    // Shots run field by field over all bands: first every gain, then type, frequency, peak Q and
    // shelf Q. Example for channel 4 (five bands): shot 7 is group 1, band 2, type 0.
    const int group = (shot - 1) / n;
    s.band = (shot - 1) % n + 1;
    switch (group) {
    case 0:
        s.field = FieldGain;
        s.value = 120;
        break;
    case 1:
        s.field = FieldType;
        s.value = 0;
        break;
    case 2:
        s.field = FieldFreq;
        s.value = freqToPosition(defaultFreq(channel, s.band));
        break;
    case 3:
        s.field = FieldPeakQ;
        s.value = 16;
        break;
    default:
        s.field = FieldShelfQ;
        s.value = 16;
        break;
    }
    return s;
}

uint32_t passMask(const QVector<int>& passByBand)
{
    // The starting 1 is shifted up 31 times and ends at bit 31. Band 31 enters first and band 1
    // last, at bit 0, and missing entries count as 0. Example: {1, 0, 1} gives 0x80000005.
    uint32_t mask = 1;
    for (int n = MaxBands; n >= 1; --n) {
        const int v = n <= passByBand.size() ? passByBand.at(n - 1) : 0;
        mask = mask * 2 + uint32_t(v != 0 ? 1 : 0);
    }
    return mask;
}

int passOfBand(uint32_t mask, int band)
{
    if (band < 1 || band > MaxBands)
        return 0;
    return int((mask >> (band - 1)) & 1u);
}

uint8_t passChannelByte(int index, bool inputView)
{
    // Keeps the low eight bits: output index 1 gives 0, input index 130 gives 2.
    return uint8_t((inputView ? index - 128 : index - 1) & 0xFF);
}

int passMaskId(bool inputView)
{
    return inputView ? 48 : 46;
}

} // namespace PEQBandRules
