/*
 * Keeps the strip's free channel links, speaker bridging, solo muting and equaliser-pass copies in
 * step with CurveDataManager's link groups and with the unit. A link change from an item edits the
 * groups, redraws the link marks and writes the whole link image for the view on show through
 * sendChannelLink. Images read from the unit go the other way, through decode and applyJoins. A
 * bridge change clears every link, marks each bridged pair and then writes both links and bridge.
 * Pass values reach linked channels one at a time through the m_passCopies queue, paced by
 * m_passTimer.
 */
#include "UI/WidgetChannel.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Model/BridgeData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/WidgetChannelItem.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QTimer>

// Free links, bridging, solo and the equaliser-pass copy of the channel strip.

void WidgetChannel_2::on_linkChanged(int value)
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    WidgetChannelItem_2* sending = senderItem();
    if (sending && m_currentItem) {
        // k is the item whose link switch changed and c is the item selected in the strip; the
        // four cases below depend on whether the switch went on or off and whether k is c.
        const int k = sending->getChannel();
        const int c = m_currentItem->getChannel();
        // Switching on the selected item's own link takes that item out of its group rather than
        // joining anything.
        if (value != 0 && k == c) {
            curves->unlinkChannel(c);
            showLinkMarks(k);
        } else if (value != 0) {
            // An ungrouped selected channel becomes its own group first, so k joins a group named
            // after c; e.g. with c = 3 ungrouped and k = 5, channel 3 gets group 3 and then
            // channel 5 gets group 3.
            if (curves->getLinkGroup(c) == 0)
                curves->setChannelLink(c, c);
            curves->setChannelLink(k, curves->getLinkGroup(c));
            showLinkMarks(c);
            // The joining item takes the selected item's gain on screen, and its equaliser pass is
            // copied from the selected channel's when the two differ.
            sending->on_updateUi(m_currentItem->getGain());
            PushButtonSwitch* own = passSwitchOf(k);
            PushButtonSwitch* current = passSwitchOf(c);
            if (own && current && own->getValue() != current->getValue())
                copyPassTo(k, current->getValue());
        } else if (k == c) {
            // Switching off the selected item's link breaks up its whole group, while switching
            // off any other item removes only that item.
            for (int m : curves->getLinkChannels(c))
                curves->setChannelLink(m, 0);
            showLinkMarks(k);
        } else {
            curves->setChannelLink(k, 0);
            showLinkMarks(c);
        }
    }
    // The link image is sent even when the sender is not an item or nothing is selected.
    sendChannelLink();
}

void WidgetChannel_2::sendChannelLink()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    const ChannelLinks::Members members = [curves](int k) { return curves->getLinkChannels(k); };
    // Input and output views keep separate images and registers; only the image for the view on
    // show is rebuilt from the groups and written.
    if (g_isInputView) {
        m_inputFreeLink = ChannelLinks::encodeInput(members);
        qDebug() << "on_linkChanged" << m_inputFreeLink.bytes[0];
        send(ChannelLinks::blockWrite(RegisterId::InputLinks, m_inputFreeLink.bytes.data(), InputFreeLink::Size));
    } else {
        m_freeLink = ChannelLinks::encodeOutput(members);
        qDebug() << "on_linkChanged111" << m_freeLink.bytes[0];
        send(ChannelLinks::blockWrite(RegisterId::OutputLinks, m_freeLink.bytes.data(), FreeLink::Size));
    }
}

void WidgetChannel_2::sendChannelBridge(const BridgeData* bridge)
{
    if (!bridge)
        return;
    m_bridgeLink = ChannelLinks::encodeBridge(*bridge);
    qDebug() << "on_bridgeChanged" << m_bridgeLink.bytes[0];
    send(ChannelLinks::blockWrite(RegisterId::Bridge, m_bridgeLink.bytes.data(), FreeLink::Size));
}

void WidgetChannel_2::clearChannelLink()
{
    // Both images and all groups are reset, but nothing is written to the unit here.
    m_freeLink = FreeLink();
    m_inputFreeLink = InputFreeLink();
    CurveDataManager::getInstance()->clearLinks();
    updateLinkView();
    // Solo switches are set by value rather than clicked, and mutes are left as they are.
    for (WidgetChannelItem_2* item : qAsConst(m_items))
        item->m_switchSolo->setValue(0);
}

void WidgetChannel_2::applyJoins(const ChannelLinks::Joins& joins)
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    // Each join gives a channel and the group it joins, applied in list order on top of the
    // current groups, which are not cleared first.
    for (const auto& join : joins)
        curves->setChannelLink(join.first, join.second);
    updateLinkView();
}

void WidgetChannel_2::setChannelLink(const FreeLink* image)
{
    if (!image)
        return;
    // A null image is ignored; otherwise it is stored before its joins are applied.
    m_freeLink = *image;
    applyJoins(ChannelLinks::decodeOutput(m_freeLink));
}

void WidgetChannel_2::setInputChannelLink(const InputFreeLink* image)
{
    if (!image)
        return;
    m_inputFreeLink = *image;
    applyJoins(ChannelLinks::decodeInput(m_inputFreeLink));
}

void WidgetChannel_2::on_bridgeChanged()
{
    // The bridge data is copied once so that the clear, the pair marks and both writes all use the
    // same state.
    const BridgeData bridge = g_bridgeData;
    qDebug() << "on_bridgeChanged" << bridge.pair[0] << bridge.pair[1] << bridge.pair[2] << bridge.pair[3];
    // Links are cleared before the pairs are applied, and they are written before the bridge
    // itself.
    clearChannelLink();
    applyBridgePairs(bridge);
    sendChannelLink();
    sendChannelBridge(&bridge);
    updateLinkView();
}

void WidgetChannel_2::applyBridgePairs(const BridgeData& bridge)
{
    // Pair p covers channels 2p+1 and 2p+2, so p = 0 is channels 1 and 2 and p = 3 is 7 and 8; the
    // odd channel is shown as master, and a bridged pair is also unlinked.
    for (int p = 0; p < 4; ++p) {
        WidgetChannelItem_2* odd = m_items.value(2 * p + 1);
        WidgetChannelItem_2* even = m_items.value(2 * p + 2);
        if (bridge.pair[p] != 0) {
            odd->setBridged(true, true);
            even->setBridged(true, false);
            CurveDataManager::getInstance()->unlinkChannels(2 * p + 1, 2 * p + 2);
        } else {
            odd->setBridged(false, false);
            even->setBridged(false, false);
        }
    }
}

void WidgetChannel_2::on_soloValueChanged()
{
    WidgetChannelItem_2* s = senderItem();
    if (!s) {
        qDebug() << "on_soloValueChanged: 发送者不是通道";
        return;
    }
    // Solo is never written: it works through the mute switches.
    if (s->m_switchSolo->getValue() != 0 && s->m_switchMute->getValue() != 0)
        s->m_switchMute->click();
    int solos = 0;
    for (WidgetChannelItem_2* item : qAsConst(m_items))
        if (item->m_switchSolo->getValue() != 0)
            ++solos;
    // With no solo left, every muted channel except the sender is unmuted; with any solo, every
    // unsoloed channel that is not muted gets muted. E.g. soloing channel 2 of 8 mutes the other
    // seven, and un-soloing it unmutes them.
    for (WidgetChannelItem_2* item : qAsConst(m_items)) {
        const bool muted = item->m_switchMute->getValue() != 0;
        if (solos == 0) {
            if (item != s && muted)
                item->m_switchMute->click();
        } else if (item->m_switchSolo->getValue() == 0 && !muted) {
            item->m_switchMute->click();
        }
    }
}

void WidgetChannel_2::on_passChanged()
{
    qDebug() << "on_passChanged";
    auto* source = qobject_cast<PushButtonSwitch*>(sender());
    if (!source) {
        qDebug() << "on_passChanged: 没有发送的开关";
        return;
    }
    copyPassFrom(source);
}

void WidgetChannel_2::copyPassFrom(const PushButtonSwitch* source)
{
    // The value is cut to its low byte; the current channel itself and channels not in the strip
    // are skipped.
    const int value = uint8_t(source->getValue());
    const int c = currentChannel();
    for (int m : CurveDataManager::getInstance()->getLinkedChannels(c)) {
        if (m == c || !m_items.contains(m))
            continue;
        copyPassTo(m, value);
    }
}

PushButtonSwitch* WidgetChannel_2::passSwitchOf(int channel)
{
    WidgetChannelItem_2* item = m_items.value(channel, nullptr);
    if (!item)
        return nullptr;
    // A missing pass switch is requested by signal and then read again; it may still be null, so
    // every caller checks.
    if (!item->m_passSwitch)
        emit evt_passSwitchNeeded(channel);
    return item->m_passSwitch;
}

// The copies go one at a time, with a pause after each, by a timer: the GUI thread is
// never blocked. A newer value for a channel replaces one still waiting.
void WidgetChannel_2::copyPassTo(int channel, int value)
{
    // Searching from the end lets removeAt run without skipping entries.
    for (int i = m_passCopies.size() - 1; i >= 0; --i)
        if (m_passCopies.at(i).first == channel)
            m_passCopies.removeAt(i);
    m_passCopies.append({ channel, value });
    // The copy starts at once only when no pause is running; otherwise it stays in the queue.
    if (!m_passTimer->isActive())
        runPassCopy();
}

void WidgetChannel_2::runPassCopy()
{
    if (m_passCopies.isEmpty())
        return;
    const QPair<int, int> copy = m_passCopies.takeFirst();
    // A channel whose pass switch cannot be found is dropped, but the pause still follows.
    if (PushButtonSwitch* pass = passSwitchOf(copy.first)) {
        pass->setValue(uint8_t(copy.second));
        // The panel holding the switch, if it is a WidgetCurveConfig, is called directly to act on
        // the new value.
        if (auto* panel = qobject_cast<WidgetCurveConfig*>(pass->parentWidget()))
            panel->on_valuePEQPASSChanged();
    }
    // The timer is restarted after every copy, the last one included, so copyPassTo sees it active
    // during the pause and only queues.
    m_passTimer->start();
}
