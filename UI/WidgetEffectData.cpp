/*
 * Turns the echo and reverb controls into parameter words and moves the page to and from its two
 * records. Each slider slot reads its control, shows the value in the paired box and sends one
 * word under a fixed id. Numeric boxes go through sendShown and text boxes through sendStep, while
 * the echo filter slots also tell the pass widget their frequency. The set_ methods decode a
 * record, silence that half's phase switches, clamp each value into its slider's range under one
 * RecordClamp and reconnect; the get_ methods read the boxes and sliders back into a zero-filled
 * record. Phase presses reach on_Switch_Phase, which maps the sender's place in m_phase to an id.
 */
#include "UI/WidgetEffect.h"

#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>

#include <algorithm>
#include <iterator>

// The echo and reverb page's writes, and its two page records.

void WidgetEffect::sendShown(Control c, int id, int shown, int offset)
{
    // The box shows the bare value while the device gets value plus offset. Of the callers here
    // only the right delay passes a nonzero offset, 50, so a shown 10 is sent as 60. set_Echo_Data
    // subtracts and get_Echo_Data adds the same 50, so all three must change together.
    numBox(c)->on_updateUi(static_cast<float>(shown));
    sendWord(id, shown + offset);
}

void WidgetEffect::on_Echo_Effect_Vol(float)
{
    // Echo levels are snapped through InputRules::roundedLevel before showing and sending, so the
    // box, the device and get_Echo_Data agree on one integer.
    sendShown(EchoLevel, 126, InputRules::roundedLevel(m_sliders[EchoLevel]->getValue()), 0);
}

void WidgetEffect::on_Echo_Direct_Vol(float)
{
    sendShown(EchoDirect, 128, InputRules::roundedLevel(m_sliders[EchoDirect]->getValue()), 0);
}

void WidgetEffect::on_Echo_Repeat(float)
{
    // The cast truncates toward zero, so a fractional slider value is sent as its whole part.
    sendShown(EchoRepeat, 131, static_cast<int>(m_sliders[EchoRepeat]->getValue()), 0);
}

void WidgetEffect::on_Right_Pre_Delay(float)
{
    sendShown(RightPreDelay, 133, static_cast<int>(m_sliders[RightPreDelay]->getValue()), 0);
}

void WidgetEffect::on_Right_Delay(float)
{
    // Right delay is the one control sent with an offset: a slider at 0 sends 50.
    sendShown(RightDelay, 132, static_cast<int>(m_sliders[RightDelay]->getValue()), 50);
}

void WidgetEffect::on_Rvb_Effect_Vol(float)
{
    sendShown(ReverbLevel, 153, static_cast<int>(m_sliders[ReverbLevel]->getValue()), 0);
}

void WidgetEffect::on_Rvb_Direct_Vol(float)
{
    sendShown(ReverbDirect, 155, static_cast<int>(m_sliders[ReverbDirect]->getValue()), 0);
}

// Unlike sendShown, the box here receives formatted text rather than a number, and the truncated
// value is sent without offset; the get_ methods therefore read these controls from the slider,
// not the box.
void WidgetEffect::sendStep(Control c, int id, float value, bool reverbTime)
{
    const int n = static_cast<int>(value);
    m_boxes[c]->setText(reverbTime ? InputRules::reverbTimeText(n) : InputRules::doubleStepText(n));
    sendWord(id, n);
}

void WidgetEffect::on_Echo_Pre_Delay(float value)
{
    sendStep(EchoPreDelay, 129, value, false);
}

void WidgetEffect::on_Echo_Delay(float value)
{
    sendStep(EchoDelay, 130, value, false);
}

void WidgetEffect::on_Rvb_Pre_Delay(float value)
{
    sendStep(ReverbPreDelay, 157, value, false);
}

void WidgetEffect::on_Reverb_Time(float value)
{
    // Only reverb time selects reverbTimeText; the pre-delay and delay controls share
    // doubleStepText, and showStep decides by the same rule.
    sendStep(ReverbTime, 156, value, true);
}

void WidgetEffect::on_Echo_HPF(float value)
{
    // The incoming value is snapped to an integer position first, and both box and slider are set
    // to it. This slot is also reached from on_H_L_PF_Data with a position derived from a
    // frequency rather than from the slider.
    const int p = InputRules::sliderPosition(value);
    LineEditHLFreq* box = hpfBox(EchoHpf);
    box->on_updateUi(static_cast<float>(p));
    m_sliders[EchoHpf]->on_updateUi(static_cast<float>(p));
    // The word sent is InputRules::sentPosition of what the box now holds, not p itself, and the
    // pass widget then gets the box's frequency, so the box must be updated before both reads.
    sendWord(InputRules::Id::EchoHighPass, InputRules::sentPosition(box->getValue()));
    m_passWidget->on_HzChanged_1(box->getFreq());
}

void WidgetEffect::on_Echo_LPF(float value)
{
    const int p = InputRules::sliderPosition(value);
    LineEditPQEFreq* box = lpfBox(EchoLpf);
    box->on_updateUi(static_cast<float>(p));
    m_sliders[EchoLpf]->on_updateUi(static_cast<float>(p));
    // Same order as the high-pass slot, feeding the pass widget's second frequency.
    sendWord(InputRules::Id::EchoLowPass, InputRules::sentPosition(box->getValue()));
    m_passWidget->on_HzChanged_2(box->getFreq());
}

void WidgetEffect::on_Reverb_HPF(float value)
{
    // The reverb filters use sliderPositionFloat, send the position itself and leave the slider
    // and the pass widget untouched, unlike the echo filters above.
    const int p = InputRules::sliderPositionFloat(value);
    hpfBox(ReverbHpf)->on_updateUi(static_cast<float>(p));
    sendWord(InputRules::Id::ReverbHighPass, p);
}

void WidgetEffect::on_Reverb_LPF(float value)
{
    const int p = InputRules::sliderPositionFloat(value);
    lpfBox(ReverbLpf)->on_updateUi(static_cast<float>(p));
    sendWord(InputRules::Id::ReverbLowPass, p);
}

void WidgetEffect::on_H_L_PF_Data(bool isHighPass, float Hz)
{
    // A frequency is turned into a position and fed through the echo filter slot, so it is shown
    // and sent exactly like a slider move; isHighPass picks high-pass, false picks low-pass.
    const float p = static_cast<float>(InputRules::hzToPosition(Hz));
    if (isHighPass)
        on_Echo_HPF(p);
    else
        on_Echo_LPF(p);
}

void WidgetEffect::on_Switch_Phase()
{
    qDebug() << " WidgetEffect::on_Switch_Phase";
    // sender() is the object whose signal invoked this slot, so the switch is found by identity in
    // m_phase.
    const auto it = std::find(m_phase.begin(), m_phase.end(), sender());
    // Only a phase switch of this page names a parameter; a direct call sends nothing.
    if (it == m_phase.end())
        return;
    // The place in m_phase picks the id: 0 and 1 are the echo pair, 2 and 3 the reverb pair, as
    // the set_ methods use them; the switch's current value is sent unchanged.
    const int i = static_cast<int>(it - m_phase.begin());
    sendWord(phaseIdOf(i), (*it)->getValue());
}

int WidgetEffect::phaseIdOf(int place)
{
    // Each phase id sits one below its level's id: 125 before 126, 127 before 128, 152 before 153,
    // 154 before 155. A place outside 0 to PhaseCount - 1 yields -1.
    static const int ids[PhaseCount] = { 125, 127, 152, 154 };
    return place >= 0 && place < PhaseCount ? ids[place] : -1;
}

void WidgetEffect::setPhaseConnected(int first, bool connected)
{
    // Works on the pair starting at first (0 echo, 2 reverb). Qt's connect adds a new connection
    // on each call, so calls must alternate false then true; two true calls in a row would make
    // each press send its word twice.
    for (int i = first; i < first + 2; ++i) {
        if (connected)
            connect(m_phase[static_cast<size_t>(i)], &PushButtonSwitch::evt_valueChanged, this,
                &WidgetEffect::on_Switch_Phase);
        else
            disconnect(m_phase[static_cast<size_t>(i)], &PushButtonSwitch::evt_valueChanged, this,
                &WidgetEffect::on_Switch_Phase);
    }
}

namespace {

// Indexed by Control, so the order must follow the enum; the static_assert checks the count only,
// not the order. The names label values passed to RecordShow::inSliderRange.
const char* const kControlNames[] = { "echo level", "echo direct level", "echo high-pass", "echo low-pass",
    "echo pre-delay", "echo delay", "echo repeat", "right pre-delay", "right delay", "reverb level",
    "reverb direct level", "reverb high-pass", "reverb low-pass", "reverb pre-delay", "reverb time" };
static_assert(std::size(kControlNames) == WidgetEffect::ControlCount, "one name a control");

} // namespace

void WidgetEffect::showLevel(Control c, int value, RecordClamp& clamp)
{
    // The record's value is first brought into the slider's range by RecordShow::inSliderRange,
    // and slider and box then show that same value.
    const float v = RecordShow::inSliderRange(clamp, kControlNames[c], m_sliders[c], float(value));
    m_sliders[c]->on_updateUi(v);
    numBox(c)->on_updateUi(v);
}

void WidgetEffect::showStep(Control c, int n, RecordClamp& clamp)
{
    // Clamped like showLevel, then shown as the slider position and as text chosen by the same
    // ReverbTime rule that sendStep uses.
    n = int(RecordShow::inSliderRange(clamp, kControlNames[c], m_sliders[c], float(n)));
    m_sliders[c]->on_updateUi(static_cast<float>(n));
    m_boxes[c]->setText(c == ReverbTime ? InputRules::reverbTimeText(n) : InputRules::doubleStepText(n));
}

void WidgetEffect::showFilter(Control c, LineEditFreq* box, int position, RecordClamp& clamp)
{
    // The box is passed as the LineEditFreq base so one routine serves both the high-pass and the
    // low-pass box types; box and slider get the same clamped position.
    const float v = RecordShow::inSliderRange(clamp, kControlNames[c], m_sliders[c], float(position));
    box->on_updateUi(v);
    m_sliders[c]->on_updateUi(v);
}

void WidgetEffect::set_Echo_Data(const void* record)
{
    // A null record is ignored and the page stays as it was.
    if (!record)
        return;
    // Decoding reads ParamsConfig_Echo::Size bytes; one RecordClamp labelled for this record is
    // then shared by every show call below.
    const ParamsConfig_Echo r = ParamsConfig_Echo::decode(RecordView(record, ParamsConfig_Echo::Size));
    RecordClamp clamp("echo record");

    // The echo phase pair is disconnected while its values are set, so any change signal raised by
    // setValue does not reach on_Switch_Phase.
    setPhaseConnected(0, false);
    qDebug() << "nEchoLevelPhase" << r.nEchoLevelPhase;
    qDebug() << "nDirectLevelPhase" << r.nDirectLevelPhase;
    // Any nonzero phase word shows as 1.
    m_phase[0]->setValue(r.nEchoLevelPhase != 0 ? 1 : 0);
    m_phase[1]->setValue(r.nDirectLevelPhase != 0 ? 1 : 0);
    // The pass display is reset before the filters are shown, and each filter box is updated
    // before its frequency is read for the pass widget.
    resetPassDisplay();
    showLevel(EchoLevel, r.nEchoLevel, clamp);
    showLevel(EchoDirect, r.nDirectLevel, clamp);
    showFilter(EchoHpf, hpfBox(EchoHpf), r.nEchoHPF, clamp);
    m_passWidget->on_HzChanged_1(hpfBox(EchoHpf)->getFreq());
    showFilter(EchoLpf, lpfBox(EchoLpf), r.nEchoLPF, clamp);
    m_passWidget->on_HzChanged_2(lpfBox(EchoLpf)->getFreq());
    showStep(EchoPreDelay, r.nEchoPERDelay, clamp);
    showStep(EchoDelay, r.nEchoDelay, clamp);
    showLevel(EchoRepeat, r.nEchoRepeat, clamp);
    showLevel(RightPreDelay, r.nRightPERDelay, clamp);
    // Undoes the device offset of 50: a stored 60 shows as 10.
    showLevel(RightDelay, r.nRightDelay - 50, clamp);
    setPhaseConnected(0, true);

    applyBands(r.nEchoEQ, 3, r.nEchoPEQPass);
}

void WidgetEffect::set_Rverb_Data(const void* record)
{
    if (!record)
        return;
    // Same pattern as set_Echo_Data, for the reverb phase pair 2 and 3, with no offset and no pass
    // display.
    const ParamsConfig_Reverb r = ParamsConfig_Reverb::decode(RecordView(record, ParamsConfig_Reverb::Size));
    RecordClamp clamp("reverb record");

    setPhaseConnected(2, false);
    m_phase[2]->setValue(r.nReverbLevelPhase != 0 ? 1 : 0);
    m_phase[3]->setValue(r.nReverbDirectPhase != 0 ? 1 : 0);
    showLevel(ReverbLevel, r.nReverbLevel, clamp);
    showLevel(ReverbDirect, r.nReverbDirectLevel, clamp);
    qDebug() << "Reverb->nReverbHPF---------- " << r.nReverbHPF;
    showFilter(ReverbHpf, hpfBox(ReverbHpf), r.nReverbHPF, clamp);
    showFilter(ReverbLpf, lpfBox(ReverbLpf), r.nReverbLPF, clamp);
    qDebug() << "Reverb->nReverbPERDelay---------- " << r.nReverbPERDelay;
    showStep(ReverbPreDelay, r.nReverbPERDelay, clamp);
    showStep(ReverbTime, r.nReverbTime, clamp);
    selectBandOneLater();
    setPhaseConnected(2, true);
}

ParamsConfig_Echo WidgetEffect::get_Echo_Data() const
{
    // Value-initialised, so any field not assigned below stays zero.
    ParamsConfig_Echo r {};
    r.nEchoLevelPhase = static_cast<int16_t>(m_phase[0]->getValue());
    r.nDirectLevelPhase = static_cast<int16_t>(m_phase[1]->getValue());
    // Levels are read from the boxes and snapped with roundedLevel, matching what
    // on_Echo_Effect_Vol sends.
    r.nEchoLevel = static_cast<int16_t>(InputRules::roundedLevel(numBox(EchoLevel)->getValue()));
    r.nDirectLevel = static_cast<int16_t>(InputRules::roundedLevel(numBox(EchoDirect)->getValue()));
    qDebug() << " Echo.nDirectLevel " << r.nDirectLevel;
    // Delay steps come from the sliders because their boxes hold formatted text.
    r.nEchoPERDelay = static_cast<int16_t>(m_sliders[EchoPreDelay]->getValue());
    r.nEchoDelay = static_cast<int16_t>(m_sliders[EchoDelay]->getValue());
    // Adding 0.04 before truncation keeps a value held just under a whole number from dropping a
    // step: 6.97 becomes 7.01 and then 7.
    r.nEchoRepeat = static_cast<int16_t>(static_cast<double>(numBox(EchoRepeat)->getValue()) + 0.04);
    // Re-applies the offset of 50 that set_Echo_Data removed: a box at 10 stores 60.
    r.nRightDelay = static_cast<int16_t>(static_cast<int>(numBox(RightDelay)->getValue()) + 50);
    r.nRightPERDelay = static_cast<int16_t>(numBox(RightPreDelay)->getValue());
    r.nEchoPEQPass = static_cast<int16_t>(m_curveConfig->getSingEQPass());
    r.nEchoHPF = static_cast<int16_t>(hpfBox(EchoHpf)->getValue());
    r.nEchoLPF = static_cast<int16_t>(lpfBox(EchoLpf)->getValue());
    collectBands(r.nEchoEQ, 3);
    return r;
}

ParamsConfig_Reverb WidgetEffect::get_Rverb_Data() const
{
    ParamsConfig_Reverb r {};
    r.nReverbLevelPhase = static_cast<int16_t>(m_phase[2]->getValue());
    r.nReverbDirectPhase = static_cast<int16_t>(m_phase[3]->getValue());
    // The levels as written (the boxes hold them), not the slider's unsnapped position.
    r.nReverbLevel = static_cast<int16_t>(InputRules::roundedLevel(numBox(ReverbLevel)->getValue()));
    r.nReverbDirectLevel = static_cast<int16_t>(InputRules::roundedLevel(numBox(ReverbDirect)->getValue()));
    // Time and pre-delay come from the sliders, as their boxes hold text.
    r.nReverbTime = static_cast<int16_t>(m_sliders[ReverbTime]->getValue());
    r.nReverbPERDelay = static_cast<int16_t>(m_sliders[ReverbPreDelay]->getValue());
    // Adding 0.5 rounds the high-pass position to the nearest whole: 12.6 becomes 13.1 and then
    // 13.
    r.nReverbHPF = static_cast<int16_t>(static_cast<double>(hpfBox(ReverbHpf)->getValue()) + 0.5);
    // The low-pass adds only 0.3, so it rounds up only from about .7: 12.8 stores 13, but 12.6
    // stores 12.
    r.nReverbLPF = static_cast<int16_t>(static_cast<float>(lpfBox(ReverbLpf)->getValue() + 0.3f));
    return r;
}
