/*
 * Binds a caption, a slider and a number edit to one parameter. init wires them so that a change
 * in either control updates the other and is re-emitted as the group's evt_valueChanged. Until
 * init runs, the controls stay unconnected and id and kind stay 0. Limits and device values are
 * passed to both controls. Grabbing the slider marks the edit to skip its next parse and hands
 * focus to it, and the edit's activation switches the slider's active style. on_valueChanged turns
 * a value into a write request for the group's kind and id.
 */
#include "UI/Widgets/WidgetSliderGroup.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/ValueRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>

WidgetSliderGroup::WidgetSliderGroup(QWidget* parent)
    : Widget(parent)
{
    m_label = new Label(this);
    m_edit = new LineEditNum(this);
    m_slider = new Slider(this);
    m_slider->setOrientation(Qt::Horizontal);
}

// Static, so a panel can set up a group it already owns. The children are placed at fixed pixel
// positions and sizes inside the group, whatever w and h are.
void WidgetSliderGroup::init(WidgetSliderGroup* group, QString text, int x, int y, int w, int h, QString sliderStyle,
    QString editStyle, ValueAttributes record, QString sliderActiveStyle)
{
    group->m_id = record.id;
    group->m_kind = static_cast<int>(record.kind);
    group->move(x, y);
    group->resize(w, h);

    Label::init(group->m_label, text, 108, 1, 80, 14, g_styleSheetMap[QStringLiteral("WidgetPassLabelText")]);
    LineEditNum::init(group->m_edit, 84, 21, 51, 17, editStyle, record);
    Slider::init(group->m_slider, 0, 22, 77, 20, sliderStyle, record, sliderActiveStyle);

    Slider* slider = group->m_slider;
    LineEditNum* edit = group->m_edit;
    // Direct connections run the mirror update inside the emitting control's call. Because this
    // connection is made before the group's own one, the edit is updated before the group re-emits
    // the value.
    connect(slider, &Slider::evt_valueChanged, edit, &LineEditNum::on_updateUi, Qt::DirectConnection);
    connect(edit, &LineEdit::evt_valueChanged, slider, &Slider::on_updateUi, Qt::DirectConnection);
    connect(slider, &Slider::evt_valueChanged, group, &WidgetSliderGroup::evt_valueChanged, Qt::DirectConnection);
    connect(edit, &LineEdit::evt_valueChanged, group, &WidgetSliderGroup::evt_valueChanged, Qt::DirectConnection);
    connect(slider, &Slider::evt_itemActivate, group, &WidgetSliderGroup::on_itemSliderActivate, Qt::DirectConnection);
    connect(edit, &LineEditNum::evt_itemActivate, group, &WidgetSliderGroup::on_itemEditActivate, Qt::DirectConnection);
}

void WidgetSliderGroup::setText(QString text)
{
    m_label->setText(text);
}

void WidgetSliderGroup::setDeviceValue(float x)
{
    m_slider->setDeviceValue(x);
    m_edit->setDeviceValue(x);
}

void WidgetSliderGroup::on_curveChanged(float value)
{
    m_slider->on_updateUi(value);
    m_edit->on_updateUi(value);
}

void WidgetSliderGroup::setLowerLimit(float x)
{
    m_slider->setLowerLimit(x);
    m_edit->setLowerLimit(x);
}

void WidgetSliderGroup::setUpperLimit(float x)
{
    m_slider->setUpperLimit(x);
    m_edit->setUpperLimit(x);
}

void WidgetSliderGroup::initLowerLimit(float x)
{
    m_slider->initLowerLimit(x);
    m_edit->initLowerLimit(x);
}

void WidgetSliderGroup::appendFocusWidget(QList<QWidget*>& widgets)
{
    widgets.append(m_edit);
}

void WidgetSliderGroup::on_itemSliderActivate()
{
    // The value was set with the slider: the edit's next focus-out must not read it back.
    m_edit->m_skipNextParse = true;
    UserFocus::passOn(m_edit);
}

void WidgetSliderGroup::on_itemEQButtonActivate()
{
    on_itemSliderActivate();
}

void WidgetSliderGroup::on_itemEditActivate(bool flag)
{
    m_slider->setActivateStyle(flag);
    emit evt_ConfigLightChanged(flag);
}

void WidgetSliderGroup::on_valueChanged(float value)
{
    qDebug() << "WidgetSliderGroup::on_valueChanged" << value;
    // Kind and id come from the record given to init, and ValueRules fills the payload for that
    // kind before the request is handed over.
    auto* data = new RequestData(m_kind, m_id, RequestData::Write);
    ValueRules::writeValuePayload(*data, m_kind, value);
    handOver(data);
}
