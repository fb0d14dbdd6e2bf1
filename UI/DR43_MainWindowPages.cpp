#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"

#include <QDebug>

// Where the pages of the input, output and system subsystems meet the window.
//
// Each page's own code builds the page here and fills in its calls; while a page is
// absent (its pointer null) every hook below leaves it out and does nothing else. The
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
}

void DR43_MainWindow::connectPages()
{
    // Each page relays Widget::evt_dataChanged / evt_systemFunc through relayDataChanged /
    // relaySystemFunc and connects its own signals to the window's slots (evt_Tips to
    // on_Tips, evt_EQPass to on_EQPass, evt_Sound_Delay to on_Change_Delay, evt_Delay to
    // on_Sound_Delay, the system page's volume limits, backups, send-all, read-all and
    // focus, the music page's evt_work_mode / evt_work_Select).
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
    // The page's get-data record of the block (get_Music_Data, get_Mic_Data,
    // get_Echo_Data, get_Rverb_Data, get_MainOutPut_Data, get_Center_Data, get_Sub_Data,
    // get_Surround_Data), size bytes.
    Q_UNUSED(block)
    Q_UNUSED(record)
    Q_UNUSED(size)
    return false;
}

void DR43_MainWindow::applyPageRecord(int block, const uint8_t* record, int length)
{
    // The page's set-data function of the block shows the record without sending.
    Q_UNUSED(block)
    Q_UNUSED(record)
    Q_UNUSED(length)
}

void DR43_MainWindow::setMainOutputBandFiveFlag(bool on)
{
    // The main-output page's WidgetCurveConfig::m_clickNum5.
    Q_UNUSED(on)
}

WidgetCurveConfig* DR43_MainWindow::pageCurveConfig(int index) const
{
    // The page's WidgetCurveConfig (pages 0 to 6).
    Q_UNUSED(index)
    return nullptr;
}

void DR43_MainWindow::refreshPageView(int index)
{
    Q_UNUSED(index)
}

void DR43_MainWindow::setOutputPagesEnabled(bool enabled)
{
    // setAllEnable of the main-output, surround, centre and subwoofer pages.
    Q_UNUSED(enabled)
}

void DR43_MainWindow::clearOutputPagesFocus(bool afterWorkMode)
{
    // afterWorkMode: on_ClearFocus of the main-output, then the centre page; the centre
    // page's curve on_Move_ShowInfoTips; on_ClearFocus of the surround page; the
    // subwoofer page's curve on_Move_ShowInfoTips; on_ClearFocus and clearAllFocus of
    // the subwoofer page. After a bank switch: WidgetSub::on_ClearFocus.
    Q_UNUSED(afterWorkMode)
}

void DR43_MainWindow::storeOutputDelay(int num, int value)
{
    // 4, 5 main output left, right; 6 centre; 7 subwoofer; 8, 16 surround left, right:
    // the first 16-bit fields of the page's record.
    Q_UNUSED(num)
    Q_UNUSED(value)
}

void DR43_MainWindow::showSoundFieldDelay(int num, float ms)
{
    // The sound-field page's speaker slider and edit show ms (on_updateUi), then its slot
    // (on_MusicLeft 4, on_MusicRight 5, on_Center_Delay 6, on_Sub_Delay 7, on_SurLeft 8,
    // on_SurRight 16) moves the speaker; what it writes meanwhile is dropped.
    Q_UNUSED(num)
    Q_UNUSED(ms)
}

void DR43_MainWindow::markVolumeLimited(int source, int value)
{
    // WidgetSystem::set_Music_Volume / set_Mic_Volume / set_Echo_Volume (true, value).
    Q_UNUSED(source)
    Q_UNUSED(value)
}

void DR43_MainWindow::setPagesLanguage(int language)
{
    // Music, microphone, effect, main output, centre, subwoofer, surround, system.
    Q_UNUSED(language)
}

void DR43_MainWindow::setPagesWindowState(bool maximized)
{
    Q_UNUSED(maximized)
}

void DR43_MainWindow::syncPageGeometry()
{
    // The seven equaliser pages share the music page's (or the page on show's) geometry.
}

void DR43_MainWindow::restylePageHandles(bool maximized)
{
    Q_UNUSED(maximized)
}

void DR43_MainWindow::redrawCurrentPageCurve() { }

void DR43_MainWindow::showSystemValue(int id, const RequestData& data)
{
    // 620 mode names, 622 current mode, 623 music input gain, 624 and 625 passwords,
    // 626 to 631 start volumes and limits on the system page, 639 music input port,
    // 641 user or administrator, 642 key lock, 650 wireless channels.
    Q_UNUSED(id)
    Q_UNUSED(data)
}

void DR43_MainWindow::clearPageFocus() { }

void DR43_MainWindow::showRoutePage(bool visible)
{
    Q_UNUSED(visible)
}

void DR43_MainWindow::routeRowOf(int channel, uint8_t* row)
{
    // The 28 bytes of g_routeTable row channel - 1.
    Q_UNUSED(channel)
    Q_UNUSED(row)
}

void DR43_MainWindow::applyRouteRow(int channel, const uint8_t* row)
{
    // The routing page's table takes the 28-byte route row of the channel.
    Q_UNUSED(channel)
    Q_UNUSED(row)
}

void DR43_MainWindow::linkPassSwitches()
{
    // Channel item n of the bottom bar's strip (WidgetChannel_2) takes the pass switch of
    // channel n's band editor, whose evt_valueChanged reaches WidgetChannel_2::on_passChanged.
}

void DR43_MainWindow::stripRecordOf(int channel, uint8_t* record)
{
    // Channel strip: getMute (byte 0), getPhase (1), getGain (float at 2), getFreqType
    // (23); seat page: WidgetCar::getDelay (float at 6).
    Q_UNUSED(channel)
    Q_UNUSED(record)
}

void DR43_MainWindow::applyStripRecord(int channel, const uint8_t* record)
{
    // Channel strip: setFreqType (byte 23), setMute (0), setPhase (1), setGain (float at 2);
    // seat page: WidgetCar::setDelay (float at 6, not sent).
    Q_UNUSED(channel)
    Q_UNUSED(record)
}

void DR43_MainWindow::retranslateStrip(LANGUAGE_NUM language)
{
    // WidgetCar::setLanguage, then WidgetChannel_2::setLanguage.
    Q_UNUSED(language)
}

void DR43_MainWindow::retranslateRouting()
{
    // WidgetRouteSetting::retranslateUi.
}

void DR43_MainWindow::on_soundSourceChanged(int value)
{
    // The routing page's input table shows the inputs of this voice source.
    Q_UNUSED(value)
}

void DR43_MainWindow::on_resetUI()
{
    qDebug() << "on_resetUI";
    // The channel strip clears and sends its channel links.
}

void DR43_MainWindow::on_ClearFocus()
{
    qDebug() << "DR43_MainWindow::on_ClearFocus-------------------";
}
