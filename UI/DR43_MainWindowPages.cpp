#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/InputPage.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/OutputPage.h"
#include "UI/Page.h"
#include "UI/PageWarm.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSound.h"
#include "UI/WidgetSystem.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetWireless.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QDebug>
#include <QPixmap>
#include <QTimer>

#include <cstring>
#include <iterator>

namespace {

// The output pages in the order their focus is cleared: main output, centre, surround,
// subwoofer.
constexpr int kFocusOrder[] = { 3, 5, 4, 6 };

} // namespace

// Where the pages of the input, output and system subsystems meet the window.
//
// Each page's own code builds the page here and fills in its calls; while a page is
// not built (its pointer null) every hook below leaves it out and does nothing else. The
// window's own logic (page store, bank switch, backups, send-all, mode-file cache) is
// built on these hooks and needs nothing more from a page.
//
// Page list, in navigation order (index: page; the music and main output pages built in
// buildPages, the others on first use or while the shown window idles, stacked as
// when all were built there; all hidden but the music page; each
// placed with setPage):
//   0 WidgetMusic, 1 WidgetMic, 2 WidgetEffect, 3 WidgetMainOutPut, 4 WidgetSurround,
//   5 WidgetCenter, 6 WidgetSub, 7 WidgetSound, 8 WidgetSystem, 9 WidgetWireless.
// Page records by block: 0 music, 1 microphone, 3 echo, 4 reverb (both the effect page),
// 5 main output, 6 centre, 7 subwoofer, 8 surround.
// The routing page WidgetRouteSetting is placed at (8, 56), hidden.

void DR43_MainWindow::buildPages()
{
    for (PageSlot& slot : m_slots)
        slot.page = nullptr;
    // The microphone, effect and sound-field pages, the surround, centre and subwoofer
    // pages, the system and the wireless page are built on first use.
    for (int index : { 1, 2, 7 })
        m_slots[size_t(index)].build = [this, index] { return buildInputPage(index); };
    for (int index : { 4, 5, 6 })
        m_slots[size_t(index)].build = [this, index] { return buildOutputPage(index); };
    m_slots[8].build = [this] { return buildSystemPage(); };
    m_slots[WirelessPageIndex].build = [this] { return buildWirelessPage(); };
    buildInputPages();
    buildOutputPages();
    keepSystemPageStart();
}

void DR43_MainWindow::connectPages()
{
    // Each page relays Widget::evt_dataChanged / evt_systemFunc through relayDataChanged /
    // relaySystemFunc and connects its own signals to the window's slots (evt_Tips to
    // on_Tips, evt_EQPass to on_EQPass, evt_Sound_Delay to on_Change_Delay, evt_Delay to
    // on_Sound_Delay, the system page's volume limits, backups, send-all, read-all and
    // focus, the music page's evt_work_mode / evt_work_Select).
    connectInputPages();
    connectPage(builtPage(3));
}

Widget* DR43_MainWindow::page(int index)
{
    if (index < 0 || index >= PageCount)
        return nullptr;
    const PageSlot& slot = m_slots[size_t(index)];
    if (slot.page || !slot.build)
        return slot.page;
    return buildSlotPage(index);
}

Page* DR43_MainWindow::buildSlotPage(int index)
{
    Page* page = nullptr;
    constructAsAtStart([&] { page = m_slots[size_t(index)].build(); });
    page->hide();
    setPage(index, page);
    replayKept(index);
    connectPage(page);
    return page;
}

void DR43_MainWindow::replayKept(int index)
{
    // What reached the page's slot before it was built, as if the page had been there: the
    // window's state first, then what came from the unit, each record in the bank it came
    // in; its writes go nowhere yet.
    const PageSlot& slot = m_slots[size_t(index)];
    Page* page = slot.page;
    if (slot.language >= 0)
        page->setLanguage(slot.language);
    if (slot.enabled >= 0)
        page->setPageEnabled(slot.enabled != 0);
    QWidget* music = builtPage(0);
    const bool placed = slot.placed && index < 7 && music;
    if (placed) {
        auto* curve = music->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly);
        syncEqualiserPage(page, music->geometry(), curve ? curve->geometry() : QRect());
    }
    if (slot.handles >= 0)
        restyleEqualiserPage(index, slot.handles != 0);
    const bool disco = g_isDiscoMode;
    for (int block : page->recordBlocks()) {
        const QByteArray kept = slot.records.value(block);
        if (kept.isEmpty())
            continue;
        g_isDiscoMode = slot.disco;
        page->applyRecord(block, reinterpret_cast<const uint8_t*>(kept.constData()), kept.size());
        g_isDiscoMode = disco;
    }
    if (WidgetCurveConfig* editor = page->bandEditor(); editor && slot.passKept) {
        editor->m_singPass = slot.pass[0];
        editor->m_discoPass = slot.pass[1];
    }
    for (int o = 0; o < 2; ++o)
        page->setDelayMemory(o, slot.delays[size_t(o)]);
    for (int k = 0; k < int(slot.speakerDelays.size()); ++k)
        if (slot.speakerDelaySet[size_t(k)])
            page->followDelay(InputRules::speakers()[size_t(k)].num, slot.speakerDelays[size_t(k)]);
    if (auto* system = qobject_cast<WidgetSystem*>(page); system && slot.backupNames)
        system->showBackupNames(*slot.backupNames);
    for (const KeptValue& value : slot.values)
        applyPageValue(page, value);
    m_slots[size_t(index)].values.clear();
    recordLatePage(page, placed);
}

void DR43_MainWindow::connectPage(Page* page)
{
    connect(page, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    if (auto* sound = qobject_cast<WidgetSound*>(page)) {
        connect(sound, &WidgetSound::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
        return;
    }
    connect(page, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    if (auto* input = qobject_cast<InputPage*>(page))
        connect(input, &InputPage::evt_Tips, this, &DR43_MainWindow::on_Tips);
    if (auto* output = qobject_cast<OutputPageFace*>(page)) {
        connect(output, &OutputPageFace::evt_EQPass, this, &DR43_MainWindow::on_EQPass);
        connect(output, &OutputPageFace::evt_Tips, this, &DR43_MainWindow::on_Tips);
        connect(output, &OutputPageFace::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
        connect(output, &OutputPageFace::evt_Delay, this, &DR43_MainWindow::on_Sound_Delay);
    }
    if (auto* system = qobject_cast<WidgetSystem*>(page)) {
        connect(system, &WidgetSystem::evt_Music_Volume, this, &DR43_MainWindow::on_Music_Volume_Max);
        connect(system, &WidgetSystem::evt_Mic_Volume, this, &DR43_MainWindow::on_Mic_Volume);
        connect(system, &WidgetSystem::evt_Echo_Volume, this, &DR43_MainWindow::on_Echo_Volume);
        connect(system, &WidgetSystem::evt_RealData, this, &DR43_MainWindow::evt_RealData);
        connect(system, &WidgetSystem::evt_saveFile, this, &DR43_MainWindow::on_saveFile);
        connect(system, &WidgetSystem::evt_loadFile, this, &DR43_MainWindow::on_loadFile);
        connect(system, &WidgetSystem::evt_PC_Send_Data, this, &DR43_MainWindow::on_PC_Send_Data);
        connect(system, &WidgetSystem::evt_ClearFocus, this, &DR43_MainWindow::on_ClearFocus);
    }
}

DR43_MainWindow::KeptValue DR43_MainWindow::keptValueOf(const RequestData& data, int limit)
{
    // The pages read at most a form-1 wireless report (20 bytes) of a payload.
    constexpr int Least = 32;
    const int size = qBound(Least, data.payloadLength, int(RequestData::PayloadSize));
    return KeptValue { data.id, data.function, QByteArray(reinterpret_cast<const char*>(data.payload), size), limit };
}

void DR43_MainWindow::showPageValue(int index, const KeptValue& value)
{
    PageSlot& slot = m_slots[size_t(index)];
    if (!slot.page) {
        slot.values.append(value);
        // A window that never idles keeps no more than this: the page takes them built.
        constexpr int MostKept = 256;
        if (slot.values.size() < MostKept)
            return;
        page(index);
        return;
    }
    applyPageValue(slot.page, value);
}

void DR43_MainWindow::applyPageValue(Page* page, const KeptValue& value)
{
    if (auto* system = qobject_cast<WidgetSystem*>(page))
        applySystemValue(system, value);
    else if (auto* wireless = qobject_cast<WidgetWireless*>(page))
        applyWirelessValue(wireless, value);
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
    // The slots in navigation order, then the routing view: one step per turn of the
    // event loop, a page built on first use built, then every page drawn off screen while
    // hidden, which lays it out, polishes it and decodes its pictures so that its first
    // switch costs what a later one does. Last the bottom bar is built (never on show).
    for (int index = 0; index <= PageCount + 1; ++index) {
        const int step = index < PageCount ? index : index == PageCount ? RoutingIdleStep : BottomBarIdleStep;
        if (m_pagesWarmed.contains(step))
            continue;
        if (step == BottomBarIdleStep) {
            bottomBar();
            m_pagesWarmed.insert(step);
        } else if (step == RoutingIdleStep && m_routeSetting && !m_routeSetting->routeInput()->isBuilt()) {
            // The user's focus walk stays as it is until the view is shown.
            UIFocusGroups* ui = UIFocusGroups::getInstance();
            const UIFocusGroups::FocusState focus = ui->saveFocusState();
            m_routeSetting->ensureBuilt();
            ui->restoreFocusState(focus);
        } else if (step != RoutingIdleStep && !isPageBuilt(step) && m_slots[size_t(step)].build) {
            page(step);
        } else {
            QWidget* built = step == RoutingIdleStep ? static_cast<QWidget*>(m_routeSetting) : builtPage(step);
            if (built && built->isHidden())
                PageWarm::drawOffScreen(built);
            m_pagesWarmed.insert(step);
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
    const int index = pageIndexOf(widget);
    return index >= 0 && index < 7;
}

Page* DR43_MainWindow::builtPage(int index) const
{
    return index >= 0 && index < PageCount ? m_slots[size_t(index)].page : nullptr;
}

int DR43_MainWindow::pageIndexOf(const QWidget* widget) const
{
    for (int index = 0; index < PageCount; ++index)
        if (widget && m_slots[size_t(index)].page == widget)
            return index;
    return -1;
}

WidgetMainOutPut* DR43_MainWindow::mainOutPut() const
{
    return pageAt<WidgetMainOutPut>(3);
}

WidgetSystem* DR43_MainWindow::systemPage()
{
    return qobject_cast<WidgetSystem*>(page(8));
}

WidgetWireless* DR43_MainWindow::wirelessPage()
{
    return qobject_cast<WidgetWireless*>(page(WirelessPageIndex));
}

int DR43_MainWindow::pageOfBlock(int block)
{
    // Blocks 0 music, 1 microphone, 3 echo and 4 reverb (effect), 5 main output,
    // 6 centre, 7 subwoofer, 8 surround; 2 has no record.
    static constexpr int kPages[] = { 0, 1, -1, 2, 2, 3, 5, 6, 4 };
    return block >= 0 && block < int(std::size(kPages)) ? kPages[block] : -1;
}

bool DR43_MainWindow::readPageRecord(int block, uint8_t* record, int size)
{
    const int index = pageOfBlock(block);
    if (index < 0)
        return false;
    if (Page* page = builtPage(index))
        return page->readRecord(block, record, size);
    return readKeptRecord(block, record, size);
}

bool DR43_MainWindow::readKeptRecord(int block, uint8_t* record, int size)
{
    // As the page would give it back, by its class's rule: an input page the record it
    // keeps, else a new page's; an output page its controls after showing what it keeps.
    const int index = pageOfBlock(block);
    if (index < 0 || !record)
        return false;
    const PageSlot& slot = m_slots[size_t(index)];
    const QByteArray kept = slot.records.value(block);
    if (index == 1 || index == 2) {
        const QByteArray bytes = kept.isEmpty() ? InputPage::newPageRecord(block) : kept;
        std::memcpy(record, bytes.constData(), size_t(qMin(size, int(bytes.size()))));
        return true;
    }
    if (size < OutputRecord::Size || index < 4 || index > 6)
        return false;
    const OutputRecord::Record shown = kept.isEmpty()
        ? OutputPage::newPageRecord(index + 1)
        : OutputRecord::decode(reinterpret_cast<const uint8_t*>(kept.constData()));
    const OutputRecord::Bytes bytes = OutputPage::readBack(index + 1, shown, slot.disco, slot.pass, slot.delays);
    std::memcpy(record, bytes.data(), bytes.size());
    return true;
}

void DR43_MainWindow::keepRecord(int block, const uint8_t* record, int length)
{
    // As the store holds it, and the bank it came in.
    const int index = pageOfBlock(block);
    PageRecordTransfer::Slot store;
    if (index < 0 || !record || !PageRecordTransfer::slotOf(block, &store) || length < store.size)
        return;
    PageSlot& slot = m_slots[size_t(index)];
    slot.records[block] = QByteArray(reinterpret_cast<const char*>(record), store.size);
    slot.disco = g_isDiscoMode;
    if (index < 4 || index > 6)
        return;
    // An output page keeps its bank's pass; its set-data reports its delays to the other
    // pages, which cannot wait for it.
    const OutputRecord::Record r = OutputRecord::decode(record);
    slot.pass[g_isDiscoMode ? 1 : 0] = r.half(g_isDiscoMode).peqPass;
    slot.passKept = true;
    const int outputs[3][2] = { { 8, 16 }, { 6, 0 }, { 7, 0 } };
    for (int o = 0; o < 2; ++o)
        if (const int num = outputs[index - 4][o])
            on_Sound_Delay(num, r.delay[size_t(o)]);
}

void DR43_MainWindow::applyPageRecord(int block, const uint8_t* record, int length)
{
    // The page's set-data function of the block shows the record without sending; a page
    // not built yet keeps it for when it is.
    const int index = pageOfBlock(block);
    if (index < 0)
        return;
    if (Page* page = builtPage(index))
        page->applyRecord(block, record, length);
    else
        keepRecord(block, record, length);
}

WidgetCurveConfig* DR43_MainWindow::pageCurveConfig(int index) const
{
    Page* page = builtPage(index);
    return page ? page->bandEditor() : nullptr;
}

void DR43_MainWindow::refreshPageView(int index)
{
    if (Page* page = builtPage(index))
        page->refreshView();
}

void DR43_MainWindow::setOutputPagesEnabled(bool enabled)
{
    // The main-output, surround, centre and subwoofer pages follow; the others ignore it.
    for (PageSlot& slot : m_slots) {
        slot.enabled = enabled ? 1 : 0;
        if (slot.page)
            slot.page->setPageEnabled(enabled);
    }
}

void DR43_MainWindow::clearOutputPagesFocus(bool afterWorkMode)
{
    const Page::FocusReason reason = afterWorkMode ? Page::FocusReason::WorkMode : Page::FocusReason::BankSwitch;
    for (int index : kFocusOrder)
        if (Page* page = builtPage(index))
            page->clearFocusFor(reason);
}

void DR43_MainWindow::setPagesLanguage(int language)
{
    // Music, microphone, effect, main output, centre, subwoofer, surround, system.
    for (int index : { 0, 1, 2, 3, 5, 6, 4, 7, 8, 9 }) {
        PageSlot& slot = m_slots[size_t(index)];
        slot.language = language;
        if (slot.page)
            slot.page->setLanguage(language);
    }
}

void DR43_MainWindow::setPagesWindowState(bool maximized)
{
    for (int index = 0; index < PageCount; ++index)
        if (Page* page = builtPage(index))
            page->setWindowState(maximized);
}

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
    for (int index : { 0, 1, 2, 3, 5, 4, 6, 7, 8, 9 })
        if (Page* page = builtPage(index))
            page->clearFocusFor(Page::FocusReason::Any);
}

void DR43_MainWindow::showRoutePage(bool visible)
{
    if (!m_routeSetting)
        return;
    // The cells and their focus group exist before the group becomes current.
    if (visible) {
        m_routeSetting->ensureBuilt();
        ShowPaint::showAsOneRepaint(m_routeSetting);
    } else {
        m_routeSetting->hide();
    }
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
    WidgetChannel_2* strip = bottomBar()->channelStrip();
    strip->clearChannelLink();
    strip->sendChannelLink();
}

void DR43_MainWindow::on_ClearFocus()
{
    qDebug() << "DR43_MainWindow::on_ClearFocus-------------------";
    if (WidgetMainOutPut* main = mainOutPut())
        main->on_ClearFocus();
}
