#pragma once

#include "CommunicationModule/CommunicationWorker.h"
#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"
#include "UI/Model/PortScanReport.h"
#include "UI/PageScaler.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <array>
#include <cstdint>
#include <memory>

class Combobox;
class DialogMode;
class DialogNoise;
class DialogSGC;
class Label;
class LineEditNum;
class PortProbe;
class PushButtonConnect;
class PushButtonSwitch;
class PushButtonSystem;
class PushButtonTitle;
class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QTimer;

// The main window's bar with the connection controls, the language switches, the
// options and mode menus with the unit's commands, the source selectors, the DSP
// switch and the logo. It finds the unit on a serial port or over TCP and starts the
// connection; it never moves the window (the caption bar does).
class WidgetTitle_2 : public Widget
{
    Q_OBJECT
public:
    // The English translation while it is installed, else null.
    QTranslator* installedTranslator() { return m_translatorInstalled ? &m_translator : nullptr; }
    // Design size of the bar.
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 55;
    // Delay of the first scan after construction.
    static constexpr int ScanStartMs = 2500;
    // The connect button refuses presses for this long after each press.
    static constexpr int LinkRateLimitMs = 4000;
    // A press that leaves the unit unconnected reports the ports this long after the scan.
    static constexpr int DisConTipsDelayMs = 2000;
    // The hidden connect button is pressed this long after a serial / TCP find.
    static constexpr int SerialPressDelayMs = 200;
    static constexpr int TcpPressDelayMs = 800;
    // The firmware path travels in a 128-byte buffer with its terminating zero.
    static constexpr int FirmwarePathCapacity = 128;

    explicit WidgetTitle_2(QWidget* parent = nullptr);
    ~WidgetTitle_2() override;

    // Connection (the main window's side).
    void setConnectStatus(bool connected);
    bool isConnected() const;
    // Neither connected nor connecting.
    bool isDisconnected() const;
    void setConnectButtonEnabled(bool enabled);
    // The visible connect button (the main window holds it off for its first seconds).
    void setLinkButtonEnabled(bool enabled);
    PushButtonTitle* linkButton() const { return m_PushbuttLink; }
    void fillPortCombo(const QString& name);
    void fillUsbPortNames(int count);
    bool isScanning() const { return m_scanning; }
    // A search for the unit or a connection to it is under way.
    bool isLinkBusy() const;

    // Language.
    void setLanguage(int language);
    void retranslateUi(int language);
    void selectEnglish();

    // Status and display.
    // block: the unit's system report; length: the bytes really present there.
    void setSystemInfo(const uint8_t* block, int length);
    void setCurrentMode(int mode);
    void setSourceComboIndexes(uint8_t ignored, uint8_t highIndex, uint8_t lowIndex);
    void setActiveSource(uint8_t b0, uint8_t b1, uint8_t b2);
    void setDspDependentEnabled(bool enabled);
    void setDspSwitchValue(uint8_t value);
    void showTip(int ms, const QString& text);
    void upgradeFinished(int result);
    void setInputSideCached(bool flag);
    void setOutputSideCached(bool flag);
    void updateLogo();
    void setLowSourceIndex(int index);
    void updateMaximize();
    // Set by the main window when the unit reports parameter 24.
    void setNoiseAutoAnswered(int value) { m_noiseAutoAnswered = value; }

    // The firmware-update request (function 13) for path; false (nothing sent) when
    // the path is empty or its UTF-8 form does not fit the 128-byte buffer.
    bool sendFirmwareUpdate(const QString& path);
    // Tells the user that a mode file was not saved.
    void showModeFileSaveFailed(const QString& path);

    // Read-only views for the main window and the tests.
    int language() const { return m_language; }
    int menuLanguage() const { return m_menuLanguage; }
    int currentMode() const { return m_currentMode; }
    int activeSource() const { return m_activeSource; }
    int noiseMuteState() const { return m_noiseMuteState; }
    QString firmwareVersion() const { return m_firmwareVersion; }
    float highLevelGain() const { return m_highLevelGain; }
    float bluetoothGain() const { return m_bluetoothGain; }
    float usbGain() const { return m_usbGain; }
    float noiseGateThreshold() const { return m_noiseGateThreshold; }
    bool inputSideCached() const { return m_inputSideCached; }
    bool outputSideCached() const { return m_outputSideCached; }
    bool linkAllowed() const { return m_linkAllowed; }
    bool tcpFound() const { return m_tcpFound; }
    int portCount() const { return m_PortIndexALL; }
    QString foundPortName() const { return m_foundPortName; }
    QMenu* mainMenu() const { return m_mainMenu; }
    QMenu* modeMenu() const { return m_modeMenu; }
    DialogMode* modeDialog() const { return m_modeDialog.get(); }
    QTimer* scanTimer() const { return m_scanTimer; }

    // Pure rules, public for the tests.
    // Slot command payload byte: recall n, or store (0x80 + n), n taken modulo 128.
    static uint8_t slotCommandByte(int slot, bool store);
    // A save path gets ".dat" appended unless it contains ".dat" somewhere.
    static QString modeFileSavePath(const QString& path);
    // Firmware version text of a system report: empty unless its length byte and all
    // its bytes lie inside the block; cut at the first zero byte.
    static QString firmwareVersionOf(const uint8_t* block, int length);
    // Texts of the connect / disconnect labels after a relabelling.
    static QString relabelLinkText(const QString& current, bool chinese);
    // One decimal, as the threshold and the gains are sent.
    static float roundToOneDecimal(float value);
    // The scaled rectangle of the bar's own resize rule.
    static QRect scaledRect(const QRect& design, float sx, float sy);

signals:
    // What the scan of a press that left the unit unconnected did.
    void evt_DisConTips(const PortScanReport& report);
    void evt_pushbuttonconnect();
    void evt_CommunicationMode(CommunicationMode mode);
    void evt_Tip_Show();
    void evt_Combobox_refresh();
    void evt_languageChanged(LANGUAGE_NUM language);
    // evt_saveModeFile (QString str) is Widget's.
    void evt_languageChangChinese();
    void evt_languageChangEnglish();
    void evt_loadModeFile(QString str);
    void evt_DSPSwitch(int value);
    void evt_resetUI();
    void evt_tUI(SystemData* data);
    void evt_routeSwitch(bool value);
    void evt_routeDisabled(bool value);
    void evt_bridgeChanged();
    void evt_soundSourceChanged(int value);
    void evt_inputAndOutputClicked(bool value);

protected slots:
    void on_timeout_sacnCom();
    void onUpgradeClicked();
    void onClicked();
    void on_action_1();
    void on_action_2();
    void on_action_3();
    void on_action_4();
    void on_action_5();
    void on_action_5_V2();
    void on_action_6();
    void on_action_7();
    void on_action_8();
    void on_action_9();
    void on_action_10();
    void on_action_11();
    void on_action_12();
    void on_action_SGC();
    void on_actionScene_1();
    void on_actionScene_2();
    void on_actionScene_3();
    void on_actionScene_4();
    void on_actionScene_5();
    void on_actionScene_6();
    void on_actionScene_7();
    void on_actionScene_8();
    void on_actionScene_9();
    void on_actionScene_10();
    void on_actionScene_11();
    void on_actionScene_12();
    void on_actionScene_13();
    void on_actionScene_14();
    void on_actionScene_15();
    void on_actionScene_16();

public slots:
    void on_PBlinke();
    void on_pushbuttonRouteClick();
    void on_pushbuttonModeClick();
    void on_pushbuttonInputAndOutputSettingClicked();
    void on_connect_timer();
    void on_SwitchChanged_High();
    void on_SwitchChanged_Ble();
    void on_SwitchChanged_USB();
    void on_SwitchLangue();
    void on_sliderChanged_1(float value);
    void on_sliderChanged_2(float value);
    void on_sliderChanged_3(float value);
    void on_SwitchChanged_DSP();
    void on_timeoutTips();
    void on_action_11Get();
    void on_action_11Set(float value);
    void on_action_11SetUIValue(float value);
    void on_coboboxIndex(int index);
    void on_coboboxIndex1(int index);
    void on_coboboxHighIndex(int index);
    void on_pushbuttonBridgeClick();
    void on_pushbuttonSaveClick();
    void on_pushbuttonCallClick();
    void on_CallClick(QString str);
    void on_CallModeClick(int num);
    void on_SaveClick(QString str);
    void on_SaveModeClick(int num);
    void on_ComboboxUSBIndex(int index);
    void on_noiseEnable(int value);
    void on_noiseAuto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Construction (WidgetTitle_2.cpp, WidgetTitle_2Menus.cpp).
    void buildControls();
    void buildLinkButtons();
    void buildMenus();
    void buildInputOutputButton();
    void Init_UI1();
    void nameChildren();

    // Port scan (WidgetTitle_2Connect.cpp).
    void on_serialFound(const QString& name);
    void on_serialNotFound();
    void on_tcpDone(bool answered);
    void stopScanTimer();
    void finishScan();
    void scheduleConnectPress(int ms);
    void pressConnectButton();
    void setLinkLabelIdle();

    // Commands (WidgetTitle_2Commands.cpp, WidgetTitle_2Modes.cpp).
    void sendWrite(int kind, int id, const QByteArray& payload);
    void sendSystemFunc(int code, int tag);
    void emitLoadingNotice();
    void sendReadsAfterRecall(bool followView);
    void recallSlot(int num);
    void storeSlot(int num);
    void menuRecallSlot(int num);
    void markCurrentSideLoaded();
    QString loadFileFromMenu();
    void saveModeFileTo(const QString& path);
    void showPrompt(const QString& text, int labelHeight);
    void runGainDialog(
        const QString& title, const char* debugText, float value, int id, void (WidgetTitle_2::*slot)(float));

    // Language (WidgetTitle_2Language.cpp).
    void relabelLinks(bool chinese);
    void applyTranslator(bool english);
    void applyLanguageChoice(bool english);

    // Controls (children; built by the constructor).
    PushButtonSwitch* m_chineseSwitch = nullptr;
    PushButtonSwitch* m_englishSwitch = nullptr;
    PushButtonSystem* m_bridgeButton = nullptr;
    PushButtonSystem* m_saveButton = nullptr;
    PushButtonSystem* m_callButton = nullptr;
    PushButtonTitle* m_optionsButton = nullptr;
    PushButtonSwitch* m_routeButton = nullptr;
    PushButtonConnect* m_connectButton = nullptr;
    Combobox* m_portCombo = nullptr;
    Label* m_logoLabel = nullptr;
    PushButtonTitle* m_minimizeButton = nullptr;
    PushButtonTitle* m_maximizeButton = nullptr;
    PushButtonTitle* m_closeButton = nullptr;
    PushButtonTitle* m_PushbuttLink = nullptr;
    Label* m_linkLabel = nullptr;
    PushButtonTitle* m_unlinkButton = nullptr;
    Label* m_unlinkLabel = nullptr;
    Label* m_versionLabel = nullptr;
    Label* m_imageLogoLabel = nullptr;
    Label* m_lowSourceLabel = nullptr;
    Label* m_highSourceLabel = nullptr;
    Combobox* m_lowSourceCombo = nullptr;
    Combobox* m_highSourceCombo = nullptr;
    Label* m_lowSourceLamp = nullptr;
    Label* m_highSourceLamp = nullptr;
    PushButtonSwitch* m_dspSwitch = nullptr;
    Label* m_dspLabel = nullptr;
    Label* m_tipLabel = nullptr;
    QPushButton* m_inputOutputButton = nullptr;

    // Menus (no parent; deleted with the bar) and their actions (children of m_mainMenu).
    QMenu* m_mainMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_modeMenu = nullptr;
    QMenu* m_callMenu = nullptr;
    QMenu* m_saveMenu = nullptr;
    QAction* m_languageAction = nullptr;
    QAction* m_factoryResetAction = nullptr;
    QAction* m_firmwareVersionAction = nullptr;
    QAction* m_softwareVersionAction = nullptr;
    QAction* m_firmwareUpgradeAction = nullptr;
    QAction* m_sgcAction = nullptr;
    QAction* m_noiseGateThresholdAction = nullptr;
    QAction* m_noiseMuteAction = nullptr;
    QAction* m_englishAction = nullptr;
    QAction* m_chineseAction = nullptr;
    QAction* m_callAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    std::array<QAction*, 6> m_callSlotActions {};
    std::array<QAction*, 6> m_saveSlotActions {};

    // The children the bar rescales itself.
    PageScaler m_scaler;
    bool m_designRectSet = false;

    // State.
    int m_activeSource = 1;
    int m_language = 1;
    int m_menuLanguage = 1;
    int m_currentMode = 1;
    int m_noiseMuteState = 3;
    QString m_firmwareVersion;
    float m_highLevelGain = 0.0f;
    float m_bluetoothGain = 0.0f;
    float m_usbGain = 0.0f;
    float m_noiseGateThreshold = 0.0f;
    bool m_inputSideCached = false;
    bool m_outputSideCached = false;
    bool m_linkAllowed = true;
    bool m_tcpFound = false;
    int m_PortIndexALL = 0;
    QString m_foundPortName;
    QStringList m_portInfos;
    int m_noiseAutoAnswered = 0;
    bool m_pressed = false;
    int m_pressPos[2] = { 0, 0 };

    // Port scan: one at a time; a user's press asks for the port report after it.
    PortProbe* m_probe = nullptr;
    bool m_scanning = false;
    bool m_reportAfterScan = false;
    // Bumped by every link state reported; a scan that ends shows its own state only
    // when no newer one came while it ran.
    quint64 m_statusGeneration = 0;
    quint64 m_scanGeneration = 0;
    QTimer* m_scanTimer = nullptr;
    QTimer* m_connectTimer = nullptr;
    QTimer* m_pressTimer = nullptr;
    QTimer* m_tipTimer = nullptr;

    QTranslator m_translator;
    bool m_translatorInstalled = false;

    std::unique_ptr<DialogMode> m_modeDialog;
    QPointer<DialogMode> m_saveModeDialog;
    QPointer<DialogSGC> m_sgcDialog;
    QPointer<QDialog> m_upgradeDialog;
    QPointer<QDialog> m_thresholdDialog;
    QPointer<LineEditNum> m_thresholdEdit;
    QPointer<PushButtonSystem> m_thresholdGetButton;
    QPointer<PushButtonSystem> m_thresholdSetButton;
};
