#pragma once

#include "UI/Kit/Widget.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QList>
#include <QString>

class Label;
class LineEditNum;
class Slider;

// One parameter bound to a caption, a horizontal slider and a number edit that
// mirror each other; every change either reports leaves as evt_valueChanged.
// Grabbing the slider hands the keyboard focus to the edit, and the edit's
// focus lights the slider's active style.
class WidgetSliderGroup : public Widget
{
    Q_OBJECT

public:
    explicit WidgetSliderGroup(QWidget* parent = nullptr);

    static void init(WidgetSliderGroup* group, QString text, int x, int y, int w, int h, QString sliderStyle,
        QString editStyle, ValueAttributes record, QString sliderActiveStyle);

    void setText(QString text);
    void setDeviceValue(float x);
    void setLowerLimit(float x);
    void setUpperLimit(float x);
    void initLowerLimit(float x);
    void appendFocusWidget(QList<QWidget*>& widgets);

    Slider* slider() const { return m_slider; }
    LineEditNum* edit() const { return m_edit; }
    Label* label() const { return m_label; }

signals:
    void evt_valueChanged(float value);
    void evt_lastValueChanged(float value);
    void evt_ConfigLightChanged(bool flag);

public slots:
    void on_curveChanged(float value);
    void on_valueChanged(float value);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_itemEQButtonActivate();

private:
    Slider* m_slider = nullptr;
    LineEditNum* m_edit = nullptr;
    Label* m_label = nullptr;
    int m_id = 0;
    int m_kind = 0;
};
