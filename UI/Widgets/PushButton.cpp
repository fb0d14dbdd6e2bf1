#include "UI/Widgets/PushButton.h"

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

static void setUp(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->setStyleSheet(style);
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

void PushButtonTitle::init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style)
{
    setUp(button, text, x, y, w, h, style);
}
