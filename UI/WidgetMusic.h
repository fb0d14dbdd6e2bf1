#pragma once

#include "UI/InputPage.h"
#include "UI/Model/PageRecordTransfer.h"

#include <array>

class Combobox;
class Label;
class LineEditHLFreq;
class PushButtonSwitch;
class QResizeEvent;
class Slider;

// The music input page: input port, input gain, high-pass position and slope, and the
// seven-band equaliser of curve channel 1 with its response curve. Every change is
// written at once; values and records from the unit are shown without a write.
class WidgetMusic : public InputPage
{
    Q_OBJECT
public:
    explicit WidgetMusic(QWidget* parent = nullptr);

    void setMusic_OutIn_Prot(int port);
    void setMusic_Input_Gain(int index);
    void set_Music_Data(const void* record);
    ParamsConfig_Music get_Music_Data() const;
    QList<int> recordBlocks() const override { return { PageRecordTransfer::MusicBlock }; }
    bool readRecord(int block, uint8_t* record, int size) override;
    bool applyRecord(int block, const uint8_t* record, int length) override;
    void setLanguage(int lang) override;
    void refreshPEQView() override;

    // Reachable for the main window (pass switch, reset button) and the tests.
    PushButtonSwitch* portButton(int i) const { return m_portButtons[static_cast<size_t>(i)]; }
    PushButtonSwitch* portIndicator(int i) const { return m_portIndicators[static_cast<size_t>(i)]; }
    Combobox* gainCombo() const { return m_gainCombo; }
    Combobox* slopeCombo() const { return m_slopeCombo; }
    Slider* hpfSlider() const { return m_hpfSlider; }
    LineEditHLFreq* hpfReadout() const { return m_hpfReadout; }
    Label* caption(int i) const { return m_captions[static_cast<size_t>(i)]; } // port, gain, HPF, slope
    Label* portLabel(int i) const { return m_portLabels[static_cast<size_t>(i)]; }
    int currentPort() const { return m_port; }
    int slopeIndex() const { return m_slope; }
    int filterType() const { return m_filterType; }

signals:
    void evt_work_mode(int num);
    void evt_work_Select(int num);

public slots:
    void on_deal_radbtnpress();
    void on_high_Music_Input_Gain(int index);
    void on_HPF_Value(float value);
    void on_highDBChanged(int index);
    void on_H_L_PF_Data(bool isHighPass, float Hz);

private:
    void buildSettings();
    void showPort(int port);
    // Shows position p on the read-out and the slider and moves the curve's high-pass point.
    void showHighPass(int p);

    std::array<PushButtonSwitch*, 4> m_portButtons {};
    std::array<PushButtonSwitch*, 4> m_portIndicators {};
    std::array<Label*, 4> m_portLabels {};
    std::array<Label*, 4> m_captions {};
    Combobox* m_gainCombo = nullptr;
    Combobox* m_slopeCombo = nullptr;
    Slider* m_hpfSlider = nullptr;
    LineEditHLFreq* m_hpfReadout = nullptr;
    int m_port = 0;
    int m_slope = 0;
    int m_filterType = 4;
};
