/*
 * Puts record values into a control's range through the RecordClamp callable, which is given the
 * field name with the bounds.
 */
#include "UI/RecordShow.h"

#include "UI/Model/LimiterTexts.h"
#include "UI/Model/RecordClamp.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <algorithm>

namespace RecordShow {

float inSliderRange(RecordClamp& clamp, const char* field, const Slider* slider, float value)
{
    return clamp(field, value, slider->minimumValue(), slider->maximumValue());
}

void showListIndex(
    RecordClamp& clamp, const char* field, mSlider* slider, LineEditNum* readout, const QStringList& texts, int index)
{
    // The highest index is the list's last entry, limited to the slider's range. With an empty
    // list and a slider minimum of 0, top is 0, so any index shows as 0.
    const int top = std::max(slider->minimum(), std::min(slider->maximum(), int(texts.size()) - 1));
    index = clamp(field, index, slider->minimum(), top);
    slider->setValue(index);
    readout->setText(LimiterTexts::at(texts, index));
}

} // namespace RecordShow
