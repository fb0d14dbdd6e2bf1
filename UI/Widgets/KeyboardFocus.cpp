/*
 * Records, from focus reasons, whether a control's current focus came from the keyboard, and
 * paints its frame. focusIn and focusOut set one flag, which heldBy combines with the owner's
 * actual focus.
 */
#include "UI/Widgets/KeyboardFocus.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

bool keepsOrigin(Qt::FocusReason reason)
{
    // The window went away and came back, or a popup closed: the focus is the one it was.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

void KeyboardFocus::focusIn(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Mouse, program and other reasons clear the flag.
    if (!keepsOrigin(reason))
        m_fromKeyboard
            = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

void KeyboardFocus::focusOut(const QFocusEvent* event)
{
    if (!keepsOrigin(event->reason()))
        m_fromKeyboard = false;
}

bool KeyboardFocus::heldBy(const QWidget* owner) const
{
    return owner->hasFocus() && m_fromKeyboard;
}

void KeyboardFocus::paintMark(QWidget* owner)
{
    QPainter painter(owner);
    QPen pen(QColor(255, 196, 0));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen on a rectangle inset by one pixel keeps the frame inside the widget.
    painter.drawRect(owner->rect().adjusted(1, 1, -1, -1));
}
