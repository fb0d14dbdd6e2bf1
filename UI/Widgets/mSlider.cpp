/*
 * Keeps a design style and height. After each resize it schedules StyleRescale to apply that style
 * again, scaled to the new height. Focus events feed KeyboardFocus, whose mark is drawn after the
 * normal paint.
 */
#include "UI/Widgets/mSlider.h"

#include "UI/Widgets/StyleRescale.h"

#include <QResizeEvent>

mSlider::mSlider(QWidget* parent)
    : QSlider(parent)
{
}

void mSlider::setScaledStyleSheet(QString style)
{
    // The size at this call becomes the design reference, so call it once the slider has its
    // laid-out size.
    m_designHeight = height();
    m_designWidth = width();
    m_designStyle = style;
    m_autoScale = true;
}

void mSlider::rescaleStyleSheet()
{
    StyleRescale::applyRescaled(this, m_designStyle, m_designHeight);
}

void mSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    if (m_autoScale)
        StyleRescale::schedule(this, [this] { rescaleStyleSheet(); });
}

void mSlider::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusIn(event);
    QSlider::focusInEvent(event);
}

void mSlider::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusOut(event);
    QSlider::focusOutEvent(event);
}

void mSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (m_keyboardFocus.heldBy(this))
        KeyboardFocus::paintMark(this);
}
