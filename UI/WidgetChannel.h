#pragma once

#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"
#include "UI/Model/ChannelLinks.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <cstdint>

class PushButtonSwitch;
class QTimer;
class WidgetChannelItem_2;
struct BridgeData;
struct RequestData;

// The output channel strip along the bottom of the main window: 17 channel items, 12
// shown at a time (output view: channels 1..12; input view: 1..8 and 13..16). It keeps
// the current channel, the free links between channels (the link groups of the curve
// model), bridging, solo through the mutes, one gain write per linked group and the
// equaliser-pass copy to linked channels, and shows what the unit reports.
class WidgetChannel_2 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1100;
    static constexpr int DesignHeight = 240;
    // Pause between the pass copies of linked channels.
    static constexpr int PassCopyPauseMs = 40;

    explicit WidgetChannel_2(QWidget* parent = nullptr);

    void setLanguage(LANGUAGE_NUM language);
    void appendFocusWidget(QList<QWidget*>& widgets);

    // Unit data: shown, nothing written or signalled. Channels outside 1..17 are ignored.
    void setFreqType(int channel, int type);
    void setMute(int channel, uint8_t value);
    void setPhase(int channel, uint8_t value);
    void setGain(int channel, float dB);
    // Mode-file values; 0 (not a number for the gain) for a channel without an item.
    int getFreqType(int channel) const;
    int getMute(int channel) const;
    int getPhase(int channel) const;
    float getGain(int channel) const;

    void clearChannelLink();
    void setChannelLink(const FreeLink* image);
    void setInputChannelLink(const InputFreeLink* image);
    void updateLinkView();
    void sendChannelLink();
    void sendChannelBridge(const BridgeData* bridge);
    void sendChannelDB(int channel, float dB);
    // A pass switch's value copied to the channels linked with the current one (what
    // on_passChanged does for the switch that sent it).
    void copyPassFrom(const PushButtonSwitch* source);

    WidgetChannelItem_2* item(int channel) const { return m_items.value(channel, nullptr); }
    WidgetChannelItem_2* currentItem() const { return m_currentItem; }
    int currentChannel() const;
    const FreeLink& freeLink() const { return m_freeLink; }
    const InputFreeLink& inputFreeLink() const { return m_inputFreeLink; }
    const FreeLink& bridgeLink() const { return m_bridgeLink; }
    // The step between items for a strip width: trunc(width x 0.99 / 12).
    static int itemStep(int width);

signals:
    void evt_channelChecked(int num);
    void evt_freqTypeChanged(int index, int value);
    void evt_channelChecked1(int num);
    // The pass switch of channel num's equaliser is needed and not known yet.
    void evt_passSwitchNeeded(int num);

public slots:
    void on_valueChanged(float value);
    void on_channelChecked(int num);
    void on_carChecked(int num);
    void on_linkChanged(int value);
    void on_bridgeChanged();
    void on_passChanged();
    void on_soloValueChanged();
    void on_valueChanged1(int num, float value);
    void setInputAndOutput(bool flag);
    void hideOrShowChannel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The item that sent the running signal; null for a direct call.
    WidgetChannelItem_2* senderItem() const;
    // The looks of all items: current, linked with channel, or plain.
    void showLinkMarks(int channel);
    void makeCurrent(WidgetChannelItem_2* item, int linkChannel);
    void applyJoins(const ChannelLinks::Joins& joins);
    void applyBridgePairs(const BridgeData& bridge);
    void copyPassTo(int channel, int value);
    PushButtonSwitch* passSwitchOf(int channel);
    void runPassCopy();
    void send(RequestData* data);

    QMap<int, WidgetChannelItem_2*> m_items;
    WidgetChannelItem_2* m_currentItem = nullptr;
    FreeLink m_freeLink;
    InputFreeLink m_inputFreeLink;
    FreeLink m_bridgeLink;
    QStringList m_freqTypeTexts;
    // Pass copies waiting for their pause: (channel, value), oldest first.
    QList<QPair<int, int>> m_passCopies;
    QTimer* m_passTimer = nullptr;
};
