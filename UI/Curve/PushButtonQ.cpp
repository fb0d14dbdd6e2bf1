/*
 * Drag handle that moves freely inside its moving range. A press stores the cursor's offset from
 * the handle's corner, taken from the rounded global position, and announces a click. Each move
 * while pressed places the corner at the cursor minus that offset, clamps y and then x, and
 * reports the corner itself. A release ends the drag.
 */
#include "UI/Curve/PushButtonQ.h"

#include "UI/Curve/PushButtonEQ.h"

#include <QDebug>
#include <QMouseEvent>

PushButtonQ::PushButtonQ(QWidget* parent)
    : PushButton(parent)
{
}

void PushButtonQ::init(PushButtonQ* button, int x, int y, int w, int h, const QString& style)
{
    if (!button)
        return;
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
}

void PushButtonQ::setMovingRange(int minX, int maxX, int minY, int maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

void PushButtonQ::mousePressEvent(QMouseEvent* event)
{
    qDebug() << "mousePressEvent";
    PushButton::mousePressEvent(event);
    event->accept();
    m_pressOffset = roundedGlobalPos(event) - pos();
    m_pressed = true;
    emit evt_buttonClicked();
}

void PushButtonQ::mouseMoveEvent(QMouseEvent* event)
{
    qDebug() << "mouseMoveEvent";
    PushButton::mouseMoveEvent(event);
    if (!m_pressed)
        return;
    // Any held button drags it, since only m_pressed is checked; there is no frequency lock and no
    // Q stepping.
    QPoint target = roundedGlobalPos(event) - m_pressOffset;
    if (target.y() < m_minY)
        target.setY(m_minY);
    if (target.y() > m_maxY)
        target.setY(m_maxY);
    if (target.x() < m_minX)
        target.setX(m_minX);
    if (target.x() > m_maxX)
        target.setX(m_maxX);
    move(target);
    emit evt_buttonMoved(target.x(), target.y());
}

void PushButtonQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_pressed = false;
}
