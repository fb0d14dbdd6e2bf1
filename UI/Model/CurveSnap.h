#pragma once

// How a drag on the curve turns pixels into stored band values.

// The scale point (1/36 octave) next to f: the one below or above its position, or the
// position itself only when both are equally far.
float snapToScale(float freq);
// Frequency stored for a dragged band: snapped, rounded by decade, held in 19.7..20600 Hz.
float dragFrequency(float freq);
// Gain stored for a dragged band: one decimal, an odd tenth (from -24 dB) rounded up.
float dragGain(double gain);
