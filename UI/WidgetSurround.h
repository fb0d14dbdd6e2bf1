/*
 * Declares the surround page as an OutputPage subclass. The base moves records through pageRecord
 * and showPageRecord, which forward to get_Surround_Data and set_Surround_Data. It also calls this
 * page for its start-level code, curve drags and enabling. The accessors return the high-pass and
 * caption widgets, which stay nullptr until the constructor's buildControls assigns them.
 */
#pragma once

#include "UI/Model/PageRecordTransfer.h"
#include "UI/OutputPage.h"

class LineEditHLFreq;

// Tuning page of the surround output pair (channel 5): left and right delay and mute,
// four source levels and phases, limiter, high-pass and a three-band equaliser.
class WidgetSurround : public OutputPage
{
    Q_OBJECT
public:
    explicit WidgetSurround(QWidget* parent = nullptr);

    void setLanguage(int lang) override;
    // The single record block this page exchanges.
    QList<int> recordBlocks() const override { return { PageRecordTransfer::SurroundBlock }; }
    void set_Surround_Data(const void* record);
    OutputRecord::Bytes get_Surround_Data() const;

    Slider* highPassSlider() const { return m_hpfSlider; }
    LineEditHLFreq* highPassEdit() const { return m_hpfEdit; }
    Label* highPassCaption() const { return m_hpfCaption; }
    Label* delayCaption(int output) const { return m_delayCaptions[size_t(output)]; }
    Label* outputCaption(int output) const { return m_outputCaptions[size_t(output)]; }

public slots:
    void on_SurLeft(float ms);
    void on_SurRight(float ms);
    void on_Surround_HPF(float val);

protected:
    OutputRecord::Bytes pageRecord() const override { return get_Surround_Data(); }
    void showPageRecord(const uint8_t* record) override { set_Surround_Data(record); }
    int startLevelCode(float dBu) const override;
    void filterFromCurve(bool highPass, int position) override;
    void enablePageControls(bool enable) override;

private:
    void buildBackground();
    void buildControls();
    void delayChanged(int output, float ms);

    Slider* m_hpfSlider = nullptr;
    LineEditHLFreq* m_hpfEdit = nullptr;
    Label* m_hpfCaption = nullptr;
    // Index 0 is the left output and 1 the right, as in on_SurLeft and on_SurRight.
    std::array<Label*, 2> m_delayCaptions {};
    std::array<Label*, 2> m_outputCaptions {};
};
