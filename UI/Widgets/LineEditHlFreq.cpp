/*
 * High- or low-pass frequency entry on LineEditFreq's position scale. Position 0 is shown as OFF
 * and read back as 19.6 Hz; other positions are handled by the base class. init takes its default
 * as a position, while setFreq first converts Hz to a position.
 */
#include "UI/Widgets/LineEditHlFreq.h"

#include "UI/Model/EQScales.h"

#include <QTimer>

LineEditHLFreq::LineEditHLFreq(QWidget* parent)
    : LineEditFreq(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LineEditHLFreq::init(LineEditHLFreq* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes)
{
    if (!edit)
        return;
    initGeometry(edit, x, y, w, h, style);
    edit->copyAttributes(attributes);
    edit->showPosition(attributes.defaultValue);
}

float LineEditHLFreq::getFreq() const
{
    // The stored value is rounded to the nearest position, so 0.4 still counts as off and 0.5 does
    // not.
    if (int(m_value + 0.5f) == 0)
        return 19.6f;
    return LineEditFreq::getFreq();
}

void LineEditHLFreq::setFreq(float hz)
{
    showPosition(float(freqToPosition(hz)));
}

QString LineEditHLFreq::positionText(int k) const
{
    if (k == 0)
        return QStringLiteral("OFF");
    return LineEditFreq::positionText(k);
}

void LineEditHLFreq::focusOutEvent(QFocusEvent* event)
{
    LineEditFreq::focusOutEvent(event);
    QTimer::singleShot(2, this, [this] { clearFocus(); });
}
