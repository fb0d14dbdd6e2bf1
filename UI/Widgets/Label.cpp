/*
 * Gives each kit label a single set-up call: style sheet first, then text, then position and size,
 * given either as coordinates or as a rectangle.
 */
#include "UI/Widgets/Label.h"

#include "UI/Kit/SharedSheet.h"

Label::Label(QWidget* parent)
    : QLabel(parent)
{
}

void Label::init(QLabel* label, const QString& text, int x, int y, int w, int h, const QString& style)
{
    giveSheet(label, style);
    label->setText(text);
    label->move(x, y);
    label->resize(w, h);
}

void Label::initRect(QLabel* label, const QString& text, const QRect& rect, const QString& style)
{
    giveSheet(label, style);
    label->setText(text);
    label->setGeometry(rect);
}
