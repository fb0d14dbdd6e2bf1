#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/SystemData.h"
#include "UI/ChannelFace.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Kit/Dialog.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <cstring>

// The mode-file caches of the two views, the mode file built from them, and the switch
// between the input and the output view.

namespace {

constexpr int CacheHeader = ModeFile::MagicSize;

} // namespace

// One channel's record: the 210-byte layout, after the 28-byte route row in the output
// view. The equaliser and crossover come from the channel's curve data and band editor
// (channelEqualiserRecord), the rest from the strip, the seat page and the routing.
QByteArray DR43_MainWindow::channelRecord(int channel, bool outputView)
{
    QByteArray bytes = channelEqualiserRecord(channel).toBytes();
    channelFace(ChannelPart::Strip)->readChannel(channel, reinterpret_cast<uint8_t*>(bytes.data()));
    if (!outputView)
        return bytes;
    QByteArray row(ModeFile::RouteRowSize, '\0');
    channelFace(ChannelPart::Route)->readChannel(channel, reinterpret_cast<uint8_t*>(row.data()));
    return row + bytes;
}

void DR43_MainWindow::cacheView(bool inputView)
{
    QByteArray& cache = inputView ? m_inputCache : m_outputCache;
    const int recordSize = inputView ? ModeFile::InputRecordSize : ModeFile::OutputRecordSize;
    cache.fill('\0');
    std::memcpy(cache.data(), ModeFile::Magic, CacheHeader);
    for (int k = 1; k <= ChannelCount; ++k) {
        const QByteArray record = channelRecord(k, !inputView);
        std::memcpy(
            cache.data() + CacheHeader + recordSize * (k - 1), record.constData(), static_cast<size_t>(recordSize));
    }
    // The view's band pass masks, as its band editors hold them.
    const int channels = inputView ? ChannelCount : ModeFile::OutputChannels;
    for (int k = 1; k <= channels; ++k) {
        const uint32_t mask = channelPassMask(k);
        if (inputView)
            m_inputPassWords[static_cast<size_t>(k - 1)] = mask;
        else
            m_passWords[static_cast<size_t>(k - 1)] = mask;
    }
    if (inputView) {
        m_inputCacheFilled = true;
        m_titleBar->setInputSideCached(true);
    } else {
        m_outputCacheFilled = true;
        m_titleBar->setOutputSideCached(true);
    }
}

void DR43_MainWindow::on_cacheModeFile()
{
    cacheView(g_isInputView);
}

QByteArray DR43_MainWindow::modeFileContent() const
{
    using namespace ModeFile;
    Content content;
    for (int k = 1; k <= OutputChannels; ++k)
        content.outputRecords[static_cast<size_t>(k - 1)]
            = m_outputCache.mid(CacheHeader + OutputRecordSize * (k - 1), OutputRecordSize);
    for (int k = 1; k <= InputChannels; ++k)
        content.inputRecords[static_cast<size_t>(k - 1)]
            = m_inputCache.mid(CacheHeader + InputRecordSize * (k - 1), InputRecordSize);
    std::copy(m_passWords.begin(), m_passWords.end(), content.outputMasks.begin());
    std::copy(m_inputPassWords.begin(), m_inputPassWords.end(), content.inputMasks.begin());
    return build(content);
}

void DR43_MainWindow::on_saveModeFile2(QString str)
{
    // Both views must have been cached; a save refused for that is told, not dropped.
    if (!m_inputCacheFilled || !m_outputCacheFilled) {
        qWarning() << "模式文件未保存, 输入或输出设置尚未缓存:" << str;
        m_titleBar->showModeFileSaveFailed(str);
        return;
    }
    on_cacheModeFile();
    auto* data = new SystemData(0);
    data->tag = 19;
    data->path = str;
    data->content = modeFileContent();
    relaySystemFunc(data, false);
}

// Nothing connects this older form: the output view's records alone, which the device
// layer refuses (a mode file is 6,593 bytes) and reports as a failed save.
void DR43_MainWindow::on_saveModeFile(QString str)
{
    QByteArray content(OutputCacheSize, '\0');
    std::memcpy(content.data(), ModeFile::Magic, CacheHeader);
    for (int k = 1; k <= ChannelCount; ++k) {
        const QByteArray record = channelRecord(k, true);
        std::memcpy(content.data() + CacheHeader + ModeFile::OutputRecordSize * (k - 1), record.constData(),
            static_cast<size_t>(ModeFile::OutputRecordSize));
    }
    auto* data = new SystemData(0);
    data->tag = 19;
    data->path = str;
    data->content = content;
    relaySystemFunc(data, false);
}

void DR43_MainWindow::on_inputAndOutputClicked(bool flag)
{
    // The view being left is cached first, while g_isInputView still names it.
    on_cacheModeFile();
    if (m_titleBar->isConnected()) {
        m_viewLoadingDialog->show();
        QTimer::singleShot(ViewSwitchNoticeMs, this, [this] { m_viewLoadingDialog->hide(); });
    }
    qDebug() << "on_inputAndOutputClicked" << (flag ? "true" : "false");
    // The bar is built in the view it would have been built in.
    WidgetBottom_2* bar = bottomBar();
    g_isInputView = flag;
    hideOrShowChannel();
    setAreasInputAndOutput(flag);
    bar->setInputAndOutput(flag);
    for (PushButtonSwitch* button : qAsConst(m_channelButtons))
        button->setValue(0);
    On_chButsChanged();
    // The unit's pass settings and modules of the new view.
    auto* data = new SystemData(flag ? 12 : 7);
    data->tag = 2;
    relaySystemFunc(data, false);
}
