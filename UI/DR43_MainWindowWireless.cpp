#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/WidgetWireless.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

// The wireless microphone page: page 9, built hidden on first use or while the window
// idles, its writes relayed like every page's, asked for its four positions when it is
// shown, and handed the unit's reports of parameter 650 (form 1: four records, form 2:
// one), kept in its slot until it is built.

Page* DR43_MainWindow::buildWirelessPage()
{
    qDebug() << "建立无线页面";
    auto* wireless = new WidgetWireless(this);
    stackAsAtStart(wireless, WirelessPageIndex);
    return wireless;
}

void DR43_MainWindow::requestWirelessChannels()
{
    sendRequest(RequestData::read(0, RegisterId::Wireless));
}

void DR43_MainWindow::showWirelessReport(const RequestData& data)
{
    if (data.function == 1 || data.function == 2)
        showPageValue(WirelessPageIndex, keptValueOf(data));
}

void DR43_MainWindow::applyWirelessValue(WidgetWireless* page, const KeptValue& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(value.payload.constData());
    if (value.function == 1)
        page->set_Data(bytes);
    else if (value.function == 2)
        page->set_Data_One(bytes);
}
