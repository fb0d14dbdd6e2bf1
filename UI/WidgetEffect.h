#pragma once

#include "UI/InputPage.h"
#include "UI/Model/PageRecordTransfer.h"

#include <array>

class Label;
class LineEdit;
class LineEditFreq;
class LineEditHLFreq;
class LineEditNum;
class LineEditPQEFreq;
class PushButtonSwitch;
class RecordClamp;
class QResizeEvent;
class Slider;

// The echo and reverb page: fifteen slider controls with value read-outs, four phase
// switches, and the three-band echo equaliser of curve channel 3 with its curve.
class WidgetEffect : public InputPage
{
    Q_OBJECT
public:
    // The fifteen value controls, in the order of the page's columns.
    enum Control {
        EchoLevel,
        EchoDirect,
        EchoHpf,
        EchoLpf,
        EchoPreDelay,
        EchoDelay,
        EchoRepeat,
        RightPreDelay,
        RightDelay,
        ReverbLevel,
        ReverbDirect,
        ReverbHpf,
        ReverbLpf,
        ReverbPreDelay,
        ReverbTime,
        ControlCount
    };
    // Phase switches: echo level, echo direct, reverb level, reverb direct.
    static constexpr int PhaseCount = 4;

    explicit WidgetEffect(QWidget* parent = nullptr);

    void setLanguage(int lang) override;
    void set_Echo_Data(const void* record);
    void set_Rverb_Data(const void* record);
    ParamsConfig_Echo get_Echo_Data() const;
    ParamsConfig_Reverb get_Rverb_Data() const;
    QList<int> recordBlocks() const override
    {
        return { PageRecordTransfer::EchoBlock, PageRecordTransfer::ReverbBlock };
    }
    bool readRecord(int block, uint8_t* record, int size) override;
    bool applyRecord(int block, const uint8_t* record, int length) override;
    void refreshPEQView() override;

    Slider* slider(Control c) const { return m_sliders[c]; }
    LineEdit* box(Control c) const { return m_boxes[c]; }
    Label* caption(Control c) const { return m_captions[c]; }
    PushButtonSwitch* phaseSwitch(int i) const { return m_phase[static_cast<size_t>(i)]; }

public slots:
    void on_Switch_Phase();
    void on_Echo_Effect_Vol(float value);
    void on_Echo_Direct_Vol(float value);
    void on_Echo_HPF(float value);
    void on_Echo_LPF(float value);
    void on_Echo_Pre_Delay(float value);
    void on_Echo_Delay(float value);
    void on_Echo_Repeat(float value);
    void on_Right_Pre_Delay(float value);
    void on_Right_Delay(float value);
    void on_Rvb_Effect_Vol(float value);
    void on_Rvb_Direct_Vol(float value);
    void on_Reverb_HPF(float value);
    void on_Reverb_LPF(float value);
    void on_Rvb_Pre_Delay(float value);
    void on_Reverb_Time(float value);
    void on_H_L_PF_Data(bool isHighPass, float Hz);

private:
    void buildDecoration();
    void buildControl(int c);
    void buildPhaseSwitches();
    LineEditNum* numBox(Control c) const;
    LineEditHLFreq* hpfBox(Control c) const;
    LineEditPQEFreq* lpfBox(Control c) const;
    // Level-like slots: the slider's value as shown a, the write of a + offset.
    void sendShown(Control c, int id, int shown, int offset);
    void sendStep(Control c, int id, float value, bool reverbTime);
    // A record's value on a control's slider and read-out, clamped to the slider's range.
    void showLevel(Control c, int value, RecordClamp& clamp);
    void showStep(Control c, int n, RecordClamp& clamp);
    void showFilter(Control c, LineEditFreq* box, int position, RecordClamp& clamp);
    void setPhaseConnected(int first, bool connected);
    // The id the phase switch at this place of the list writes; -1 for any other place.
    static int phaseIdOf(int place);

    std::array<Slider*, ControlCount> m_sliders {};
    std::array<LineEdit*, ControlCount> m_boxes {};
    std::array<Label*, ControlCount> m_captions {};
    std::array<PushButtonSwitch*, PhaseCount> m_phase {};
};
