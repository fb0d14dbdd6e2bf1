/*
 * Builds and drives the high-pass and low-pass controls. A position change goes through
 * filterMoved, which refuses to let a filter pass the other one. A type change enables the Q
 * controls only for the user types. The Q slider picks an index into g_qTable. Frequency and type
 * are written through sendBanked, and the Q is written to the id that subQId picks. The show
 * functions put record values through a RecordClamp before displaying them and updating the
 * crossover panel.
 */
#include "UI/WidgetSub.h"

#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

#include <algorithm>

// The subwoofer's high-pass and low-pass: position, type (three fixed 24 dB responses
// and two of the user's Q) and Q, drawn by the hidden crossover panel on the curve.

using namespace OutputRules;

namespace {

constexpr int FrequencyIds[2] = { 413, 415 };
constexpr int TypeIds[2] = { 414, 416 };
constexpr int QIds[2] = { 506, 507 }; // Disco = Sing - 54
constexpr int UserTypes = 3; // type indexes from here on take the filter's Q

} // namespace

void WidgetSub::buildFilters(const QString& sliderStyle, const QString& editStyle)
{
    const ValueAttributes frequency
        = valueRecord(QStringLiteral("Hz"), 143.0f, 0.0f, 0.0f, 1.0f, 1, QString(), QStringLiteral("OFF"));
    // The Q slider runs over indexes 0 to 23 into g_qTable, while the edit shows the Q itself,
    // from 0.4 to 1.5 with two decimals.
    const ValueAttributes qSlider = valueRecord(QString(), 23.0f, 0.0f, 0.0f, 1.0f, 0);
    const ValueAttributes qEdit = valueRecord(QString(), 1.5f, 0.4f, 0.4f, 0.1f, 2, QString(), QStringLiteral("0.4"));
    const QStringList types
        = { tr(" Bessel-24dB"), tr(" Butterowr-24dB"), tr(" Link-Riley-24dB"), tr(" USER 12dB"), tr(" USER 24dB") };
    // The number-edit style with its class selectors renamed, so that it applies to
    // LineEditHLFreq.
    const QString hlStyle = QString(editStyle).replace(QStringLiteral("LineEditNum"), QStringLiteral("LineEditHLFreq"));
    // The kit's list with less left padding: the type texts bring their own leading blank,
    // and " Butterowr-24dB" needs the room.
    const QString listStyle
        = g_styleSheetMap.value(QStringLiteral("QComboBoxUniversal")) + QStringLiteral("QComboBox{padding-left:1px;}");

    m_filterCaptions[HighPass] = addCaption(tr("高通 :"), QRect(837, 8, 126, 26));
    m_qCaptions[HighPass] = addCaption(QStringLiteral("HPF Q :"), QRect(837, 60, 126, 26));
    m_typeCaptions[HighPass] = addCaption(tr("滤波器斜率 :"), QRect(837, 112, 126, 26));
    m_filterCaptions[LowPass] = addCaption(tr("低通 :"), QRect(837, 164, 126, 26));
    m_qCaptions[LowPass] = addCaption(QStringLiteral("LPF Q :"), QRect(837, 216, 126, 26));
    m_typeCaptions[LowPass] = addCaption(tr("滤波器斜率 :"), QRect(837, 268, 126, 26));

    // Each filter's block starts at y 8 (high-pass) or y 164 (low-pass). The position slider sits
    // at +28, the Q edit at +52, the Q slider at +80 and the type list at +130.
    for (int f : { HighPass, LowPass }) {
        const auto i = size_t(f);
        const int y = f == HighPass ? 8 : 164;
        m_filterSliders[i] = addSlider(QRect(837, y + 28, 204, 22), sliderStyle, frequency, true);
        m_filterEdits[i] = new LineEditHLFreq(this);
        LineEditHLFreq::init(m_filterEdits[i], 963, y, 78, 26, hlStyle, frequency);
        // The position edit takes neither focus nor mouse input, so it changes only through the
        // slider, the curve or a shown record.
        m_filterEdits[i]->setFocusPolicy(Qt::NoFocus);
        m_filterEdits[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_qSliders[i] = addSlider(QRect(837, y + 80, 204, 22), sliderStyle, qSlider, true);
        m_qSliders[i]->setEnabled(false);
        m_qEdits[i] = addValueEdit(QRect(963, y + 52, 78, 26), editStyle, &qEdit);
        m_typeLists[i] = new Combobox(this);
        Combobox::init(m_typeLists[i], QString(), 930, y + 130, 110, 26, QString(), types);
        m_typeLists[i]->setDesignStyle(listStyle);
    }
}

// Connects or disconnects the same three pairs for each filter. Calls must alternate, since a
// second call with true would add duplicate connections and each slot would then run twice.
void WidgetSub::connectFilterSlots(bool on)
{
    using QSlot = void (WidgetSub::*)(float);
    const QSlot frequencySlots[2] = { &WidgetSub::on_Sub_HPF, &WidgetSub::on_Sub_LPF };
    const QSlot qSlots[2] = { &WidgetSub::on_Sub_HPFQ, &WidgetSub::on_Sub_LPFQ };
    for (int f : { HighPass, LowPass }) {
        const auto i = size_t(f);
        if (on) {
            connect(m_typeLists[i], &Combobox::evt_indexChanged, this, &WidgetSub::on_HLPF_Slope_Changed);
            connect(m_filterSliders[i], &Slider::evt_valueChanged, this, frequencySlots[f]);
            connect(m_qSliders[i], &Slider::evt_valueChanged, this, qSlots[f]);
        } else {
            disconnect(m_typeLists[i], &Combobox::evt_indexChanged, this, &WidgetSub::on_HLPF_Slope_Changed);
            disconnect(m_filterSliders[i], &Slider::evt_valueChanged, this, frequencySlots[f]);
            disconnect(m_qSliders[i], &Slider::evt_valueChanged, this, qSlots[f]);
        }
    }
}

void WidgetSub::setQControlsEnabled(int filter, bool enable)
{
    const auto i = size_t(filter);
    m_qSliders[i]->setEnabled(enable);
    m_qCaptions[i]->setEnabled(enable);
    m_qEdits[i]->setEnabled(enable);
}

void WidgetSub::giveCrossoverType(int filter, float q, int type)
{
    if (filter == HighPass)
        m_crossover->setHPFType(q, type);
    else
        m_crossover->setLPFType(q, type);
}

void WidgetSub::giveCrossoverFrequency(int filter, float hz)
{
    if (filter == HighPass)
        m_crossover->on_HzChanged_1(double(hz));
    else
        m_crossover->on_HzChanged_2(double(hz));
}

void WidgetSub::on_Sub_HPF(float val)
{
    filterMoved(HighPass, val);
}

void WidgetSub::on_Sub_LPF(float val)
{
    filterMoved(LowPass, val);
}

// The position is snapped with filterPosition and shown, then checked against the other filter's
// position. A refused move leaves both controls at the other filter's position and sends nothing.
// An accepted move writes the position and redraws the crossover's frequency and type.
void WidgetSub::filterMoved(int filter, float val)
{
    const auto i = size_t(filter);
    const int other = filter == HighPass ? LowPass : HighPass;
    LineEditHLFreq* edit = m_filterEdits[i];
    const int p = filterPosition(val);
    edit->on_updateUi(float(p));
    m_filterSliders[i]->on_updateUi(float(p));
    const float otherPosition = m_filterEdits[size_t(other)]->getValue();
    const bool refused = filter == HighPass ? highPassRefused(p, otherPosition) : lowPassRefused(p, otherPosition);
    if (refused) {
        const int held = filterPosition(otherPosition);
        edit->on_updateUi(float(held));
        m_filterSliders[i]->on_updateUi(float(held));
        return;
    }
    // Adding 0.4 before truncating makes a shown 36.9999 send 37 (37.3999 → 37), just as 37.0
    // sends 37.
    sendBanked(FrequencyIds[filter], int(edit->getValue() + 0.4f));
    giveCrossoverFrequency(filter, crossoverHz(edit->getFreq()));
    giveCrossoverType(filter, m_qEdits[i]->getValue(), m_typeLists[i]->getCurrentIndex());
}

void WidgetSub::filterFromCurve(bool highPass, int position)
{
    // A drag on the curve goes through the same refusal check as the slider.
    filterMoved(highPass ? HighPass : LowPass, float(position));
}

void WidgetSub::on_HLPF_Slope_Changed(int num)
{
    // The list that sent it decides; its index is the type.
    Q_UNUSED(num)
    const int filter = sender() == m_typeLists[HighPass] ? HighPass : sender() == m_typeLists[LowPass] ? LowPass : -1;
    // Any sender other than the two type lists is ignored.
    if (filter < 0)
        return;
    const auto i = size_t(filter);
    const int type = m_typeLists[i]->getCurrentIndex();
    giveCrossoverType(filter, m_qEdits[i]->getValue(), type);
    // Only types 3 and 4 (USER 12dB and USER 24dB) take the filter's Q, so only they enable its Q
    // controls.
    setQControlsEnabled(filter, type >= UserTypes);
    sendBanked(TypeIds[filter], type);
}

void WidgetSub::on_Sub_HPFQ(float val)
{
    qMoved(HighPass, val);
}

void WidgetSub::on_Sub_LPFQ(float val)
{
    qMoved(LowPass, val);
}

void WidgetSub::qMoved(int filter, float val)
{
    // A slider value with no Q index is ignored. Otherwise the index picks the Q from g_qTable.
    // The Q is written to the sing or disco id that subQId picks for g_isDiscoMode, not through
    // sendBanked.
    const int index = qSliderIndex(val);
    if (index < 0)
        return;
    const auto i = size_t(filter);
    const float q = g_qTable[index];
    m_qEdits[i]->on_updateUi(q);
    giveCrossoverType(filter, q, m_typeLists[i]->getCurrentIndex());
    send(subQId(QIds[filter], g_isDiscoMode), qIndexOf(q));
}

void WidgetSub::showFilter(int filter, int position, int type, RecordClamp& clamp)
{
    const auto i = size_t(filter);
    if (filter == HighPass) {
        showHighPassOn(m_filterSliders[i], m_filterEdits[i], position, clamp);
    } else {
        showFilterOn(m_filterSliders[i], m_filterEdits[i], position, "low-pass", clamp);
        giveCrossoverFrequency(filter, m_filterEdits[i]->getFreq());
    }
    // The type is checked against the list's five entries through clamp before it is selected. For
    // example, type 4 selects USER 24dB and enables the Q controls.
    type = clamp.index(filter == HighPass ? "high-pass type" : "low-pass type", type, m_typeLists[i]->count());
    m_typeLists[i]->updateCurrentIndex(type);
    setQControlsEnabled(filter, type >= UserTypes);
}

void WidgetSub::showQ(int filter, int index, RecordClamp& clamp)
{
    const auto i = size_t(filter);
    // The record's Q index is held to the slider's range and then to the last g_qTable entry,
    // which keeps the lookup below in bounds. The slider then shows the index and the edit shows
    // the Q.
    index = std::min(int(RecordShow::inSliderRange(
                         clamp, filter == HighPass ? "high-pass Q" : "low-pass Q", m_qSliders[i], float(index))),
        kQTableSize - 1);
    const float q = g_qTable[index];
    m_qSliders[i]->on_updateUi(float(index));
    m_qEdits[i]->on_updateUi(q);
    giveCrossoverType(filter, q, m_typeLists[i]->getCurrentIndex());
}
