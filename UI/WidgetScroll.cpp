#include "UI/WidgetScroll.h"

#include "UI/Model/InputPageRules.h"

#include <QDebug>

WidgetScroll2::WidgetScroll2(QWidget* parent)
    : Widget(parent)
{
    setStyleSheet(QStringLiteral("background:transparent;"));
    m_content = new Widget(this);
    m_content->setGeometry(0, 0, 35, 300);
}

void WidgetScroll2::addButton(int num, QWidget* button)
{
    if (!button)
        return;
    // A new parent hides the button; it keeps the visibility it had. A button built in the
    // content stays where it is: taking it out and back would restyle it.
    const bool joining = button->parentWidget() != m_content;
    const bool shown = !button->isHidden();
    if (joining)
        button->setParent(m_content);
    button->move(0, 14 * (num - 1));
    if (joining && shown)
        button->show();
    m_buttons.append(button);
}

void WidgetScroll2::slot_ScrollBar(int step)
{
    qDebug() << "WidgetScroll2 offset" << m_offset;
    int next = 0;
    if (!InputRules::scrolledOffset(m_offset, step, &next))
        return;
    m_offset = next;
    m_content->move(0, InputRules::scrolledY(m_offset, m_content->height(), height()));
}

void WidgetScroll2::scrollDown()
{
    slot_ScrollBar(5);
}

void WidgetScroll2::scrollUp()
{
    slot_ScrollBar(-5);
}
