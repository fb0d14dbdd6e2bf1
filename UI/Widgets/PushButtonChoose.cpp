/*
 * Toggle button with an id that swaps between two style sheets. init stores both sheets and starts
 * on the normal one, and select and unselect set the flag together with the matching sheet. Each
 * click flips the selection before emitting evt_click, so the slot already sees the new state.
 */
#include "UI/Widgets/PushButtonChoose.h"

PushButtonChoose::PushButtonChoose(QWidget* parent)
    : PushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonChoose::on_click);
}

void PushButtonChoose::init(PushButtonChoose* button, const QString& text, int x, int y, int w, int h,
    const QString& selectedStyle, const QString& normalStyle, int id)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_selectedStyle = selectedStyle;
    button->m_normalStyle = normalStyle;
    button->setStyleSheet(normalStyle);
    button->m_id = id;
}

void PushButtonChoose::select()
{
    m_selected = 1;
    setStyleSheet(m_selectedStyle);
}

void PushButtonChoose::unselect()
{
    setStyleSheet(m_normalStyle);
    m_selected = 0;
}

void PushButtonChoose::on_click()
{
    if (m_selected)
        unselect();
    else
        select();
    emit evt_click();
}
