/*
 * Takes each report the device layer hands to on_updateUi, owns and frees it, and routes its
 * values by register id to the title bar, the volume strip, the bottom bar, the global records and
 * the channel areas. Helper methods unpack the reports that carry several values: module blocks
 * per channel, input pass masks and volume limits. m_readAllSince starts when a read-all begins.
 * It is invalidated when the link drops, when the link times out, or when the mode-load report
 * ends the read-all.
 */
#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

#include <cstring>
#include <memory>

// Every value the unit reports, routed by parameter id to the part that shows it.

void DR43_MainWindow::on_updateUi(RequestData* data)
{
    if (!data)
        return;
    // From here the report is deleted on every return path, the default case included, so callers
    // must not use data after the call.
    const std::unique_ptr<RequestData> owner(data);
    const RequestData& d = *data;
    switch (d.id) {
    case RegisterId::TitleFlag:
        break;
    case RegisterId::ConnectStatus: {
        const bool linked = d.u8(0) != 0;
        qDebug() << "DR41_System_Connect_Status" << (linked ? "true" : "false");
        if (!linked)
            m_readAllSince.invalidate();
        m_titleBar->setConnectStatus(linked);
        break;
    }
    case RegisterId::ModuleBlock:
        applyModuleReport(d);
        break;
    case RegisterId::NoiseGateThreshold:
        m_titleBar->on_action_11SetUIValue(d.f32(0));
        break;
    case RegisterId::SourceState:
        // Byte 1 is stored as the global input source mode and is also passed as the second source
        // value. Byte 2 also switches the sound source, and the float at offset 3 is the main
        // volume.
        g_delayParams.inputSourceMode = d.u8(1);
        m_titleBar->setActiveSource(d.u8(0), d.u8(1), d.u8(2));
        on_soundSourceChanged(d.u8(2));
        bottomBar()->mainVolume()->setVolume(d.f32(3));
        break;
    case RegisterId::NoiseDetect:
        m_titleBar->setNoiseAutoAnswered(1);
        break;
    case RegisterId::DspSwitchNotice:
        on_DSPSwitch(d.u8(0));
        break;
    case RegisterId::DeviceConfig:
        // The configuration record travels in the payload after its first byte.
        if (d.payloadLength >= 1 + DspConfigRecord::Size) {
            g_dspConfig = DspConfigRecord::decode(RecordView(d.payload + 1, DspConfigRecord::Size));
            // The seat page takes the delay steps in force when it is built.
            bottomBar();
            applyDeviceTypeDelays(g_dspConfig.head[2], &g_delayParams);
        } else {
            // A record shorter than one byte plus DspConfigRecord::Size leaves g_dspConfig and the
            // delays as they were.
            qWarning() << "设备配置记录不完整" << d.payloadLength;
        }
        break;
    case RegisterId::OutputPassMasks:
        // Twelve masks are read as consecutive 32-bit words at offsets 0, 4, ... 44 and set on
        // areas 1 to 12; every bit is also logged, 384 lines per report.
        for (int n = 1; n <= 12; ++n) {
            const uint32_t mask = d.u32(4 * (n - 1));
            setAreaPassMask(n, mask);
            for (int bit = 0; bit < 32; ++bit)
                qDebug() << n - 1 << bit << "===" << ((mask >> bit) & 1u);
        }
        // m_passWords takes 16 words from the same payload. Its first 12 equal the masks just
        // applied, and words 12 to 15 come from offsets 48 to 60.
        for (int i = 0; i < 16; ++i)
            m_passWords[static_cast<size_t>(i)] = d.u32(4 * i);
        break;
    case RegisterId::InputPassMasks:
        applyInputPassMasks(d);
        break;
    case RegisterId::PureProcessor:
        qDebug() << "m_dspSwitch" << d.u8(0);
        m_dspSwitch->setValue(d.u8(0));
        break;
    case RegisterId::ModeName:
        // Only function values 0 to 15 are shown; any other report of this id is dropped.
        if (d.function <= 15)
            showSystemValue(d.id, d);
        break;
    case RegisterId::DeviceModeLoad:
        qDebug() << " RegistryAddr_System_DeviceModeLoad 当前模式:" << d.u16(0);
        // The read-all's last request.
        m_readAllSince.invalidate();
        showSystemValue(d.id, d);
        break;
    case RegisterId::MusicInputGain:
    case RegisterId::SystemPassword:
    case RegisterId::KeyLockPassword:
    case RegisterId::MusicStartVolume:
    case RegisterId::MicStartVolume:
    case RegisterId::EffectStartVolume:
    case RegisterId::MusicInputPort:
    case RegisterId::UserAdmin:
    case RegisterId::KeyLock:
        showSystemValue(d.id, d);
        break;
    case RegisterId::MusicVolumeLimit:
    case RegisterId::MicVolumeLimit:
    case RegisterId::EffectVolumeLimit:
        // The source is the id's distance from MusicVolumeLimit, halved. A result of 0 sets the
        // music limit, 1 the mic limit, and anything else the echo limit; for example, a distance
        // of 2 gives 1, the mic.
        applyVolumeLimit((d.id - RegisterId::MusicVolumeLimit) / 2, d.u16(0));
        showSystemValue(d.id, d);
        break;
    case RegisterId::MusicVolume:
    case RegisterId::MicVolume:
    case RegisterId::EffectVolume:
        // The id's distance from MusicVolume picks the strip: 0 for music, 1 for mic, any other
        // value for the echo controls.
        showVolume(d.id - RegisterId::MusicVolume, static_cast<float>(d.u16(0)));
        break;
    case RegisterId::PageRecord: {
        const int block = d.function;
        qDebug() << " 模式数据： " << block;
        PageRecordTransfer::Slot slot;
        // A block with no slot is neither shown nor stored.
        if (!PageRecordTransfer::slotOf(block, &slot))
            break;
        showPageRecord(block, d.payload, slot.size);
        // The record is kept in g_pageRecords at its slot's offset before the EQ pass button is
        // synced; the payload must hold slot.size bytes.
        std::memcpy(g_pageRecords.bytes + slot.offset, d.payload, static_cast<size_t>(slot.size));
        syncEQPassButton();
        break;
    }
    case RegisterId::Wireless:
        showWirelessReport(d);
        break;
    case RegisterId::LinkTimeout:
        m_readAllSince.invalidate();
        showLinkTimeout();
        break;
    case RegisterId::ReadAllBegins:
        // Marks the start of a read-all; the disconnect, mode-load and timeout cases above
        // invalidate it.
        m_readAllSince.start();
        on_Tip_Show();
        break;
    default:
        qDebug() << "不识别的属性ID" << d.id;
        break;
    }
}

// The input view's masks of a loaded mode file: shown on the input channels' areas as
// 45 does for the output view, and kept for the mode-file writer.
void DR43_MainWindow::applyInputPassMasks(const RequestData& d)
{
    // Words 0 to 23 of the payload are kept; only the first ChannelCount of them are shown on the
    // areas.
    for (int i = 0; i < 24; ++i)
        m_inputPassWords[static_cast<size_t>(i)] = d.u32(4 * i);
    for (int n = 1; n <= ChannelCount; ++n)
        setAreaPassMask(n, m_inputPassWords[static_cast<size_t>(n - 1)]);
}

void DR43_MainWindow::applyVolumeLimit(int source, int value)
{
    // Any source other than 0 or 1 sets the echo limit.
    if (source == 0)
        m_musicVolumeLimit = value;
    else if (source == 1)
        m_micVolumeLimit = value;
    else
        m_echoVolumeLimit = value;
}

// The link was up or being brought up (the connect button, whose shown state follows
// the link report a moment later, does not yet show it down): the user is told.
void DR43_MainWindow::showLinkTimeout()
{
    // A link already shown as down only logs the timeout; no message box opens.
    if (m_titleBar->isDisconnected()) {
        qDebug() << "连接超时";
        return;
    }
    showMessage(g_language == 1 ? tr("连接超时!") : tr("Timeout!"));
}

void DR43_MainWindow::applyModuleReport(const RequestData& d)
{
    // The channel byte, then the channel's record (input-view channels come as 129..145).
    int channel = d.u8(0);
    qDebug() << "读取模块信息" << channel;
    const bool input = g_isInputView;
    // Only the input view removes the 128 offset; in the output view a channel above ChannelCount
    // is dropped below.
    if (input && channel > 128)
        channel -= 128;
    // The length leaves out the channel byte and is kept between 0 and PayloadSize - 1, so an
    // empty payload gives 0, not -1.
    const int length = qBound(0, d.payloadLength - 1, RequestData::PayloadSize - 1);
    if (channel == 0) {
        applyLinkRecord(d.payload + 1, length);
    } else if (channel <= ChannelCount) {
        applyChannelRecord(channel, QByteArray(reinterpret_cast<const char*>(d.payload + 1), length), input);
        On_chButsChanged();
    }
}
