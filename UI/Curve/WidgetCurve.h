#pragma once

#include "UI/Kit/Widget.h"

class WidgetOnPainting;

// The 1070 x 283 response-curve area of a channel: holds the canvas and relays its
// signals to the host and the host's notifications to the canvas.
class WidgetCurve : public Widget
{
    Q_OBJECT
public:
    explicit WidgetCurve(int channel, QWidget* parent = nullptr);

    // Background image from the patchable image slot, scaled to the widget.
    void updateBackground();

    int m_channel = 0;
    WidgetOnPainting* m_painting = nullptr;

signals:
    void evt_EQButtonQ_Move(int num, int up);
    void evt_EQButtonClick(int num);
    void evt_CurveChanged(int num);
    void evt_CurvePFChanged(int num);
    void evt_ConfigChanged(int num);
    // While true, the canvas's information box waits (WidgetOnPainting::holdInfoBox), or,
    // with keepInfoBox, stays on its band (WidgetOnPainting::keepInfoBox).
    void evt_bandsReloading(bool reloading, bool keepInfoBox);
    void evt_ConfigPFChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_ConfigLightChanged(int num, bool flag);

public slots:
    void on_drawOnPainting();
    void setInputAndOutput(bool flag);
};
