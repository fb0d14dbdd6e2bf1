/*
 * Turns the panel's crossover controls into stored filter points. The family, slope, preset and
 * frequency slots update the high-pass or low-pass members, rewrite that point through
 * writeHighPoint or writeLowPoint, and emit evt_ConfigPFChanged with the point id so listeners can
 * redraw. The two slider groups limit each other: the high-pass group's upper limit follows the
 * low-pass frequency, and the low-pass group's lower limit follows the high-pass frequency. Each
 * frequency change moves the other group's limit. The static twins apply the same rules straight
 * to CurveDataManager for channels whose panel has not been built, and syncWidgetData copies the
 * model back into an existing panel.
 */
#include "UI/Curve/WidgetPass_2.h"

#include "UI/Model/CrossoverRules.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/WidgetSliderGroup.h"

#include <QDebug>

#include <cmath>

using namespace CrossoverRules;

// Passes flag false, so a change made in the combo is also written to the point.
void WidgetPass_2::on_currentIndex_2(int index)
{
    on_currentIndex_2(index, false);
}

// With flag true, the members change but the point is not rewritten. The signal goes out either
// way. An index that isFamily rejects leaves the family and Q as they were but still emits.
void WidgetPass_2::on_currentIndex_2(int index, bool flag)
{
    if (isFamily(index)) {
        m_hpfFamily = index;
        m_hpfQ = familyQ(index);
    }
    if (!flag)
        writeHighPoint();
    emit evt_ConfigPFChanged(kHighPassPointId);
}

void WidgetPass_2::on_currentIndex_4(int index)
{
    on_currentIndex_4(index, false);
}

void WidgetPass_2::on_currentIndex_4(int index, bool flag)
{
    if (isFamily(index)) {
        m_lpfFamily = index;
        m_lpfQ = familyQ(index);
    }
    if (!flag)
        writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

void WidgetPass_2::on_highDBChanged(int index)
{
    on_highDBChanged(index, false);
}

// The slope index also sets the filter type through CrossoverRules::highPassType. The low-pass
// slot uses lowPassType instead, because the two sides map one index to different types.
void WidgetPass_2::on_highDBChanged(int index, bool flag)
{
    if (isSlope(index)) {
        m_hpfSlope = index;
        m_hpfType = float(CrossoverRules::highPassType(index));
    }
    if (!flag)
        writeHighPoint();
    emit evt_ConfigPFChanged(kHighPassPointId);
}

void WidgetPass_2::on_lowDBChanged(int index)
{
    on_lowDBChanged(index, false);
}

void WidgetPass_2::on_lowDBChanged(int index, bool flag)
{
    if (isSlope(index)) {
        m_lpfSlope = index;
        m_lpfType = float(CrossoverRules::lowPassType(index));
    }
    if (!flag)
        writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

// The four-step slope choices (12, 24, 36, 48 dB); nothing connects them.
void WidgetPass_2::on_currentIndex_1(int index)
{
    // Index 0 to 3 picks the high-pass type. For example, index 2 gives type 13, and m_hpfSlope
    // takes the plain index 2, unlike the push-button path below, which stores an odd slope. Any
    // other index does nothing and emits nothing.
    static const int types[4] = { 4, 6, 13, 17 };
    if (index < 0 || index > 3)
        return;
    m_hpfType = float(types[index]);
    m_hpfSlope = index;
    writeHighPoint();
    emit evt_ConfigPFChanged(kHighPassPointId);
}

void WidgetPass_2::on_currentIndex_3(int index)
{
    // The low-pass table runs alongside the high-pass one: index 2 gives type 14.
    static const int types[4] = { 3, 5, 14, 18 };
    if (index < 0 || index > 3)
        return;
    m_lpfType = float(types[index]);
    m_lpfSlope = index;
    writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

void WidgetPass_2::on_HPFSlopePushbuttonClick()
{
    // Only a PushButtonChoose with id 1 to 4 counts. A direct call has no sender, so it returns at
    // once.
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    if (!button || button->getId() < 1 || button->getId() > 4)
        return;
    // Keeps one high-pass slope button selected: the one chosen before is unselected, unless the
    // same button is clicked again.
    if (m_hpfSlopeButton && m_hpfSlopeButton != button)
        m_hpfSlopeButton->unselect();
    m_hpfSlopeButton = button;
    button->select();
    static const int types[4] = { 4, 6, 13, 17 };
    const int step = button->getId() - 1;
    m_hpfType = float(types[step]);
    // Stores slope as 1, 3, 5 or 7 for steps 0 to 3. For example, button id 3 gives step 2, type
    // 13 and slope 5.
    m_hpfSlope = 2 * step + 1;
    writeHighPoint();
    emit evt_ConfigPFChanged(kHighPassPointId);
}

void WidgetPass_2::on_LPFSlopePushbuttonClick()
{
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    // Low-pass buttons use ids 5 to 8, so step is id minus 5. For example, id 6 gives type 5 and
    // slope 3.
    if (!button || button->getId() < 5 || button->getId() > 8)
        return;
    if (m_lpfSlopeButton && m_lpfSlopeButton != button)
        m_lpfSlopeButton->unselect();
    m_lpfSlopeButton = button;
    button->select();
    static const int types[4] = { 3, 5, 14, 18 };
    const int step = button->getId() - 5;
    m_lpfType = float(types[step]);
    m_lpfSlope = 2 * step + 1;
    writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

void WidgetPass_2::stepCombo(Combobox* combo, int delta)
{
    // Does not wrap: at the first or last entry the arrow click changes nothing.
    const int index = combo->currentIndex() + delta;
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

void WidgetPass_2::on_leftClick_1()
{
    stepCombo(m_hpfFamilyCombo, -1);
}

void WidgetPass_2::on_rightClick_1()
{
    stepCombo(m_hpfFamilyCombo, 1);
}

void WidgetPass_2::on_leftClick_2()
{
    stepCombo(m_lpfFamilyCombo, -1);
}

void WidgetPass_2::on_rightClick_2()
{
    stepCombo(m_lpfFamilyCombo, 1);
}

void WidgetPass_2::on_leftClick_3()
{
    stepCombo(m_hpfSlopeCombo, -1);
}

void WidgetPass_2::on_rightClick_3()
{
    stepCombo(m_hpfSlopeCombo, 1);
}

void WidgetPass_2::on_leftClick_4()
{
    stepCombo(m_lpfSlopeCombo, -1);
}

void WidgetPass_2::on_rightClick_4()
{
    stepCombo(m_lpfSlopeCombo, 1);
}

// Hosts call these two with their own fields' frequencies; the groups then follow the
// members, so that each limit compares against the frequency in force.
void WidgetPass_2::on_HzChanged_1(double value)
{
    m_hpfFreq = float(value);
    writeHighPoint();
    // A low-pass below the new high-pass is pushed up to it (and written).
    m_lpfGroup->setLowerLimit(float(value));
    // The high-pass group is updated last, after the point is written and the low-pass limit has
    // moved.
    m_hpfGroup->on_curveChanged(float(value));
    emit evt_ConfigPFChanged(kHighPassPointId);
}

void WidgetPass_2::on_HzChanged_2(double value)
{
    // Unlike the high-pass slot, the low-pass point is written only after both groups have been
    // updated.
    m_lpfFreq = float(value);
    // A high-pass above the new low-pass is pulled down to it (and written).
    m_hpfGroup->setUpperLimit(float(value));
    m_lpfGroup->on_curveChanged(float(value));
    writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

void WidgetPass_2::on_CurvePFChanged(int num)
{
    // The point is looked up before its id is checked. A missing point or any id other than the
    // two crossover points returns without change.
    const EQPointParam* p = m_curveManager->getEQParam(m_channel, num);
    if (!p || (num != kHighPassPointId && num != kLowPassPointId))
        return;
    const float freq = p->freq;
    if (num == kHighPassPointId) {
        m_hpfFreq = freq;
        m_hpfGroup->on_curveChanged(freq);
        m_lpfGroup->setLowerLimit(freq);
        // Passes true for the high-pass and false for the low-pass, each with the stored
        // frequency.
        emit evt_H_L_PF_Data(true, freq);
    } else {
        m_lpfFreq = freq;
        m_lpfGroup->on_curveChanged(freq);
        m_hpfGroup->setUpperLimit(freq);
        emit evt_H_L_PF_Data(false, freq);
    }
}

void WidgetPass_2::on_EQButtonClick(int num)
{
    // Any other point id is ignored.
    if (num == kLowPassPointId)
        m_lpfGroup->on_itemEQButtonActivate();
    else if (num == kHighPassPointId)
        m_hpfGroup->on_itemEQButtonActivate();
}

void WidgetPass_2::on_highConfigLightChanged(bool flag)
{
    // Relays the light state, tagged with the point it belongs to.
    emit evt_ConfigLightChanged(kHighPassPointId, flag);
}

void WidgetPass_2::on_lowConfigLightChanged(bool flag)
{
    emit evt_ConfigLightChanged(kLowPassPointId, flag);
}

void WidgetPass_2::on_freqTypeChanged(int index, int value)
{
    // The signal reaches every panel; only the one for the named channel reacts.
    if (index != m_channel)
        return;
    qDebug() << "on_freqTypeChanged" << index << value;
    const float* f = g_dspConfig.freqs;
    // Resets both cross limits from the config table before the preset is applied. The high-pass
    // floor goes back to OffHighPass and is raised to f[3] only when the preset asks for it.
    m_hpfGroup->setUpperLimit(f[1]);
    m_lpfGroup->setLowerLimit(f[0]);
    m_hpfGroup->initLowerLimit(OffHighPass);
    const SpeakerPreset preset = speakerPreset(value, f);
    if (preset.raiseHighPassFloor)
        m_hpfGroup->initLowerLimit(f[3]);
    // The members are set first because setLowPoint and setHighPoint write from them, as
    // setHighPassSlope below relies on.
    m_lpfFreq = preset.lowPass;
    m_hpfFreq = preset.highPass;
    setLowPoint();
    setHighPoint();
    m_lpfGroup->on_curveChanged(preset.lowPass);
    m_hpfGroup->on_curveChanged(preset.highPass);
    emit evt_ConfigPFChanged(kLowPassPointId);
    emit evt_ConfigPFChanged(kHighPassPointId);
    emit evt_drawOnPainting();
}

void WidgetPass_2::updateModuleInfo(DR41ModeFilePFInfo* info)
{
    // A null record changes nothing and emits nothing.
    if (!info)
        return;
    qDebug() << "updateModuleInfo HPF_freq : " << info->hpfFreq << "HPF_slope: " << info->hpfSlope
             << "HPF_type: " << info->hpfType;
    const float* f = g_dspConfig.freqs;
    // Channels 1 to 16 with a nonzero frequency type get the off values as the high-pass floor and
    // low-pass ceiling. With type 0 they get f[3] as the high-pass floor. Any other channel gets
    // floor 0.
    if (m_channel >= 1 && m_channel <= 16) {
        if (channelFreqType(m_channel) != 0) {
            m_hpfGroup->initLowerLimit(OffHighPass);
            m_lpfGroup->setUpperLimit(OffLowPass);
        } else {
            m_hpfGroup->initLowerLimit(f[3]);
        }
    } else {
        m_hpfGroup->initLowerLimit(0.0f);
    }

    // An out-of-range slope keeps the old slope and type, yet the combo is still handed the raw
    // value.
    if (isSlope(info->hpfSlope)) {
        m_hpfSlope = info->hpfSlope;
        m_hpfType = float(CrossoverRules::highPassType(m_hpfSlope));
    }
    m_hpfSlopeCombo->updateCurrentIndex(info->hpfSlope);
    if (isFamily(info->hpfType)) {
        m_hpfFamily = info->hpfType;
        m_hpfQ = familyQ(m_hpfFamily);
    }
    m_hpfFamilyCombo->updateCurrentIndex(info->hpfType);
    if (isSlope(info->lpfSlope)) {
        m_lpfSlope = info->lpfSlope;
        m_lpfType = float(CrossoverRules::lowPassType(m_lpfSlope));
    }
    m_lpfSlopeCombo->updateCurrentIndex(info->lpfSlope);
    if (isFamily(info->lpfType)) {
        m_lpfFamily = info->lpfType;
        m_lpfQ = familyQ(m_lpfFamily);
    }
    m_lpfFamilyCombo->updateCurrentIndex(info->lpfType);

    // Off values for frequencies beyond the range (and for values that are no number).
    if (!(info->hpfFreq >= OffHighPass))
        info->hpfFreq = OffHighPass;
    if (!(info->lpfFreq <= OffLowPass))
        info->lpfFreq = OffLowPass;
    // The clamp writes back into info, so the caller's record holds the same values. For example,
    // a NaN hpfFreq becomes OffHighPass both here and there.
    m_hpfFreq = info->hpfFreq;
    setHighPoint();
    m_lpfFreq = info->lpfFreq;
    setLowPoint();
    // The groups take the device values only after both points are written.
    m_hpfGroup->setDeviceValue(m_hpfFreq);
    m_lpfGroup->setDeviceValue(m_lpfFreq);
    emit evt_ConfigPFChanged(kLowPassPointId);
    emit evt_ConfigPFChanged(kHighPassPointId);
    emit evt_drawOnPainting();
}

namespace {

// A crossover point as a panel's members would rewrite it: type, Q, frequency, family
// and slope; the other fields as a new record gives them.
EQPointParam filterPoint(const EQPointParam& from, float freq)
{
    // Every field not copied here keeps the value a default EQPointParam gives it.
    EQPointParam p;
    p.filterType = from.filterType;
    p.Q = from.Q;
    p.freq = freq;
    p.family = from.family;
    p.slope = from.slope;
    return p;
}

} // namespace

// The twins below do to the model what the slots above do, for a channel whose panel is
// not built: its members are what its points hold.

void WidgetPass_2::updateModuleInfoModel(int channel, DR41ModeFilePFInfo* info)
{
    // Both points are looked up before info is checked. Any null among the three returns with the
    // model untouched.
    CurveDataManager* manager = CurveDataManager::getInstance();
    const EQPointParam* highPoint = manager->getEQParam(channel, kHighPassPointId);
    const EQPointParam* lowPoint = manager->getEQParam(channel, kLowPassPointId);
    if (!info || !highPoint || !lowPoint)
        return;
    qDebug() << "updateModuleInfo HPF_freq : " << info->hpfFreq << "HPF_slope: " << info->hpfSlope
             << "HPF_type: " << info->hpfType;
    // Starts from the stored points, so fields the record rejects keep their stored values.
    EQPointParam high = filterPoint(*highPoint, highPoint->freq);
    EQPointParam low = filterPoint(*lowPoint, lowPoint->freq);
    if (isSlope(info->hpfSlope)) {
        high.slope = info->hpfSlope;
        high.filterType = CrossoverRules::highPassType(info->hpfSlope);
    }
    if (isFamily(info->hpfType)) {
        high.family = info->hpfType;
        high.Q = familyQ(info->hpfType);
    }
    if (isSlope(info->lpfSlope)) {
        low.slope = info->lpfSlope;
        low.filterType = CrossoverRules::lowPassType(info->lpfSlope);
    }
    if (isFamily(info->lpfType)) {
        low.family = info->lpfType;
        low.Q = familyQ(info->lpfType);
    }
    // Same off clamp as updateModuleInfo, written back into info.
    if (!(info->hpfFreq >= OffHighPass))
        info->hpfFreq = OffHighPass;
    if (!(info->lpfFreq <= OffLowPass))
        info->lpfFreq = OffLowPass;
    high.freq = info->hpfFreq;
    // High-pass first, as the panel version does. freqTypeChangedModel writes the low-pass first.
    manager->setEQParam(channel, kHighPassPointId, high);
    low.freq = info->lpfFreq;
    manager->setEQParam(channel, kLowPassPointId, low);
}

void WidgetPass_2::freqTypeChangedModel(int channel, int value)
{
    CurveDataManager* manager = CurveDataManager::getInstance();
    const EQPointParam* highPoint = manager->getEQParam(channel, kHighPassPointId);
    const EQPointParam* lowPoint = manager->getEQParam(channel, kLowPassPointId);
    if (!highPoint || !lowPoint)
        return;
    qDebug() << "on_freqTypeChanged" << channel << value;
    // Only the frequencies change. Type, Q, family and slope are copied from the stored points,
    // and no limits exist here to move, so raiseHighPassFloor goes unused.
    const SpeakerPreset preset = speakerPreset(value, g_dspConfig.freqs);
    const EQPointParam high = filterPoint(*highPoint, preset.highPass);
    manager->setEQParam(channel, kLowPassPointId, filterPoint(*lowPoint, preset.lowPass));
    manager->setEQParam(channel, kHighPassPointId, high);
}

void WidgetPass_2::syncWidgetData()
{
    // Runs the other way from the write paths: each point present in the model overwrites that
    // side's members and controls. A missing point leaves its side as it was, and the signals are
    // emitted even when both are missing.
    const EQPointParam* high = m_curveManager->getEQParam(m_channel, kHighPassPointId);
    const EQPointParam* low = m_curveManager->getEQParam(m_channel, kLowPassPointId);
    if (high) {
        m_hpfType = float(high->filterType);
        m_hpfSlope = high->slope;
        m_hpfSlopeCombo->updateCurrentIndex(m_hpfSlope);
        m_hpfQ = high->Q;
        m_hpfFamily = high->family;
        m_hpfFamilyCombo->updateCurrentIndex(m_hpfFamily);
        m_hpfFreq = high->freq;
        m_hpfGroup->on_curveChanged(m_hpfFreq);
    }
    if (low) {
        m_lpfType = float(low->filterType);
        m_lpfSlope = low->slope;
        m_lpfSlopeCombo->updateCurrentIndex(m_lpfSlope);
        m_lpfQ = low->Q;
        m_lpfFamily = low->family;
        m_lpfFamilyCombo->updateCurrentIndex(m_lpfFamily);
        m_lpfFreq = low->freq;
        m_lpfGroup->on_curveChanged(m_lpfFreq);
    }
    qDebug() << "high" << m_hpfFreq;
    qDebug() << "low" << m_lpfFreq;
    emit evt_ConfigPFChanged(kLowPassPointId);
    emit evt_ConfigPFChanged(kHighPassPointId);
    emit evt_drawOnPainting();
}

void WidgetPass_2::setLPFType(float q, int mode)
{
    // applySubPreset gets false for the low-pass side and true for the high-pass side. When it
    // returns false the members stay, but the point is still rewritten and the signal emitted.
    FilterState filter { int(m_lpfType), m_lpfSlope, m_lpfFamily, m_lpfQ };
    if (applySubPreset(&filter, false, mode, q)) {
        m_lpfType = float(filter.type);
        m_lpfSlope = filter.slope;
        m_lpfFamily = filter.family;
        m_lpfQ = filter.q;
    }
    writeLowPoint();
    emit evt_ConfigPFChanged(kLowPassPointId);
}

void WidgetPass_2::setHPFType(float q, int mode)
{
    FilterState filter { int(m_hpfType), m_hpfSlope, m_hpfFamily, m_hpfQ };
    if (applySubPreset(&filter, true, mode, q)) {
        m_hpfType = float(filter.type);
        m_hpfSlope = filter.slope;
        m_hpfFamily = filter.family;
        m_hpfQ = filter.q;
    }
    writeHighPoint();
    emit evt_ConfigPFChanged(kHighPassPointId);
}

// Slope choices of an older page; nothing calls them.
void WidgetPass_2::setHighPassSlope(float q, int mode)
{
    // Mode 3 gives slope 4, and any other mode gives 6. q is used for this one write only. For
    // example, with q 0.7 the point gets Q 0.7 and m_hpfQ goes back to its kept value, which later
    // writes then use.
    m_hpfSlope = mode == 3 ? 4 : 6;
    const float keptQ = m_hpfQ;
    m_hpfQ = q;
    setHighPoint();
    m_hpfQ = keptQ;
    emit evt_drawOnPainting();
}

void WidgetPass_2::setLowPassSlope(float q, int mode)
{
    m_lpfSlope = mode == 3 ? 4 : 6;
    const float keptQ = m_lpfQ;
    m_lpfQ = q;
    setLowPoint();
    m_lpfQ = keptQ;
    emit evt_drawOnPainting();
}
