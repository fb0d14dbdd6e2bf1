/*
 * Converts seat delays between milliseconds and the shown units, rounds them to device steps and
 * gives each unit's editor settings. All values are kept in milliseconds, and other units are
 * derived from them.
 */
#include "UI/Model/SeatDelay.h"

#include "UI/Model/MainWindowState.h"

#include <QString>

#include <cmath>

namespace SeatDelay {

namespace {

constexpr float CmPerMs = 34.0f; // 340 m/s
constexpr float InchPerMs = 13.3858f;

} // namespace

float toMs(float value, int unit)
{
    switch (unit) {
    case Cm:
        // For example, 34 cm is 0.34 m over 340 m/s, which is 1 ms.
        return value / 100.0f / 340.0f * 1000.0f;
    case Inch:
        return value * 2.54f / 100.0f / 340.0f * 1000.0f;
    default:
        return value;
    }
}

float fromMs(float ms, int unit)
{
    switch (unit) {
    case Cm:
        return ms * CmPerMs;
    case Inch:
        // For example, 1 ms times 13.3858 gives 13.3858 inch, which is 34 cm.
        return ms * InchPerMs;
    default:
        return ms;
    }
}

float roundToStep(float ms, float msStep)
{
    if (!(msStep > 0.0f))
        return ms;
    // Adding 0.5 before truncating rounds to the nearest step. For example, 1.27 ms with a 0.5
    // step gives 2.54 + 0.5 = 3.04, which truncates to 3 and yields 1.5 ms.
    return msStep * std::trunc(ms / msStep + 0.5f);
}

int decimals(int unit)
{
    return unit == Ms ? 3 : 2;
}

float maximum(int unit)
{
    switch (unit) {
    case Cm:
        return 680.34f;
    case Inch:
        return 267.72f;
    default:
        return 20.0f;
    }
}

float step(int unit, const DelayParams& params)
{
    switch (unit) {
    case Cm:
        return params.cmPerStep;
    case Inch:
        return params.inchPerStep;
    default:
        return params.msPerStep;
    }
}

float modeFileDelay(float ms)
{
    // For example, 1.26 is written as "1.3" and read back as 1.3.
    return QString::number(double(ms), 'f', 1).toFloat();
}

} // namespace SeatDelay
