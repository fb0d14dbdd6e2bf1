#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetScroll.h"
#include "UI/WidgetTop_2.h"

#include <QDebug>

// The bottom bar is not on show at start: it is built on first use or while the window
// idles, as it would have been built at start, and then takes what the window told it.

WidgetBottom_2* DR43_MainWindow::bottomBar()
{
    if (!m_bottomBar)
        buildBottomBar();
    return m_bottomBar;
}

void DR43_MainWindow::buildBottomBar()
{
    qDebug() << "建立底栏";
    constructAsAtStart([this] { m_bottomBar = new WidgetBottom_2(this); });
    WidgetBottom_2* bar = m_bottomBar;
    bar->move(0, 463);
    bar->hide();
    // Where it stood at start: over the areas and the routing page, under the rest.
    if (m_channelScroll)
        ShowPaint::stackUnder(bar, m_channelScroll);
    connect(bar, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(bar, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(bar, &WidgetBottom_2::evt_channelChecked, this, &DR43_MainWindow::on_channelChecked);
    if (!m_channelFaces[size_t(ChannelPart::Strip)])
        m_channelFaces[size_t(ChannelPart::Strip)] = bar;
    UIFocusGroups::getInstance()->fillStandIn(bar->getFocusWidgets());

    // Speaker types reach every area, channel 1's (built before the bar at start) before
    // the window. Each channel item of the strip takes its area's pass switch, and that
    // switch reports to the strip (linkPassSwitches).
    auto connectArea = [this, bar](const AreaSlot& slot) {
        if (slot.area)
            connect(bar, &WidgetBottom_2::evt_freqTypeChanged, slot.area, &WidgetTop_2::evt_freqTypeChanged);
    };
    connectArea(m_areas.front());
    connect(bar, &WidgetBottom_2::evt_freqTypeChanged, this, &DR43_MainWindow::on_areaFreqTypeChanged);
    for (size_t i = 1; i < m_areas.size(); ++i)
        connectArea(m_areas[i]);
    linkPassSwitches();

    if (m_barKept.language >= 0)
        retranslateStrip(static_cast<LANGUAGE_NUM>(m_barKept.language));
    if (m_barKept.enabled >= 0)
        bar->setControlsEnabled(m_barKept.enabled != 0);

    // Proportions as recorded at start against the design size, then the present size.
    bar->initChildRatios();
    recordLatePage(bar, false);
}

QList<QWidget*> DR43_MainWindow::barFocusWidgets()
{
    return m_bottomBar ? m_bottomBar->getFocusWidgets() : UIFocusGroups::standIn();
}

ChannelFace* DR43_MainWindow::channelFace(ChannelPart part)
{
    if (part == ChannelPart::Strip && !m_channelFaces[size_t(part)])
        bottomBar();
    return m_channelFaces[size_t(part)];
}

void DR43_MainWindow::setBarEnabled(bool enabled)
{
    if (m_bottomBar)
        m_bottomBar->setControlsEnabled(enabled);
    else
        m_barKept.enabled = enabled ? 1 : 0;
}
