/*
 * Free functions for the value controls' arithmetic: float values to integer slider positions and
 * back at a scale of 100, the linear map to device values and its inverse, a number edit's display
 * text, reading typed text, and one value's request payload by kind. No function keeps state.
 * truncToInt is the shared clamp-and-truncate step that the position and payload conversions use.
 */
#include "UI/Model/ValueRules.h"

#include "CommunicationModule/RequestData.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ValueRules {

int truncToInt(double v)
{
    // NaN compares false with every bound, so without this test it would reach the cast, which is
    // undefined for NaN.
    if (std::isnan(v))
        return 0;
    // Casting a double beyond the int range is undefined, so for example 3e9 gives INT_MAX and
    // -3e9 gives INT_MIN.
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int valueToPosition(float value)
{
    // The product is rounded to float before truncation, matching what the controls store; for
    // example -1.257 gives -125.7, then -125 (toward zero).
    const float scaled = value * PositionScale;
    return truncToInt(scaled);
}

float positionToValue(int position)
{
    // Inverts valueToPosition only up to its truncation: 150 gives 1.5.
    return static_cast<float>(position) / PositionScale;
}

float toDeviceValue(float value, float factor, float offset)
{
    return value * factor + offset;
}

bool fromDeviceValue(float device, float factor, float offset, float* value)
{
    // A zero factor would divide by zero; on false *value is left as it was.
    if (factor == 0.0f)
        return false;
    // For example device 25, offset 5, factor 2 gives 10.
    const float v = (device - offset) / factor;
    // A tiny factor can overflow to infinity; that result is refused too.
    if (!std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString displayText(float v, const NumberFormat& format)
{
    QString text;
    // The bound texts replace the number only once v has reached a range end that has a text; the
    // maximum is tested first.
    if (v >= format.maximum && !format.maxText.isEmpty()) {
        text = format.maxText;
    } else if (v <= format.minimum && !format.minText.isEmpty()) {
        text = format.minText;
    } else {
        int decimals = format.decimals < 0 ? 0 : format.decimals;
        // For example 12345.6 with two decimals and bigWithoutDecimals shows "12346" and the unit.
        if (v >= 10000.0f && format.bigWithoutDecimals)
            decimals = 0;
        text = QString::number(static_cast<double>(v), 'f', decimals) + format.unit;
    }

    // A bound text is returned untouched, so the zero rewrite below can't replace it.
    if ((v == format.minimum && !format.minText.isEmpty()) || (v == format.maximum && !format.maxText.isEmpty()))
        return text;
    // v == 0 also holds for -0.0f; a small negative value such as -0.04 with one decimal gives
    // "-0.0", also shown as "0" and the unit.
    if (v == 0.0f || text == QStringLiteral("-0.0") + format.unit)
        text = QStringLiteral("0") + format.unit;
    return text;
}

QString stripUnit(const QString& text, const QString& unit)
{
    QString s = text;
    if (!unit.isEmpty())
        s.remove(unit);
    return s;
}

bool parseNumber(const QString& text, const QString& unit, float* value)
{
    bool ok = false;
    // For example "12.5dB" with unit "dB" reads 12.5; infinite or NaN results are refused, and
    // *value keeps its old value.
    const float v = stripUnit(text, unit).toFloat(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

BoundText matchBoundText(const QString& text, const QString& unit, const QString& maxText, const QString& minText)
{
    const QString s = stripUnit(text, unit);
    // Exact match after unit removal; when both texts are equal the maximum wins.
    if (!maxText.isEmpty() && s == maxText)
        return BoundText::Max;
    if (!minText.isEmpty() && s == minText)
        return BoundText::Min;
    return BoundText::None;
}

void writeValuePayload(RequestData& data, int kind, float v)
{
    switch (kind) {
    case 2:
        // Truncated, narrowed to 16 bits, then the low byte kept: 300.7 gives 300, then 44; -1
        // gives 255.
        data.setU8(0, static_cast<uint8_t>(static_cast<int16_t>(truncToInt(v))));
        break;
    case 3:
        data.setF32(0, v);
        break;
    case 4: {
        // The float is widened to double and its 64 bits are split: low word at offset 0, high
        // word at offset 4.
        const double d = static_cast<double>(v);
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        data.setU32(0, static_cast<uint32_t>(bits));
        data.setU32(4, static_cast<uint32_t>(bits >> 32));
        break;
    }
    case 5:
    case 7:
    case 8:
        // Truncated toward zero, then narrowed to 16 bits: -12.9 gives -12.
        data.setI16(0, static_cast<int16_t>(truncToInt(v)));
        break;
    default:
        // Unknown kinds still write a first byte, 0.
        data.setU8(0, 0);
        break;
    }
}

} // namespace ValueRules
