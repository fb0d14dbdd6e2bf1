#pragma once

class QFocusEvent;
class QWidget;

// Whether a control's focus came from the keyboard (Tab, Backtab, a shortcut), which
// shows as a mark and lets its keys act. Focus from the mouse or the program does not;
// the window going away and coming back, or a popup closing, keeps what it was.
class KeyboardFocus
{
public:
    void focusIn(const QFocusEvent* event);
    void focusOut(const QFocusEvent* event);
    // The last focus came from the keyboard (kept while the window is away).
    bool fromKeyboard() const { return m_fromKeyboard; }
    // owner holds the focus, and the keyboard gave it.
    bool heldBy(const QWidget* owner) const;
    // The mark: a frame inside owner's edge, drawn over what owner painted.
    static void paintMark(QWidget* owner);

private:
    bool m_fromKeyboard = false;
};
