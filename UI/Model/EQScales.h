#pragma once

// The value scales shared by the equaliser, crossover and output pages: the frequency
// scale of 1/36 octave, the Q table and the gain code.

constexpr int kQTableSize = 101;
constexpr int kMaxFreqPosition = 361; // 20600 Hz as shown, top of the drag range

// Q values by index 0..100.
extern const float g_qTable[kQTableSize];

// Hz of a scale position: 19.7 * 10^(p * log10(2) / 36).
float positionToFreq(int position);
// Scale position of a frequency in Hz. Negative or not finite input counts as 0 Hz.
int freqToPosition(float freq);
// The frequency an entry field shows and returns for a position held as a float.
float displayFreq(float position);
// Frequency of a position rounded to 10 Hz (1000..10000 Hz) or 100 Hz (above), halves away from 0.
float roundedPositionFreq(int position);

// Index of the table entry nearest to Q (ties to the lower); 100 when no pair holds Q.
int qToIndex(float Q);
// Table entry at the index clamped to 0..100.
float qFromIndex(int index);
// The table as its formula gives it (the stored table differs at 48, 87 and 93).
void computeQTable(float out[kQTableSize]);

// Gain code: 0.2 dB per step, 0 dB at 120.
int gainToCode(float gain);
float codeToGain(int code);
