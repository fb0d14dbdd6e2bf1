#pragma once

#include <QVector>

#include <cstdint>

// The rules of the parametric-equaliser bands that the band editor and its panel share:
// parameter ids, type and value codes, default frequencies, load and reset ranges, the
// reset timetable and the band pass mask. No widgets here.
namespace PEQBandRules {

constexpr int MaxBands = 31;
constexpr int RecordBands = 15; // bands of a page's EQ record and of the unit's band block
constexpr int DiscoOffset = 54;

// Which of a band's five parameters (5*b + B + field).
enum BandField { FieldType = 0, FieldFreq = 1, FieldGain = 2, FieldPeakQ = 3, FieldShelfQ = 4 };

// Bank B of a channel 1..7 in the work mode; -1 for channels without band parameters.
int bandBank(int channel, bool disco);
// Parameter id of a band field; -1 when the channel has no parameters or the band is
// outside 1..31.
int bandParamId(int channel, int band, int field, bool disco);
// Id of the EQ pass write a panel sends itself (channels 1 to 3); -1 otherwise.
int eqPassId(int channel);
// Id of the EQ pass the main window writes for channels 4 to 7; -1 otherwise.
int outputEqPassId(int channel, bool disco);

// Curve type (0 peak, 1 low shelf, 2 high shelf) -> device code (0 peak, 1 high, 2 low).
int deviceTypeCode(int curveType);
// Device code -> curve type; an unknown code reads as peak (0).
int curveTypeOfDevice(int deviceType);
bool isKnownDeviceType(int deviceType);

// A typed gain moved onto the 0.2 dB grid counted from -24 dB (odd tenths move up).
float snapTypedGain(float gain);
// A value taken to one decimal: formatted with one decimal and read back.
float oneDecimal(float v);
// Gain code the gain edit sends: (round(gain x 10) + 240) / 2.
int editGainCode(float gain);
// Gain code the slider sends: (trunc(gain x 10 + 0.04) + 240) / 2.
int sliderGainCode(float gain);

// Default band frequencies (Hz) of a channel: 31 entries, the channel's own first.
const float* defaultFreqs(int channel);
float defaultFreq(int channel, int band);
// Bands a channel shows (7, 15, 3, 5, 3, 3, 3; every band for other channels).
int visibleBands(int channel);
// Bands a page record load and a refresh handle (7, 15, 3, 6, 3, 3, 3; 15 otherwise).
int loadBands(int channel);

// A loaded frequency position as the panel shows it: rounded to 0.1/1/10/100 Hz by size
// and clamped to 19.6..20600 Hz.
float loadedFreq(int position);
// A loaded gain code in dB, clamped to -24..12.
float loadedGain(int code);
// Q table entry of a loaded index, clamped to 0..100 for the lookup and to at least 0.4.
float loadedQ(int index);

// The reset timetable of a channel 1..7.
struct ResetPlan
{
    int bands = 0; // N
    int noticeSeconds = 0;
    QVector<int> delaysMs; // 5*N shots, ascending
};
// Empty plan (bands 0) for other channels.
ResetPlan resetPlan(int channel);
// The write of one shot k (1..5N): band, field and value.
struct ResetShot
{
    int band = 0;
    int field = 0;
    int value = 0;
};
ResetShot resetShot(int channel, int shot);

// Band pass mask: bit n-1 the pass flag of band n, bit 31 always set.
uint32_t passMask(const QVector<int>& passByBand);
// Pass flag of band n (1..31) in a mask.
int passOfBand(uint32_t mask, int band);
// Channel byte of a pass-mask write for channel index in the view.
uint8_t passChannelByte(int index, bool inputView);
int passMaskId(bool inputView);

} // namespace PEQBandRules
