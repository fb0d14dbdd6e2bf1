/*
 * Two-state buttons that map their state to an on and an off value. init stores the values, id,
 * kind and both sheets, merges the sheets with SwitchSheet::combine and shows the initial state
 * without a signal. A click flips the state, then emits evt_valueChanged, so getValue already
 * returns the new value. PushButtonSwitchText adds a text per state, translated on each change.
 */
#include "UI/Widgets/PushButtonSwitch.h"

#include "UI/Kit/SharedSheet.h"
#include "UI/Widgets/SwitchSheet.h"

#include <QCoreApplication>

PushButtonSwitch::PushButtonSwitch(QWidget* parent)
    : PushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &PushButtonSwitch::on_click);
}

void PushButtonSwitch::init(PushButtonSwitch* button, const QString& text, int x, int y, int w, int h,
    const QString& onStyle, const QString& offStyle, int onValue, int offValue, SwitchParamInfo info)
{
    button->m_onValue = onValue;
    button->m_offValue = offValue;
    button->m_id = info.id;
    button->m_kind = info.kind;
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    button->m_sheet = SwitchSheet::combine(onStyle, offStyle);
    // Any non-zero info.state starts the button on.
    button->applyState(info.state != 0);
}

int PushButtonSwitch::getValue() const
{
    return m_state ? m_onValue : m_offValue;
}

void PushButtonSwitch::setValue(uint8_t value)
{
    // value is 8-bit, so an on or off value outside 0..255 is never matched here.
    if (value == m_onValue)
        applyState(true);
    else if (value == m_offValue)
        applyState(false);
}

// Only the look changes. m_state, and so getValue, stays as it was, while currentStyle follows the
// look.
void PushButtonSwitch::setOnStyle()
{
    showLook(true);
}

void PushButtonSwitch::setOffStyle()
{
    showLook(false);
}

void PushButtonSwitch::showLook(bool on)
{
    m_lookOn = on;
    // When combine returned an empty sheet, the plain style for the look is set through giveSheet.
    // Otherwise SwitchSheet::apply picks the look inside the combined sheet.
    if (m_sheet.isEmpty())
        giveSheet(this, on ? m_onStyle : m_offStyle);
    else
        SwitchSheet::apply(this, m_sheet, on);
}

void PushButtonSwitch::applyState(bool on)
{
    m_state = on ? 1 : 0;
    showLook(on);
}

void PushButtonSwitch::on_click()
{
    // !m_state turns 0 into on and any non-zero state into off.
    applyState(!m_state);
    emit evt_valueChanged();
}

// Pairs of texts the kit's switches show; listed for the translation file.
static const char* const kSwitchTexts[] = {
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "正相"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "反相"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "参数\n均衡"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "图示\n均衡"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "全频模式"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "三分频模式"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "参数延时"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "图示延时"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "切换模式"),
    QT_TRANSLATE_NOOP("PushButtonSwitchText", "混音模式"),
};

PushButtonSwitchText::PushButtonSwitchText(QWidget* parent)
    : PushButton(parent)
{
    // The table is only referenced here. QT_TRANSLATE_NOOP marks its texts for extraction under
    // the same context that applyState translates with.
    Q_UNUSED(kSwitchTexts);
    connect(this, &QPushButton::clicked, this, &PushButtonSwitchText::on_click);
}

void PushButtonSwitchText::init(PushButtonSwitchText* button, const QString& offText, const QString& onText, int x,
    int y, int w, int h, const QString& onStyle, const QString& offStyle, int onValue, int offValue,
    SwitchParamInfo info)
{
    button->m_onValue = onValue;
    button->m_offValue = offValue;
    button->m_id = info.id;
    button->m_kind = info.kind;
    button->m_offText = offText;
    button->m_onText = onText;
    // The off text set here is replaced right away by applyState, which shows the text of the
    // initial state.
    button->setText(offText);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    button->m_sheet = SwitchSheet::combine(onStyle, offStyle);
    button->applyState(info.state != 0);
}

int PushButtonSwitchText::getValue() const
{
    return m_state ? m_onValue : m_offValue;
}

void PushButtonSwitchText::setValue(uint8_t value)
{
    if (value == m_onValue)
        applyState(true);
    else if (value == m_offValue)
        applyState(false);
}

void PushButtonSwitchText::applyState(bool on)
{
    m_state = on ? 1 : 0;
    m_lookOn = on;
    if (m_sheet.isEmpty())
        giveSheet(this, on ? m_onStyle : m_offStyle);
    else
        SwitchSheet::apply(this, m_sheet, on);
    // translate takes the key as a UTF-8 char string. A text without a translation comes back
    // unchanged, so other texts still show as given.
    const QByteArray source = (on ? m_onText : m_offText).toUtf8();
    setText(QCoreApplication::translate("PushButtonSwitchText", source.constData()));
}

void PushButtonSwitchText::on_click()
{
    applyState(!m_state);
    emit evt_valueChanged();
}
