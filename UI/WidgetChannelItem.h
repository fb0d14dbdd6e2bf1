#pragma once

#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"
#include "UI/Widgets/PushButton.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

class Combobox;
class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSwitchText;
class Slider;
struct RequestData;
struct ValueAttributes;

// Button of a strip item with three looks (on, off, linked), all held in one sheet and
// chosen by a dynamic property, so a change of look restyles without a new sheet.
class PushButtonChannel : public PushButton
{
    Q_OBJECT
public:
    enum Look { Off = 0, On = 1, Link = 2 };
    static constexpr const char* LookProperty = "v9look";

    explicit PushButtonChannel(QWidget* parent = nullptr);

    static void init(PushButtonChannel* button, const QString& text, int x, int y, int w, int h, const QString& onStyle,
        const QString& offStyle, const QString& linkStyle, int number);

    void setOnStyle();
    void setOffStyle();
    void setLinkStyle();
    int getNumber() const { return m_number; }
    Look look() const { return m_look; }

    // One sheet holding the three looks, each rule limited to its look; empty when a
    // rule cannot carry the property (the looks are then set one by one).
    static QString combineLooks(const QString& on, const QString& off, const QString& link);

signals:
    void evt_click();

public slots:
    void on_click();

private:
    void showLook(Look look);

    QString m_onStyle;
    QString m_offStyle;
    QString m_linkStyle;
    QString m_sheet;
    Look m_look = Off;
    int m_number = 0;
};

// One column of the output channel strip: channel button, frequency type, gain fader
// and edit, mute, solo, phase, link and the seat-delay button of channel n. Mute,
// phase and frequency type are written here; gain, solo, link and the buttons are
// reported to the strip. Values from the unit are shown without a write or a signal.
class WidgetChannelItem_2 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 79;
    static constexpr int DesignHeight = 234;
    static constexpr float GainMin = -60.0f;
    static constexpr float GainMax = 0.0f;

    WidgetChannelItem_2(int base, QWidget* parent = nullptr);

    static void init(WidgetChannelItem_2* item, const QStringList& freqTypeTexts, int channel, float gain, int x, int y,
        int w, int h, const QString& sliderStyle, const QString& sliderActiveStyle);
    // The set-up record of the gain fader and edit.
    static ValueAttributes gainAttributes(int base, float gain);
    // "1".."17" -> {"0": input-view name, "1": output-view name}.
    static QVariantMap getChannelNames();

    int getChannel() const { return m_channel; }
    int base() const { return m_base; }

    void setMute(uint8_t value);
    int getMute() const;
    void setPhase(uint8_t value);
    int getPhase() const;
    // Shown on fader and edit, clamped to -60..0 first; not a number is ignored.
    void setGain(float dB);
    float getGain() const;
    void setFreqType(int type);
    int getFreqType() const;

    void setChannelChecked();
    void setChannelUnchecked();
    void setChannelLinked();
    void setBridged(bool bridged, bool master);
    void setPhaseDelayVisible(bool visible);
    void setChannelName(bool inputView);
    void setLanguage(LANGUAGE_NUM language);
    void appendFocusWidget(QList<QWidget*>& widgets);

    // Reached by the strip.
    PushButtonChannel* m_buttonChannel = nullptr;
    Slider* m_slider = nullptr;
    PushButtonSwitch* m_switchMute = nullptr;
    PushButtonSwitch* m_switchSolo = nullptr;
    PushButtonSwitchText* m_switchPhase = nullptr;
    LineEditNum* m_lineEdit = nullptr;
    Combobox* m_combobox = nullptr;
    PushButtonSwitch* m_switchLink = nullptr;
    Label* m_labelName = nullptr;
    Label* m_labelDelay = nullptr;
    PushButtonChannel* m_buttonDelay = nullptr;
    // The pass switch of this channel's equaliser panel (not owned); the main window sets it.
    PushButtonSwitch* m_passSwitch = nullptr;

signals:
    void evt_SoloChanged();
    void evt_valueChanged(float value);
    void evt_ConfigLightChanged(bool flag);
    void evt_channelChecked(int num);
    void evt_linkChanged(int value);
    void evt_freqTypeChanged(int index, int value);
    void evt_channelChecked1(int value);

public slots:
    void on_MuteSwitchChanged();
    void on_PhaselSwitchChanged();
    void on_ComboboxIndexChanged(int index);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_channelChecked();
    void on_linkChecked();
    void on_updateUi(float value);
    void on_channelChecked1();

private:
    // The look's common part: the frequency type is open only outside a link group.
    void updateFreqTypeEnabled();
    void sendSwitch(PushButtonSwitch* sw, int value, const char* logText);
    void send(RequestData* data);
    static QStringList freqTypeTexts();

    int m_base = 0;
    int m_channel = 0;
    int m_freqType = 6;
};
