/*
 * Sets up a radio button in one call with its place, size, text, value and parameter. The two-look
 * form also stores both style sheets and starts with the off look; setOnStyle and setOffStyle
 * switch between them later.
 */
#include "UI/Widgets/RadioButton.h"

RadioButton::RadioButton(QWidget* parent)
    : QRadioButton(parent)
{
}

void RadioButton::init(RadioButton* button, const QString& text, int x, int y, int w, int h, const QString& style,
    int value, ParamInfo info)
{
    button->m_value = value;
    button->m_id = info.id;
    button->m_kind = info.kind;
    button->setStyleSheet(style);
    button->move(x, y);
    button->setText(text);
    button->resize(w, h);
}

void RadioButton::initTwoStyles(RadioButton* button, const QString& text, int x, int y, int w, int h,
    const QString& onStyle, const QString& offStyle, int value, ParamInfo info)
{
    button->m_value = value;
    button->m_id = info.id;
    button->m_kind = info.kind;
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    button->setStyleSheet(offStyle);
    button->move(x, y);
    button->setText(text);
    button->resize(w, h);
}

// After init instead of initTwoStyles, both stored looks are still empty, so this and setOffStyle
// set an empty sheet.
void RadioButton::setOnStyle()
{
    setStyleSheet(m_onStyle);
}

void RadioButton::setOffStyle()
{
    setStyleSheet(m_offStyle);
}
