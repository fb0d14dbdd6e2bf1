/*
 * Handles user edits of one band editor, along with the reverse path from the curve model back
 * into its controls. Each handler first normalises what the control shows and stores it in the
 * curve model through writeBand. It then sends the one changed field through sendParam, which
 * turns the field into an id with paramId and hands over a 16-bit write. The handlers share
 * m_type, m_peakRange and the remembered Q value and index of the peak and shelf ranges. Sending
 * is gated by m_sendEnabled for typed edits and by m_armed for slider moves and curve drags.
 * on_CurveChanged runs the other way, reading a model point into the controls.
 */
#include "UI/Curve/WidgetCurveConfigItem.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>
#include <QSignalBlocker>

#include <cmath>

using namespace PEQBandRules;

namespace {

// Slider value (gain x 5) of a gain on the 0.2 dB grid.
float sliderValueOf(float gain)
{
    // The slider holds gain times five, rounded to the nearest step; for example, -2.4 dB gives
    // -12.
    return std::round(gain * 5.0f);
}

} // namespace

void WidgetCurveConfigItem::writeBand(int type, float Q, float gain, bool draw)
{
    // Without a curve manager nothing is stored and no change is announced.
    if (!m_curveManager)
        return;
    EQPointParam p;
    p.filterType = type;
    p.Q = Q;
    p.gain = gain;
    p.freq = m_editFreq->getFreq();
    // Any nonzero switch value is stored as 1.
    p.pass = getPassValue() != 0 ? 1 : 0;
    m_curveManager->setEQParam(m_channel, m_pointId, p);
    emit evt_ConfigChanged(m_pointId);
    // evt_ConfigChanged is emitted after every store; only the pass handler asks for no redraw.
    if (draw)
        emit evt_drawOnPainting();
}

void WidgetCurveConfigItem::sendParam(int field, int value)
{
    const int id = paramId(field);
    // A field with no id in the current work mode is dropped without sending.
    if (id < 0)
        return;
    auto* data = RequestData::write(5, id);
    data->setI16(0, int16_t(value));
    handOver(data);
}

void WidgetCurveConfigItem::pushToCurve()
{
    writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
}

void WidgetCurveConfigItem::on_LineEditGainChanged(double value)
{
    Q_UNUSED(value)
    applyGain(m_editGain->getValue());
}

void WidgetCurveConfigItem::applyGain(float gain)
{
    // The typed gain is snapped first, and the slider then follows the edit's snapped value rather
    // than the raw argument.
    m_editGain->on_updateUi(snapTypedGain(gain));
    m_slider->on_updateUi(sliderValueOf(m_editGain->getValue()));
    if (!m_curveManager)
        return;
    const float shown = oneDecimal(m_editGain->getValue());
    writeBand(m_type, oneDecimal(m_editQ->getValue()), shown);
    if (m_sendEnabled)
        sendParam(FieldGain, editGainCode(shown));
}

void WidgetCurveConfigItem::on_SliderChanged(double value)
{
    // The inverse of sliderValueOf: for example, 7 shows 1.4 dB.
    m_editGain->on_updateUi(float(int(value)) * 0.2f);
    if (!m_curveManager)
        return;
    // The gain is parsed back from the edit's own text so that the stored value equals what is
    // displayed.
    const float gain = m_editGain->text().remove(QStringLiteral("dB")).toFloat();
    writeBand(m_type, oneDecimal(m_editQ->getValue()), gain);
    // The model is updated on every move, but a send happens only once the editor is armed.
    if (m_armed)
        sendParam(FieldGain, sliderGainCode(gain));
}

void WidgetCurveConfigItem::on_LineEditHzChanged1(double value)
{
    Q_UNUSED(value)
    applyFreq();
}

void WidgetCurveConfigItem::applyFreq()
{
    if (!m_curveManager)
        return;
    writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
    // Adding 0.4 and truncating rounds a position up only from a fraction of .6: 12.6 becomes 13,
    // while 12.5 stays 12.
    const int position = int(m_editFreq->getValue() + 0.4f);
    // The edit keeps the position it sends; its text is the snapped frequency. Re-reading
    // the rounded text could land one step lower than what the unit holds.
    m_editFreq->on_updateUi(float(position));
    if (m_sendEnabled)
        sendParam(FieldFreq, position);
}

void WidgetCurveConfigItem::on_LineEditQChanged(double value)
{
    Q_UNUSED(value)
    applyQ(m_editQ->getValue());
}

void WidgetCurveConfigItem::applyQ(float Q)
{
    if (!m_curveManager)
        return;
    // The Q is snapped to the nearest table entry and remembered in the range currently in use.
    const int i = qBound(0, qToIndex(Q), kQTableSize - 1);
    const float q = g_qTable[i];
    if (m_peakRange) {
        m_peakQIndex = i;
        m_peakQ = q;
    } else {
        m_shelfQIndex = i;
        m_shelfQ = q;
    }
    m_editQ->on_updateUi(q);
    writeBand(m_type, q, oneDecimal(m_editGain->getValue()));
    // Peaks send the peak Q field and both shelf types send the shelf Q field; m_sendEnabled is
    // not checked here.
    sendParam(m_type == 0 ? FieldPeakQ : FieldShelfQ, i);
}

void WidgetCurveConfigItem::stepQ(int direction)
{
    if (direction == 0)
        return;
    // The shelf range stops at index 28, and the peak range runs to the end of the table.
    const int top = m_peakRange ? kQTableSize - 1 : 28;
    int index = m_peakRange ? m_peakQIndex : m_shelfQIndex;
    // Only the sign of direction counts, and each call moves one step: a shelf at index 28 stepped
    // up stays at 28.
    index = qBound(0, direction < 0 ? index - 1 : index + 1, top);
    const float q = g_qTable[index];
    m_editQ->on_updateUi(q);
    if (m_peakRange) {
        m_peakQIndex = index;
        m_peakQ = q;
    } else {
        m_shelfQIndex = index;
        m_shelfQ = q;
    }
    // applyQ derives the index again from the edit, then stores and sends it.
    applyQ(m_editQ->getValue());
}

void WidgetCurveConfigItem::on_btn_Switch_L_R()
{
    if (sender() == m_btnQDown)
        stepQ(-1);
    else if (sender() == m_btnQUp)
        stepQ(1);
}

void WidgetCurveConfigItem::on_Q_channge(int data)
{
    stepQ(data);
}

void WidgetCurveConfigItem::on_P_LS_HS_Switch()
{
    auto* button = qobject_cast<PushButtonSwitch*>(sender());
    // Only this editor's own three type buttons are accepted.
    if (!button || !m_typeButtons.contains(button))
        return;
    selectTypeButton(button);
    if (button == m_btnPeak) {
        m_type = 0;
        setQRange(true);
    } else {
        // UI types are 0 for peak, 1 for low shelf and 2 for high shelf; setQRange picks which
        // remembered Q pair applies.
        m_type = button == m_btnLowShelf ? 1 : 2;
        setQRange(false);
    }
    writeBand(m_type, oneDecimal(m_editQ->getValue()), oneDecimal(m_editGain->getValue()));
    sendParam(FieldType, deviceTypeCode(m_type));
}

void WidgetCurveConfigItem::on_checkSwitchChangedV2()
{
    const int value = m_passSwitch->getValue();
    qDebug() << "------on_checkSwitchChangedV2-----" << m_channel << value;
    emit evt_checkSwitchValueChanged(m_channel, value);
    // The band is stored as type 0 regardless of m_type, and no redraw is requested.
    writeBand(0, oneDecimal(m_editQ->getValue()), oneDecimal(m_editGain->getValue()), false);
}

void WidgetCurveConfigItem::on_CurveChanged(bool isSend)
{
    if (!m_curveManager)
        return;
    const EQPointParam* p = m_curveManager->getEQParam(m_channel, m_pointId);
    if (!p)
        return;
    const EQPointParam point = *p;
    m_editGain->on_updateUi(point.gain);
    m_editFreq->on_updateUiFreq(point.freq);
    m_editQ->on_updateUi(point.Q);
    {
        // The blocker stops the switch from emitting while the model value is shown, so no pass
        // handler runs.
        const QSignalBlocker blocker(m_passSwitch);
        m_passSwitch->setValue(point.pass);
    }
    // Only a drag that asks to send, on an armed editor, re-applies gain and frequency, which both
    // store and send.
    if (isSend && m_armed) {
        applyGain(point.gain);
        applyFreq();
    }
}
