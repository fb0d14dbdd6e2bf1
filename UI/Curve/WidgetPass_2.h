#pragma once

#include "UI/Kit/Widget.h"

#include <QList>

class Combobox;
class CurveDataManager;
class Label;
class PushButtonChoose;
class PushButtonSystem;
class WidgetSliderGroup;
struct DR41ModeFilePFInfo;

// Crossover panel of one channel: owns the channel's high-pass (2050) and low-pass
// (2049) points in the curve model with their slope, family, limits and presets. Its
// hosts keep it hidden; it writes the points and sends nothing to the unit.
class WidgetPass_2 : public Widget
{
    Q_OBJECT
public:
    WidgetPass_2(int paramBase, int channel, QWidget* parent = nullptr);
    ~WidgetPass_2() override;

    // The channel's crossover points as a new panel sets them (made when missing).
    static void initModel(int channel);
    void syncWidgetData();
    void updateModuleInfo(DR41ModeFilePFInfo* info);
    // What updateModuleInfo and on_freqTypeChanged do to the model, for a channel whose
    // panel is not built yet.
    static void updateModuleInfoModel(int channel, DR41ModeFilePFInfo* info);
    static void freqTypeChangedModel(int channel, int value);
    void retranslateUi();
    QList<QWidget*> getFocusWidgets() const;
    void setHPFType(float q, int mode);
    void setLPFType(float q, int mode);
    // Write one filter's slope choice (mode 3: 30 dB index, else 42 dB index) with Q q.
    void setHighPassSlope(float q, int mode);
    void setLowPassSlope(float q, int mode);
    // Write one filter to the unit as a crossover record.
    void writeHighPass();
    void writeLowPass();

    int channel() const { return m_channel; }
    float highPassFreq() const { return m_hpfFreq; }
    float lowPassFreq() const { return m_lpfFreq; }
    int highPassSlope() const { return m_hpfSlope; }
    int lowPassSlope() const { return m_lpfSlope; }
    int highPassFamily() const { return m_hpfFamily; }
    int lowPassFamily() const { return m_lpfFamily; }
    int highPassType() const { return int(m_hpfType); }
    int lowPassType() const { return int(m_lpfType); }
    float highPassQ() const { return m_hpfQ; }
    float lowPassQ() const { return m_lpfQ; }
    WidgetSliderGroup* highPassGroup() const { return m_hpfGroup; }
    WidgetSliderGroup* lowPassGroup() const { return m_lpfGroup; }
    Combobox* highPassFamilyCombo() const { return m_hpfFamilyCombo; }
    Combobox* lowPassFamilyCombo() const { return m_lpfFamilyCombo; }
    Combobox* highPassSlopeCombo() const { return m_hpfSlopeCombo; }
    Combobox* lowPassSlopeCombo() const { return m_lpfSlopeCombo; }
    // Arrow buttons: 0/1 high-pass family, 2/3 low-pass family, 4/5 high-pass slope,
    // 6/7 low-pass slope (left, right).
    PushButtonSystem* arrowButton(int index) const { return m_arrows[index]; }

signals:
    void evt_drawOnPainting();
    void evt_ChanelChanged(int num);
    void evt_ConfigPFChanged(int num);
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_H_L_PF_Data(bool fals, float value);

public slots:
    void on_currentIndex_1(int index);
    void on_currentIndex_3(int index);
    void on_currentIndex_2(int index);
    void on_currentIndex_2(int index, bool flag);
    void on_currentIndex_4(int index);
    void on_currentIndex_4(int index, bool flag);
    void on_highDBChanged(int index);
    void on_highDBChanged(int index, bool flag);
    void on_lowDBChanged(int index);
    void on_lowDBChanged(int index, bool flag);
    void on_HPFSlopePushbuttonClick();
    void on_LPFSlopePushbuttonClick();
    void on_leftClick_1();
    void on_rightClick_1();
    void on_leftClick_2();
    void on_rightClick_2();
    void on_leftClick_3();
    void on_rightClick_3();
    void on_leftClick_4();
    void on_rightClick_4();
    void on_CurvePFChanged(int num);
    void on_EQButtonClick(int num);
    void on_HzChanged_1(double value);
    void on_HzChanged_2(double value);
    void on_highConfigLightChanged(bool flag);
    void on_lowConfigLightChanged(bool flag);
    void on_freqTypeChanged(int index, int value);

private:
    void buildControls();
    void setHighPoint();
    void setLowPoint();
    void writeHighPoint();
    void writeLowPoint();
    void stepCombo(Combobox* combo, int delta);
    void sendFilter(int id, float freq, int slope, int family);

    int m_channel = 0;
    Combobox* m_hpfFamilyCombo = nullptr;
    Combobox* m_lpfFamilyCombo = nullptr;
    Combobox* m_hpfSlopeCombo = nullptr;
    Combobox* m_lpfSlopeCombo = nullptr;
    WidgetSliderGroup* m_hpfGroup = nullptr;
    WidgetSliderGroup* m_lpfGroup = nullptr;
    PushButtonChoose* m_hpfSlopeButton = nullptr;
    PushButtonChoose* m_lpfSlopeButton = nullptr;
    PushButtonSystem* m_arrows[8] = {};
    Label* m_hpfTypeLabel = nullptr;
    Label* m_lpfTypeLabel = nullptr;
    Label* m_hpfSlopeLabel = nullptr;
    Label* m_lpfSlopeLabel = nullptr;
    Label* m_hpfLabel = nullptr;
    Label* m_lpfLabel = nullptr;
    CurveDataManager* m_curveManager = nullptr;
    int m_hpfSlope = 3;
    int m_hpfFamily = 0;
    float m_hpfType = 4.0f;
    float m_hpfQ = 0.64f;
    int m_lpfSlope = 3;
    int m_lpfFamily = 0;
    float m_lpfType = 3.0f;
    float m_lpfQ = 0.64f;
    float m_hpfFreq = 19.6f;
    float m_lpfFreq = 20600.0f;
    int m_paramBase = 0;
    int m_requestKind = 13;
};
