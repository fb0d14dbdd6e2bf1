#pragma once

#include <QString>

// Value rules of the four output pages (main, surround, centre, subwoofer) and the
// filter rules of the surround, centre and subwoofer pages.
namespace OutputRules {

// Delay code of a delay in ms: trunc((ms + 0.05) x 10), and trunc((ms - 0.05) x 10)
// below 0.
int delayCode(float ms);
// Level code of a level slider value (truncated) and its read-out: twice the code and "%".
int levelCode(float value);
QString levelText(int code);
// Limiter start-level code: the main output and surround pages truncate dBu + 20, the
// centre and subwoofer pages truncate dBu first and add 20.
int startCodeOfSum(float dBu);
int startCodeOfWhole(float dBu);
// The start level read-out: whole dBu and "dBu" ("-20dBu").
QString startLevelText(int dBu);

// A filter position from a slider or a curve value: trunc(v + 0.3).
int filterPosition(float value);
// The frequency a crossover point takes for a shown frequency: below 19.7 Hz, 19.6 (off).
float crossoverHz(float hz);

// Centre high-pass slope: the crossover slope index a recorded slope code draws
// (0: 12 dB, index 1; 1: 24 dB, index 3; other codes index 0).
int slopeDrawIndex(int slopeCode);
// A slope choice of the list: 0 gives type 4 / code 0, 1 type 6 / code 1, any other
// index keeps type and code; the crossover index is the type - 3.
struct SlopeChoice
{
    int type = 4;
    int code = 0;
    int crossoverIndex = 1;
};
SlopeChoice chooseSlope(int index, int type, int code);

// Subwoofer Q slider: the table index of a slider value (trunc(v + 0.04), negative as 0);
// -1 above the slider's top index 23, which changes nothing.
constexpr int QSliderTop = 23;
int qSliderIndex(float value);
// The Q table index of a value: the first neighbours entry(i - 1) <= q <= entry(i) give
// i - 1 when q is entry(i - 1), else i. Below the table 0, above it 100.
int qIndexOf(float q);

// Subwoofer filters: the high-pass may not pass the low-pass, and the low-pass may not
// reach the high-pass; positions as the frequency edits hold them.
bool highPassRefused(int position, float lowPassPosition);
bool lowPassRefused(int position, float highPassPosition);

// The two subwoofer Q ids run the other way: Disco = Sing - 54.
int subQId(int singId, bool disco);

} // namespace OutputRules
