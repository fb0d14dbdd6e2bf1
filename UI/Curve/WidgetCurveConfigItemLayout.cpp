/*
 * Sizes and styles the band editor, and also holds the pass-switch handlers and the full
 * band-record send. finishItem records the children and their geometry once, using fixed scaling
 * rules. resizeEvent rescales from that snapshot, swaps the label background when the editor is
 * away from its design size, and resizes the type-button fonts. The remaining handlers store the
 * band in the curve model and then hand over either a throttled frequency write or a whole band
 * record.
 */
#include "UI/Curve/WidgetCurveConfigItem.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Kit/SharedSheet.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace {

const char kLabelStyle[] = "Label{background:transparent;border-image:url(:/res/img/T450_PC/EQ_Item_Edit_img.png);}";
const char kLabelStyleScaled[]
    = "Label{background:transparent;border-image:url(:/res/img/T450_PC/EQ_Item_Edit_img1.png);}";

QFont arial(int pointSize)
{
    // The point size never drops below 1, so a small scale factor cannot give a zero or negative
    // size.
    return QFont(QStringLiteral("Arial"), qMax(1, pointSize));
}

} // namespace

// Nothing calls this; kept with the band editor it belongs to.
int g_FreValue_DecCount(float value)
{
    qDebug() << value;
    return value < 1000.0f ? 1 : 0;
}

void WidgetCurveConfigItem::finishItem()
{
    // Arial 9 (7 on the switches) and white text on labels, buttons, edits and combo
    // boxes; sliders and spin boxes are only placed, containers not at all.
    static const PageScaler::Rules rules = [] {
        PageScaler::Rules r;
        r.pointSize = 9;
        r.recordSizes = { { "PushButtonSwitch", 7 } };
        r.extra = { { "QSlider", PageScaler::Sliders }, { "LineEditPQEFreq", PageScaler::Edits },
            { "QSpinBox", PageScaler::Placed } };
        r.align = PageScaler::Rules::NoEdits;
        r.containers = false;
        r.ownPalettes = false;
        r.restyleAlways = true;
        return r;
    }();
    // This must run after the children are placed; until it has run, resizeEvent only does the
    // base widget's work.
    m_scaler.record(this, rules);
}

void WidgetCurveConfigItem::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    const QRect base = m_scaler.design();
    // With no snapshot or an empty design rectangle there is nothing to scale from.
    if (!m_scaler.isRecorded() || base.width() <= 0 || base.height() <= 0)
        return;
    m_scaler.rescale(this);
    // The scale comes from width alone: with a design width of 200, a width of 300 gives 1.5.
    const float sx = size() == base.size() ? 1.0f : float(width()) / float(base.width());
    const QString style = QString::fromUtf8(sx == 1.0f ? kLabelStyle : kLabelStyleScaled);
    // The sheet is re-applied only when the chosen image changes.
    if (style != m_labelStyle) {
        m_labelStyle = style;
        giveSheet(m_label, m_labelStyle);
    }
    // For example, a scale of 1.5 gives int(10.5) = 10 pt, and a scale of 0.1 gives 0, which arial
    // raises to 1.
    const QFont typeFont = arial(int(7.0f * sx));
    for (PushButtonSwitch* b : qAsConst(m_typeButtons))
        b->setFont(typeFont);
}

// Members nothing in the program reaches.

void WidgetCurveConfigItem::on_LineEditHzChanged(double value)
{
    Q_UNUSED(value)
    if (!m_curveManager)
        return;
    // The frequency is snapped to its position, and the edit is set to that position before
    // storing.
    const int position = freqToPosition(m_editFreq->getFreq());
    m_editFreq->on_updateUi(float(position));
    writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
    // After a send, further sends are skipped for 180 ms, although the model is still written on
    // every change.
    if (!m_hzSendOpen)
        return;
    m_hzSendOpen = false;
    QTimer::singleShot(180, this, [this] { m_hzSendOpen = true; });
    sendParam(PEQBandRules::FieldFreq, position);
}

void WidgetCurveConfigItem::on_checkSwitchChanged()
{
    if (!m_curveManager)
        return;
    // Pass off stores the band as a 0 dB peak and locks the point; pass on unlocks the point
    // first, then stores the current values.
    if (getPassValue() == 0) {
        writeBand(0, m_editQ->getValue(), 0.0f);
        m_curveManager->lockEQPoint(m_channel, m_pointId);
    } else {
        m_curveManager->unlockEQPoint(m_channel, m_pointId);
        writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
    }
    sendBandRecord();
}

void WidgetCurveConfigItem::on_checkSwitchChanged2()
{
    if (getPassValue() != 0) {
        // The slider value is kept while pass is on, with the gain shown as 0 but not stored;
        // turning pass off restores and stores it.
        m_keptSliderValue = m_slider->getValue();
        m_editGain->on_updateUi(0.0f);
        m_slider->on_updateUi(0.0f);
        emit evt_ConfigChanged(m_pointId);
        emit evt_drawOnPainting();
    } else {
        m_slider->on_updateUi(m_keptSliderValue);
        m_editGain->on_updateUi(float(int(m_keptSliderValue)) * 0.2f);
        writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
    }
    sendBandRecord();
}

void WidgetCurveConfigItem::sendBandRecord()
{
    // The record is addressed by m_band, not by the point id.
    auto* data = RequestData::write(11, m_band);
    data->setF32(0, m_editFreq->getFreq());
    // Gain is coded as gain×10+120 and Q as Q×10, truncated: -3.5 dB gives 85, and Q 2.0 gives 20.
    data->setU8(4, uint8_t(int(m_editGain->getValue() * 10.0f + 120.0f)));
    data->setU8(5, uint8_t(int(m_editQ->getValue() * 10.0f)));
    handOver(data);
}
