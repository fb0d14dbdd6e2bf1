#pragma once

#include "UI/Kit/Widget.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

#include <cstdint>

class Label;
class PushButtonSwitch;
class PushButtonSystem;
class QResizeEvent;
class QTimer;
class WidgetCurveConfigItem;
struct DR43EQInfo;
struct RequestData;
struct SystemData;

// Parametric-equaliser panel of one channel: a row of band editors with column
// captions, a background picture, and a hidden pass switch and reset buttons. Sends
// the bands' edits, resets the channel's bands with timed writes, carries the band
// pass masks, and shows band data from the unit and from page records without sending.
class WidgetCurveConfig : public Widget
{
    Q_OBJECT
public:
    WidgetCurveConfig(int firstIndex, int channel, int bandCount, QWidget* parent = nullptr);
    ~WidgetCurveConfig() override;

    void Init_UI1();
    void initItems(int channel);
    void setBalance(bool flag);
    void setInputAndOutput(bool flag);
    void setLanguage(int language);
    void retranslateUi();
    static float snapToNeighbourStep(float Hz);
    // The Q every band starts with (Q31 of the configuration).
    static float defaultBandQ();
    // The band points a new panel of the channel (1 to 7) registers, as it sets them up.
    static void initModel(int channel);
    // What updateEQInfo1 writes into the model, for a channel whose panel is not built;
    // bit n - 1 of passMask is the pass switch of band n's editor.
    static void updateEQInfo1Model(int channel, const uchar* bands, uint32_t passMask);
    // The band pass switches (bit n - 1 for band n) a panel of the channel holds after
    // syncWidgetData, when it held passMask before.
    static uint32_t syncedPassMask(int channel, uint32_t passMask);

    // Pass values of the two work modes and of the current one.
    int getSingEQPass() const { return m_singPass; }
    int getDiscoEQPass() const { return m_discoPass; }
    int getEQPass() const;
    void setEQPass(int value);

    // Band pass switches from and to the unit's 32-bit mask.
    void setPassData(uint32_t mask);
    uint32_t getPassData() const;
    uint32_t getPassMask() const;

    // Show-only loads.
    void updateModuleInfo(DR43EQInfo* info, bool pass);
    void updateEQInfo(const uchar* bands, bool pass);
    void updateModuleInfo1(DR43EQInfo* info, bool pass);
    void updateEQInfo1(const uchar* bands, bool pass);
    void updateEQInfo2(const uchar* bands, bool pass);
    DR43EQInfo* getModuleInfo();
    void syncWidgetData();
    void refreshBands();

    WidgetCurveConfigItem* item(int band) const { return m_items.value(band, nullptr); }
    int channel() const { return m_channel; }
    int bandCount() const { return m_bandCount; }
    PushButtonSwitch* passSwitch() const { return m_passSwitch; }
    PushButtonSystem* resetButton() const { return m_resetButton; }
    PushButtonSystem* resetButton2() const { return m_resetButton2; }
    Label* background() const { return m_background; }

    // Read and written by the hosts (microphone page, main window).
    int m_singPass = 0;
    int m_discoPass = 0;
    bool m_clickNum5 = false;
    QRect m_referenceRect;
    bool m_ready = false;

signals:
    void evt_Tips(int num);
    void evt_Hide_L_R_Btn(int num);
    void evt_click_Num_5();
    void evt_EQPass(int num, int val);
    void evt_drawOnPainting();
    void evt_ConfigChanged(int num);
    void evt_ConfigLightChanged(int num, bool flag);
    void evt_PEQPASSChanged(int value);
    void evt_ShowLoadingDialog(bool value);

public slots:
    void on_timeout();
    void on_CurveChanged(int num);
    void on_EQButtonQMove(int num, int data);
    void on_EQButtonClick(int num);
    void on_valuePEQPASSChanged();
    void on_valueReset();
    void on_valueReset2();
    void on_resetCurrent();
    void on_resetAll();
    void onCheckSwitchValueChanged(int index, int value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyBackground();
    void buildBand(int band, float Q, const QString& sliderStyle, const QString& sliderActiveStyle);
    void startResetSends();
    void resetSendsChannel1();
    void resetSendsChannel2();
    void resetSendsChannel3();
    void resetSendsChannel4();
    void resetSendsChannel5();
    void resetSendsChannel6();
    void resetSendsChannel7();
    void scheduleResetSends(int channel);
    void emitHeartbeat(bool on);
    void emitReread();
    void emitBandWrite(int id, int value);
    void emitPassMask(uint8_t channelByte, uint32_t mask);
    void loadPoint(int band, int curveType, float Q, float gain, float hz);

    int m_channel = 0;
    int m_firstIndex = 0;
    int m_bandCount = 0;
    QMap<int, WidgetCurveConfigItem*> m_items;
    PushButtonSwitch* m_passSwitch = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
    PushButtonSystem* m_resetButton2 = nullptr;
    Label* m_background = nullptr;
    QString m_backgroundStyle;
    bool m_backgroundPending = false;
    QString m_bandEditStyle;
    Label* m_labelType = nullptr;
    Label* m_labelQ = nullptr;
    Label* m_labelGain = nullptr;
    Label* m_labelFreq = nullptr;
    bool m_balance = false;
    bool m_curveMoved = false;
    WidgetCurveConfigItem* m_currentItem = nullptr;
    QTimer* m_timer = nullptr;

    QList<QWidget*> m_labels, m_buttons, m_sliders, m_lineEdits, m_comboBoxes, m_widgets, m_spinBoxes, m_itemList;
    QList<QRect> m_labelRects, m_buttonRects, m_sliderRects, m_lineEditRects, m_comboBoxRects, m_widgetRects,
        m_spinBoxRects, m_itemRects;
};
