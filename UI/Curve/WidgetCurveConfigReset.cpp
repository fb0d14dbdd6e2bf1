/*
 * Holds the panel-level pass, reset and pass-mask logic of WidgetCurveConfig. A reset first resets
 * every band editor and pushes it into the curve model, even when offline. When online, it then
 * schedules timed band writes from the channel's reset plan, with the heartbeat turned off at the
 * start and back on at the last write. Pass state is kept in one slot per mode, disco or sing.
 * Pass masks are built from the band editors' switches and written per channel byte. Resetting the
 * current channel or all channels writes the ChannelReset register and then asks for a reread.
 */
#include "UI/Curve/WidgetCurveConfig.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QTimer>

using namespace PEQBandRules;

namespace {
constexpr int kResetLockMs = 8000;
constexpr int kRereadDelayMs = 1000;
constexpr int kHeartbeatFunction = 16;
} // namespace

void WidgetCurveConfig::emitBandWrite(int id, int value)
{
    // A negative id means the field does not exist, and nothing is sent.
    if (id < 0)
        return;
    auto* data = RequestData::write(5, id);
    data->setI16(0, int16_t(value));
    handOver(data);
}

void WidgetCurveConfig::emitHeartbeat(bool on)
{
    auto* data = new SystemData(kHeartbeatFunction, on ? 1 : 0);
    data->tag = 0;
    handOver(data, false);
}

void WidgetCurveConfig::emitReread()
{
    // The reread function depends on the view: 12 for the input view and 7 otherwise.
    auto* data = new SystemData(g_isInputView ? 12 : 7, 0);
    data->tag = 2;
    handOver(data, false);
}

void WidgetCurveConfig::emitPassMask(uint8_t channelByte, uint32_t mask)
{
    auto* data = RequestData::write(33, passMaskId(g_isInputView));
    data->setU8(0, channelByte);
    data->setU32(1, mask);
    handOver(data);
}

void WidgetCurveConfig::on_valuePEQPASSChanged()
{
    const int v = m_passSwitch->getValue();
    qDebug() << "on_valuePEQPASSChanged" << v;
    if (g_isDiscoMode)
        m_discoPass = v;
    else
        m_singPass = v;
    qDebug() << " Disco_EQPass" << m_discoPass;
    qDebug() << " Sing_EQPass" << m_singPass;
    // Channels 1 to 3 write the pass parameter directly, channels 4 to 7 emit evt_EQPass instead,
    // and any other channel only emits evt_PEQPASSChanged.
    if (m_channel >= 1 && m_channel <= 3)
        emitBandWrite(eqPassId(m_channel), v);
    else if (m_channel >= 4 && m_channel <= 7)
        emit evt_EQPass(m_channel, v);
    emit evt_PEQPASSChanged(v);
}

int WidgetCurveConfig::getEQPass() const
{
    return g_isDiscoMode ? m_discoPass : m_singPass;
}

void WidgetCurveConfig::setEQPass(int value)
{
    qDebug() << "  WidgetCurveConfig::setEQPass--------- " << value;
    m_passSwitch->setValue(uint8_t(value));
    if (g_isDiscoMode) {
        m_discoPass = value;
        qDebug() << "  ::set-----Disco_EQPass---- " << value;
    } else {
        m_singPass = value;
        qDebug() << "  ::set----Sing_EQPass----- " << value;
    }
}

void WidgetCurveConfig::on_valueReset()
{
    qDebug() << "重置";
    qDebug() << "Mode is :" << m_channel;
    m_resetButton->setEnabled(false);
    // The reset button stays disabled for kResetLockMs after each press.
    QTimer::singleShot(kResetLockMs, this, [this] { m_resetButton->setEnabled(true); });

    // Channels outside 1 to 7 reset with position -1, which leaves each frequency edit where it
    // is.
    const bool hasParams = m_channel >= 1 && m_channel <= 7;
    for (int b = 1; b <= RecordBands; ++b) {
        WidgetCurveConfigItem* band = m_items.value(b, nullptr);
        if (!band)
            continue;
        band->resetBand(hasParams ? freqToPosition(defaultFreq(m_channel, b)) : -1);
        // The local reset and the model push happen whether or not the panel is online.
        band->pushToCurve();
    }
    if (g_isOnline)
        startResetSends();
    else
        qDebug() << "WidgetCurveConfig::on_valueReset 离线时，返回";
}

void WidgetCurveConfig::startResetSends()
{
    // Channels outside 1 to 7 send nothing.
    switch (m_channel) {
    case 1:
        resetSendsChannel1();
        break;
    case 2:
        resetSendsChannel2();
        break;
    case 3:
        resetSendsChannel3();
        break;
    case 4:
        resetSendsChannel4();
        break;
    case 5:
        resetSendsChannel5();
        break;
    case 6:
        resetSendsChannel6();
        break;
    case 7:
        resetSendsChannel7();
        break;
    default:
        break;
    }
}

void WidgetCurveConfig::resetSendsChannel1()
{
    scheduleResetSends(1);
}

void WidgetCurveConfig::resetSendsChannel2()
{
    scheduleResetSends(2);
}

void WidgetCurveConfig::resetSendsChannel3()
{
    scheduleResetSends(3);
}

void WidgetCurveConfig::resetSendsChannel4()
{
    scheduleResetSends(4);
}

void WidgetCurveConfig::resetSendsChannel5()
{
    scheduleResetSends(5);
}

void WidgetCurveConfig::resetSendsChannel6()
{
    scheduleResetSends(6);
}

void WidgetCurveConfig::resetSendsChannel7()
{
    scheduleResetSends(7);
}

void WidgetCurveConfig::scheduleResetSends(int channel)
{
    const ResetPlan plan = resetPlan(channel);
    // An empty plan sends nothing and leaves the heartbeat alone.
    if (plan.bands == 0)
        return;
    // The heartbeat goes off before the first write, and the tip shows the plan's notice time.
    emitHeartbeat(false);
    emit evt_Tips(plan.noticeSeconds);
    const int last = plan.delaysMs.size();
    // Shot k uses delay k-1; with three delays, the third shot writes its band and turns the
    // heartbeat back on.
    for (int k = 1; k <= last; ++k) {
        // Each shot builds its write when it fires, so the work mode of that moment counts.
        QTimer::singleShot(plan.delaysMs.at(k - 1), Qt::PreciseTimer, this, [this, channel, k, last] {
            const ResetShot shot = resetShot(channel, k);
            emitBandWrite(bandParamId(channel, shot.band, shot.field, g_isDiscoMode), shot.value);
            if (k == last)
                emitHeartbeat(true);
        });
    }
}

void WidgetCurveConfig::on_valueReset2()
{
    emit evt_ShowLoadingDialog(true);
    const bool checked = m_resetButton2->property("isChecked").toBool();
    int pass = 0;
    // When isChecked is true the button shows ON and pass 0 (mask 0x80000000); otherwise it shows
    // OFF and pass 1 (all bits set). The property then flips.
    if (checked) {
        m_resetButton2->setText(tr("ON"));
        pass = 0;
    } else {
        m_resetButton2->setText(tr("OFF"));
        pass = 1;
    }
    m_resetButton2->setProperty("isChecked", !checked);
    const uint32_t mask = pass == 1 ? 0xFFFFFFFFu : 0x80000000u;
    const bool input = g_isInputView;
    const int channels = input ? 24 : 12;
    // One mask write goes to each channel, 24 in the input view and 12 otherwise, followed by a
    // reread after kRereadDelayMs.
    for (int c = 1; c <= channels; ++c)
        emitPassMask(passChannelByte(c, input), mask);
    QTimer::singleShot(kRereadDelayMs, this, [this] { emitReread(); });
}

void WidgetCurveConfig::onCheckSwitchValueChanged(int index, int value)
{
    Q_UNUSED(value)
    emitPassMask(passChannelByte(index, g_isInputView), getPassData());
}

uint32_t WidgetCurveConfig::getPassData() const
{
    // Bands the panel does not have count as 0 in the mask.
    QVector<int> pass(MaxBands, 0);
    for (int n = 1; n <= MaxBands; ++n) {
        if (WidgetCurveConfigItem* band = m_items.value(n, nullptr))
            pass[n - 1] = band->getPassValue();
    }
    return passMask(pass);
}

uint32_t WidgetCurveConfig::getPassMask() const
{
    return getPassData();
}

void WidgetCurveConfig::setPassData(uint32_t mask)
{
    for (int n = 1; n <= MaxBands; ++n) {
        if (WidgetCurveConfigItem* band = m_items.value(n, nullptr))
            band->setPassValue(uchar(passOfBand(mask, n)));
    }
}

void WidgetCurveConfig::on_resetCurrent()
{
    // The input view adds 128 and the result is kept to one byte: channel 3 becomes 131.
    const uint8_t channelByte = uint8_t((g_isInputView ? m_channel + 128 : m_channel) & 0xFF);
    auto* reset = RequestData::write(2, RegisterId::ChannelReset);
    reset->setU8(0, channelByte);
    qDebug() << "重置当前 = " << channelByte;
    handOver(reset);
    // The module block is read back straight after the reset write.
    auto* read = RequestData::read(2, RegisterId::ModuleBlock);
    read->setU8(0, channelByte);
    handOver(read);
}

void WidgetCurveConfig::on_resetAll()
{
    auto* reset = RequestData::write(2, RegisterId::ChannelReset);
    // Channel byte 255 resets every channel, and a reread follows.
    reset->setU8(0, 255);
    qDebug() << "重置通道 = " << 255;
    handOver(reset);
    emitReread();
}
