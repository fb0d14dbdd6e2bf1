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
    auto* wireless = new WidgetWireless(this);
    wireless->hide();
    setPage(WirelessPageIndex, wireless);
    connect(wireless, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(wireless, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
}

void DR43_MainWindow::requestWirelessChannels()
{
    sendRequest(RequestData::read(0, RegisterId::Wireless));
}

void DR43_MainWindow::showWirelessReport(const RequestData& data)
{
    WidgetWireless* wireless = wirelessPage();
    if (!wireless)
        return;
    if (data.function == 1)
        wireless->set_Data(data.payload);
    else if (data.function == 2)
        wireless->set_Data_One(data.payload);
}
