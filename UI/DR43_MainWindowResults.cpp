/*
 * Turns the results of system functions into window state. on_systemResult takes ownership of each
 * SystemData and dispatches on its function code: mode-file failures, channel-record imports,
 * connection results, transfer failures, the loading dialog and firmware completion. Imported
 * channel records go to applyChannelRecord, which checks their length and offset for the view in
 * force before handing the bytes to the band, route, strip and crossover appliers. Failed
 * transfers end in showTransferFailed, which gives its message in the language in force.
 */
#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/CrossoverRules.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QStringList>
#include <QTimer>

#include <cstring>
#include <memory>

// Results of the system functions: mode-file channel records, connection results,
// transfer boxes and firmware results.

namespace {

// A failed file function answers its code with this value and no content.
constexpr int FileFailed = -2;

} // namespace

void DR43_MainWindow::on_systemResult(SystemData* data)
{
    if (!data)
        return;
    // The unique_ptr deletes data on every path out of the switch, the early breaks included, so
    // the caller must not delete it again.
    const std::unique_ptr<SystemData> owner(data);
    qDebug() << "on_systemResult";
    switch (data->functionCode) {
    case 0:
        // Code 0 only reports a failed mode-file save; any other value is logged as unrecognised.
        if (data->value() == FileFailed) {
            qWarning() << "模式文件保存失败" << data->path;
            m_titleBar->showModeFileSaveFailed(data->path);
        } else {
            qDebug() << "不识别的属性ID" << data->functionCode;
        }
        break;
    case 1: {
        // Empty content means a result with no record. FileFailed marks the file invalid, an
        // upload failure opens the transfer box, and any other value is dropped.
        if (data->content.isEmpty()) {
            if (data->value() == FileFailed) {
                qWarning() << "模式文件无效" << data->path;
                m_loadingDialog->hide();
                showMessage(g_language == 1 ? tr("模式文件无效!") : tr("Invalid mode file!"));
            } else if (data->value() == SystemData::ResultUploadFailed) {
                showTransferFailed(data->functionCode, data->path);
            }
            break;
        }
        // The first content byte is the channel. In input view a value above 128 has 128 taken
        // off, so 131 becomes channel 3; the key list is only logged.
        int channel = data->byteAt(0);
        const bool input = g_isInputView;
        qDebug() << "导入" << channel;
        if (input) {
            if (channel > 128)
                channel -= 128;
            QStringList keys;
            for (int key = 1; key <= ChannelCount; ++key)
                keys << QString::number(key);
            qDebug().noquote() << "(" + keys.join(',') + ")";
        }
        applyChannelRecord(channel, data->content, input);
        break;
    }
    case 4:
        showConnectResult(data->value());
        break;
    // For a failure, the i32 values at bytes 4 and 8 of the view are passed on as the parameter id
    // and the block.
    case 6:
    case 8:
    case 9:
        // Progress and the end of a transfer are the system page's; a failure is told here.
        if (data->value() == SystemData::ResultFailed)
            showTransferFailed(data->functionCode, data->path, data->view().i32(4), data->view().i32(8));
        else
            qDebug() << "传输进度" << data->functionCode << data->value();
        break;
    case 5:
        m_titleBar->setConnectStatus(false);
        break;
    // Code 10 stops the close-button timer and hides the loading dialog. Code 11 shows the dialog
    // and starts the timer, but only while the title bar reports a connection.
    case 10:
        m_closeButtonTimer->stop();
        m_loadingDialog->hide();
        break;
    case 11:
        if (m_titleBar->isConnected()) {
            m_loadingDialog->show();
            m_closeButtonTimer->start();
        }
        break;
    case 14:
        m_titleBar->upgradeFinished(data->value());
        break;
    default:
        qDebug() << "不识别的属性ID" << data->functionCode;
        break;
    }
}

// A transfer with the unit that could not finish: a mode file sent (1), the read of all
// parameters (6, naming the parameter and block that got no answer), an archive import
// (8) or export (9).
void DR43_MainWindow::showTransferFailed(int code, const QString& path, int id, int block)
{
    qWarning() << "传输失败" << code << path << id << block;
    // For every code, the timer is stopped and the loading dialog hidden before the message is
    // shown.
    m_closeButtonTimer->stop();
    m_loadingDialog->hide();
    const bool chinese = g_language == 1;
    QString text;
    switch (code) {
    case 1:
        text = chinese ? tr("模式文件发送失败!") + QLatin1Char('\n') + tr("设备中的模式文件可能不完整!")
                       : tr("Failed to send the mode file!") + QLatin1Char('\n') + tr("The unit may hold part of it!");
        break;
    case 6:
        text = chinese ? tr("读取设备数据失败!") : tr("Failed to read the device data!");
        break;
    case 8:
        text = chinese ? tr("整机存档导入失败!") + QLatin1Char('\n') + tr("设备中的存档可能不完整!")
                       : tr("Failed to import the archive!") + QLatin1Char('\n') + tr("The unit may hold part of it!");
        break;
    // Code 9 and any unlisted code land here.
    default:
        text = chinese ? tr("整机存档导出失败!") : tr("Failed to export the archive!");
        break;
    }
    showMessage(text);
}

void DR43_MainWindow::showConnectResult(int value)
{
    QString text;
    switch (value) {
    case 1:
        // Success clears the pending firmware flag and marks the link up without showing a
        // message.
        g_firmwarePending = false;
        m_titleBar->setConnectStatus(true);
        return;
    // On a timeout with a firmware upgrade pending, the upgrade is reported finished with 1 before
    // the link is marked down.
    case 3:
        if (g_firmwarePending)
            m_titleBar->upgradeFinished(1);
        g_firmwarePending = false;
        m_titleBar->setConnectStatus(false);
        text = g_language == 1 ? tr("连接超时!") : tr("Timerout !");
        break;
    case 4:
        m_titleBar->setConnectStatus(false);
        text = g_language == 1 ? tr("连接设备失败!") : tr("Failed to connect device!");
        break;
    case 5:
        m_titleBar->setConnectStatus(false);
        text = g_language == 1 ? tr("固件版本不匹配!") : tr("Failed to connect device!");
        break;
    default:
        return;
    }
    // No message is shown while the upgrade flag is set, although the status has already changed.
    if (!UIGlobalConfig::getInstance()->getUpgradeFlag())
        showMessage(text);
}

void DR43_MainWindow::applyChannelRecord(int channel, const QByteArray& record, bool inputView)
{
    // A channel outside 1..ChannelCount changes nothing.
    if (channel < 1 || channel > ChannelCount)
        return;
    // Input view 210 bytes, output view 238 (the route row first).
    const int base = inputView ? 0 : 28;
    // In output view the channel fields start 28 bytes in, after the route row, so the check adds
    // base. A record that is too short is logged and nothing is applied.
    if (record.size() < base + ModeFile::InputRecordSize) {
        qWarning() << "通道记录过短" << channel << record.size();
        return;
    }
    const auto* r = reinterpret_cast<const uint8_t*>(record.constData());
    const uint8_t* c = r + base;
    // The file's bands in its own codes, all 31; its EQ pass byte becomes the pass of
    // the bank in force.
    applyAreaBands(channel, c + 24, c[22]);
    // Only output view applies the route row, and it reads from the record start r, not from c.
    if (!inputView)
        channelFace(ChannelPart::Route)->applyChannel(channel, r);
    channelFace(ChannelPart::Strip)->applyChannel(channel, c);
    // The crossover fields are decoded from the bytes starting at base, the same place c points
    // to.
    const ModeFile::ChannelRecord fields = ModeFile::ChannelRecord::fromBytes(record.mid(base));
    DR41ModeFilePFInfo crossover { fields.highPassFrequency, fields.highPassSlope, fields.highPassFamily,
        fields.lowPassFrequency, fields.lowPassSlope, fields.lowPassFamily };
    applyAreaCrossover(channel, &crossover);
}
