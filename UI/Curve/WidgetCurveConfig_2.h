#pragma once

#include "UI/Curve/CurveConfigVariant.h"
#include "UI/Kit/Widget.h"

#include <QList>
#include <QRect>
class WidgetCurveConfigItem;

// Older PEQ panel with 10 fixed bands; nothing in the program builds it.
class WidgetCurveConfig_2 : public Widget
{
    Q_OBJECT
public:
    WidgetCurveConfig_2(int firstIndex, int channel, QWidget* parent = nullptr);
    ~WidgetCurveConfig_2() override;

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void announceBands();
    void Init_UI();
    int m_firstIndex = 0;
    int m_channel = 0;
    CurveConfigVariant::Controls m_controls;
    bool m_ready = false; // never set: the proportional resize stays off
    QList<QWidget*> m_scaled;
    QList<QRect> m_scaledRects;
    QRect m_referenceRect;
};
