#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/InputPage.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSound.h"
#include "UI/WidgetTitle_2.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QTranslator>

#include <cstring>

// The input pages' share of the page hooks: music (index 0), microphone (1), effect (2),
// sound field (7) and the routing page. Only the music page, on show at start, is built
// with the window; the microphone, effect and sound-field pages are built on first use
// through page(index). Until then their slot keeps the records, delays and orders that
// reach them (records in the form g_pageRecords holds them) and replays them when they
// are built, so they come out as if they had been there from the start.

void DR43_MainWindow::buildRoutePage()
{
    m_routeSetting = new WidgetRouteSetting(this);
    m_routeSetting->move(8, 56);
    m_routeSetting->hide();
    connect(m_routeSetting, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(m_routeSetting, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
}

void DR43_MainWindow::buildInputPages()
{
    // The music page is on show at start; the microphone, effect and sound-field pages
    // are built when first needed (page(index)).
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const UIFocusGroups::FocusState focus = ui->saveFocusState();
    ui->restoreFocusState(UIFocusGroups::FocusState());
    setPage(0, new WidgetMusic(this));
    ui->restoreFocusState(focus);
    // The others are built and drawn off screen one step per turn of the event loop
    // once the window has been painted and the link idles (startIdleBuild), so a first
    // switch finds them ready.
}

void DR43_MainWindow::connectInputPages()
{
    auto* music = pageAt<WidgetMusic>(0);
    connectPage(music);
    connect(music, &WidgetMusic::evt_work_mode, this, &DR43_MainWindow::on_work_mode);
    connect(music, &WidgetMusic::evt_work_Select, this, &DR43_MainWindow::on_work_Select);
}

Page* DR43_MainWindow::buildInputPage(int index)
{
    qDebug() << "建立输入页面" << index;
    Page* page = nullptr;
    if (index == 1)
        page = new WidgetMic(this);
    else if (index == 2)
        page = new WidgetEffect(this);
    else
        page = new WidgetSound(this);
    // Under everything built after the pages at start (output pages, mode buttons, bars).
    if (QWidget* main = builtPage(3))
        ShowPaint::stackUnder(page, main);
    return page;
}

void DR43_MainWindow::recordLatePage(QWidget* page, bool placedForPresentSize)
{
    if (placedForPresentSize) {
        RadioUSerData::record(page, width(), height());
        return;
    }
    RadioUSerData::record(page, DesignWidth, DesignHeight);
    if (size() != QSize(DesignWidth, DesignHeight))
        if (const RadioUSerData* r = RadioUSerData::of(page))
            page->setGeometry(proportionalGeometry(*r, width(), height()));
}

void DR43_MainWindow::showInputSystemValue(int id, const RequestData& data)
{
    auto* music = pageAt<WidgetMusic>(0);
    if (!music)
        return;
    if (id == RegisterId::MusicInputGain)
        music->setMusic_Input_Gain(data.u16(0));
    else if (id == RegisterId::MusicInputPort)
        music->setMusic_OutIn_Prot(data.u16(0));
}

void DR43_MainWindow::syncPageGeometry()
{
    // The seven equaliser pages share the music page's (or the page on show's) geometry.
    QWidget* music = builtPage(0);
    if (!music)
        return;
    if (size() == m_windowRect.size()) {
        music->setGeometry(m_musicRect);
    } else if (m_windowRect.width() > 0 && m_windowRect.height() > 0) {
        const double fx = double(width()) / m_windowRect.width();
        const double fy = double(height()) / m_windowRect.height();
        music->setGeometry(int(m_musicRect.x() * fx), int(m_musicRect.y() * fy), int(m_musicRect.width() * fx),
            int(m_musicRect.height() * fy));
    }
    QWidget* source = isEqualiserPage(m_currentWidget) ? m_currentWidget : music;
    const QRect r = source->geometry();
    auto* sourceCurve = source->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly);
    const QRect r2 = sourceCurve ? sourceCurve->geometry() : QRect();
    for (int i = 0; i < 7; ++i)
        if (QWidget* page = builtPage(i))
            syncEqualiserPage(page, r, r2);
    for (PageSlot& slot : m_slots)
        slot.placed = true;
    if (m_currentWidget)
        m_currentWidget->show();
}

void DR43_MainWindow::syncEqualiserPage(QWidget* page, const QRect& pageRect, const QRect& curveRect)
{
    page->setGeometry(pageRect);
    if (auto* curve = page->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (curveRect.isValid())
            curve->setGeometry(curveRect);
        curve->m_painting->updateCoordinate();
    }
}

void DR43_MainWindow::restylePageHandles(bool maximized)
{
    for (PageSlot& slot : m_slots)
        slot.handles = maximized ? 1 : 0;
    for (int i = 0; i < 7; ++i)
        restyleEqualiserPage(i, maximized);
}

void DR43_MainWindow::restyleEqualiserPage(int index, bool maximized)
{
    // Band handles and crossover handles (2050 high-pass, 2049 low-pass) by page.
    struct Handles
    {
        int bands;
        bool highPass;
        bool lowPass;
    };
    const Handles table[7] = { { 7, true, false }, { 15, true, false }, { 3, true, true }, { 5, false, false },
        { 3, true, false }, { 3, true, false }, { 3, true, true } };
    QWidget* page = builtPage(index);
    auto* curve = page ? page->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!curve || index < 0 || index > 6)
        return;
    const QString& band = m_handleStyles[maximized ? 1 : 0];
    const QString& crossover = m_handleStyles[maximized ? 3 : 2];
    const Handles& h = table[index];
    const auto& handles = curve->m_painting->buttons();
    for (int b = 1; b <= h.bands; ++b)
        if (PushButtonEQ* button = handles.value(b, nullptr))
            PushButtonEQ::setEQButtonStyleSheets(button, band, band);
    for (int id : { h.highPass ? 2050 : 0, h.lowPass ? 2049 : 0 })
        if (PushButtonEQ* button = id ? handles.value(id, nullptr) : nullptr)
            PushButtonEQ::setEQButtonStyleSheets(button, crossover, crossover);
}
