#include "UI/Curve/WidgetCurveConfigItem.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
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
    for (int g = 0; g < 7; ++g) {
        m_layoutGroups[g].clear();
        m_layoutRects[g].clear();
    }
    const QFont font9 = arial(9);
    const QFont font7 = arial(7);
    const QPalette palette = whiteText();
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child)
            continue;
        const QLatin1String name(child->metaObject()->className());
        int group = -1;
        const QFont* font = nullptr;
        if (name == QLatin1String("Label")) {
            group = GroupLabels;
            font = &font9;
        } else if (name == QLatin1String("PushButtonSystem")) {
            group = GroupButtons;
            font = &font9;
        } else if (name == QLatin1String("PushButtonSwitch")) {
            group = GroupButtons;
            font = &font7;
        } else if (name == QLatin1String("Slider") || name == QLatin1String("QSlider")) {
            group = GroupSliders;
        } else if (name == QLatin1String("LineEdit") || name == QLatin1String("LineEditNum")
            || name == QLatin1String("LineEditPQEFreq")) {
            group = GroupEdits;
            font = &font9;
        } else if (name == QLatin1String("Combobox")) {
            group = GroupCombos;
            font = &font9;
        } else if (name == QLatin1String("Widget")) {
            group = GroupWidgets;
        } else if (name == QLatin1String("QSpinBox")) {
            group = GroupSpins;
        }
        if (group < 0)
            continue;
        if (font) {
            // Polished first, its sheet's rules are worked out once, not again at its polish.
            child->ensurePolished();
            child->setFont(*font);
            child->setPalette(palette);
        }
        m_layoutGroups[group].append(child);
        m_layoutRects[group].append(child->geometry());
    }
    m_baseRect = geometry();
    m_layoutSaved = true;
}

void WidgetCurveConfigItem::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    if (!m_layoutSaved || m_baseRect.width() <= 0 || m_baseRect.height() <= 0)
        return;
    const bool atBase = size() == m_baseRect.size();
    const float sx = atBase ? 1.0f : float(width()) / float(m_baseRect.width());
    const float sy = atBase ? 1.0f : float(height()) / float(m_baseRect.height());
    const QFont font = arial(int(9.0f * sx));
    const QPalette palette = whiteText();
    auto scaled = [sx, sy](const QRect& r) {
        return QRect(
            int(float(r.x()) * sx), int(float(r.y()) * sy), int(float(r.width()) * sx), int(float(r.height()) * sy));
    };
    for (int g : { GroupLabels, GroupButtons, GroupEdits, GroupCombos, GroupSliders, GroupSpins }) {
        const bool styled = g != GroupSliders && g != GroupSpins;
        for (int i = 0; i < m_layoutGroups[g].size(); ++i) {
            QWidget* child = m_layoutGroups[g].at(i);
            child->setGeometry(scaled(m_layoutRects[g].at(i)));
            if (styled) {
                child->setFont(font);
                child->setPalette(palette);
            }
        }
    }
    const QString style = QString::fromUtf8(sx == 1.0f ? kLabelStyle : kLabelStyleScaled);
    if (style != m_labelStyle) {
        m_labelStyle = style;
        m_label->setStyleSheet(m_labelStyle);
    }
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
    const int position = freqToPosition(m_editFreq->getFreq());
    m_editFreq->on_updateUi(float(position));
    writeBand(m_type, m_editQ->getValue(), m_editGain->getValue());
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
    auto* data = RequestData::write(11, m_band);
    data->setF32(0, m_editFreq->getFreq());
    data->setU8(4, uint8_t(int(m_editGain->getValue() * 10.0f + 120.0f)));
    data->setU8(5, uint8_t(int(m_editQ->getValue() * 10.0f)));
    handOver(data);
}
