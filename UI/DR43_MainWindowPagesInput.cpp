#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/PageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSound.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>

#include <cstring>

// The input pages' share of the page hooks: music (index 0), microphone (1), effect (2),
// sound field (7) and the routing page.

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
    // The pages' band editors register their channels' focus groups from an empty working
    // list, as at start-up; the user's current group stays as it is.
    UIGlobalConfig* ui = UIGlobalConfig::getInstance();
    const UIGlobalConfig::FocusState focus = ui->saveFocusState();
    ui->restoreFocusState(UIGlobalConfig::FocusState());
    m_widgetMusic = new WidgetMusic(this);
    m_widgetSound = new WidgetSound(this);
    m_widgetSound->hide();
    m_widgetMic = new WidgetMic(this);
    m_widgetMic->hide();
    m_widgetEffect = new WidgetEffect(this);
    m_widgetEffect->hide();
    m_pages[0] = m_widgetMusic;
    m_pages[1] = m_widgetMic;
    m_pages[2] = m_widgetEffect;
    m_pages[7] = m_widgetSound;
    ui->restoreFocusState(focus);
}

void DR43_MainWindow::connectInputPages()
{
    for (InputPage* page : { static_cast<InputPage*>(m_widgetMusic), static_cast<InputPage*>(m_widgetMic),
             static_cast<InputPage*>(m_widgetEffect) }) {
        connect(page, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
        connect(page, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
        connect(page, &InputPage::evt_Tips, this, &DR43_MainWindow::on_Tips);
    }
    connect(m_widgetSound, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(m_widgetSound, &WidgetSound::evt_Sound_Delay, this, &DR43_MainWindow::on_Change_Delay);
    connect(m_widgetMusic, &WidgetMusic::evt_work_mode, this, &DR43_MainWindow::on_work_mode);
    connect(m_widgetMusic, &WidgetMusic::evt_work_Select, this, &DR43_MainWindow::on_work_Select);
}

InputPage* DR43_MainWindow::inputPage(int index) const
{
    switch (index) {
    case 0:
        return m_widgetMusic;
    case 1:
        return m_widgetMic;
    case 2:
        return m_widgetEffect;
    default:
        return nullptr;
    }
}

bool DR43_MainWindow::applyInputPageRecord(int block, const uint8_t* record, int length)
{
    using namespace PageRecords;
    switch (block) {
    case 0:
        if (m_widgetMusic && length >= MusicSize)
            m_widgetMusic->set_Music_Data(record);
        return true;
    case 1:
        if (!m_widgetMic || length < MicSize)
            return true;
        // The page is shown for the call when another page is on show.
        if (m_currentWidget != m_widgetMic) {
            m_widgetMic->show();
            m_widgetMic->set_Mic_Data(record);
            m_widgetMic->hide();
        } else {
            m_widgetMic->set_Mic_Data(record);
        }
        return true;
    case 3:
        if (m_widgetEffect && length >= EchoSize)
            m_widgetEffect->set_Echo_Data(record);
        return true;
    case 4:
        if (m_widgetEffect && length >= ReverbSize)
            m_widgetEffect->set_Rverb_Data(record);
        return true;
    default:
        return false;
    }
}

bool DR43_MainWindow::readInputPageRecord(int block, uint8_t* record, int size)
{
    auto copy = [record, size](const auto& r) {
        std::memcpy(record, &r, static_cast<size_t>(qMin<int>(size, static_cast<int>(sizeof r))));
        return true;
    };
    switch (block) {
    case 0:
        return m_widgetMusic && copy(m_widgetMusic->get_Music_Data());
    case 1:
        return m_widgetMic && copy(m_widgetMic->get_Mic_Data());
    case 3:
        return m_widgetEffect && copy(m_widgetEffect->get_Echo_Data());
    case 4:
        return m_widgetEffect && copy(m_widgetEffect->get_Rverb_Data());
    default:
        return false;
    }
}

void DR43_MainWindow::showInputSystemValue(int id, const RequestData& data)
{
    if (!m_widgetMusic)
        return;
    if (id == 623)
        m_widgetMusic->setMusic_Input_Gain(data.u16(0));
    else if (id == 639)
        m_widgetMusic->setMusic_OutIn_Prot(data.u16(0));
}

void DR43_MainWindow::showSoundFieldInputDelay(int num, float ms)
{
    // The write the slot makes reaches the relay while the window drops it.
    const int speaker = m_widgetSound ? WidgetSound::speakerOfNum(num) : -1;
    if (speaker < 0)
        return;
    m_widgetSound->showDelay(speaker, ms);
    m_widgetSound->runDelaySlot(speaker, ms);
}

void DR43_MainWindow::applyRouteSource(int source)
{
    if (m_routeSetting)
        m_routeSetting->routeInput()->setVoiceSource(source);
}

void DR43_MainWindow::syncEqualiserPageGeometry()
{
    QWidget* music = m_pages.value(0);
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
    for (int i = 0; i < 7; ++i) {
        QWidget* page = m_pages.value(i);
        if (!page)
            continue;
        page->setGeometry(r);
        if (auto* curve = page->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (r2.isValid())
                curve->setGeometry(r2);
            curve->m_painting->updateCoordinate();
        }
    }
    if (m_currentWidget)
        m_currentWidget->show();
}

void DR43_MainWindow::restyleEqualiserPageHandles(bool maximized)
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
    const QString& band = m_handleStyles[maximized ? 1 : 0];
    const QString& crossover = m_handleStyles[maximized ? 3 : 2];
    for (int i = 0; i < 7; ++i) {
        QWidget* page = m_pages.value(i);
        auto* curve = page ? page->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        if (!curve)
            continue;
        const auto& handles = curve->m_painting->buttons();
        for (int b = 1; b <= table[i].bands; ++b)
            if (PushButtonEQ* h = handles.value(b, nullptr))
                PushButtonEQ::setEQButtonStyleSheets(h, band, band);
        if (table[i].highPass)
            if (PushButtonEQ* h = handles.value(2050, nullptr))
                PushButtonEQ::setEQButtonStyleSheets(h, crossover, crossover);
        if (table[i].lowPass)
            if (PushButtonEQ* h = handles.value(2049, nullptr))
                PushButtonEQ::setEQButtonStyleSheets(h, crossover, crossover);
    }
}
