#pragma once

#include "UI/Model/PageRecordTransfer.h"
#include "UI/OutputPage.h"

class Combobox;
class LineEditHLFreq;

// Tuning page of the subwoofer output (channel 7): delay and mute, music and microphone
// levels (0 to 200) and phases, limiter, a high-pass and a low-pass each with a type list
// and a Q, and a three-band equaliser. The high-pass never passes the low-pass: a move
// that would is refused and sends nothing.
class WidgetSub : public OutputPage
{
    Q_OBJECT
public:
    enum Filter { HighPass, LowPass };

    explicit WidgetSub(QWidget* parent = nullptr);

    void setLanguage(int lang) override;
    QList<int> recordBlocks() const override { return { PageRecordTransfer::SubBlock }; }
    // Its focus is cleared before every view refresh and after a bank switch too.
    void clearFocusFor(FocusReason reason) override;
    void refreshView() override;
    void set_Sub_Data(const void* record);
    OutputRecord::Bytes get_Sub_Data() const;

    Slider* filterSlider(int filter) const { return m_filterSliders[size_t(filter)]; }
    LineEditHLFreq* filterEdit(int filter) const { return m_filterEdits[size_t(filter)]; }
    Combobox* typeList(int filter) const { return m_typeLists[size_t(filter)]; }
    Slider* qSlider(int filter) const { return m_qSliders[size_t(filter)]; }
    LineEditNum* qEdit(int filter) const { return m_qEdits[size_t(filter)]; }
    Label* qCaption(int filter) const { return m_qCaptions[size_t(filter)]; }
    Label* filterCaption(int filter) const { return m_filterCaptions[size_t(filter)]; }
    Label* typeCaption(int filter) const { return m_typeCaptions[size_t(filter)]; }
    Label* delayCaption() const { return m_delayCaption; }

public slots:
    void on_Sub_Delay(float val);
    void on_HLPF_Slope_Changed(int num);
    void on_Sub_HPF(float val);
    void on_Sub_LPF(float val);
    void on_Sub_HPFQ(float val);
    void on_Sub_LPFQ(float val);

protected:
    OutputRecord::Bytes pageRecord() const override { return get_Sub_Data(); }
    void showPageRecord(const uint8_t* record) override { set_Sub_Data(record); }
    int startLevelCode(float dBu) const override;
    void filterFromCurve(bool highPass, int position) override;
    void enablePageControls(bool enable) override;

private:
    void buildBackground();
    void buildControls();
    void buildFilters(const QString& sliderStyle, const QString& editStyle);
    void connectFilterSlots(bool on);
    void setQControlsEnabled(int filter, bool enable);
    void filterMoved(int filter, float val);
    void qMoved(int filter, float val);
    void giveCrossoverFrequency(int filter, float hz);
    void giveCrossoverType(int filter, float q, int type);
    void showFilter(int filter, int position, int type, RecordClamp& clamp);
    void showQ(int filter, int index, RecordClamp& clamp);

    std::array<Slider*, 2> m_filterSliders {};
    std::array<LineEditHLFreq*, 2> m_filterEdits {};
    std::array<Combobox*, 2> m_typeLists {};
    std::array<Slider*, 2> m_qSliders {};
    std::array<LineEditNum*, 2> m_qEdits {};
    std::array<Label*, 2> m_filterCaptions {};
    std::array<Label*, 2> m_qCaptions {};
    std::array<Label*, 2> m_typeCaptions {};
    Label* m_delayCaption = nullptr;
};
