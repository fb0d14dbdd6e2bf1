/*
 * Owns the 17 channel items, keyed by channel number in m_items, and lays them out for the output
 * or input view. It routes their signals: a channel click moves the current item and the curve
 * model's link master, and a fader change is echoed to the linked items and written once. Each
 * item's own requests are forwarded through handOver. Unit reports and mode-file reads go straight
 * to the item of a channel, and a number without an item is ignored. The single-shot pass timer
 * created here feeds runPassCopy.
 */
#include "UI/WidgetChannel.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/OutputChannels.h"
#include "UI/WidgetChannelItem.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <limits>

// Construction, layout, the current channel, the gain of linked groups, the values the
// unit reports and the mode-file values. Links, bridging, solo and the pass copy are in
// WidgetChannelLinks.cpp.

WidgetChannel_2::WidgetChannel_2(QWidget* parent)
    : Widget(parent)
{
    resize(DesignWidth, DesignHeight);
    m_freeLink = FreeLink::ownBits();
    m_bridgeLink = FreeLink::ownBits();
    m_inputFreeLink = InputFreeLink::ownBits();
    m_freqTypeTexts = QStringList { tr(" 高频"), tr(" 中频"), tr(" 低频"), tr(" 中高频"), tr(" 中低频"), tr(" 全频") };

    const QString fader = globalStyle(QStringLiteral("WidgetChannelSlider"));
    const QString faderOn = globalStyle(QStringLiteral("WidgetChannelSlider_ON"));
    // The starting x is 64n−57 (7 for channel 1, 71 for channel 2), but hideOrShowChannel moves
    // every visible item afterwards.
    for (int n = 1; n <= OutputChannels::Count; ++n) {
        auto* item = new WidgetChannelItem_2(OutputChannels::base(n), this);
        m_items.insert(n, item);
        WidgetChannelItem_2::init(item, m_freqTypeTexts, n, 0.0f, 64 * n - 57, 6, WidgetChannelItem_2::DesignWidth,
            WidgetChannelItem_2::DesignHeight, fader, faderOn);
        connect(item, &WidgetChannelItem_2::evt_channelChecked, this, &WidgetChannel_2::on_channelChecked);
        connect(item, &WidgetChannelItem_2::evt_valueChanged, this, &WidgetChannel_2::on_valueChanged);
        connect(item, &Widget::evt_dataChanged, this, &WidgetChannel_2::send);
        connect(item, &WidgetChannelItem_2::evt_linkChanged, this, &WidgetChannel_2::on_linkChanged);
        connect(item, &WidgetChannelItem_2::evt_freqTypeChanged, this, &WidgetChannel_2::evt_freqTypeChanged);
        connect(item, &WidgetChannelItem_2::evt_SoloChanged, this, &WidgetChannel_2::on_soloValueChanged);
        connect(item, &WidgetChannelItem_2::evt_channelChecked1, this, &WidgetChannel_2::evt_channelChecked1);
    }

    // Single-shot and precise: each timeout runs one runPassCopy, PassCopyPauseMs (40 ms) after
    // the timer is started.
    m_passTimer = new QTimer(this);
    m_passTimer->setSingleShot(true);
    m_passTimer->setTimerType(Qt::PreciseTimer);
    m_passTimer->setInterval(PassCopyPauseMs);
    connect(m_passTimer, &QTimer::timeout, this, &WidgetChannel_2::runPassCopy);

    // Channel 1 is made current before the first layout. The evt_channelChecked(1) that the layout
    // emits then stops in on_channelChecked, because item 1 is already current.
    makeCurrent(m_items.value(1), 1);
    hideOrShowChannel();
}

int WidgetChannel_2::itemStep(int width)
{
    // For example, a width of 1100 gives trunc(1100 × 0.99 / 12) = trunc(90.75) = 90.
    return static_cast<int>(width * 0.99 / 12);
}

int WidgetChannel_2::currentChannel() const
{
    return m_currentItem ? m_currentItem->getChannel() : 0;
}

void WidgetChannel_2::send(RequestData* data)
{
    handOver(data);
}

WidgetChannelItem_2* WidgetChannel_2::senderItem() const
{
    auto* item = qobject_cast<WidgetChannelItem_2*>(sender());
    // Accepts the sender only if it is the item registered under its own channel; signals from
    // other objects give null.
    return item && m_items.value(item->getChannel()) == item ? item : nullptr;
}

void WidgetChannel_2::hideOrShowChannel()
{
    const int step = itemStep(width());
    const bool input = g_isInputView;
    // Each item ends shown at its place or hidden; only a change of state is made, so
    // that laying out a strip nobody sees does not polish its items.
    auto place = [](WidgetChannelItem_2* item, bool visible, int x) {
        if (!visible) {
            if (!item->isHidden())
                item->hide();
            return;
        }
        item->move(x, 6);
        if (item->isHidden())
            item->show();
    };
    int x = 22;
    // Slot positions are x = 22 + (i−1)·step. In the input view, channels 13..16 move back four
    // steps into the slots of 9..12: with step 90, channel 13 lands at 742, the slot of channel 9.
    for (int i = 1; i <= OutputChannels::Count; ++i, x += step) {
        WidgetChannelItem_2* item = m_items.value(i);
        if (!input) {
            place(item, i <= OutputChannels::OutputViewCount, x);
        } else if (i <= 8) {
            place(item, true, x);
        } else if (i <= 12 || i == 17) {
            place(item, false, x);
        } else {
            place(item, true, x - 4 * step);
            item->setPhaseDelayVisible(false);
        }
    }
    WidgetChannelItem_2* first = m_items.value(1);
    // This is emitted on every layout, so a resize or view change makes channel 1 current again if
    // another channel was.
    emit first->evt_channelChecked(1);
}

void WidgetChannel_2::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    hideOrShowChannel();
}

void WidgetChannel_2::setInputAndOutput(bool flag)
{
    for (WidgetChannelItem_2* item : qAsConst(m_items))
        item->setChannelName(flag);
    hideOrShowChannel();
}

void WidgetChannel_2::makeCurrent(WidgetChannelItem_2* item, int linkChannel)
{
    m_currentItem = item;
    showLinkMarks(linkChannel);
}

void WidgetChannel_2::on_channelChecked(int num)
{
    qDebug() << "WidgetChannel::on_channelChecked" << num;
    WidgetChannelItem_2* item = senderItem();
    if (!item) {
        qDebug() << "on_channelChecked: 发送者不是通道" << num;
        return;
    }
    // Clicking the current channel again emits nothing and leaves the link master as it is.
    if (item == m_currentItem)
        return;
    qDebug() << "on_channelChecked" << num;
    emit evt_channelChecked(num);
    CurveDataManager::getInstance()->setLinkMaster(num);
    makeCurrent(item, num);
}

// Selects by number, without a sender check and without changing the curve model's link master.
void WidgetChannel_2::on_carChecked(int num)
{
    WidgetChannelItem_2* item = m_items.value(num, nullptr);
    if (!item || item == m_currentItem)
        return;
    qDebug() << "on_carChecked" << num;
    emit evt_channelChecked(num);
    makeCurrent(item, num);
}

void WidgetChannel_2::showLinkMarks(int channel)
{
    // The plain look for all, the linked look for the channels linked with channel, the
    // current look for the current item: each item is given only its final look.
    const QList<int> linked = CurveDataManager::getInstance()->getLinkedChannels(channel);
    for (WidgetChannelItem_2* item : qAsConst(m_items)) {
        if (item == m_currentItem)
            item->setChannelChecked();
        else if (linked.contains(item->getChannel()))
            item->setChannelLinked();
        else
            item->setChannelUnchecked();
    }
}

void WidgetChannel_2::updateLinkView()
{
    showLinkMarks(currentChannel());
}

void WidgetChannel_2::on_valueChanged(float value)
{
    WidgetChannelItem_2* sending = senderItem();
    if (!sending) {
        qDebug() << "on_valueChanged: 发送者不是通道" << value;
        return;
    }
    const int ch = sending->getChannel();
    const QList<int> linked = CurveDataManager::getInstance()->getLinkedChannels(ch);
    if (linked.isEmpty()) {
        sendChannelDB(ch, value);
        return;
    }
    // One write for the group, under its first channel.
    for (int i = 0; i < linked.size(); ++i) {
        WidgetChannelItem_2* item = m_items.value(linked.at(i), nullptr);
        if (!item)
            continue;
        item->on_updateUi(value);
        if (i == 0)
            sendChannelDB(linked.at(i), value);
    }
}

void WidgetChannel_2::sendChannelDB(int channel, float dB)
{
    qDebug() << "sendChannelDB" << channel;
    if (!OutputChannels::isChannel(channel))
        return;
    // Writes kind 3 under the channel's gain id, with the dB as a float at offset 0.
    auto* data = RequestData::write(3, OutputChannels::gainId(channel));
    data->setF32(0, dB);
    send(data);
}

void WidgetChannel_2::on_valueChanged1(int num, float value)
{
    // num is zero-based: num 0 sets item 1's delay button, and 1.5 is shown as "1.50".
    if (WidgetChannelItem_2* item = m_items.value(num + 1, nullptr))
        item->m_buttonDelay->setText(QString::number(double(value), 'f', 2));
}

void WidgetChannel_2::setFreqType(int channel, int type)
{
    WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    if (!item)
        return;
    // A type the list does not have would index the type tables out of range.
    if (!OutputChannels::isFreqType(type)) {
        qWarning() << "WidgetChannel_2::setFreqType: 未知的频率类型" << channel << type;
        return;
    }
    // Types are 1-based, while g_channelFreqTypes is 0-based and covers channels 1..16 only. Type
    // 3 on channel 2 stores 2 in entry 1, and channel 17 is not recorded.
    item->setFreqType(type);
    if (channel <= 16)
        g_channelFreqTypes[channel - 1] = type - 1;
}

void WidgetChannel_2::setMute(int channel, uint8_t value)
{
    if (WidgetChannelItem_2* item = m_items.value(channel, nullptr))
        item->setMute(value);
}

void WidgetChannel_2::setPhase(int channel, uint8_t value)
{
    if (WidgetChannelItem_2* item = m_items.value(channel, nullptr))
        item->setPhase(value);
}

void WidgetChannel_2::setGain(int channel, float dB)
{
    if (WidgetChannelItem_2* item = m_items.value(channel, nullptr))
        item->setGain(dB);
}

int WidgetChannel_2::getFreqType(int channel) const
{
    const WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    return item ? item->getFreqType() : 0;
}

int WidgetChannel_2::getMute(int channel) const
{
    const WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    return item ? item->getMute() : 0;
}

int WidgetChannel_2::getPhase(int channel) const
{
    const WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    return item ? item->getPhase() : 0;
}

float WidgetChannel_2::getGain(int channel) const
{
    const WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    // NaN marks a missing channel; WidgetChannelItem_2::setGain ignores NaN, so reading and
    // setting it back changes nothing.
    return item ? item->getGain() : std::numeric_limits<float>::quiet_NaN();
}

void WidgetChannel_2::setLanguage(LANGUAGE_NUM language)
{
    for (WidgetChannelItem_2* item : qAsConst(m_items))
        item->setLanguage(language);
}

void WidgetChannel_2::appendFocusWidget(QList<QWidget*>& widgets)
{
    for (WidgetChannelItem_2* item : qAsConst(m_items))
        item->appendFocusWidget(widgets);
}
