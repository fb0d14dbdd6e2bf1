#pragma once

#include "UI/Kit/Widget.h"
#include "UI/PageScaler.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class CurveDataManager;
struct EQPointParam;
class Label;
class LineEditNum;
class LineEditPQEFreq;
class PushButtonSwitch;
class PushButtonSystem;
class Slider;
class QResizeEvent;
struct RequestData;

// Decimals of a frequency text: 1 below 1000 Hz, else 0 (logs its argument).
int g_FreValue_DecCount(float value);

// Editor of one parametric-equaliser band: gain edit and slider, the three type
// buttons, frequency edit and Q edit with step buttons (and a hidden pass switch).
// Every edit shows the normalised value, writes the band into the curve model and
// then sends the one changed parameter (id 5*b + B + field, b the band's point id).
class WidgetCurveConfigItem : public Widget
{
    Q_OBJECT
public:
    // Time after construction before slider moves and curve drags send.
    static constexpr int ArmDelayMs = 3500;

    WidgetCurveConfigItem(int band, int channel, QWidget* parent = nullptr);
    ~WidgetCurveConfigItem() override;

    // The sheets initItem gives the controls of an editor, with these two.
    static QStringList sheets(const QString& sliderStyle, const QString& editStyle);
    static void initItem(WidgetCurveConfigItem* item, int pointId, float Hz, float Q, int x, int y, int w, int h,
        QString sliderStyle, QString editStyle, QString sliderActiveStyle);
    void finishItem();

    void setFilterType(int type);
    void pushToCurve();
    void setPassValue(uchar value);
    int getPassValue() const;
    QList<QWidget*>* getFocusEdits();
    void setFreqQDisabled(bool disabled);
    void setControlsDisabled(bool disabled);
    void setBalanceControlsDisabled(bool disabled);
    void setSliderActive(bool active);
    void clearEditFocus();

    // Reset of the panel: peak, 0 dB, Q 1.0 remembered for both ranges; the frequency
    // edit moves to position when it is not negative. Sends nothing.
    void resetBand(int position);
    // Load of a band record in device codes: shown and remembered, nothing sent. An
    // unknown type code loads as a peak.
    void loadBand(float hz, float gain, int deviceType, int peakQIndex, int shelfQIndex);
    // Shows a point of the curve model (gain, frequency, Q, pass), nothing sent.
    void showPoint(const EQPointParam& point);

    // Device values of the band as the controls hold them.
    int getType() const;
    quint16 getFreqIndex() const;
    int getGainCode() const;
    int getPeakQIndex() const;
    int getShelfQIndex() const;

    int band() const { return m_band; }
    int channel() const { return m_channel; }
    int pointId() const { return m_pointId; }
    // Parameter id of a band field in the current work mode; -1 when none exists.
    int paramId(int field) const;

    // Written directly by the panel.
    bool m_armed = false;
    bool m_sendEnabled = true;

    // Reached by the panel when it resets and loads bands.
    Slider* m_slider = nullptr;
    LineEditNum* m_editGain = nullptr;
    LineEditPQEFreq* m_editFreq = nullptr;
    LineEditNum* m_editQ = nullptr;
    PushButtonSystem* m_btnQDown = nullptr;
    PushButtonSystem* m_btnQUp = nullptr;
    PushButtonSwitch* m_btnPeak = nullptr;
    PushButtonSwitch* m_btnLowShelf = nullptr;
    PushButtonSwitch* m_btnHighShelf = nullptr;
    QList<PushButtonSwitch*> m_typeButtons;
    PushButtonSwitch* m_currentTypeButton = nullptr;
    PushButtonSwitch* m_passSwitch = nullptr;
    Label* m_label = nullptr;
    int m_type = 0;
    bool m_peakRange = true;
    float m_peakQ = 1.0f;
    int m_peakQIndex = 16;
    float m_shelfQ = 0.4f;
    int m_shelfQIndex = 0;

signals:
    void evt_Hide_L_R_Btn(int num);
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_itemActivate();
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_checkSwitchValueChanged(int index, int value);

public slots:
    void on_itemSliderActivate1(bool flag);
    void on_btn_Switch_L_R();
    void on_Q_channge(int data);
    void on_P_LS_HS_Switch();
    void on_LineEditQChanged(double value);
    void on_LineEditGainChanged(double value);
    void on_LineEditHzChanged(double value);
    void on_LineEditHzChanged1(double value);
    void on_SliderChanged(double value);
    void on_CurveChanged(bool isSend);
    void on_itemEditActivate(bool flag);
    void on_itemSliderActivate();
    void on_itemEQButtonActivate();
    void on_checkSwitchChanged();
    void on_checkSwitchChanged2();
    void on_checkSwitchChangedV2();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void connectTypeButtons();
    void disconnectTypeButtons();
    void selectTypeButton(PushButtonSwitch* chosen);
    void setQRange(bool peak);
    // Writes the band into the curve model (when set up) and announces it.
    void writeBand(int type, float Q, float gain, bool draw = true);
    void sendParam(int field, int value);
    void applyGain(float gain);
    void applyFreq();
    void applyQ(float Q);
    void stepQ(int direction);
    void sendBandRecord();

    int m_band = 0;
    int m_channel = 0;
    int m_pointId = 0;
    CurveDataManager* m_curveManager = nullptr;
    QString m_labelStyle;
    QList<QWidget*> m_focusList;
    bool m_hzSendOpen = true;
    float m_keptSliderValue = 0.0f;

    // Layout snapshot of finishItem: its children and their geometry.
    PageScaler m_scaler;
};
