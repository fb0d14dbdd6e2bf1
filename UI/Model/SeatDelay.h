#pragma once

struct DelayParams;

// Seat delays: kept in milliseconds, rounded to the unit's step, shown in
// milliseconds, centimetres (sound at 340 m/s) or inches.
namespace SeatDelay {

enum Unit { Ms = 0, Cm = 1, Inch = 2 };

constexpr int UnitId = 11;
constexpr int SeatCount = 17;

constexpr bool isUnit(int code)
{
    return code >= Ms && code <= Inch;
}
// Delay parameter of seat n (1..17): 40 n + 14.
constexpr int delayId(int seat)
{
    return 40 * seat + 14;
}

// A value entered in a unit, in ms (not rounded).
float toMs(float value, int unit);
// A delay in ms shown in a unit.
float fromMs(float ms, int unit);
// ms rounded to a whole number of device steps: step x trunc(ms / step + 0.5);
// a step of 0 or less leaves ms as it is.
float roundToStep(float ms, float msStep);

// How the seat edits show a unit: decimals, range maximum (minimum 0) and the
// arrow-key and wheel step from the unit's resolution.
int decimals(int unit);
float maximum(int unit);
float step(int unit, const DelayParams& params);

// A stored delay as a mode file takes it: formatted with one decimal and read back.
float modeFileDelay(float ms);

} // namespace SeatDelay
