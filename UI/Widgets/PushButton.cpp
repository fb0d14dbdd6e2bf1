/*
 * Push buttons whose keys act only when their focus came from the keyboard. focusIn and focusOut
 * feed m_keyboardFocus, and the key handlers ask it before passing Space, Select, Return, Enter or
 * arrow keys on. paintEvent draws the focus mark over the normal painting. PushButtonSystem and
 * PushButtonTitle share one set-up routine. PushButtonTitle switches the maximise look through a
 * dynamic property.
 */
#include "UI/Widgets/PushButton.h"

#include "UI/Kit/SharedSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void PushButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusIn(event);
    QPushButton::focusInEvent(event);
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusOut(event);
    QPushButton::focusOutEvent(event);
}

static bool pressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

static bool arrowKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    // These keys are ignored, so they go to the parent instead of pressing the button or moving
    // focus.
    if ((pressKey(event->key()) || arrowKey(event->key())) && !m_keyboardFocus.fromKeyboard()) {
        event->ignore();
        return;
    }
    // A button that is neither default nor auto-default is clicked here directly on Return or
    // Enter. Auto-repeats are accepted without clicking, so holding the key clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isDefault() && !autoDefault()) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent* event)
{
    // Releases are dropped on the same terms, so a release cannot complete a press that was
    // refused.
    if (pressKey(event->key()) && !m_keyboardFocus.fromKeyboard()) {
        event->ignore();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void PushButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (hasKeyboardFocus())
        KeyboardFocus::paintMark(this);
}

static void setUp(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    giveSheet(button, style);
}

PushButtonSystem::PushButtonSystem(QWidget* parent)
    : PushButton(parent)
{
}

void PushButtonSystem::init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style)
{
    setUp(button, text, x, y, w, h, style);
}

PushButtonTitle::PushButtonTitle(QWidget* parent)
    : PushButton(parent)
{
}

void PushButtonTitle::showWindowState(QPushButton* button, bool maximized)
{
    const QString state = maximized ? QStringLiteral("restore") : QStringLiteral("maximize");
    button->setToolTip(maximized ? QStringLiteral("Restore") : QStringLiteral("Maximize"));
    // Restyling is skipped when a style is already set and the property already holds this state.
    // setStyle re-polishes the button, so the style sheet sees the new property value.
    if (button->testAttribute(Qt::WA_SetStyle) && button->property("maximizeProperty").toString() == state)
        return;
    button->setProperty("maximizeProperty", state);
    button->setStyle(QApplication::style());
}

void PushButtonTitle::init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style)
{
    setUp(button, text, x, y, w, h, style);
}
