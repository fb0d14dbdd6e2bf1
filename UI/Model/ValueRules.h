#pragma once

#include <QString>

struct RequestData;

// The value rules the kit's value controls share: slider positions (value x 100),
// the linear device map, the number edit's display text and typed-text reading,
// and the payload of a single value write.
namespace ValueRules {

constexpr float PositionScale = 100.0f;

// Truncation toward zero, kept inside the int range; NaN gives 0.
int truncToInt(double v);

// trunc(value x 100), computed in single precision as the controls store it.
int valueToPosition(float value);
float positionToValue(int position);

float toDeviceValue(float value, float factor, float offset);
// (device - offset) / factor; false when the map cannot be inverted (factor 0,
// or a result that is no finite number).
bool fromDeviceValue(float device, float factor, float offset, float* value);

struct NumberFormat
{
    int decimals = 0;
    QString unit;
    float maximum = 0.0f;
    float minimum = 0.0f;
    QString maxText;
    QString minText;
    bool bigWithoutDecimals = false;
};

// Text shown for v (already clamped): a bound text at a range end that has one,
// else the number with its decimals and the unit; 0 and "-0.0" show as "0".
QString displayText(float v, const NumberFormat& format);

// The text with every occurrence of the unit removed.
QString stripUnit(const QString& text, const QString& unit);

// Reads typed text (unit removed) as a number; false when it is none.
bool parseNumber(const QString& text, const QString& unit, float* value);

enum class BoundText { None, Max, Min };
// Whether the typed text (unit removed) is the maximum or the minimum text.
BoundText matchBoundText(const QString& text, const QString& unit, const QString& maxText, const QString& minText);

// Value bytes of a single value write by payload kind: 2 one byte, 3 float,
// 4 double, 5/7/8 16-bit little endian; any other kind a first byte 0.
void writeValuePayload(RequestData& data, int kind, float v);

} // namespace ValueRules
