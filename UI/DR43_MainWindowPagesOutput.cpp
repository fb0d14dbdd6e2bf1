#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/ChannelLinks.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/MainOutputRules.h"
#include "UI/MainWindowState.h"
#include "UI/OutputChannels.h"
#include "UI/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>

#include <cstring>

// Where the main output page, the channel strip and the seat page meet the window.

namespace {

constexpr int MainOutPage = 3; // index in the page list

float floatAt(const uint8_t* p)
{
    float v = 0.0f;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

void DR43_MainWindow::buildOutputPages()
{
    m_widgetMainOutPut = new WidgetMainOutPut(this);
    m_widgetMainOutPut->hide();
    m_widgetMainOutPut->setAllEnable(true);
    m_pages[MainOutPage] = m_widgetMainOutPut;
}

void DR43_MainWindow::connectOutputPages()
{
    WidgetMainOutPut* page = m_widgetMainOutPut;
    connect(page, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(page, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(page, &WidgetMainOutPut::evt_EQPass, this, &DR43_MainWindow::on_EQPass);
    connect(page, &WidgetMainOutPut::evt_Tips, this, &DR43_MainWindow::on_Tips);
    connect(page, &WidgetMainOutPut::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
    connect(page, &WidgetMainOutPut::evt_Delay, this, &DR43_MainWindow::on_Sound_Delay);
}

void DR43_MainWindow::linkPassSwitches()
{
    // The areas built so far; a later one links itself when it is built, and the strip
    // has one built when it needs its switch first.
    for (auto it = m_channelTops.cbegin(); it != m_channelTops.cend(); ++it)
        linkPassSwitch(it.key());
    connect(m_bottomBar->channelStrip(), &WidgetChannel_2::evt_passSwitchNeeded, this,
        [this](int channel) { channelArea(channel); });
}

void DR43_MainWindow::linkPassSwitch(int channel)
{
    WidgetChannelItem_2* item = m_bottomBar->channelStrip()->item(channel);
    WidgetTop_2* top = m_channelTops.value(channel, nullptr);
    if (!item || !top || item->m_passSwitch)
        return;
    item->m_passSwitch = top->curveConfig()->passSwitch();
    connect(item->m_passSwitch, &PushButtonSwitch::evt_valueChanged, m_bottomBar->channelStrip(),
        &WidgetChannel_2::on_passChanged);
}

void DR43_MainWindow::applyStripRecord(int channel, const uint8_t* record)
{
    // Mute 0, phase 1, gain (float) 2, delay (float) 6, frequency type 23.
    WidgetChannel_2* strip = m_bottomBar->channelStrip();
    strip->setFreqType(channel, record[23]);
    strip->setMute(channel, record[0]);
    strip->setPhase(channel, record[1]);
    strip->setGain(channel, floatAt(record + 2));
    m_bottomBar->carPage()->setDelay(channel, floatAt(record + 6));
}

void DR43_MainWindow::applyLinkRecord(const uint8_t* record, int length)
{
    // The general record: delay unit 7, volume (float) 8, mute 12, output links 36..67,
    // input links 68..139.
    WidgetChannel_2* strip = m_bottomBar->channelStrip();
    strip->clearChannelLink();
    if (g_isInputView) {
        if (length >= 68 + InputFreeLink::Size) {
            const InputFreeLink image = InputFreeLink::fromBytes(record + 68);
            strip->setInputChannelLink(&image);
        }
    } else if (length >= 36 + FreeLink::Size) {
        const FreeLink image = FreeLink::fromBytes(record + 36);
        strip->setChannelLink(&image);
    }
    if (length >= 13) {
        m_bottomBar->carPage()->setDelayUnit(record[7]);
        m_bottomBar->mainVolume()->setMute(record[12]);
        m_bottomBar->mainVolume()->setVolume(floatAt(record + 8));
    } else {
        qWarning() << "通用记录过短" << length;
    }
    strip->updateLinkView();
}

void DR43_MainWindow::retranslateStrip(LANGUAGE_NUM language)
{
    m_bottomBar->carPage()->setLanguage(language);
    m_bottomBar->channelStrip()->setLanguage(language);
}
