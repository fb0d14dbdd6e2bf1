/*
 * Drives the channel button column and the routing view of the work area. Buttons take their
 * labels from the output-channel name table and sit in rows spaced by the column height. Choosing
 * a channel builds its area on first use through channelArea, swaps it in for the current one, and
 * moves focus and the shared curve model to that channel. The route switch swaps the channel
 * buttons for the routing page.
 */
#include "UI/DR43_MainWindow.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/OutputChannels.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetScroll.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QPushButton>

#include <cstring>

// The channel areas, the channel buttons and the routing view of the work area.

QVariantMap DR43_MainWindow::channelTextMap()
{
    return OutputChannels::nameTable();
}

QVariantMap DR43_MainWindow::initChannelTextMap()
{
    return channelTextMap();
}

void DR43_MainWindow::hideOrShowChannel()
{
    const int h = m_channelColumn ? m_channelColumn->height() : 0;
    qDebug() << h;
    // The row step is 8% of the column height: a 500-pixel column gives t = 40, so button i sits
    // at y = (i - 1) * 40.
    const int t = static_cast<int>(h * 0.08);
    const int configured = static_cast<int>(GlobalXMLConfiguration::GetDevAttributes("450").Channels);
    const int count = qMin(configured, static_cast<int>(m_channelButtons.size()));
    const QVariantMap names = initChannelTextMap();
    const bool input = g_isInputView;
    for (int i = 1; i <= count; ++i) {
        PushButtonSwitch* button = m_channelButtons.at(i - 1);
        button->show();
        // Each name entry is keyed by channel number and holds one text per view: key "0" for the
        // input view, "1" for the output view.
        button->setText(names.value(QString::number(i))
                            .toMap()
                            .value(input ? QStringLiteral("0") : QStringLiteral("1"))
                            .toString());
        const int x = button->x();
        const int y = (i - 1) * t;
        if (input) {
            // The input view hides channels 9 to 12 and 17 and lifts 13 to 16 by four rows to
            // close the gap: with t = 40, button 13 goes from 480 to 320, the row of button 9.
            if ((i >= 9 && i <= 12) || i == 17)
                button->hide();
            else if (i >= 13)
                button->move(x, y - 4 * t);
            else
                button->move(x, y);
        } else {
            // The output view shows only channels 1 to 12, each in its own row.
            if (i >= 13)
                button->hide();
            else
                button->move(x, y);
        }
    }
}

void DR43_MainWindow::on_channelChecked(int num)
{
    // An out-of-range number gives null, and the current area stays on show.
    WidgetTop_2* top = channelArea(num);
    if (!top) {
        qWarning() << "on_channelChecked: 无此通道" << num;
        return;
    }
    if (m_currentWidget)
        m_currentWidget->hide();
    m_currentWidget = top;
    top->show();
    UIFocusGroups::getInstance()->switchFocusGroup(num);
    m_currentChannel = num;
    CurveDataManager::getInstance()->setCurrentChannel(num);
}

void DR43_MainWindow::On_chButsChanged()
{
    g_shownCurveChannels.clear();
    // The list is rebuilt from scratch so that channels switched off drop out; only buttons with
    // value 1 add their id.
    for (PushButtonSwitch* button : qAsConst(m_channelButtons))
        if (button->getValue() == 1)
            g_shownCurveChannels.append(button->getId());
    // Only a channel's area has a curve to repaint, once it has one.
    for (WidgetTop_2* top : qAsConst(m_channelTops))
        if (top == m_currentWidget && top->editorsBuilt())
            top->curve()->on_drawOnPainting();
}

void DR43_MainWindow::On_ScrollChanged()
{
    // Any sender other than the up button scrolls down.
    if (sender() == m_scrollUpButton)
        m_channelScroll->scrollUp();
    else
        m_channelScroll->scrollDown();
}

void DR43_MainWindow::on_routeSwitch(bool value)
{
    qDebug() << "on_routeSwitch" << (value ? "true" : "false");
    m_scrollDownButton->setVisible(!value);
    for (PushButtonSwitch* button : qAsConst(m_channelButtons))
        button->setVisible(!value);
    showRoutePage(value);
    // Focus follows the view: the default group while routing is on show, else the current
    // channel's group.
    UIFocusGroups::getInstance()->switchFocusGroup(value ? UIFocusGroups::DefaultFocusGroupId : m_currentChannel);
}

void DR43_MainWindow::on_routeDisabled(bool value)
{
    // Only true restores the channel buttons and closes the routing page; false changes nothing.
    if (!value)
        return;
    for (PushButtonSwitch* button : qAsConst(m_channelButtons))
        button->show();
    showRoutePage(false);
    UIFocusGroups::getInstance()->switchFocusGroup(m_currentChannel);
}

void DR43_MainWindow::on_balanceClicked(bool flag)
{
    qDebug() << "on_balanceClicked" << (flag ? "true" : "false");
    // Goes through setAreasBalance, so areas built later take the same setting.
    setAreasBalance(flag);
}

void DR43_MainWindow::m_SaveModeFile_Init()
{
    qDebug() << "DR43_MainWindow::m_SaveModeFile_Init() ";
    // Cleared first, so any byte that fillPageRecords does not write reads as zero.
    std::memset(g_pageRecords.bytes, 0, sizeof g_pageRecords.bytes);
    fillPageRecords();
}
