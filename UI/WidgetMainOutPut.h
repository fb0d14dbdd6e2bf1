#pragma once

#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/OutputPageFace.h"
#include "UI/PageScaler.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>

class Label;
class LineEditNum;
class PushButtonSwitch;
class QResizeEvent;
class Slider;
class WidgetCurve;
class WidgetCurveConfig;
class WidgetPass_2;
class mSlider;
struct RequestData;

// The main left/right output page: delays and mutes, the levels and phases of the four
// sources (music, microphone, echo, reverb), the limiter and a five-band equaliser with
// its curve. Levels, phases, limiter and bands are kept per work mode: a change goes to
// the Sing id, or in Disco to the Sing id + 54, and a record shows the bank of the mode.
class WidgetMainOutPut : public OutputPageFace
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1190;
    static constexpr int DesignHeight = 680;
    static constexpr int PageX = 140;
    static constexpr int PageY = 42;
    static constexpr int BandCount = MainOutBank::BandCount;

    explicit WidgetMainOutPut(QWidget* parent = nullptr);

    // Shows the shared words and the bank of the work mode; sends nothing.
    void set_MainOutPut_Data(const ParamsConfig_MainOutPut* record);
    // The same from the record's bytes (at most 244 are read; missing ones are zero).
    void setRecordBytes(const uint8_t* data, int length);
    ParamsConfig_MainOutPut get_MainOutPut_Data() const;

    void setAllEnable(bool enabled) override;
    void setLanguage(int language) override;
    void refreshPEQView() override;
    void clearAllFocus() override;

    // The page's face towards the window.
    QList<int> recordBlocks() const override { return { PageRecordTransfer::MainOutBlock }; }
    bool readRecord(int block, uint8_t* record, int size) override;
    bool applyRecord(int block, const uint8_t* record, int length) override;
    // A backup's record activates band 5 of the band editor once its bands are loaded.
    bool applyBackupRecord(int block, const uint8_t* record, int length) override;
    // Output 0 left, 1 right.
    void setDelayMemory(int output, int code) override;

    // The stored delays (0.1 ms), written by the main window.
    int m_leftDelay = 0;
    int m_rightDelay = 0;

    WidgetCurveConfig* curveConfig() const override { return m_curveConfig; }
    WidgetCurve* curve() const { return m_curve; }
    WidgetPass_2* passWidget() const { return m_passWidget; }
    Slider* levelSlider(int source) const { return m_levelSliders.at(size_t(source)); }
    LineEditNum* levelDisplay(int source) const { return m_levelDisplays.at(size_t(source)); }
    Label* levelCaption(int source) const { return m_levelCaptions.at(size_t(source)); }
    PushButtonSwitch* phaseButton(int source) const { return m_phaseButtons.value(source, nullptr); }
    Slider* limitSlider() const { return m_limitSlider; }
    LineEditNum* limitDisplay() const { return m_limitDisplay; }
    mSlider* attackSlider() const { return m_attackSlider; }
    mSlider* releaseSlider() const { return m_releaseSlider; }
    mSlider* ratioSlider() const { return m_ratioSlider; }
    LineEditNum* attackDisplay() const { return m_attackDisplay; }
    LineEditNum* releaseDisplay() const { return m_releaseDisplay; }
    LineEditNum* ratioDisplay() const { return m_ratioDisplay; }
    Slider* delaySlider(bool right) const { return right ? m_rightDelaySlider : m_leftDelaySlider; }
    LineEditNum* delayDisplay(bool right) const { return right ? m_rightDelayDisplay : m_leftDelayDisplay; }
    PushButtonSwitch* muteButton(bool right) const { return right ? m_rightMute : m_leftMute; }
    QList<Label*> captions() const;
    // The ten read-outs: levels, delays, threshold, attack, release, ratio.
    QList<LineEditNum*> displays() const;

public slots:
    void on_Music_level(float val);
    void on_Mic_level(float val);
    void on_Echo_level(float val);
    void on_Reverb_level(float val);
    void on_Limit_level(float val);
    void on_Attack_Time(int val);
    void on_Release_Time(int val);
    void on_Ratio(int val);
    void on_MusicLeft(float val);
    void on_MusicRight(float val);
    void on_Switch_Mute();
    void on_Switch_Phase();
    void on_click_Num_5();
    void on_ClearFocus() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Construction (WidgetMainOutPut.cpp).
    void buildEqualiser();
    void buildValueArea();
    void buildLevelRow(int source, int y);
    Slider* makeSlider(
        int x, int y, int w, float max, float min, float step, int decimals, const QString& unit, float start);
    LineEditNum* makeDisplay(int x, int y, const QString& text);
    Label* makeCaption(const QString& text, int x, int y, int w);
    mSlider* makeListSlider(int x, int y, int max);
    void connectControls();

    // Writes (WidgetMainOutPutData.cpp).
    void sendLevel(int source, float val);
    void sendDelay(bool right, float val);
    void connectListControls(bool on);

    // Focus (WidgetMainOutPutFocus.cpp).
    void clearBandEditsLater(int band);
    void clearDisplaysLater();
    void focusLeftMuteLater();

    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;
    WidgetPass_2* m_passWidget = nullptr;

    // The pictures behind the band editor and the value area, painted here and decoded
    // at the size shown when first painted.
    struct Picture
    {
        QString file;
        QRect design;
        QPixmap pixmap;
    };
    std::array<Picture, 2> m_pictures;

    std::array<Label*, 4> m_levelCaptions {};
    std::array<Slider*, 4> m_levelSliders {};
    std::array<LineEditNum*, 4> m_levelDisplays {};
    QList<PushButtonSwitch*> m_phaseButtons;
    Label* m_limitCaption = nullptr;
    Label* m_attackCaption = nullptr;
    Label* m_releaseCaption = nullptr;
    Label* m_ratioCaption = nullptr;
    Slider* m_limitSlider = nullptr;
    mSlider* m_attackSlider = nullptr;
    mSlider* m_releaseSlider = nullptr;
    mSlider* m_ratioSlider = nullptr;
    LineEditNum* m_limitDisplay = nullptr;
    LineEditNum* m_attackDisplay = nullptr;
    LineEditNum* m_releaseDisplay = nullptr;
    LineEditNum* m_ratioDisplay = nullptr;
    Label* m_leftDelayCaption = nullptr;
    Label* m_rightDelayCaption = nullptr;
    Slider* m_leftDelaySlider = nullptr;
    Slider* m_rightDelaySlider = nullptr;
    LineEditNum* m_leftDelayDisplay = nullptr;
    LineEditNum* m_rightDelayDisplay = nullptr;
    Label* m_leftChannelCaption = nullptr;
    Label* m_rightChannelCaption = nullptr;
    PushButtonSwitch* m_leftMute = nullptr;
    PushButtonSwitch* m_rightMute = nullptr;

    // Design geometry of the children, for the relayout.
    PageScaler m_scaler;
};
