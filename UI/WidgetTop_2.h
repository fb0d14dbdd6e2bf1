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
//
// Built with Editors::OnFirstUse, the area is its visible part only until an editor is
// first asked for: then evt_editorsNeeded lets the host build them (buildEditors) as it
// would have at start and give them what reached the channel meanwhile; a host that does
// not has them built plainly. Until then the view switch reaches only what exists (the
// host replays it to the editors), and a show is noted (evt_shownBeforeEditors).
class WidgetTop_2 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 404;

    enum class Editors { Now, OnFirstUse };

    WidgetTop_2(int paramBase, int channel, int bandCount, QWidget* parent = nullptr, Editors editors = Editors::Now);

    // The view switch the host orders for every page: true graphic, false parametric.
    void setBalance(bool flag);
    void setInputAndOutput(bool flag);

    int channel() const { return m_channel; }
    bool editorsBuilt() const { return m_curveConfig != nullptr; }
    void ensureEditors();
    // Builds the editors now (nothing when they exist), at their place for the present size.
    void buildEditors();
    // Editors built after the area was shown take the show's reload from the model.
    void reloadIfShownBefore();
    WidgetPass_2* passWidget();
    WidgetCurveConfig* curveConfig();
    WidgetCurve* curve();
    PushButtonSwitchText* eqModeSwitch() const { return m_eqModeSwitch; }
    WidgetBalanceShow* balanceShow() const { return m_balanceShow; }
    Label* balanceLine() const { return m_balanceLine; }

signals:
    void evt_balanceClicked(bool flag);
    void evt_freqTypeChanged(int index, int value);
    void evt_ShowLoadingDialog(bool value);
    // An editor is asked for before it exists: the host may build them now (buildEditors).
    void evt_editorsNeeded(int channel);
    // Shown while its editors do not exist (see reloadIfShownBefore).
    void evt_shownBeforeEditors(int channel);

public slots:
    void updatePassData(uint32_t iValue);
    void on_balanceClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeEditors();
    void connectEditors();
    void syncEditors();

    int m_channel = 0;
    int m_paramBase = 0;
    int m_bandCount = 0;
    // Shown while the editors did not exist: they take the show's reload when built.
    bool m_syncWhenBuilt = false;
    WidgetPass_2* m_passWidget = nullptr;
    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;
    PushButtonSwitchText* m_eqModeSwitch = nullptr;
    WidgetBalanceShow* m_balanceShow = nullptr;
    Label* m_balanceLine = nullptr;
    QColor m_flatBackground; // the look's colour when it is one flat colour
};
