#pragma once

#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"

#include <QList>

#include <cstdint>

class Label;
class LineEditNum;
class PushButtonSwitch;
class Slider;
struct RequestData;
struct ValueAttributes;

// Master volume of the unit: a vertical slider and an edit for the system volume
// in dB (id 12) and a mute switch (id 13). The user's changes are written at once;
// values from the unit are shown without being sent back.
class WidgetMainValume_2 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 94;
    static constexpr int DesignHeight = 240;
    static constexpr int VolumeId = 12;
    static constexpr int MuteId = 13;

    explicit WidgetMainValume_2(QWidget* parent = nullptr);

    // The set-up record shared by the slider and the edit.
    static ValueAttributes volumeAttributes();

    void setVolume(float value);
    void setMuteValue(uint8_t value);
    // The same as setMuteValue, under the name the device-data dispatch uses.
    void setMute(uint8_t value);
    void appendFocusWidget(QList<QWidget*>& widgets);
    void setLanguage(LANGUAGE_NUM language);

    Label* caption() const { return m_caption; }
    Slider* slider() const { return m_slider; }
    LineEditNum* edit() const { return m_edit; }
    PushButtonSwitch* muteSwitch() const { return m_muteSwitch; }
    Label* linkCaption() const { return m_linkCaption; }

public slots:
    void on_itemSliderActivate();
    void on_valueChanged(float value);
    void on_MuteChanged();
    void setInputAndOutput(bool flag);

private:
    void send(RequestData* data);

    Label* m_caption = nullptr;
    Slider* m_slider = nullptr;
    LineEditNum* m_edit = nullptr;
    PushButtonSwitch* m_muteSwitch = nullptr;
    Label* m_linkCaption = nullptr;
};
