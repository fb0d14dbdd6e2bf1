#pragma once

#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/OutputRules.h"
#include "UI/OutputPageFace.h"
#include "UI/PageScaler.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class Label;
class LineEditHLFreq;
class LineEditNum;
class PushButtonSwitch;
class RecordClamp;
class QLineEdit;
class Slider;
class WidgetCurve;
class WidgetCurveConfig;
class WidgetPass_2;
class mSlider;
struct RequestData;
struct SystemData;
struct ValueAttributes;

// What the surround, centre and subwoofer pages share: a 1190 x 680 page at (140, 42)
// with an equaliser editor, its curve and a hidden crossover panel of one channel, source
// levels and phases, a limiter, delays and mutes. Every control change is one write
// (kind 5, 0xB7, one 16-bit value) under the Sing id, or the Disco id in Disco mode;
// delays and mutes are not banked. Set-data shows a 244-byte record without sending.
//
// Also the pages' focus tidying, enabling and scaling: the value edits take no focus and
// no mouse; the children are grouped by exact class name once, and every resize places
// them at their design rectangles scaled to the page.
class OutputPage : public OutputPageFace
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1190;
    static constexpr int DesignHeight = 680;
    // Band editors of the page's equaliser editor: all the unit's bands exist, the
    // page shows its first three.
    static constexpr int EditorBands = 31;
    // The channels of the surround, centre and subwoofer pages.
    static constexpr int SurroundChannel = 5;
    static constexpr int CenterChannel = 6;
    static constexpr int SubChannel = 7;
    enum Source { Music, Mic, Echo, Reverb };

    // Parameter ids of the shared controls (Sing ids; Disco = Sing + 54).
    struct Ids
    {
        std::array<int, 4> level {};
        std::array<int, 4> phase {};
        int limit = 0;
        int attack = 0;
        int release = 0;
        int ratio = 0;
        std::array<int, 2> delay {};
        std::array<int, 2> mute {};
        std::array<int, 2> output {}; // output numbers of the delay signals
    };

    ~OutputPage() override;

    // The page of a channel as it gives its record back before it is built. A new page
    // shows sources at 0 in normal phase, the limiter at its start, the bands as peaks at
    // the channel's default frequencies, 0 dB, Q index 16, and the subwoofer's low-pass at
    // the top of its range. After showing a record in one bank (Disco when disco) it
    // gives both banks from the controls of that one, each with its own pass, the delays
    // from its memory, switches as on/off, and only the words it shows.
    static OutputRecord::Record newPageRecord(int channel);
    static OutputRecord::Bytes readBack(int channel, const OutputRecord::Record& shown, bool disco,
        const std::array<int16_t, 2>& pass, const std::array<int, 2>& delay);

    int channel() const { return m_channel; }
    WidgetPass_2* crossover() const { return m_crossover; }
    WidgetCurveConfig* curveConfig() const override { return m_curveConfig; }
    WidgetCurve* curve() const { return m_curve; }
    Slider* levelSlider(int source) const;
    LineEditNum* levelEdit(int source) const;
    Label* levelCaption(int source) const;
    PushButtonSwitch* phaseButton(int source) const;
    const QList<PushButtonSwitch*>& phaseButtons() const { return m_phaseButtons; }
    Slider* startLevelSlider() const { return m_startSlider; }
    LineEditNum* startLevelEdit() const { return m_startEdit; }
    mSlider* attackSlider() const { return m_indexSliders[0]; }
    mSlider* releaseSlider() const { return m_indexSliders[1]; }
    mSlider* ratioSlider() const { return m_indexSliders[2]; }
    LineEditNum* attackEdit() const { return m_indexEdits[0]; }
    LineEditNum* releaseEdit() const { return m_indexEdits[1]; }
    LineEditNum* ratioEdit() const { return m_indexEdits[2]; }
    // Output 0 is the page's (first) output, 1 the surround page's right output.
    PushButtonSwitch* muteButton(int output = 0) const;
    Slider* delaySlider(int output = 0) const;
    LineEditNum* delayEdit(int output = 0) const;
    // The value edits in the order focus tidying visits them.
    const QList<QLineEdit*>& valueEdits() const { return m_valueEdits; }
    const QList<QWidget*>& group(PageScaler::Group g) const { return m_scaler.group(g); }
    const QList<QRect>& groupRects(PageScaler::Group g) const { return m_scaler.rects(g); }
    QRect designRect() const { return m_scaler.design(); }
    bool scalingReady() const { return m_scaler.isRecorded(); }

    // The delay code last reported for an output (written by the main window only).
    int delayMemory(int output = 0) const;
    void setDelayMemory(int output, int code) override;

    void refreshPEQView() override;
    void clearAllFocus() override;
    void setAllEnable(bool enable) override;
    void initResizeGroups();

    // The page's face towards the window.
    bool readRecord(int block, uint8_t* record, int size) override;
    bool applyRecord(int block, const uint8_t* record, int length) override;

public slots:
    void on_ClearFocus() override;
    void on_Switch_Mute();
    void on_Switch_Phase();
    void on_Music_level(float val);
    void on_Mic_level(float val);
    void on_Echo_level(float val);
    void on_Reverb_level(float val);
    void on_Limit_level(float val);
    void on_Attack_Time(int val);
    void on_Release_Time(int val);
    void on_Ratio(int val);
    void on_H_L_PF_Data(bool fals, float value);

protected:
    OutputPage(int channel, const Ids& ids, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

    // The page's own parts: its record (get-data and set-data), ...
    virtual OutputRecord::Bytes pageRecord() const = 0;
    virtual void showPageRecord(const uint8_t* record) = 0;
    // ... and its controls.
    virtual int startLevelCode(float dBu) const = 0;
    virtual void filterFromCurve(bool highPass, int position) = 0;
    virtual void enablePageControls(bool enable) = 0;

    // Builders: each child gets its look before it has children of its own.
    void buildCurveWidgets(const QString& editorStyle);
    Label* addLabel(const QString& text, const QRect& rect, const QString& style);
    Label* addCaption(const QString& text, const QRect& rect);
    // Background: a 26-pixel row stripe (first or second picture) and a column frame.
    void addStripe(int x, int row, int width, bool second);
    void addFrame(const QRect& rect);
    Slider* addSlider(const QRect& rect, const QString& style, const ValueAttributes& record, bool pageStepZero);
    LineEditNum* addValueEdit(const QRect& rect, const QString& style, const ValueAttributes* record);
    mSlider* addIndexSlider(const QRect& rect, int maximum, const QString& style);
    PushButtonSwitch* addSwitch(const QString& text, const QRect& rect, const QString& onStyle, const QString& offStyle,
        int onValue, int offValue, int id);
    void addLevel(int source, int maximum, const QString& sliderStyle, const QString& editStyle, const QString& onStyle,
        const QString& offStyle);
    void addLimiter(const QString& sliderStyle, const QString& indexStyle, const QString& editStyle);
    void addValueEditToFocus(QLineEdit* edit) { m_valueEdits.append(edit); }
    void connectShared();
    // A text of this page in its own translation context.
    QString pageText(const char* source) const;
    // Language 1 or 0: the source and limiter captions and the mute texts.
    void relabelShared(int lang);
    // Groups and design rectangle; scaling starts.
    void finishConstruction();

    static ValueAttributes valueRecord(const QString& unit, float maximum, float minimum, float defaultValue,
        float step, int decimals, const QString& maxText = QString(), const QString& minText = QString());
    static QString levelSliderStyle(int handlePx);
    static QString indexSliderStyle();
    static QString muteOnStyle();
    static QString muteOffStyle();
    static QString phaseOnStyle(bool disabledLook);
    static QString phaseOffStyle();

    // Set-data steps the pages share. Values outside a control's range are shown as the
    // value they clamp to, noted in clamp.
    void showDelay(int output, int code, RecordClamp& clamp);
    void connectIndexSlots(bool on);
    void connectPhaseSlots(bool on);
    void resetPassDisplay();
    void showSources(const OutputRecord::Half& bank, bool anyNonZeroIsNormal, RecordClamp& clamp);
    void showLimiter(const OutputRecord::Half& bank, RecordClamp& clamp);
    void showBands(const OutputRecord::Half& bank);
    void showFirstBandInfo();
    void scheduleFocusAfterSet();
    // The bank of the work mode with its sources and limiter shown.
    const OutputRecord::Half& showSharedHalf(
        const OutputRecord::Record& record, bool anyNonZeroIsNormal, RecordClamp& clamp);
    // A filter position on its slider and edit, clamped to the slider's range.
    void showFilterOn(Slider* slider, LineEditHLFreq* edit, int position, const char* field, RecordClamp& clamp);
    // A high-pass position on its slider and edit, and the crossover's point at the edit's frequency.
    void showHighPassOn(Slider* slider, LineEditHLFreq* edit, int position, RecordClamp& clamp);
    // The band info, the focus shots and the index and phase slots connected again.
    void endSetData();
    // Level sliders, edits and captions and the phase switches.
    void enableSources(bool enable);
    // Get-data: both banks from the same controls, each with its own pass.
    OutputRecord::Half bankFromControls() const;
    void fillRecordFromControls(OutputRecord::Record& record) const;

    int m_channel = 0;
    Ids m_ids;
    WidgetPass_2* m_crossover = nullptr;
    WidgetCurveConfig* m_curveConfig = nullptr;
    WidgetCurve* m_curve = nullptr;
    std::array<Slider*, 4> m_levelSliders {};
    std::array<LineEditNum*, 4> m_levelEdits {};
    std::array<Label*, 4> m_levelCaptions {};
    QList<PushButtonSwitch*> m_phaseButtons;
    Slider* m_startSlider = nullptr;
    LineEditNum* m_startEdit = nullptr;
    std::array<mSlider*, 3> m_indexSliders {};
    std::array<LineEditNum*, 3> m_indexEdits {};
    std::array<Label*, 4> m_limiterCaptions {};
    std::array<PushButtonSwitch*, 2> m_muteButtons {};
    std::array<Slider*, 2> m_delaySliders {};
    std::array<LineEditNum*, 2> m_delayEdits {};
    QStringList m_attackTexts;
    QStringList m_releaseTexts;
    QStringList m_ratioTexts;
    QList<QLineEdit*> m_valueEdits;
    // Crossover points whose curve handles follow the enabling (2050, and 2049).
    QList<int> m_crossoverHandles { 2050 };

    // Timings and ranges that differ between the pages.
    int m_focusBands = 5;
    int m_bandClearMs = 10;
    bool m_bandSliderNormalStyle = false;
    int m_setClearMs = 20;
    int m_setFocusMs = 100;
    bool m_scaleCombos = true;

    std::array<int, 2> m_delay {};

private:
    void levelChanged(int source, float value);
    void indexChanged(int which, int index);
    void focusFirstMute();
    void clearBandEditsLater(int band, int ms, bool normalSlider);
    void clearValueEditsLater(int ms);

    // Child groups and design rectangle, recorded once construction ends.
    PageScaler m_scaler;
};
