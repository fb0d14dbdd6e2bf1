#pragma once

#include "UI/Curve/CurveConfigVariant.h"
#include "UI/Kit/Widget.h"

class WidgetCurveConfigItem;

// Older PEQ panel with 15 fixed bands; nothing in the program builds it.
class WidgetCurveConfig_3 : public Widget
{
    Q_OBJECT
public:
    WidgetCurveConfig_3(int firstIndex, int channel, QWidget* parent = nullptr);
    ~WidgetCurveConfig_3() override;

    void retranslateUi();
    int getEQPass() const;
    void setFreqQDisabled(bool disabled);
    // Editors reloaded from the curve model (bands 1 to 31, those the panel has).
    void syncWidgetData();
    // Band records of 14 bytes and of 6 bytes, shown without sending.
    void updateEQInfo2(const uchar* records);
    void updateEQInfo1(const uchar* records);
    WidgetCurveConfigItem* item(int band) const { return m_controls.items.value(band, nullptr); }
    int bandCount() const { return m_controls.items.size(); }

signals:
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_ConfigLightChanged(int num, bool flag);

public slots:
    void on_CurveChanged(int num);
    void on_EQButtonClick(int num);
    void on_valuePEQPASSChanged();
    void on_valueReset();

private:
    void announceBands();

    int m_firstIndex = 0;
    int m_channel = 0;
    CurveConfigVariant::Controls m_controls;
};
