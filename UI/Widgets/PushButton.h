#pragma once

#include "UI/Widgets/KeyboardFocus.h"

#include <QPushButton>

struct RequestData;
struct SystemData;

// Push button of the kit. The Tab key reaches it (a click does not move the focus);
// focused from the keyboard it carries a focus mark and Space or Enter presses it.
// Focus the program parks on it shows no mark and lets no key act on it, the arrow keys
// that move along a group of buttons included.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

    // The focus came from the keyboard (Tab, Backtab, a shortcut).
    bool hasKeyboardFocus() const { return m_keyboardFocus.heldBy(this); }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KeyboardFocus m_keyboardFocus;
};

// Plain command button.
class PushButtonSystem : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonSystem(QWidget* parent = nullptr);

    // Text, move, resize, style sheet.
    static void init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style);
};

// Button of a title bar (close, minimise).
class PushButtonTitle : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonTitle(QWidget* parent = nullptr);

    // Text, move, resize, style sheet.
    static void init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style);

    // The maximise button's tooltip and "maximizeProperty" ("restore" while the window is
    // maximised, else "maximize"); the button is restyled for the property when it changes.
    static void showWindowState(QPushButton* button, bool maximized);
};
