#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Model/ChannelLinks.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/GeneralRecordHead.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputChannels.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

#include <algorithm>
#include <cstring>

// Where the four output pages, the channel strip and the seat page meet the window. The
// main output page is index 3 (record block 5); the surround, centre and subwoofer pages
// are indexes 4, 5 and 6 (blocks 8, 6 and 7).
//
// The surround, centre and subwoofer pages are built on first use (page(index)). Until then their slot keeps what
// reaches them and replays it when they are built; their record is answered from it, as the page would give it back
// (DR43_MainWindowPages.cpp).

namespace {

constexpr int MainOutPage = 3; // index in the page list

} // namespace

void DR43_MainWindow::buildOutputPages()
{
    auto* main = new WidgetMainOutPut(this);
    main->hide();
    main->setAllEnable(true);
    setPage(MainOutPage, main);
}

Page* DR43_MainWindow::buildOutputPage(int index)
{
    qDebug() << "建立输出页面" << index;
    OutputPage* page = nullptr;
    if (index == 4)
        page = new WidgetSurround(this);
    else if (index == 5)
        page = new WidgetCenter(this);
    else
        page = new WidgetSub(this);
    stackAsAtStart(page, index);
    return page;
}

void DR43_MainWindow::stackAsAtStart(Page* page, int index)
{
    // Where a page after the main output page stood at start: over the main output page
    // and the pages after it built before it, under everything else.
    const QObjectList& siblings = children();
    for (int i = siblings.indexOf(builtPage(MainOutPage)) + 1; i > 0 && i < siblings.size(); ++i) {
        auto* above = qobject_cast<QWidget*>(siblings.at(i));
        const int at = pageIndexOf(above);
        if (above && above != page && !(at > MainOutPage && at < index)) {
            ShowPaint::stackUnder(page, above);
            chainBefore(page, above);
            break;
        }
    }
}

void DR43_MainWindow::chainBefore(QWidget* page, QWidget* next)
{
    // Tab reaches the page's controls where it did when the page was built at start: after
    // the controls built before it, before those built after it (next and on).
    QWidget* previous = next->previousInFocusChain();
    while (previous != this && previous->focusPolicy() == Qt::NoFocus)
        previous = previous->previousInFocusChain();
    if (previous == this)
        return;
    QList<QWidget*> controls;
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow())
            continue;
        // One that takes focus inside another moves with it.
        if (std::none_of(controls.cbegin(), controls.cend(), [w](QWidget* c) { return c->isAncestorOf(w); }))
            controls << w;
    }
    for (QWidget* control : qAsConst(controls)) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void DR43_MainWindow::linkPassSwitches()
{
    // The areas with editors so far; later editors link themselves when they are built,
    // and the strip has them built when it needs a switch first.
    for (int channel = 1; channel <= ChannelCount; ++channel)
        linkPassSwitch(channel);
    connect(m_bottomBar->channelStrip(), &WidgetChannel_2::evt_passSwitchNeeded, this, [this](int channel) {
        if (WidgetTop_2* top = channelArea(channel))
            top->ensureEditors();
    });
}

void DR43_MainWindow::linkPassSwitch(int channel)
{
    WidgetTop_2* top = channelTop(channel);
    if (!top || !top->editorsBuilt())
        return;
    if (!m_bottomBar) {
        // The strip copies a pass to the linked channels: the first change builds it.
        PushButtonSwitch* pass = top->curveConfig()->passSwitch();
        connect(pass, &PushButtonSwitch::evt_valueChanged, this, [this, pass] {
            if (!m_bottomBar)
                bottomBar()->channelStrip()->copyPassFrom(pass);
        });
        return;
    }
    WidgetChannelItem_2* item = m_bottomBar->channelStrip()->item(channel);
    if (!item || item->m_passSwitch)
        return;
    item->m_passSwitch = top->curveConfig()->passSwitch();
    connect(item->m_passSwitch, &PushButtonSwitch::evt_valueChanged, m_bottomBar->channelStrip(),
        &WidgetChannel_2::on_passChanged);
}

void DR43_MainWindow::applyLinkRecord(const uint8_t* record, int length)
{
    WidgetBottom_2* bar = bottomBar();
    WidgetChannel_2* strip = bar->channelStrip();
    strip->clearChannelLink();
    if (g_isInputView) {
        if (length >= GeneralRecordHead::InputLinks + InputFreeLink::Size) {
            const InputFreeLink image = InputFreeLink::fromBytes(record + GeneralRecordHead::InputLinks);
            strip->setInputChannelLink(&image);
        }
    } else if (length >= GeneralRecordHead::OutputLinks + FreeLink::Size) {
        const FreeLink image = FreeLink::fromBytes(record + GeneralRecordHead::OutputLinks);
        strip->setChannelLink(&image);
    }
    if (length >= GeneralRecordHead::Size) {
        const GeneralRecordHead head = GeneralRecordHead::decode(RecordView(record, length));
        bar->carPage()->setDelayUnit(head.delayUnit);
        bar->mainVolume()->setMute(head.mute);
        bar->mainVolume()->setVolume(head.volume);
    } else {
        qWarning() << "通用记录过短" << length;
    }
    strip->updateLinkView();
}

void DR43_MainWindow::retranslateStrip(LANGUAGE_NUM language)
{
    if (!m_bottomBar) {
        m_barKept.language = language;
        return;
    }
    m_bottomBar->setLanguage(language);
    m_bottomBar->carPage()->setLanguage(language);
    m_bottomBar->channelStrip()->setLanguage(language);
    m_bottomBar->mainVolume()->setLanguage(language);
}
