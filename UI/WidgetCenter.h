#pragma once

#include "UI/Model/PageRecordTransfer.h"
#include "UI/OutputPage.h"

class Combobox;
class LineEditHLFreq;

// Tuning page of the centre output (channel 6): delay and mute, four source levels and
// phases, limiter, a high-pass with a 12 or 24 dB/Oct slope and a three-band equaliser.
class WidgetCenter : public OutputPage
{
    Q_OBJECT
public:
    explicit WidgetCenter(QWidget* parent = nullptr);

    void setLanguage(int lang) override;
    QList<int> recordBlocks() const override { return { PageRecordTransfer::CenterBlock }; }
    // After a work-mode change its curve's tips go too.
    void clearFocusFor(FocusReason reason) override;
    void set_Center_Data(const void* record);
    OutputRecord::Bytes get_Center_Data() const;

    Slider* highPassSlider() const { return m_hpfSlider; }
    LineEditHLFreq* highPassEdit() const { return m_hpfEdit; }
    Label* highPassCaption() const { return m_hpfCaption; }
    Combobox* slopeList() const { return m_slopeList; }
    Label* slopeCaption() const { return m_slopeCaption; }
    Label* delayCaption() const { return m_delayCaption; }
    int hpfType() const { return m_hpfType; }
    int hpfSlope() const { return m_hpfSlope; }

public slots:
    void on_Center_Delay(float val);
    void on_HPF_Slope_Changed(int num);
    void on_Center_HPF(float val);

protected:
    OutputRecord::Bytes pageRecord() const override { return get_Center_Data(); }
    void showPageRecord(const uint8_t* record) override { set_Center_Data(record); }
    int startLevelCode(float dBu) const override;
    void filterFromCurve(bool highPass, int position) override;
    void enablePageControls(bool enable) override;

private:
    void buildBackground();
    void buildControls();
    void connectSlopeList(bool on);

    Slider* m_hpfSlider = nullptr;
    LineEditHLFreq* m_hpfEdit = nullptr;
    Label* m_hpfCaption = nullptr;
    Combobox* m_slopeList = nullptr;
    Label* m_slopeCaption = nullptr;
    Label* m_delayCaption = nullptr;
    int m_hpfType = 4;
    int m_hpfSlope = 0;
};
