#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"

#include <QDebug>

// Where the pages of the input, output and system subsystems meet the window.
//
// Each page's own code builds the page here and fills in its calls; while a page is
// absent (its pointer null) every hook below leaves it out and does nothing else.
//
// Page list, in navigation order (index: page, built in buildPages in the order
// music, sound field, microphone, effect, main output, surround, centre, subwoofer,
// system, wireless; all hidden but the music page):
//   0 WidgetMusic, 1 WidgetMic, 2 WidgetEffect, 3 WidgetMainOutPut, 4 WidgetSurround,
//   5 WidgetCenter, 6 WidgetSub, 7 WidgetSound, 8 WidgetSystem, 9 WidgetWireless.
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
    // on_Sound_Delay, the system page's volume limits, backups, read-all and focus).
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

void DR43_MainWindow::applyPageRecord(int block, const uint8_t* record, int length)
{
    // The page's set-data function shows the record (block 1: the microphone page
    // is shown for the call when it is not on show, and hidden again).
    Q_UNUSED(block)
    Q_UNUSED(record)
    Q_UNUSED(length)
}

void DR43_MainWindow::storeLeftPage(int previousPage)
{
    // The page left stores its get-data record into g_pageRecords (output pages:
    // the bank copy of the current bank).
    Q_UNUSED(previousPage)
}

void DR43_MainWindow::refreshPageView(int index)
{
    Q_UNUSED(index)
}

bool DR43_MainWindow::pagePassValue(int index, int* value) const
{
    Q_UNUSED(index)
    Q_UNUSED(value)
    return false;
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

void DR43_MainWindow::fillPageRecords()
{
    // The eight page records from the pages' get-data functions.
}

void DR43_MainWindow::showRoutePage(bool visible)
{
    Q_UNUSED(visible)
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

void DR43_MainWindow::on_saveFile(QString strPath)
{
    Q_UNUSED(strPath)
}

void DR43_MainWindow::on_loadFile(QString strPath)
{
    Q_UNUSED(strPath)
}

void DR43_MainWindow::on_PC_Send_Data() { }

void DR43_MainWindow::on_saveModeFile(QString str)
{
    Q_UNUSED(str)
}

void DR43_MainWindow::on_saveModeFile2(QString str)
{
    Q_UNUSED(str)
}

void DR43_MainWindow::on_cacheModeFile() { }

void DR43_MainWindow::on_inputAndOutputClicked(bool flag)
{
    Q_UNUSED(flag)
}

void DR43_MainWindow::on_Change_Delay(int num, int val)
{
    Q_UNUSED(num)
    Q_UNUSED(val)
}

void DR43_MainWindow::on_Sound_Delay(int num, int val)
{
    Q_UNUSED(num)
    Q_UNUSED(val)
}
