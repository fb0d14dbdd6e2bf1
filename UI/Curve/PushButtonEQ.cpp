/*
 * Drag handles for the points on the curve canvas. A press stores where on the handle the cursor
 * caught it, using the rounded global position, and announces a click. While the left button is
 * held, each move places the handle at the cursor minus that offset, clamped to the moving range,
 * and reports the handle's centre. While the right button is held, horizontal motion between moves
 * becomes Q steps. The stored normal and on sheets let the handle switch its highlight.
 */
#include "UI/Curve/PushButtonEQ.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/EQPointInfo.h"

#include <QMouseEvent>

#include <cmath>

// floor(v + 0.5) rounds halves up, below zero too: 10.5 gives 11 and -2.5 gives -2.
QPoint roundedGlobalPos(const QMouseEvent* event)
{
    const QPointF p = event->screenPos();
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

PushButtonEQ::PushButtonEQ(int pointId, int channel, EQPointInfo* pointInfo, QWidget* parent)
    : PushButton(parent)
    , m_pointId(pointId)
    , m_channel(channel)
    , m_pointInfo(pointInfo)
{
    // Handles are dragged, never reached from the keyboard.
    setFocusPolicy(Qt::NoFocus);
}

void PushButtonEQ::init(PushButtonEQ* button, const QString& text, int x, int y, int w, int h,
    const QString& normalStyle, const QString& onStyle)
{
    if (!button)
        return;
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    setEQButtonStyleSheets(button, normalStyle, onStyle);
}

void PushButtonEQ::setEQButtonStyleSheets(PushButtonEQ* button, const QString& normalStyle, const QString& onStyle)
{
    if (!button)
        return;
    // Every window resize restyles the handles.
    setSheet(button, normalStyle);
    button->m_normalStyle = normalStyle;
    button->m_onStyle = onStyle;
}

void PushButtonEQ::setHighlighted(bool on)
{
    setSheet(this, on ? m_onStyle : m_normalStyle);
}

// True only while the sheet text equals the on sheet, so after setStyleText, or when both stored
// sheets are equal, the result follows the text and not the last setHighlighted.
bool PushButtonEQ::isHighlighted() const
{
    return styleSheet() == m_onStyle;
}

void PushButtonEQ::setStyleText(const QString& style)
{
    setStyleSheet(style);
}

void PushButtonEQ::setMovingRange(int minX, int maxX, int minY, int maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

bool PushButtonEQ::isCrossover() const
{
    return m_pointId == kLowPassPointId || m_pointId == kHighPassPointId;
}

void PushButtonEQ::emitClicked()
{
    emit evt_buttonClicked();
}

void PushButtonEQ::mousePressEvent(QMouseEvent* event)
{
    PushButton::mousePressEvent(event);
    event->accept(); // keep the moves of a right drag too
    m_pressOffset = roundedGlobalPos(event) - pos();
    m_pressed = true;
    m_pressPos = pos();
    emit evt_buttonClicked();
}

void PushButtonEQ::mouseMoveEvent(QMouseEvent* event)
{
    PushButton::mouseMoveEvent(event);
    if (!m_pressed) {
        m_rightDragging = false;
        return;
    }
    const QPoint global = roundedGlobalPos(event);
    if (event->buttons() & Qt::LeftButton) {
        // The offset keeps the cursor on the same spot of the handle: offset (5, 5) and cursor
        // (120, 40) give (115, 35), and a minY of 40 then lifts y to 40.
        QPoint target = global - m_pressOffset;
        if (target.y() < m_minY)
            target.setY(m_minY);
        if (target.y() > m_maxY)
            target.setY(m_maxY);
        if (m_freqLocked) {
            // A frequency-locked handle keeps the x it had at the press and moves only vertically.
            target.setX(m_pressPos.x());
        } else {
            if (target.x() < m_minX)
                target.setX(m_minX);
            if (target.x() > m_maxX)
                target.setX(m_maxX);
        }
        move(target);
        // The centre is reported, not the corner: a 20 pixel wide handle at x 115 reports 125.
        emit evt_buttonMoved(target.x() + width() / 2, target.y() + height() / 2);
    }
    if (m_pressed && (event->buttons() & Qt::RightButton)) {
        const QPoint drag = global - m_pressOffset;
        // The first right-button move only records the position; each later one gives +2 when x
        // grew and -5 when it shrank, whatever the distance, and nothing when x is unchanged.
        if (m_rightDragging) {
            if (drag.x() > m_lastRightDrag.x())
                emit evt_buttonQMoved(2);
            else if (drag.x() < m_lastRightDrag.x())
                emit evt_buttonQMoved(-5);
        }
        m_lastRightDrag = drag;
        m_rightDragging = true;
        return;
    }
    // Any move without the right button ends the right drag, so the next right drag primes again.
    m_rightDragging = false;
}

void PushButtonEQ::mouseReleaseEvent(QMouseEvent* event)
{
    PushButton::mouseReleaseEvent(event);
    m_pressed = false;
}

void PushButtonEQ::resizeEvent(QResizeEvent* event)
{
    PushButton::resizeEvent(event);
}
