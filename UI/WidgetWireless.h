#pragma once

#include "UI/Page.h"

#include <QList>

#include <cstdint>

class Label;
class LineEditNum;
class RadioButton;
class Slider;

#pragma pack(push, 1)
// One position of the unit's wireless microphones as parameter 650 carries it.
struct WirelessChannelInfo
{
    uint8_t position; // 1 to 4
    uint8_t channel; // 0 to 99 on the wire
    uint16_t frequency; // tenths, little-endian
    uint8_t paired; // 0 not paired
};
#pragma pack(pop)
static_assert(sizeof(WirelessChannelInfo) == 5, "five bytes on the wire");

// The wireless microphone page: the channel of each of the unit's four microphone
// positions (1 and 3 offer 0 to 99, 2 and 4 offer 100 to 199; 3 and 4 count the wire
// byte downwards) and the frequency the unit reports for it. Every change is written
// at once as one 5-byte record of parameter 650.
class WidgetWireless : public Page
{
    Q_OBJECT
public:
    static constexpr int Positions = 4;

    explicit WidgetWireless(QWidget* parent = nullptr);

    // Four records (a report of form 1, 20 bytes).
    void set_Data(const uint8_t* records);
    // One record (a report of form 2, 5 bytes).
    void set_Data_One(const uint8_t* record);
    void setupUi();
    void setAllEnable(bool enabled);

    // The byte sent for the value shown at a position, and the value shown for a byte.
    static uint8_t wireByte(int position, float value);
    static int shownValue(int position, uint8_t byte);
    // The frequency text of a report: tenths with one decimal.
    static QString frequencyText(uint16_t tenths);

    RadioButton* radioButton(int position) const { return m_radioButtons.value(position - 1); }
    Slider* slider(int position) const { return m_sliders.value(position - 1); }
    LineEditNum* channelEdit(int position) const { return m_channelEdits.value(position - 1); }
    LineEditNum* frequencyDisplay(int position) const { return m_frequencyDisplays.value(position - 1); }

public slots:
    void on_deal_radbtnpress();
    void on_Num1_Data(float value);
    void on_Num2_Data(float value);
    void on_Num3_Data(float value);
    void on_Num4_Data(float value);

private:
    static WirelessChannelInfo recordAt(const uint8_t* bytes);
    void sendChannel(int position, float value);
    void showFrequency(int position, uint16_t tenths);
    void showChannel(int position, uint8_t byte);
    void selectPosition(int position);

    Label* m_background = nullptr;
    QList<RadioButton*> m_radioButtons;
    QList<Slider*> m_sliders;
    QList<LineEditNum*> m_channelEdits;
    QList<LineEditNum*> m_frequencyDisplays;
    QList<Label*> m_rangeCaptions;
    QList<Label*> m_rowCaptions;
};
