#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/ChannelLinks.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/MainWindowState.h"
#include "UI/OutputChannels.h"
#include "UI/PageRecordTransfer.h"
#include "UI/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>

#include <cstring>

// Where the four output pages, the channel strip and the seat page meet the window. The
// main output page is index 3 (record block 5); the surround, centre and subwoofer pages
// are indexes 4, 5 and 6 (blocks 8, 6 and 7).

namespace {

constexpr int MainOutPage = 3; // index in the page list

struct Slot
{
    int index; // in the page list
    int block; // of id 636
};

// The surround, centre and subwoofer pages in the order the window visits them for
// focus and language.
constexpr Slot kSlots[] = { { 5, PageRecordTransfer::CenterBlock }, { 4, PageRecordTransfer::SurroundBlock },
    { 6, PageRecordTransfer::SubBlock } };

OutputRecord::Bytes recordOf(OutputPage* page)
{
    if (auto* p = qobject_cast<WidgetSurround*>(page))
        return p->get_Surround_Data();
    if (auto* p = qobject_cast<WidgetCenter*>(page))
        return p->get_Center_Data();
    if (auto* p = qobject_cast<WidgetSub*>(page))
        return p->get_Sub_Data();
    return {};
}

void applyRecord(OutputPage* page, const uint8_t* record)
{
    if (auto* p = qobject_cast<WidgetSurround*>(page))
        p->set_Surround_Data(record);
    else if (auto* p = qobject_cast<WidgetCenter*>(page))
        p->set_Center_Data(record);
    else if (auto* p = qobject_cast<WidgetSub*>(page))
        p->set_Sub_Data(record);
}

float floatAt(const uint8_t* p)
{
    float v = 0.0f;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

OutputPage* DR43_MainWindow::outputPageAt(int index) const
{
    if (index == 4)
        return m_widgetSurround;
    if (index == 5)
        return m_widgetCenter;
    if (index == 6)
        return m_widgetSub;
    return nullptr;
}

QList<OutputPage*> DR43_MainWindow::surroundCentreSub() const
{
    QList<OutputPage*> pages;
    for (const Slot& slot : kSlots)
        if (OutputPage* page = outputPageAt(slot.index))
            pages.append(page);
    return pages;
}

void DR43_MainWindow::buildOutputPages()
{
    m_widgetMainOutPut = new WidgetMainOutPut(this);
    m_widgetMainOutPut->hide();
    m_widgetMainOutPut->setAllEnable(true);
    m_pages[MainOutPage] = m_widgetMainOutPut;

    m_widgetSurround = new WidgetSurround(this);
    m_widgetCenter = new WidgetCenter(this);
    m_widgetSub = new WidgetSub(this);
    setPage(4, m_widgetSurround);
    setPage(5, m_widgetCenter);
    setPage(6, m_widgetSub);
    for (OutputPage* page : surroundCentreSub())
        page->hide();
}

void DR43_MainWindow::connectOutputPages()
{
    WidgetMainOutPut* main = m_widgetMainOutPut;
    connect(main, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(main, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(main, &WidgetMainOutPut::evt_EQPass, this, &DR43_MainWindow::on_EQPass);
    connect(main, &WidgetMainOutPut::evt_Tips, this, &DR43_MainWindow::on_Tips);
    connect(main, &WidgetMainOutPut::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
    connect(main, &WidgetMainOutPut::evt_Delay, this, &DR43_MainWindow::on_Sound_Delay);
    for (OutputPage* page : surroundCentreSub()) {
        connect(page, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
        connect(page, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
        connect(page, &OutputPage::evt_EQPass, this, &DR43_MainWindow::on_EQPass);
        connect(page, &OutputPage::evt_Tips, this, &DR43_MainWindow::on_Tips);
        connect(page, &OutputPage::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
        connect(page, &OutputPage::evt_Delay, this, &DR43_MainWindow::on_Sound_Delay);
    }
}

bool DR43_MainWindow::readOutputPageRecord(int block, uint8_t* record, int size)
{
    if (!record || size < OutputRecord::Size)
        return false;
    if (block == PageRecordTransfer::MainOutBlock) {
        const OutputPageRecord r = m_widgetMainOutPut->get_MainOutPut_Data().toRecord();
        std::memcpy(record, r.bytes.data(), OutputRecord::Size);
        return true;
    }
    for (const Slot& slot : kSlots) {
        OutputPage* page = outputPageAt(slot.index);
        if (slot.block != block || !page)
            continue;
        const OutputRecord::Bytes bytes = recordOf(page);
        std::memcpy(record, bytes.data(), bytes.size());
        return true;
    }
    return false;
}

bool DR43_MainWindow::applyOutputPageRecord(int block, const uint8_t* record, int length)
{
    if (block == PageRecordTransfer::MainOutBlock) {
        m_widgetMainOutPut->setRecordBytes(record, length);
        return true;
    }
    for (const Slot& slot : kSlots) {
        if (slot.block != block)
            continue;
        OutputPage* page = outputPageAt(slot.index);
        // A short record would be read past its end.
        if (!page || !record || length < OutputRecord::Size)
            return false;
        applyRecord(page, record);
        return true;
    }
    return false;
}

WidgetCurveConfig* DR43_MainWindow::outputPageCurveConfig(int index) const
{
    if (index == MainOutPage)
        return m_widgetMainOutPut->curveConfig();
    if (OutputPage* page = outputPageAt(index))
        return page->curveConfig();
    return nullptr;
}

void DR43_MainWindow::refreshOutputPageView(int index)
{
    if (index == MainOutPage) {
        m_widgetMainOutPut->refreshPEQView();
    } else if (OutputPage* page = outputPageAt(index)) {
        if (page == m_widgetSub)
            page->on_ClearFocus();
        page->refreshPEQView();
    }
}

void DR43_MainWindow::setOutputPagesAllEnable(bool enabled)
{
    m_widgetMainOutPut->setAllEnable(enabled);
    for (int index : { 4, 5, 6 })
        if (OutputPage* page = outputPageAt(index))
            page->setAllEnable(enabled);
}

void DR43_MainWindow::clearOutputPagesFocusAfter(bool afterWorkMode)
{
    if (!afterWorkMode) {
        if (m_widgetSub)
            m_widgetSub->on_ClearFocus();
        return;
    }
    m_widgetMainOutPut->on_ClearFocus();
    if (m_widgetCenter) {
        m_widgetCenter->on_ClearFocus();
        m_widgetCenter->curve()->m_painting->on_Move_ShowInfoTips();
    }
    if (m_widgetSurround)
        m_widgetSurround->on_ClearFocus();
    if (m_widgetSub) {
        m_widgetSub->curve()->m_painting->on_Move_ShowInfoTips();
        m_widgetSub->on_ClearFocus();
        m_widgetSub->clearAllFocus();
    }
}

void DR43_MainWindow::clearOutputPagesAllFocus()
{
    m_widgetMainOutPut->clearAllFocus();
    for (OutputPage* page : surroundCentreSub())
        page->clearAllFocus();
}

void DR43_MainWindow::storeOutputPageDelay(int num, int val)
{
    switch (num) {
    case 4:
        m_widgetMainOutPut->m_leftDelay = val;
        break;
    case 5:
        m_widgetMainOutPut->m_rightDelay = val;
        break;
    case 8:
    case 16:
        if (m_widgetSurround)
            m_widgetSurround->setDelayMemory(num == 8 ? 0 : 1, val);
        break;
    case 6:
        if (m_widgetCenter)
            m_widgetCenter->setDelayMemory(0, val);
        break;
    case 7:
        if (m_widgetSub)
            m_widgetSub->setDelayMemory(0, val);
        break;
    default:
        break;
    }
}

void DR43_MainWindow::setOutputPagesLanguage(int language)
{
    m_widgetMainOutPut->setLanguage(language);
    if (m_widgetCenter)
        m_widgetCenter->setLanguage(language);
    if (m_widgetSub)
        m_widgetSub->setLanguage(language);
    if (m_widgetSurround)
        m_widgetSurround->setLanguage(language);
}

void DR43_MainWindow::setOutputPagesWindowState(bool maximized)
{
    if (maximized)
        m_widgetMainOutPut->showWindowMaximized();
    else
        m_widgetMainOutPut->showWindowNormal();
    for (OutputPage* page : surroundCentreSub()) {
        if (maximized)
            page->showWindowMaximized();
        else
            page->showWindowNormal();
    }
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
