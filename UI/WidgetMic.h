/*
 * Declares the microphone page, an InputPage that exchanges a single record block through
 * readRecord and applyRecord. These calls pair with set_Mic_Data, which takes a raw record, and
 * get_Mic_Data, which builds a ParamsConfig_Mic from the controls. The public slots take the
 * changes of FBE mode, limiter level, attack, release, ratio and high-pass. Const accessors expose
 * every slider, read-out and caption. Construction is split over the private build steps, and the
 * equaliser content sits in a scroll area.
 */
#pragma once

#include "UI/InputPage.h"
#include "UI/Model/PageRecordTransfer.h"

#include <QRect>
#include <QStringList>

#include <array>

class Combobox;
class Label;
class LineEditHLFreq;
class LineEditNum;
class QResizeEvent;
class ScrollArea;
class Slider;
class mSlider;

// The microphone page: FBE mode, limiter (level, attack, release, ratio), high-pass and
// the 15-band equaliser of curve channel 2 in a sideways scroller, with its curve.
class WidgetMic : public InputPage
{
    Q_OBJECT
public:
    explicit WidgetMic(QWidget* parent = nullptr);

    void set_Mic_Data(const void* record);
    ParamsConfig_Mic get_Mic_Data() const;
    // Names the microphone block alone, so the two record overrides have no other block to serve.
    QList<int> recordBlocks() const override { return { PageRecordTransfer::MicBlock }; }
    bool readRecord(int block, uint8_t* record, int size) override;
    bool applyRecord(int block, const uint8_t* record, int length) override;
    void setLanguage(int lang) override;
    void refreshPEQView() override;

    ScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* scrollContent() const { return m_content; }
    Combobox* fbeCombo() const { return m_fbeCombo; }
    Slider* hpfSlider() const { return m_hpfSlider; }
    Slider* levelSlider() const { return m_levelSlider; }
    mSlider* attackSlider() const { return m_attackSlider; }
    mSlider* releaseSlider() const { return m_releaseSlider; }
    mSlider* ratioSlider() const { return m_ratioSlider; }
    LineEditHLFreq* hpfReadout() const { return m_hpfReadout; }
    LineEditNum* levelReadout() const { return m_levelReadout; }
    LineEditNum* attackReadout() const { return m_attackReadout; }
    LineEditNum* releaseReadout() const { return m_releaseReadout; }
    LineEditNum* ratioReadout() const { return m_ratioReadout; }
    // FBE, high-pass, level, attack, release, ratio.
    Label* caption(int i) const { return m_captions[static_cast<size_t>(i)]; }

public slots:
    void on_FBE_Changed(int num);
    void on_Limit_Level_Changed(float value);
    void on_Attack_Time_Changed(int value);
    void on_Release_Time_Changed(int value);
    void on_Ratio_Changed(int value);
    void on_Mic_HPF(float value);
    void on_H_L_PF_Data(bool fals, float value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildDecoration();
    void buildEqualiser();
    void buildControls();
    mSlider* makeListSlider(int y, int maximum);
    LineEditNum* makeListReadout(int y, const QString& text);
    void setListSlidersConnected(bool connected);

    ScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    Slider* m_hpfSlider = nullptr;
    Slider* m_levelSlider = nullptr;
    mSlider* m_attackSlider = nullptr;
    mSlider* m_releaseSlider = nullptr;
    mSlider* m_ratioSlider = nullptr;
    LineEditHLFreq* m_hpfReadout = nullptr;
    LineEditNum* m_levelReadout = nullptr;
    LineEditNum* m_attackReadout = nullptr;
    LineEditNum* m_releaseReadout = nullptr;
    LineEditNum* m_ratioReadout = nullptr;
    // Indexed in the order given above caption(). std::array's operator[] does no range check, so
    // caption(i) needs i from 0 to 5.
    std::array<Label*, 6> m_captions {};
    QRect m_scrollDesign;
    QSize m_contentDesign { 1550, 325 };
    Combobox* m_fbeCombo = nullptr;
    QStringList m_fbeItems;
};
