#pragma once

#include "UI/Page.h"
#include "UI/PageScaler.h"
#include "config/StoredPassword.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>

class Combobox;
class DialogReset;
class Label;
class LineEdit;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSystem;
class QTableWidget;
class QTimer;
class Slider;

// The system settings page: volume limits and start volumes, the automatic key lock
// and its password, the system login with user and administrator mode and the system
// password, PC backups, the unit's 16 mode slots, and the TCP address and port.
//
// Its prompts are modal boxes opened without a nested event loop; what follows a prompt
// runs when it closes. Delayed steps go through one scheduler (QTimer single shots
// unless a test sets its own clock).
//
// Sources: WidgetSystem.cpp (construction, prompts, scheduler), WidgetSystemLogin.cpp
// (login, passwords, key lock), WidgetSystemModes.cpp (mode slots), WidgetSystemVolume.cpp
// (limits and start volumes), WidgetSystemBackup.cpp (address, port, backups),
// WidgetSystemLanguage.cpp (language, scaling, focus).
class WidgetSystem : public Page
{
    Q_OBJECT
public:
    static constexpr int DesignX = 158;
    static constexpr int DesignY = 40;
    static constexpr int DesignWidth = 1040;
    static constexpr int DesignHeight = 608;
    static constexpr int ConstructedHeight = 632;
    static constexpr int DefaultPort = 8889;
    static constexpr int LimitCheckMs = 300;
    static constexpr int RecallWriteMs = 280;
    static constexpr int RecallReadAllMs = 1580;
    static constexpr int RecallDoneMs = 11020;
    static constexpr int SentNoticeMs = 6000;

    // Runs action after ms milliseconds with the given timer type.
    using Scheduler = std::function<void(int ms, Qt::TimerType type, std::function<void()> action)>;

    explicit WidgetSystem(QWidget* parent = nullptr);
    ~WidgetSystem() override;

    // A clock of the caller's (tests); an empty one restores the timers.
    void setScheduler(Scheduler scheduler);
    // The folder that holds the backup folder (the application's folder by default).
    void setApplicationFolder(const QString& folder);
    QString backupFolderPath() const;
    // The backups the table lists for an application folder, and the table showing names.
    static QStringList backupNamesIn(const QString& applicationFolder);
    void showBackupNames(const QStringList& names);

    void setLanguage(int language) override;
    void clearAllFocus() override;

    void set_Music_Volume(bool send, int value);
    void set_Mic_Volume(bool send, int value);
    void set_Echo_Volume(bool send, int value);
    // set_Music_Volume / set_Mic_Volume / set_Echo_Volume (true, value) by source 0, 1, 2.
    void markVolumeLimited(int source, int value) override;
    // A reported limit (627, 629, 631 by group 0, 1, 2): kept and shown without a signal.
    void showLimit(int group, int value);
    // A reported start volume (626, 628, 630), shown no higher than limit.
    void showStart(int group, int value, int limit);

    void set_Current_Mode(int mode);
    void up_Mode_Name(int index, const void* name);
    void up_PassWord(const void* bytes);
    void up_Auto_Key_PassWord(const void* bytes);
    void set_User_Admin(int value);
    void set_Auto_Key(int value);

    // Read-only state for the window and the tests.
    int language() const { return m_nLanguage; }
    int currentMode() const { return m_nCurrentMode; }
    int limit(int group) const;
    bool autoKey() const { return m_bAutoKey; }
    const QStringList& modeEntries() const { return m_listModeName; }
    bool isScaled() const { return m_bScale; }

signals:
    void evt_ClearFocus();
    void evt_Music_Volume(int val);
    void evt_Mic_Volume(int val);
    void evt_Echo_Volume(int val);
    void evt_RealData();
    void evt_saveFile(QString strPath);
    void evt_loadFile(QString strPath);
    void evt_PC_Send_Data();

public slots:
    void on_timeout_Music();
    void on_SetPassword();
    void on_IpAddrChanged();
    void on_PortChanged();
    void on_timeout_Music_Start();
    void on_emit_New_Password_Agin();
    void on_emit_New_Password();
    void on_emit_Old_Password();
    void on_emit_New_Lock_Password_Agin();
    void on_emit_New_Lock_Password();
    void on_emit_Old_Lock_Password();
    void on_User_Admin_radbtnpress();
    void on_Auto_Key_radbtnpress();
    void on_Login();
    void on_Login_System();
    void on_Change_Key_PassWord();
    void on_Music_start(float val);
    void on_Music_limit(float val);
    void on_Mic_start(float val);
    void on_Mic_limit(float val);
    void on_Effect_start(float val);
    void on_Effect_limit(float val);
    void on_m_btn_Load_Mode();
    void onm_btn_Save_Mode();
    void on_Computer_Save();
    void on_Computer_Load();
    void on_PC_SendData();
    void on_ClearFocus();
    void refreshBackupList();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PromptButton
    {
        QString text;
        QRect rect;
    };

    // Construction (WidgetSystem.cpp).
    void setupUi();
    void buildFrames();
    void buildKeyLock();
    void buildNetwork();
    void buildOverlays();
    void buildUser();
    void buildModes();
    void buildBackups();
    void buildVolumes();
    void finishEntries();
    template <typename T> T* make(const char* name);
    Label* caption(const char* name, const QString& text, const QRect& rect, const QString& style);
    PushButtonSwitch* makeSwitch(const char* name, const QRect& rect, bool on);
    LineEdit* makeEntry(const char* name, const QRect& rect);
    LineEdit* passwordEntry(const char* name, const QRect& rect, int maxChars, bool enabled, bool newPassword);
    Label* overlay(const char* name, QWidget* button, const QString& style);

    // Prompts: a modal box of 315 x 130 with a centred message and buttons (the first
    // accepts, a second rejects); closed runs with the result once it closes.
    DialogReset* makePrompt(const QString& text, const QRect& label, std::initializer_list<PromptButton> buttons);
    void runPrompt(DialogReset* box, std::function<void(int)> closed = {});
    QString promptTitle() const;
    QString okText() const;
    void after(int ms, Qt::TimerType type, std::function<void()> action);
    void sendValue(int id, int value);
    void sendBlock(int id, const QByteArray& bytes);
    void sendSystemFunction(int code, int value);

    // Login and passwords (WidgetSystemLogin.cpp).
    void enableUserSwitches(bool enabled);
    void setSaveModeEnabled(bool enabled);
    void setOldLockStep(bool oldEnabled);
    void clearEntry(LineEdit* edit);

    // Mode slots (WidgetSystemModes.cpp).
    void refillModeList(int select);
    QString modeCaption() const;

    // Volumes (WidgetSystemVolume.cpp).
    struct VolumeGroup
    {
        int startId;
        int limitId;
        int currentId;
        Slider* startSlider;
        LineEditNum* startEdit;
        Slider* limitSlider;
        LineEditNum* limitEdit;
        int* limit;
        bool* limitSend;
        bool* startSend;
        int* startValue;
        bool* currentSend;
        int* currentValue;
    };
    VolumeGroup group(int index);
    void onStart(int index, float value);
    void onLimit(int index, float value);
    void sendLimitShots(int index);

    // Backups (WidgetSystemBackup.cpp).
    void clearEntries(const QList<LineEdit*>& entries);
    // The entries' selection and focus cleared 10 ms later.
    void clearEntriesSoon();
    void selectBackup(const QString& name);
    void saveBackup(const QString& path);

    // Language and scaling (WidgetSystemLanguage.cpp).
    void initResizeGroups();
    // The background picture, decoded at the size it is shown when it is first painted.
    void paintBackground();
    QList<LineEdit*> allEntries() const;

    // Members other than controls.
    QStringList m_listModeName;
    std::array<QString, 16> m_strModeName;
    int m_nMusicLimit = 84;
    int m_nMicLimit = 84;
    int m_nEffectLimit = 84;
    StoredPassword m_strLockPassword;
    StoredPassword m_strSysPassword;
    StoredPassword m_strSysPassword2;
    bool m_bAutoKey = false;
    int m_nCurrentMode = 0;
    bool m_bMusicLimitSend = false;
    bool m_bMicLimitSend = false;
    bool m_bEffectLimitSend = false;
    bool m_bMusicStartSend = false;
    bool m_bMicStartSend = false;
    bool m_bEffectStartSend = false;
    int m_nMusicStart = 0;
    int m_nMicStart = 0;
    int m_nEffectStart = 0;
    bool m_bMusicVolumeSend = false;
    int m_nMusicVolume = 0;
    bool m_bMicVolumeSend = false;
    int m_nMicVolume = 0;
    bool m_bEchoVolumeSend = false;
    int m_nEchoVolume = 0;
    int m_limitShotsPending = 0; // bit per group: its limit shot is scheduled
    int m_nLanguage = 1;
    QRect m_rectDesign { 0, 0, -1, -1 };
    QRect m_rectBackground { 0, 0, -1, -1 };
    QRect m_rectTable { 0, 0, -1, -1 };
    bool m_bScale = false;
    PageScaler m_scaler;
    QTimer* m_timer_Music = nullptr;
    QTimer* m_timer_Music_Start = nullptr;
    Scheduler m_scheduler;
    QString m_applicationFolder;
    QPixmap m_backgroundPicture;

    // Controls, in the order they are made.
    Widget* m_widget_Background = nullptr;
    Label* m_lab_Volume_Bar = nullptr;
    Label* m_lab_Volume_Box = nullptr;
    Label* m_lab_Old_Lock_Password = nullptr;
    Label* m_lab_New_Lock_Password = nullptr;
    Label* m_lab_New_Lock_Password_Agin = nullptr;
    Label* m_lab_Key_Bar = nullptr;
    Label* m_lab_Key_Box = nullptr;
    Label* m_lab_Modify_Lock_Password = nullptr;
    Label* m_lab_Key_Left_Box = nullptr;
    Label* m_lab_Auto_Key = nullptr;
    Label* m_lab_Lock_Login = nullptr;
    Label* m_lab_Lock_Change = nullptr;
    LineEdit* m_le_Old_Lock_Password = nullptr;
    LineEdit* m_le_New_Lock_Password_Agin = nullptr;
    LineEdit* m_le_New_Lock_Password = nullptr;
    PushButtonSwitch* m_radbtn_Auto_Key_On = nullptr;
    PushButtonSwitch* m_radbtn_Auto_Key_Off = nullptr;
    Label* m_lab_Sys_Bar = nullptr;
    Label* m_lab_Sys_Box = nullptr;
    Label* m_lab_Backup_Bar = nullptr;
    Label* m_lab_Backup_Box = nullptr;
    Label* m_lab_Mode_Bar = nullptr;
    Label* m_lab_Mode_Box = nullptr;
    Label* m_lab_TCP_Bar = nullptr;
    Label* m_lab_TCP_Box = nullptr;
    PushButtonSwitch* m_radbtn_Remote_On = nullptr;
    PushButtonSwitch* m_radbtn_Remote_Off = nullptr;
    Label* m_lab_Remote_On = nullptr;
    Label* m_lab_Remote_Off = nullptr;
    Label* m_lab_IpAddr = nullptr;
    Label* m_lab_Remote_Box = nullptr;
    Label* m_lab_Port = nullptr;
    Label* m_lab_TCP_Inner_Box = nullptr;
    Label* m_lab_Device_ID_Box = nullptr;
    LineEdit* m_le_IpAddr = nullptr;
    LineEdit* m_le_Port = nullptr;
    LineEdit* m_le_Device_ID = nullptr;
    Label* m_lab_Remote = nullptr;
    Label* m_lab_Device_ID = nullptr;
    Label* m_lab_TCP = nullptr;
    Label* m_lab_Sys_Left_Box = nullptr;
    Label* m_lab_Computer_Save = nullptr;
    Label* m_lab_PC_SendData = nullptr;
    Label* m_lab_Save_Mode = nullptr;
    Label* m_lab_Load_Mode = nullptr;
    PushButtonSystem* m_btn_Login = nullptr;
    PushButtonSystem* m_btn_Change_Key_PassWord = nullptr;
    Label* m_lab_Sys_User = nullptr;
    Label* m_lab_Sys_Password = nullptr;
    Label* m_lab_Modify_Sys_Password = nullptr;
    Label* m_lab_Old_Password = nullptr;
    Label* m_lab_New_Password = nullptr;
    Label* m_lab_New_Password_Agin = nullptr;
    LineEdit* m_le_Sys_Password = nullptr;
    PushButtonSystem* m_btn_Login_System = nullptr;
    PushButtonSwitch* m_radbtn_User = nullptr;
    PushButtonSwitch* m_radbtn_Admin = nullptr;
    LineEdit* m_le_Old_Password = nullptr;
    LineEdit* m_le_New_Password = nullptr;
    LineEdit* m_le_New_Password_Agin = nullptr;
    Label* m_lab_User = nullptr;
    Label* m_lab_Admin = nullptr;
    Label* m_lab_Auto_Key_On = nullptr;
    Label* m_lab_Auto_Key_Off = nullptr;
    Label* m_lab_Mode = nullptr;
    Label* m_lab_Backup_Name = nullptr;
    Label* m_lab_Device_Mode = nullptr;
    Label* m_lab_Name = nullptr;
    LineEdit* m_le_Mode_Name = nullptr;
    PushButtonSystem* m_btn_Load_Mode = nullptr;
    PushButtonSystem* m_btn_Save_Mode = nullptr;
    Combobox* m_combo_Mode = nullptr;
    Label* m_lab_Software = nullptr;
    Label* m_lab_Firmware = nullptr;
    Label* m_lab_Software_Version = nullptr;
    LineEdit* m_le_Backup_Name = nullptr;
    Label* m_lab_Backup = nullptr;
    Label* m_lab_Mode_Name = nullptr;
    PushButtonSystem* m_btn_PC_SendData = nullptr;
    PushButtonSystem* m_btn_Computer_Save = nullptr;
    PushButtonSystem* m_btn_Upload = nullptr;
    QTableWidget* m_tabel_widget = nullptr;
    Slider* m_slider_Music_Start = nullptr;
    Slider* m_slider_Music_Limit = nullptr;
    Slider* m_slider_Mic_Start = nullptr;
    Slider* m_slider_Mic_Limit = nullptr;
    Slider* m_slider_Effect_Start = nullptr;
    Slider* m_slider_Effect_Limit = nullptr;
    LineEditNum* m_le_Music_Start = nullptr;
    LineEditNum* m_le_Music_Limit = nullptr;
    LineEditNum* m_le_Mic_Start = nullptr;
    LineEditNum* m_le_Mic_Limit = nullptr;
    LineEditNum* m_le_Effect_Start = nullptr;
    LineEditNum* m_le_Effect_Limit = nullptr;
    Label* m_lab_Music_Start = nullptr;
    Label* m_lab_Music_Limit = nullptr;
    Label* m_lab_Mic_Start = nullptr;
    Label* m_lab_Mic_Limit = nullptr;
    Label* m_lab_Volume = nullptr;
    Label* m_lab_Effect_Start = nullptr;
    Label* m_lab_Effect_Limit = nullptr;
    PushButtonSystem* m_btn_SetPassword = nullptr;
};
