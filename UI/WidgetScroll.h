#pragma once

#include "UI/Kit/Widget.h"

#include <QList>

// A fixed window onto a taller column of channel buttons, moved in steps by the main
// window's two arrow buttons.
class WidgetScroll2 : public Widget
{
    Q_OBJECT
public:
    explicit WidgetScroll2(QWidget* parent = nullptr);

    // The button joins the content at (0, 14 x (num - 1)); num counts from 1.
    void addButton(int num, QWidget* button);
    void scrollDown();
    void scrollUp();

    int offset() const { return m_offset; }
    Widget* content() const { return m_content; }
    const QList<QWidget*>& buttons() const { return m_buttons; }

public slots:
    void slot_ScrollBar(int step);

private:
    int m_offset = 0;
    Widget* m_content = nullptr;
    QList<QWidget*> m_buttons;
};
