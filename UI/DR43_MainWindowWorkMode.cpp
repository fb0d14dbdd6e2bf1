#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "UI/MainWindowState.h"
#include "UI/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDebug>
#include <QTimer>

#include <cmath>

// Work mode (Auto / Manual, Sing / Disco), the equaliser buttons of the work area, the
// pure-processor switch and the volume limits. The pages' share of each (their banks,
// enable state and focus) goes through the page hooks.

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
    on_work_mode(manual ? 1 : 0);
}

void DR43_MainWindow::on_work_mode(int num)
{
    if (num == 1) {
        g_isManualMode = 1;
        m_btnAuto->setValue(0);
        m_btnAuto->setEnabled(true);
        m_btnManual->setEnabled(false);
        m_btnManual->setValue(1);
        m_modeLabels.at(2)->setEnabled(true);
        m_modeLabels.at(3)->setEnabled(true);
        m_btnSing->setEnabled(m_btnSing->getValue() != 1);
        m_btnDisco->setEnabled(m_btnDisco->getValue() != 1);
    } else if (num == 0) {
        g_isManualMode = 0;
        m_btnManual->setValue(0);
        m_btnManual->setEnabled(true);
        m_btnAuto->setEnabled(false);
        m_btnAuto->setValue(1);
        m_btnSing->setEnabled(false);
        m_btnDisco->setEnabled(false);
        m_modeLabels.at(2)->setEnabled(false);
        m_modeLabels.at(3)->setEnabled(false);
    }
    clearPageFocus();
}

void DR43_MainWindow::on_Sing_Disco()
{
    qDebug() << "DR43_MainWindow::on_Sing_Disco() ";
    const bool sing = sender() == m_btnSing;
    on_work_Select(sing ? 0 : 1);
    // The other bank's button stays locked for 2 s after a switch.
    PushButtonSwitch* other = sing ? m_btnDisco : m_btnSing;
    other->setEnabled(false);
    QTimer::singleShot(2000, this, [other] { other->setEnabled(true); });
    sendWorkModeWrite(this, 1, sing ? 0 : 1);
    clearPageFocus();
}

void DR43_MainWindow::on_work_Select(int num)
{
    if (num != 0 && num != 1)
        return;
    g_isDiscoMode = num == 1;
    qDebug() << (num == 0 ? "Sing " : "Disco  ") << "Mode is:" << (g_isDiscoMode ? "true" : "false");
    PushButtonSwitch* active = num == 0 ? m_btnSing : m_btnDisco;
    PushButtonSwitch* other = num == 0 ? m_btnDisco : m_btnSing;
    active->setEnabled(false);
    active->setValue(1);
    other->setValue(0);
    other->setEnabled(true);
}

void DR43_MainWindow::on_EQPass(int num, int val)
{
    qDebug() << "DR43_MainWindow::on_EQPass "
             << "send data:" << val;
    int id = 0;
    switch (num) {
    case 4:
        id = 192;
        break;
    case 5:
        id = 524;
        break;
    case 6:
        id = 302;
        break;
    case 7:
        id = 412;
        break;
    default:
        return;
    }
    if (g_isDiscoMode)
        id += 54;
    sendWorkModeWrite(this, id, val);
    clearPageFocus();
}

void DR43_MainWindow::on_PEQ_PASS()
{
    qDebug() << "DR43_MainWindow::on_PEQ_PASS()";
    // Acts on the band editor of the equaliser page on show (page hooks).
}

void DR43_MainWindow::on_PEQ_REST()
{
    qDebug() << "DR43_MainWindow::on_PEQ_REST()";
    // Acts on the band editor of the equaliser page on show (page hooks).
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
        m_bottomBar->setControlsEnabled(true);
    } else if (value == 0) {
        if (m_currentWidget)
            m_currentWidget->setEnabled(false);
        m_titleBar->showTip(0, tr("DSP音效已关闭"));
        m_titleBar->setDspDependentEnabled(false);
        m_titleBar->setDspSwitchValue(0);
        m_bottomBar->setControlsEnabled(false);
    }
}

void DR43_MainWindow::on_buttonDSPSwitch_clicked()
{
    auto* data = RequestData::write(2, 49);
    data->setU8(0, static_cast<uint8_t>(m_dspSwitch->getValue()));
    relayDataChanged(data);
}

void DR43_MainWindow::on_Music_Volume_Max(int val)
{
    m_musicVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_musicVolumeEdit->getValue()));
    if (val <= cur)
        showVolume(0, static_cast<float>(val));
}

void DR43_MainWindow::on_Mic_Volume(int val)
{
    m_micVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_micVolumeEdit->getValue()));
    if (val <= cur)
        showVolume(1, static_cast<float>(val));
}

void DR43_MainWindow::on_Echo_Volume(int val)
{
    m_echoVolumeLimit = val;
    const int cur = static_cast<int>(std::trunc(m_echoVolumeEdit->getValue()));
    qDebug() << " DR43_MainWindow::on_Echo_Volume(int max):" << val << " cur_val" << cur;
    if (val < cur)
        showVolume(2, static_cast<float>(val));
}
