#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QTimer>

#include <cmath>

// Work mode (Auto / Manual, Sing / Disco) with the output pages' banks, the equaliser
// buttons of the work area, the pure-processor switch and the volume limits.

namespace {

void sendWorkModeWrite(DR43_MainWindow* window, int id, int value)
{
    auto* data = RequestData::write(5, id);
    data->setI16(0, static_cast<int16_t>(value));
    window->relayDataChanged(data);
}

} // namespace

void DR43_MainWindow::on_Auto_Change()
{
    const bool manual = sender() == m_btnManual;
    qDebug() << (manual ? "手动 " : "自动 ");
    sendWorkModeWrite(this, 0, manual ? 1 : 0);
    enterWorkMode(manual);
    setOutputPagesEnabled(manual);
    clearOutputPagesFocus(true);
    clearPageFocus();
}

void DR43_MainWindow::on_work_mode(int num)
{
    if (num == 0 || num == 1)
        enterWorkMode(num == 1);
    setOutputPagesEnabled(g_isManualMode != 0);
    clearPageFocus();
}

void DR43_MainWindow::enterWorkMode(bool manual)
{
    // A new work mode supersedes a bank lock still running.
    m_bankLockTimer->stop();
    g_isManualMode = manual ? 1 : 0;
    PushButtonSwitch* active = manual ? m_btnManual : m_btnAuto;
    PushButtonSwitch* other = manual ? m_btnAuto : m_btnManual;
    other->setValue(0);
    other->setEnabled(true);
    active->setEnabled(false);
    active->setValue(1);
    m_modeLabels.at(2)->setEnabled(manual);
    m_modeLabels.at(3)->setEnabled(manual);
    updateBankButtons();
}

// In Manual the bank shown is locked and the other one can be chosen; in Auto neither.
void DR43_MainWindow::updateBankButtons()
{
    const bool manual = g_isManualMode != 0;
    m_btnSing->setEnabled(manual && m_btnSing->getValue() != 1);
    m_btnDisco->setEnabled(manual && m_btnDisco->getValue() != 1);
}

void DR43_MainWindow::on_Sing_Disco()
{
    qDebug() << "DR43_MainWindow::on_Sing_Disco() ";
    const bool sing = sender() == m_btnSing;
    if (g_isManualMode == 0) {
        // Bank buttons are locked in Auto; a press reaching here is put back.
        qWarning() << "bank switch refused in Auto";
        PushButtonSwitch* pressed = sing ? m_btnSing : m_btnDisco;
        pressed->setValue(pressed->getValue() == 1 ? 0 : 1);
        updateBankButtons();
        return;
    }
    g_isDiscoMode = !sing;
    qDebug() << (sing ? "Sing " : "Disco  ") << "Mode is:" << (g_isDiscoMode ? "true" : "false");
    PushButtonSwitch* active = sing ? m_btnSing : m_btnDisco;
    PushButtonSwitch* other = sing ? m_btnDisco : m_btnSing;
    active->setValue(1);
    active->setEnabled(false);
    other->setValue(0);
    // The other bank's button stays locked for 2 s.
    other->setEnabled(false);
    m_bankLockTimer->start();
    sendWorkModeWrite(this, 1, sing ? 0 : 1);
    switchOutputBanks(!sing);
    clearOutputPagesFocus(false);
    clearPageFocus();
}

void DR43_MainWindow::switchOutputBanks(bool toDisco)
{
    // The bank being left is stored from the pages (its shared values carried into the
    // other bank's copy); the pages then show the new bank's stored values.
    using namespace PageRecordTransfer;
    for (int block : { MainOutBlock, SurroundBlock, CenterBlock, SubBlock }) {
        if (!storeOutputBank(block, !toDisco))
            continue;
        Slot slot;
        slotOf(block, &slot);
        showPageRecord(block, g_pageRecords.bytes + slot.offset, slot.size);
    }
    syncEQPassButton();
}

void DR43_MainWindow::on_work_Select(int num)
{
    if (num != 0 && num != 1)
        return;
    m_bankLockTimer->stop();
    g_isDiscoMode = num == 1;
    qDebug() << (num == 0 ? "Sing " : "Disco  ") << "Mode is:" << (g_isDiscoMode ? "true" : "false");
    (num == 0 ? m_btnSing : m_btnDisco)->setValue(1);
    (num == 0 ? m_btnDisco : m_btnSing)->setValue(0);
    updateBankButtons();
}

void DR43_MainWindow::on_EQPass(int num, int val)
{
    qDebug() << "DR43_MainWindow::on_EQPass "
             << "send data:" << val;
    const int id = PEQBandRules::outputEqPassId(num, g_isDiscoMode);
    if (id < 0)
        return;
    sendWorkModeWrite(this, id, val);
    clearPageFocus();
}

// The equaliser page on show (index 0..6), or -1 while the work area shows another page
// or a channel's area.
int DR43_MainWindow::currentEqualiserPage() const
{
    const int index = m_currentPage - 1;
    if (index < 0 || index > 6 || !m_currentWidget || builtPage(index) != m_currentWidget)
        return -1;
    return index;
}

// The work area's EQ PASS shows what the page's band editor holds, so it never lights
// up for a pass that was not sent.
void DR43_MainWindow::syncEQPassButton()
{
    const int index = m_currentPage - 1;
    WidgetCurveConfig* editor = index >= 0 && index <= 6 ? pageCurveConfig(index) : nullptr;
    m_btnEQPass->setValue(editor && editor->passSwitch() ? editor->passSwitch()->getValue() : 0);
}

void DR43_MainWindow::on_PEQ_PASS()
{
    qDebug() << "DR43_MainWindow::on_PEQ_PASS()";
    const int index = currentEqualiserPage();
    WidgetCurveConfig* editor = index >= 0 ? pageCurveConfig(index) : nullptr;
    if (editor && editor->passSwitch())
        editor->passSwitch()->click();
    syncEQPassButton();
}

void DR43_MainWindow::on_PEQ_REST()
{
    qDebug() << "DR43_MainWindow::on_PEQ_REST()";
    // The reset button only starts a reset; it keeps no state of its own.
    m_btnEQReset->setValue(0);
    const int index = currentEqualiserPage();
    WidgetCurveConfig* editor = index >= 0 ? pageCurveConfig(index) : nullptr;
    if (!editor || !editor->resetButton())
        return;
    editor->resetButton()->click();
    refreshPageView(index);
}

void DR43_MainWindow::on_DSPSwitch(int value)
{
    qDebug() << "on_DSPSwitch" << value;
    if (value == 1) {
        if (m_currentWidget)
            m_currentWidget->setEnabled(true);
        m_titleBar->setDspDependentEnabled(true);
        m_titleBar->setDspSwitchValue(1);
        m_titleBar->showTip(3000, tr("DSP音效已开启"));
        setBarEnabled(true);
    } else if (value == 0) {
        if (m_currentWidget)
            m_currentWidget->setEnabled(false);
        m_titleBar->showTip(0, tr("DSP音效已关闭"));
        m_titleBar->setDspDependentEnabled(false);
        m_titleBar->setDspSwitchValue(0);
        setBarEnabled(false);
    }
}

void DR43_MainWindow::on_buttonDSPSwitch_clicked()
{
    auto* data = RequestData::write(2, RegisterId::PureProcessor);
    data->setU8(0, static_cast<uint8_t>(m_dspSwitch->getValue()));
    relayDataChanged(data);
}

void DR43_MainWindow::on_Music_Volume_Max(int val)
{
    m_musicVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_musicVolumeEdit->getValue()));
    if (val <= cur) {
        showVolume(0, static_cast<float>(val));
        if (Page* system = builtPage(8))
            system->markVolumeLimited(0, val);
    }
}

void DR43_MainWindow::on_Mic_Volume(int val)
{
    m_micVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_micVolumeEdit->getValue()));
    if (val <= cur) {
        showVolume(1, static_cast<float>(val));
        if (Page* system = builtPage(8))
            system->markVolumeLimited(1, val);
    }
}

void DR43_MainWindow::on_Echo_Volume(int val)
{
    m_echoVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_echoVolumeEdit->getValue()));
    qDebug() << " DR43_MainWindow::on_Echo_Volume(int max):" << val << " cur_val" << cur;
    if (val < cur) {
        showVolume(2, static_cast<float>(val));
        if (Page* system = builtPage(8))
            system->markVolumeLimited(2, val);
    }
}
