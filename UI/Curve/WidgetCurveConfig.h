#pragma once

#include "UI/Curve/PendingBand.h"
#include "UI/Kit/Widget.h"
#include "UI/PageScaler.h"

#include <QElapsedTimer>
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
//
// A band editor nobody sees (a band beyond those the channel shows, or every band with
// Bands::OnFirstUse) is built when it is first asked for (item()); until then what
// reaches it is kept (PendingBand) and replayed on it then, and its pass switch is read
// from there, so the panel answers as if it had been built at once.
class WidgetCurveConfig : public Widget
{
    Q_OBJECT
public:
    enum class Bands { Shown, OnFirstUse };

    // sheet: the panel's own, when it has one (its rules for WidgetCurveConfig only).
    WidgetCurveConfig(int firstIndex, int channel, int bandCount, QWidget* parent = nullptr, Bands bands = Bands::Shown,
        const QString& sheet = QString());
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

    // The band's editor, built now when it was not yet; null outside 1..bandCount.
    WidgetCurveConfigItem* item(int band);
    // The band's editor when it is built, else null.
    WidgetCurveConfigItem* builtItem(int band) const { return m_items.value(band, nullptr); }
    bool isBandBuilt(int band) const { return m_items.contains(band); }
    // What on_CurveChanged(false) does to the band's editor: shows its point of the model.
    void reloadBand(int band);
    // Enables or disables the band's slider, edits, Q steps and type buttons.
    void setBandInputsEnabled(int band, bool enabled);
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
    // Around a pass that reports every band's change in turn; keepInfoBox when it only
    // announces them again for a new size (the curve's information box keeps its band).
    void evt_bandsReloading(bool reloading, bool keepInfoBox);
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
    // The point a band editor's set-up writes: a peak at hz as its field shows it, 0 dB,
    // q as its field holds it to one decimal.
    static EQPointParam setUpPoint(float hz, float q, int type, int pass);
    void buildBand(int band, bool now);
    WidgetCurveConfigItem* makeItem(int band);
    void connectItem(WidgetCurveConfigItem* item);
    WidgetCurveConfigItem* buildPendingBand(int band, const PendingBand& pending);
    void reinitItem(WidgetCurveConfigItem* item, int band);
    // An operation on the band's editor, now when it is built, else kept for it.
    void toBand(int band, const PendingBand::Op& op);
    void toBand(int band, PendingBand::Kind kind, int value);
    int bandPass(int band) const;
    void loadBandValues(int band, float hz, float gain, int deviceType, int peakQ, int shelfQ);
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
    QMap<int, PendingBand> m_pending;
    float m_bandQ = 1.0f;
    QString m_sliderStyle;
    QString m_sliderActiveStyle;
    QElapsedTimer m_sinceBuilt;
    // Whether a relayout placed the band editors (a band editor built later follows it).
    bool m_itemsScaled = false;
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

    // The proportional relayout of its children, the band editors among them.
    PageScaler m_scaler;
};
