#pragma once

class LineEditNum;
class QStringList;
class RecordClamp;
class Slider;
class mSlider;

// Set-data steps the pages share for a record's values beyond a control's range.
namespace RecordShow {

// The value inside the slider's range, noted in clamp when it was not.
float inSliderRange(RecordClamp& clamp, const char* field, const Slider* slider, float value);
// A list index on its slider and its read-out (the list's entry), inside both the
// slider's range and the list, noted in clamp when it was not.
void showListIndex(
    RecordClamp& clamp, const char* field, mSlider* slider, LineEditNum* readout, const QStringList& texts, int index);

} // namespace RecordShow
