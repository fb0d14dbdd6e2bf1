#pragma once

#include "UI/Kit/Widget.h"

#include <QColor>

#include <cstdint>

class Label;
class PushButtonSwitchText;
class QShowEvent;
class WidgetBalanceShow;
class WidgetCurve;
class WidgetCurveConfig;
class WidgetPass_2;

// Equaliser area of one output channel: the channel's crossover editor, band
// editor and response curve (kept hidden; they hold the channel's equaliser data
// current), the PEQ/GEQ switch, and the band chart or divider that the view switch
// shows. Relays its editors' requests to the host.
class WidgetTop_2 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 404;

    WidgetTop_2(int paramBase, int channel, int bandCount, QWidget* parent = nullptr);

    // The view switch the host orders for every page: true graphic, false parametric.
    void setBalance(bool flag);
    void setInputAndOutput(bool flag);

    int channel() const { return m_channel; }
    WidgetPass_2* passWidget() const { return m_passWidget; }
    WidgetCurveConfig* curveConfig() const { return m_curveConfig; }
    WidgetCurve* curve() const { return m_curve; }
    PushButtonSwitchText* eqModeSwitch() const { return m_eqModeSwitch; }
    WidgetBalanceShow* balanceShow() const { return m_balanceShow; }
    Label* balanceLine() const { return m_balanceLine; }

signals:
    void evt_balanceClicked(bool flag);
    void evt_freqTypeChanged(int index, int value);
    void evt_ShowLoadingDialog(bool value);

public slots:
    void updatePassData(uint32_t iValue);
    void on_balanceClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void connectEditors();

    int m_channel = 0;
    WidgetPass_2* m_passWidget = nullptr;
    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;
    PushButtonSwitchText* m_eqModeSwitch = nullptr;
    WidgetBalanceShow* m_balanceShow = nullptr;
    Label* m_balanceLine = nullptr;
    QColor m_flatBackground; // the look's colour when it is one flat colour
};
