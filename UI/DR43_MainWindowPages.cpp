#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/InputPage.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/PageRecords.h"
#include "UI/OutputPage.h"
#include "UI/PageWarm.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSystem.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QDebug>
#include <QPixmap>
#include <QTimer>

#include <cstring>

// Where the pages of the input, output and system subsystems meet the window.
//
// Each page's own code builds the page here and fills in its calls; while a page is
// not built (its pointer null) every hook below leaves it out and does nothing else. The
// window's own logic (page store, bank switch, backups, send-all, mode-file cache) is
// built on these hooks and needs nothing more from a page.
//
// Page list, in navigation order (index: page, built in buildPages in the order
// music, sound field, microphone, effect, main output, surround, centre, subwoofer,
// system, wireless; all hidden but the music page; each placed with setPage):
//   0 WidgetMusic, 1 WidgetMic, 2 WidgetEffect, 3 WidgetMainOutPut, 4 WidgetSurround,
//   5 WidgetCenter, 6 WidgetSub, 7 WidgetSound, 8 WidgetSystem, 9 WidgetWireless.
// Page records by block: 0 music, 1 microphone, 3 echo, 4 reverb (both the effect page),
// 5 main output, 6 centre, 7 subwoofer, 8 surround.
// The routing page WidgetRouteSetting is placed at (8, 56), hidden.

void DR43_MainWindow::buildPages()
{
    m_pages.clear();
    for (int i = 0; i < PageCount; ++i)
        m_pages.append(nullptr);
    buildInputPages();
    buildOutputPages();
    buildSystemPage();
    buildWirelessPage();
}

void DR43_MainWindow::connectPages()
{
    // Each page relays Widget::evt_dataChanged / evt_systemFunc through relayDataChanged /
    // relaySystemFunc and connects its own signals to the window's slots (evt_Tips to
    // on_Tips, evt_EQPass to on_EQPass, evt_Sound_Delay to on_Change_Delay, evt_Delay to
    // on_Sound_Delay, the system page's volume limits, backups, send-all, read-all and
    // focus, the music page's evt_work_mode / evt_work_Select).
    connectInputPages();
    connectOutputPages();
    connectSystemPage();
}

Widget* DR43_MainWindow::page(int index)
{
    if (Widget* built = m_pages.value(index, nullptr))
        return built;
    if (index == 1 || index == 2 || index == 7)
        return buildInputPage(index);
    return outputPage(index);
}

void DR43_MainWindow::buildPagesWhenIdle()
{
    if (!m_pagesBuiltWhenIdle)
        return;
    if (!isVisible() || isLinkWaiting()) {
        // Hidden, or a step would hold up the unit's answer: look again later.
        QTimer::singleShot(IdleRetryMs, this, &DR43_MainWindow::buildPagesWhenIdle);
        return;
    }
    // Microphone, effect, sound field, then surround, centre and subwoofer, then the
    // main output, system and wireless pages and the routing view: one step per turn of the event
    // loop, a build and then a drawing off screen, which lays the page out, polishes it
    // and decodes its pictures so that its first switch costs what a later one does.
    static constexpr int kIdlePages[IdlePageCount] = { 1, 2, 7, 4, 5, 6, 3, 8, WirelessPageIndex, RoutingIdleStep };
    for (int index : kIdlePages) {
        if (m_pagesWarmed.contains(index))
            continue;
        if (index == RoutingIdleStep && m_routeSetting && !m_routeSetting->routeInput()->isBuilt()) {
            // The user's focus walk stays as it is until the view is shown.
            UIFocusGroups* ui = UIFocusGroups::getInstance();
            const UIFocusGroups::FocusState focus = ui->saveFocusState();
            m_routeSetting->routeInput()->ensureBuilt();
            ui->restoreFocusState(focus);
        } else if (index != RoutingIdleStep && !isPageBuilt(index)) {
            page(index);
        } else {
            QWidget* built = index == RoutingIdleStep ? static_cast<QWidget*>(m_routeSetting) : page(index);
            if (built && built->isHidden())
                PageWarm::drawOffScreen(built);
            m_pagesWarmed.insert(index);
        }
        QTimer::singleShot(0, this, &DR43_MainWindow::buildPagesWhenIdle);
        return;
    }
}

void DR43_MainWindow::startIdleBuild()
{
    if (m_idleBuildStarted)
        return;
    m_idleBuildStarted = true;
    QTimer::singleShot(IdleBuildMs, this, &DR43_MainWindow::buildPagesWhenIdle);
}

bool DR43_MainWindow::isLinkWaiting() const
{
    const bool readingAll = m_readAllSince.isValid() && !m_readAllSince.hasExpired(ReadAllWaitMs);
    const bool transferShown = m_loadingDialog && m_loadingDialog->isVisible();
    return m_titleBar->isLinkBusy() || readingAll || m_sendAllRunning || transferShown;
}

bool DR43_MainWindow::isEqualiserPage(QWidget* widget) const
{
    if (!widget)
        return false;
    for (int i = 0; i < 7; ++i)
        if (m_pages.value(i) == widget)
            return true;
    return false;
}

bool DR43_MainWindow::readPageRecord(int block, uint8_t* record, int size)
{
    if (readInputPageRecord(block, record, size))
        return true;
    return readOutputPageRecord(block, record, size);
}

void DR43_MainWindow::applyPageRecord(int block, const uint8_t* record, int length)
{
    // The page's set-data function of the block shows the record without sending.
    if (applyInputPageRecord(block, record, length))
        return;
    applyOutputPageRecord(block, record, length);
}

void DR43_MainWindow::setMainOutputBandFiveFlag(bool on)
{
    m_widgetMainOutPut->curveConfig()->m_clickNum5 = on;
}

WidgetCurveConfig* DR43_MainWindow::pageCurveConfig(int index) const
{
    if (InputPage* page = inputPage(index))
        return page->curveConfig();
    return outputPageCurveConfig(index);
}

void DR43_MainWindow::refreshPageView(int index)
{
    if (InputPage* page = inputPage(index))
        page->refreshPEQView();
    refreshOutputPageView(index);
}

void DR43_MainWindow::setOutputPagesEnabled(bool enabled)
{
    // The main-output, surround, centre and subwoofer pages.
    setOutputPagesAllEnable(enabled);
}

void DR43_MainWindow::clearOutputPagesFocus(bool afterWorkMode)
{
    // afterWorkMode: on_ClearFocus of the main-output, then the centre page; the centre
    // page's curve on_Move_ShowInfoTips; on_ClearFocus of the surround page; the
    // subwoofer page's curve on_Move_ShowInfoTips; on_ClearFocus and clearAllFocus of
    // the subwoofer page. After a bank switch: WidgetSub::on_ClearFocus.
    clearOutputPagesFocusAfter(afterWorkMode);
}

void DR43_MainWindow::storeOutputDelay(int num, int value)
{
    // 4, 5 main output left, right; 6 centre; 7 subwoofer; 8, 16 surround left, right.
    storeOutputPageDelay(num, value);
}

void DR43_MainWindow::showSoundFieldDelay(int num, float ms)
{
    // The sound-field page's speaker slider and edit show ms (on_updateUi), then its slot
    // (on_MusicLeft 4, on_MusicRight 5, on_Center_Delay 6, on_Sub_Delay 7, on_SurLeft 8,
    // on_SurRight 16) moves the speaker; what it writes meanwhile is dropped.
    showSoundFieldInputDelay(num, ms);
}

void DR43_MainWindow::markVolumeLimited(int source, int value)
{
    // WidgetSystem::set_Music_Volume / set_Mic_Volume / set_Echo_Volume (true, value).
    if (source == 0)
        m_widgetSystem->set_Music_Volume(true, value);
    else if (source == 1)
        m_widgetSystem->set_Mic_Volume(true, value);
    else
        m_widgetSystem->set_Echo_Volume(true, value);
}

void DR43_MainWindow::setPagesLanguage(int language)
{
    // Music, microphone, effect, main output, centre, subwoofer, surround, system.
    m_pagesLanguage = language;
    for (int i = 0; i < 3; ++i)
        if (InputPage* page = inputPage(i))
            page->setLanguage(language);
    setOutputPagesLanguage(language);
    m_widgetSystem->setLanguage(language);
}

void DR43_MainWindow::setPagesWindowState(bool maximized)
{
    for (int i = 0; i < 3; ++i) {
        if (InputPage* page = inputPage(i)) {
            if (maximized)
                page->showWindowMaximized();
            else
                page->showWindowNormal();
        }
    }
    setOutputPagesWindowState(maximized);
    if (maximized)
        m_widgetSystem->showWindowMaximized();
    else
        m_widgetSystem->showWindowNormal();
}

void DR43_MainWindow::syncPageGeometry()
{
    // The seven equaliser pages share the music page's (or the page on show's) geometry.
    syncEqualiserPageGeometry();
}

void DR43_MainWindow::restylePageHandles(bool maximized)
{
    restyleEqualiserPageHandles(maximized);
}

void DR43_MainWindow::redrawCurrentPageCurve() { }

void DR43_MainWindow::showSystemValue(int id, const RequestData& data)
{
    // 620 mode names, 622 current mode, 623 music input gain, 624 and 625 passwords,
    // 626 to 631 start volumes and limits on the system page, 639 music input port,
    // 641 user or administrator, 642 key lock, 650 wireless channels.
    showInputSystemValue(id, data);
    showSystemPageValue(id, data);
}

void DR43_MainWindow::clearPageFocus()
{
    for (int i = 0; i < 3; ++i)
        if (InputPage* page = inputPage(i))
            page->clearAllFocus();
    clearOutputPagesAllFocus();
    m_widgetSystem->clearAllFocus();
}

void DR43_MainWindow::showRoutePage(bool visible)
{
    if (!m_routeSetting)
        return;
    // The cells and their focus group exist before the group becomes current.
    if (visible) {
        m_routeSetting->routeInput()->ensureBuilt();
        ShowPaint::showAsOneRepaint(m_routeSetting);
    } else {
        m_routeSetting->hide();
    }
}

void DR43_MainWindow::routeRowOf(int channel, uint8_t* row)
{
    // The 28 bytes of g_routeTable row channel - 1.
    if (channel >= 1 && channel <= InputRules::RouteRows)
        std::memcpy(row, g_routeTable[channel - 1], InputRules::RouteRowBytes);
}

void DR43_MainWindow::applyRouteRow(int channel, const uint8_t* row)
{
    // The routing page's table takes the 28-byte route row of the channel.
    if (m_routeSetting)
        m_routeSetting->routeInput()->set_Route_Data(channel, row);
}

void DR43_MainWindow::stripRecordOf(int channel, uint8_t* record)
{
    // The strip's fields of a channel record; its other fields stay.
    const WidgetChannel_2* strip = m_bottomBar->channelStrip();
    QByteArray bytes(reinterpret_cast<const char*>(record), ModeFile::InputRecordSize);
    ModeFile::ChannelRecord fields = ModeFile::ChannelRecord::fromBytes(bytes);
    fields.mute = uint8_t(strip->getMute(channel));
    fields.phase = uint8_t(strip->getPhase(channel));
    fields.gain = strip->getGain(channel);
    fields.delay = m_bottomBar->carPage()->getDelay(channel);
    fields.freqType = uint8_t(strip->getFreqType(channel));
    bytes = fields.toBytes();
    std::memcpy(record, bytes.constData(), size_t(bytes.size()));
}

void DR43_MainWindow::retranslateRouting()
{
    if (m_routeSetting)
        m_routeSetting->retranslateUi();
}

void DR43_MainWindow::on_soundSourceChanged(int value)
{
    // The routing page's input table shows the inputs of this voice source.
    if (m_routeSetting)
        m_routeSetting->routeInput()->setVoiceSource(value);
}

void DR43_MainWindow::on_resetUI()
{
    qDebug() << "on_resetUI";
    m_bottomBar->channelStrip()->clearChannelLink();
    m_bottomBar->channelStrip()->sendChannelLink();
}

void DR43_MainWindow::on_ClearFocus()
{
    qDebug() << "DR43_MainWindow::on_ClearFocus-------------------";
    m_widgetMainOutPut->on_ClearFocus();
}
