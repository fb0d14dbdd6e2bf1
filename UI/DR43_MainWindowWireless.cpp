#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/WidgetWireless.h"
#include "VirtualDeviceModule/RegisterIds.h"

// The wireless microphone page: built hidden as page 9, its writes relayed like every
// page's, asked for its four positions when it is shown, and handed the unit's
// reports of parameter 650 (form 1: four records, form 2: one).

void DR43_MainWindow::buildWirelessPage()
{
    m_widgetWireless = new WidgetWireless(this);
    m_widgetWireless->hide();
    setPage(WirelessPageIndex, m_widgetWireless);
    connect(m_widgetWireless, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(m_widgetWireless, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
}

void DR43_MainWindow::requestWirelessChannels()
{
    sendRequest(RequestData::read(0, RegisterId::Wireless));
}

void DR43_MainWindow::showWirelessReport(const RequestData& data)
{
    if (!m_widgetWireless)
        return;
    if (data.function == 1)
        m_widgetWireless->set_Data(data.payload);
    else if (data.function == 2)
        m_widgetWireless->set_Data_One(data.payload);
}
