#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// Set-up record of one value control (slider, number edit, frequency edit,
// slider group). A panel fills one on its stack and passes it by value; the
// controls copy what they need and keep no reference to it.
struct ValueAttributes
{
    QString unit; // written after the number ("Hz", "dB", "ms" or empty)
    float maximum = 0.0f; // upper end of the range, display units
    float minimum = 0.0f; // lower end of the range
    float defaultValue = 0.0f;
    float step = 0.0f; // Up/Down key and wheel step
    int32_t decimals = 0; // decimals an edit shows
    float offset = 0.0f; // device value = value * factor + offset
    float factor = 0.0f;
    uint8_t spareFlag = 0; // copied along; nothing depends on it
    QString maxText; // shown at or above the maximum (empty: none)
    QString minText; // shown at or below the minimum (empty: none)
    uint16_t id = 0; // parameter id of the value on the unit
    uint32_t kind = 0; // payload kind of its writes
    uint8_t restricted = 0; // clamp to the adjustable sub-range below
    float restrictedMax = 0.0f;
    float restrictedMin = 0.0f;
    uint8_t hasColour = 0; // the slider paints its fill bar in colour
    QColor colour;
    uint8_t bigWithoutDecimals = 0; // values of 10000 and more without decimals
};
