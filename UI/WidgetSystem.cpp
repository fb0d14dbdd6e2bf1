/*
 * Builds the system settings page: volume start and limit sliders, lock and system password
 * entries, user and admin switches, device mode load and save, the backup table, the network
 * address and port, and the version caption. The constructor reads the factory mode names and
 * stored passwords. setupUi then creates every child with make, named after its member, in a fixed
 * stacking order. The build functions find those children again by object name and lay them out.
 * Prompts are built by makePrompt and opened by runPrompt, delayed steps go through after, and
 * outgoing values are wrapped as RequestData or SystemData and passed to handOver.
 */
#include "UI/WidgetSystem.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Model/SystemPageRules.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/TableWidget.h"
#include "UI/Widgets/ValueAttributes.h"
#include "config/Environment.h"
#include "config/GlobalState.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/ProgramSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace {

// Plain white caption text that drops to alpha 100 when disabled.
const char* const kCaption = "Label{font-weight:400;color:rgba(255,255,255,1);}"
                             "Label:disabled{font-weight:400;color:rgba(255,255,255,100);}";
// Grey fill for the 20-pixel header bars drawn by buildFrames.
const char* const kBar = "background:transparent;background-color:rgb(89,87,87);";
// Two-pixel outline for the group boxes. kInnerFrame is the one-pixel variant, used only on the
// network boxes that buildFrames hides.
const char* const kFrame = "background:transparent;border: 2px solid #595757;";
const char* const kInnerFrame = "background:transparent;border: 1px solid #595757;";
// Black field, white text and a grey fill when disabled. finishEntries applies this last to every
// LineEdit it lists.
const char* const kEdit = "LineEdit{background:#000000;color:rgba(255,255,255,1);border:1px solid #757574;}"
                          "LineEdit:disabled{background:#6e6668;}";
// The same look as kEdit, for the LineEditNum volume edits set up in buildVolumes.
const char* const kNumber = "LineEditNum{background:#000000;color:rgba(255,255,255,1);border:1px solid #757574;}"
                            "LineEditNum:disabled{background:#6e6668;}";
// Text colour for the labels laid over the system buttons by buildOverlays.
const char* const kOverlay = "Label{padding:0;margin:0;color:rgba(35,25,22,1);background:transparent;}";
// Adds a grey disabled colour, because the save button and its overlay start disabled.
const char* const kSaveOverlay = "Label{padding:0;margin:0;color:rgba(0,0,0,1);background:transparent;}"
                                 "Label:disabled{color:rgba(118,118,118,1);}";
// On and off pictures shared by every switch that makeSwitch sets up.
const char* const kSwitchOn = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/21.png);}";
const char* const kSwitchOff = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/22.png);}";
// Horizontal groove and handle pictures for the six volume sliders.
const char* const kSlider = "Slider::groove:horizontal{border-image:url(:/res/img/T450_PC/sys_slider.png);}"
                            "Slider::handle:horizontal{width:20px;image:url(:/res/img/T450_PC/sys_handel222.png);}";
// Transparent table with white text; the selected row turns cyan.
const char* const kTable = "QTableWidget {background:transparent ;color:rgba(255,255,255,1);}"
                           "QTableWidget::item {background: transparent;}"
                           "QTableWidget::item:selected {color:rgba(0,255,255,1);}";
const char* const kTableHeader
    = "QHeaderView::section {    background-color: #404040;    color: white;    padding: 4px;    border: 1px solid "
      "#505050;}";
// Mode and backup names: 1 to 20 characters from ASCII letters, digits, space and '*'. The mode
// name entry also caps length at 15, so 15 is the real limit there.
const char* const kNamePattern = "^[a-zA-Z0-9 *]{1,20}$";

// A system button's look: its face picture, its hover picture, and the disabled text
// colour of "button 1g" when grey is set.
QString buttonStyle(int face, bool grey = false)
{
    // face picks entry face - 1 of both arrays; this file passes only 1, 2 and 3. For example,
    // face 2 gives sys_ok_hover_new2.png normally and sys_ok_hover3.png on hover.
    const char* const normal[] = { "sys_ok_hover_new1.png", "sys_ok_hover_new2.png", "sys_ok_hover_new3.png" };
    const char* const hover[] = { "sys_ok_hover2.png", "sys_ok_hover3.png", "sys_ok_hover4.png" };
    const QString n = QLatin1String(normal[face - 1]);
    const QString h = QLatin1String(hover[face - 1]);
    // The pressed state reuses the normal picture. The disabled state shows pb_bg1.png, and %3
    // adds the grey text colour only when grey is set.
    return QStringLiteral(
        "PushButtonSystem{border-image:url(:/res/img/T450_PC/%1);color:rgba(0,0,0,1);font-weight:400;}"
        "PushButtonSystem:hover{border-image:url(:/res/img/T450_PC/%2);}"
        "PushButtonSystem:pressed{border-image:url(:/res/img/T450_PC/%1);}"
        "PushButtonSystem:disabled{border-image:url(:/res/img/T450_PC/pb_bg1.png);%3}")
        .arg(n, h, grey ? QStringLiteral("color:rgba(118,118,118,1);") : QString());
}

} // namespace

WidgetSystem::WidgetSystem(QWidget* parent)
    : Page(parent)
{
    // 2. Members.
    m_listModeName = SystemPageRules::factoryEntries();
    // Copies the first SlotCount factory names into m_strModeName. The list must hold at least
    // SlotCount entries, or at() fails.
    for (int i = 0; i < SystemPageRules::SlotCount; ++i)
        m_strModeName[static_cast<size_t>(i)] = m_listModeName.at(i);
    // The lock and both system passwords are read from ProgramSettings once, at construction.
    m_strLockPassword = ProgramSettings::lockPassword();
    m_strSysPassword = ProgramSettings::systemPassword();
    m_strSysPassword2 = ProgramSettings::systemPassword2();
    m_applicationFolder = QCoreApplication::applicationDirPath();

    // 3 to 5.
    resize(DesignWidth, DesignHeight);
    move(DesignX, DesignY);
    // Creates and lays out every child. The polish loop below walks children(), so it only sees
    // what setupUi has made.
    setupUi();
    // Hidden until the user opens it: its controls are polished when first shown or drawn
    // off screen. The table's headers take their faces from the polish with the window.
    for (QObject* child : children())
        if (child->isWidgetType() && child != m_tabel_widget && !static_cast<QWidget*>(child)->isWindow())
            SheetPolish::polishWhenShown(static_cast<QWidget*>(child));
    // Called after every child exists and has been queued for polishing.
    initResizeGroups();

    // 6. The unit's access point (the environment may name another one).
    setTcpIpAddress(m_le_IpAddr->text());
    // QString::toInt returns 0 for an empty or non-numeric port text, so such a port is passed as
    // 0.
    setTcpPort(m_le_Port->text().toInt());

    // 7.
    m_rectDesign = geometry();
    // The window, background and table geometries are recorded before the final resize below, so
    // they keep the DesignWidth by DesignHeight layout that scaling is measured against.
    m_rectBackground = m_widget_Background->geometry();
    m_rectTable = m_tabel_widget->geometry();
    m_bScale = true;

    // 8, 9.
    setFont(QFont(QStringLiteral("SimHei"), 24));
    // Unpolishing and then polishing the page makes the style apply again after the font change;
    // update schedules a repaint.
    style()->unpolish(this);
    style()->polish(this);
    update();
    // The last resize to ConstructedHeight comes after the design rectangles were stored and does
    // not change them.
    resize(DesignWidth, ConstructedHeight);

    // 10. The key-lock switches stay disabled until the old key-lock password is accepted.
    m_nLanguage = 1;
}

// Every child and both timers were created with this page as parent, so Qt deletes them with it.
WidgetSystem::~WidgetSystem() = default;

// Creates a child of this page and sets its object name. The build functions find it again with
// findChild by that name, so the strings in setupUi and in the build calls must match exactly.
template <typename T> T* WidgetSystem::make(const char* name)
{
    auto* widget = new T(this);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void WidgetSystem::setupUi()
{
    // Every child in creation order (later ones lie on top of earlier ones).
    m_widget_Background = make<Widget>("m_widget_Background");
    m_lab_Volume_Bar = make<Label>("m_lab_Volume_Bar");
    m_lab_Volume_Box = make<Label>("m_lab_Volume_Box");
    m_lab_Old_Lock_Password = make<Label>("m_lab_Old_Lock_Password");
    m_lab_New_Lock_Password = make<Label>("m_lab_New_Lock_Password");
    m_lab_New_Lock_Password_Agin = make<Label>("m_lab_New_Lock_Password_Agin");
    m_lab_Key_Bar = make<Label>("m_lab_Key_Bar");
    m_lab_Key_Box = make<Label>("m_lab_Key_Box");
    m_lab_Modify_Lock_Password = make<Label>("m_lab_Modify_Lock_Password");
    m_lab_Key_Left_Box = make<Label>("m_lab_Key_Left_Box");
    m_lab_Auto_Key = make<Label>("m_lab_Auto_Key");
    m_lab_Lock_Login = make<Label>("m_lab_Lock_Login");
    m_lab_Lock_Change = make<Label>("m_lab_Lock_Change");
    m_le_Old_Lock_Password = make<LineEdit>("m_le_Old_Lock_Password");
    m_le_New_Lock_Password_Agin = make<LineEdit>("m_le_New_Lock_Password_Agin");
    m_le_New_Lock_Password = make<LineEdit>("m_le_New_Lock_Password");
    m_radbtn_Auto_Key_On = make<PushButtonSwitch>("m_radbtn_Auto_Key_On");
    m_radbtn_Auto_Key_Off = make<PushButtonSwitch>("m_radbtn_Auto_Key_Off");
    m_lab_Sys_Bar = make<Label>("m_lab_Sys_Bar");
    m_lab_Sys_Box = make<Label>("m_lab_Sys_Box");
    m_lab_Backup_Bar = make<Label>("m_lab_Backup_Bar");
    m_lab_Backup_Box = make<Label>("m_lab_Backup_Box");
    m_lab_Mode_Bar = make<Label>("m_lab_Mode_Bar");
    m_lab_Mode_Box = make<Label>("m_lab_Mode_Box");
    m_lab_TCP_Bar = make<Label>("m_lab_TCP_Bar");
    m_lab_TCP_Box = make<Label>("m_lab_TCP_Box");
    m_radbtn_Remote_On = make<PushButtonSwitch>("m_radbtn_Remote_On");
    m_radbtn_Remote_Off = make<PushButtonSwitch>("m_radbtn_Remote_Off");
    m_lab_Remote_On = make<Label>("m_lab_Remote_On");
    m_lab_Remote_Off = make<Label>("m_lab_Remote_Off");
    m_lab_IpAddr = make<Label>("m_lab_IpAddr");
    m_lab_Remote_Box = make<Label>("m_lab_Remote_Box");
    m_lab_Port = make<Label>("m_lab_Port");
    m_lab_TCP_Inner_Box = make<Label>("m_lab_TCP_Inner_Box");
    m_lab_Device_ID_Box = make<Label>("m_lab_Device_ID_Box");
    m_le_IpAddr = make<LineEdit>("m_le_IpAddr");
    m_le_Port = make<LineEdit>("m_le_Port");
    m_le_Device_ID = make<LineEdit>("m_le_Device_ID");
    m_lab_Remote = make<Label>("m_lab_Remote");
    m_lab_Device_ID = make<Label>("m_lab_Device_ID");
    m_lab_TCP = make<Label>("m_lab_TCP");
    m_lab_Sys_Left_Box = make<Label>("m_lab_Sys_Left_Box");
    m_lab_Computer_Save = make<Label>("m_lab_Computer_Save");
    m_lab_PC_SendData = make<Label>("m_lab_PC_SendData");
    m_lab_Save_Mode = make<Label>("m_lab_Save_Mode");
    m_lab_Load_Mode = make<Label>("m_lab_Load_Mode");
    m_btn_Login = make<PushButtonSystem>("m_btn_Login");
    m_btn_Change_Key_PassWord = make<PushButtonSystem>("m_btn_Change_Key_PassWord");
    m_lab_Sys_User = make<Label>("m_lab_Sys_User");
    m_lab_Sys_Password = make<Label>("m_lab_Sys_Password");
    m_lab_Modify_Sys_Password = make<Label>("m_lab_Modify_Sys_Password");
    m_lab_Old_Password = make<Label>("m_lab_Old_Password");
    m_lab_New_Password = make<Label>("m_lab_New_Password");
    m_lab_New_Password_Agin = make<Label>("m_lab_New_Password_Agin");
    m_le_Sys_Password = make<LineEdit>("m_le_Sys_Password");
    m_btn_Login_System = make<PushButtonSystem>("m_btn_Login_System");
    m_radbtn_User = make<PushButtonSwitch>("m_radbtn_User");
    m_radbtn_Admin = make<PushButtonSwitch>("m_radbtn_Admin");
    m_le_Old_Password = make<LineEdit>("m_le_Old_Password");
    m_le_New_Password = make<LineEdit>("m_le_New_Password");
    m_le_New_Password_Agin = make<LineEdit>("m_le_New_Password_Agin");
    m_lab_User = make<Label>("m_lab_User");
    m_lab_Admin = make<Label>("m_lab_Admin");
    m_lab_Auto_Key_On = make<Label>("m_lab_Auto_Key_On");
    m_lab_Auto_Key_Off = make<Label>("m_lab_Auto_Key_Off");
    m_lab_Mode = make<Label>("m_lab_Mode");
    m_lab_Backup_Name = make<Label>("m_lab_Backup_Name");
    m_lab_Device_Mode = make<Label>("m_lab_Device_Mode");
    m_lab_Name = make<Label>("m_lab_Name");
    m_le_Mode_Name = make<LineEdit>("m_le_Mode_Name");
    m_btn_Load_Mode = make<PushButtonSystem>("m_btn_Load_Mode");
    m_btn_Save_Mode = make<PushButtonSystem>("m_btn_Save_Mode");
    m_combo_Mode = make<Combobox>("m_combo_Mode");
    m_lab_Software = make<Label>("m_lab_Software");
    m_lab_Firmware = make<Label>("m_lab_Firmware");
    m_lab_Software_Version = make<Label>("m_lab_Software_Version");
    m_le_Backup_Name = make<LineEdit>("m_le_Backup_Name");
    m_lab_Backup = make<Label>("m_lab_Backup");
    m_lab_Mode_Name = make<Label>("m_lab_Mode_Name");
    m_btn_PC_SendData = make<PushButtonSystem>("m_btn_PC_SendData");
    m_btn_Computer_Save = make<PushButtonSystem>("m_btn_Computer_Save");
    m_btn_Upload = make<PushButtonSystem>("m_btn_Upload");
    m_tabel_widget = make<TableWidget>("m_tabel_widget");
    m_slider_Music_Start = make<Slider>("m_slider_Music_Start");
    m_slider_Music_Limit = make<Slider>("m_slider_Music_Limit");
    m_slider_Mic_Start = make<Slider>("m_slider_Mic_Start");
    m_slider_Mic_Limit = make<Slider>("m_slider_Mic_Limit");
    m_slider_Effect_Start = make<Slider>("m_slider_Effect_Start");
    m_slider_Effect_Limit = make<Slider>("m_slider_Effect_Limit");
    m_le_Music_Start = make<LineEditNum>("m_le_Music_Start");
    m_le_Music_Limit = make<LineEditNum>("m_le_Music_Limit");
    m_le_Mic_Start = make<LineEditNum>("m_le_Mic_Start");
    m_le_Mic_Limit = make<LineEditNum>("m_le_Mic_Limit");
    m_le_Effect_Start = make<LineEditNum>("m_le_Effect_Start");
    m_le_Effect_Limit = make<LineEditNum>("m_le_Effect_Limit");
    m_lab_Music_Start = make<Label>("m_lab_Music_Start");
    m_lab_Music_Limit = make<Label>("m_lab_Music_Limit");
    m_lab_Mic_Start = make<Label>("m_lab_Mic_Start");
    m_lab_Mic_Limit = make<Label>("m_lab_Mic_Limit");
    m_lab_Volume = make<Label>("m_lab_Volume");
    m_lab_Effect_Start = make<Label>("m_lab_Effect_Start");
    m_lab_Effect_Limit = make<Label>("m_lab_Effect_Limit");
    m_timer_Music = new QTimer(this);
    m_timer_Music_Start = new QTimer(this);
    m_btn_SetPassword = make<PushButtonSystem>("m_btn_SetPassword");

    // The background spans the whole design area and was made first, so every other child lies
    // above it. This page filters its events.
    m_widget_Background->setGeometry(0, 0, DesignWidth, DesignHeight);
    m_widget_Background->installEventFilter(this);
    buildFrames();
    buildKeyLock();
    buildNetwork();
    buildUser();
    buildModes();
    buildBackups();
    buildVolumes();
    // Fills the backup table after buildBackups has set up its columns and headers.
    refreshBackupList();
    buildOverlays();
    // Must run after every entry is built. It replaces each listed entry's style sheet with kEdit.
    finishEntries();

    // The music timer repeats every LimitCheckMs with precise timing and starts at once. The start
    // timer is set to 350 ms and connected, but it is not started here.
    m_timer_Music->setInterval(LimitCheckMs);
    m_timer_Music->setTimerType(Qt::PreciseTimer);
    connect(m_timer_Music, &QTimer::timeout, this, &WidgetSystem::on_timeout_Music);
    m_timer_Music->start();
    m_timer_Music_Start->setInterval(350);
    connect(m_timer_Music_Start, &QTimer::timeout, this, &WidgetSystem::on_timeout_Music_Start);

    // The set-password button is the last child made, so it lies on top. It starts disabled, with
    // the grey disabled text.
    PushButtonSystem::init(m_btn_SetPassword, tr("确定"), 310, 573, 60, 20, buttonStyle(1, true));
    m_btn_SetPassword->setEnabled(false);
    connect(m_btn_SetPassword, &QPushButton::clicked, this, &WidgetSystem::on_SetPassword);
}

Label* WidgetSystem::caption(const char* name, const QString& text, const QRect& rect, const QString& style)
{
    // Finds the label that setupUi already made, searching only this page's direct children, then
    // sets its text, geometry and style. The label is returned so callers can chain alignment or
    // hide calls.
    Label* label = findChild<Label*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Label::initRect(label, text, rect, style);
    return label;
}

PushButtonSwitch* WidgetSystem::makeSwitch(const char* name, const QRect& rect, bool on)
{
    // Every switch uses the kSwitchOn and kSwitchOff pictures with values 1 and 0. When on is true
    // the value is set to 1, so that switch starts selected.
    auto* button = findChild<PushButtonSwitch*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    PushButtonSwitch::init(button, QString(), rect.x(), rect.y(), rect.width(), rect.height(), QLatin1String(kSwitchOn),
        QLatin1String(kSwitchOff), 1, 0, SwitchParamInfo {});
    if (on)
        button->setValue(1);
    return button;
}

LineEdit* WidgetSystem::makeEntry(const char* name, const QRect& rect)
{
    // Entries start with the global WidgetRouteLineEdit_ON style, which finishEntries later
    // replaces for the entries it lists.
    auto* edit = findChild<LineEdit*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    LineEdit::init(
        edit, rect.x(), rect.y(), rect.width(), rect.height(), globalStyle(QStringLiteral("WidgetRouteLineEdit_ON")));
    return edit;
}

// A password entry; one that takes a new password admits only what the unit stores intact.
LineEdit* WidgetSystem::passwordEntry(const char* name, const QRect& rect, int maxChars, bool enabled, bool newPassword)
{
    LineEdit* edit = makeEntry(name, rect);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(maxChars);
    // The validator is parented to the edit and is deleted with it. Its pattern comes from
    // sendablePasswordPattern for the same maxChars as the length cap.
    if (newPassword)
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(SystemPageRules::sendablePasswordPattern(maxChars)), edit));
    edit->setEnabled(enabled);
    return edit;
}

// Each group is a 20-pixel bar over a box with the same top-left corner. For example, the volume
// group is the bar (30,14,381,20) over the box (30,14,381,210). The left boxes split the key and
// system groups at width 179, ending at x 209, clear of the captions at x 215.
void WidgetSystem::buildFrames()
{
    const QString bar = QLatin1String(kBar);
    const QString frame = QLatin1String(kFrame);
    caption("m_lab_Volume_Bar", QString(), QRect(30, 14, 381, 20), bar);
    caption("m_lab_Volume_Box", QString(), QRect(30, 14, 381, 210), frame);
    caption("m_lab_Key_Bar", QString(), QRect(30, 241, 381, 20), bar);
    caption("m_lab_Key_Box", QString(), QRect(30, 241, 381, 160), frame);
    caption("m_lab_Key_Left_Box", QString(), QRect(30, 241, 179, 160), frame);
    caption("m_lab_Sys_Bar", QString(), QRect(30, 414, 381, 20), bar);
    caption("m_lab_Sys_Box", QString(), QRect(30, 414, 381, 190), frame);
    caption("m_lab_Sys_Left_Box", QString(), QRect(30, 414, 179, 190),
        QStringLiteral("background:transparent;border: 2px solid #595757;;"));
    caption("m_lab_Backup_Bar", QString(), QRect(440, 14, 580, 20), bar);
    caption("m_lab_Backup_Box", QString(), QRect(440, 14, 580, 310), frame);
    caption("m_lab_Mode_Bar", QString(), QRect(440, 344, 580, 20), bar);
    caption("m_lab_Mode_Box", QString(), QRect(440, 344, 580, 110), frame);
    caption("m_lab_TCP_Bar", QString(), QRect(440, 474, 580, 20), bar);
    caption("m_lab_TCP_Box", QString(), QRect(440, 474, 580, 100), frame);
    const QString inner = QLatin1String(kInnerFrame);
    // The three inner network boxes are given geometry but hidden.
    caption("m_lab_Remote_Box", QString(), QRect(440, 474, 225, 100), inner)->hide();
    caption("m_lab_TCP_Inner_Box", QString(), QRect(665, 474, 215, 100), inner)->hide();
    caption("m_lab_Device_ID_Box", QString(), QRect(880, 474, 140, 100), inner)->hide();
}

// Only the old lock password entry starts enabled. The new-password entries, their captions and
// both auto-key switches start disabled, and the login and change buttons start both hidden and
// disabled.
void WidgetSystem::buildKeyLock()
{
    const QString plain = QLatin1String(kCaption);
    const QString map = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    // Ends with the left box, clear of the password caption beside it.
    caption("m_lab_Auto_Key", tr("自动键盘锁"), QRect(40, 241, 169, 20), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption("m_lab_Auto_Key_On", tr("开启"), QRect(60, 298, 54, 20), map)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption("m_lab_Auto_Key_Off", tr("禁用"), QRect(60, 343, 54, 20), map)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label* lockLogin = caption("m_lab_Lock_Login", tr("旧密码 :"), QRect(105, 354, 100, 16), plain);
    lockLogin->setAlignment(Qt::AlignCenter);
    lockLogin->hide();
    Label* lockChange = caption("m_lab_Lock_Change", tr("修改密码 :"), QRect(105, 403, 100, 16), map);
    lockChange->setAlignment(Qt::AlignCenter);
    lockChange->hide();
    lockChange->setEnabled(false);
    PushButtonSystem::init(m_btn_Login, tr("确定"), 330, 350, 60, 22, buttonStyle(1));
    m_btn_Login->hide();
    m_btn_Login->setEnabled(false);
    connect(m_btn_Login, &QPushButton::clicked, this, &WidgetSystem::on_Login);
    PushButtonSystem::init(m_btn_Change_Key_PassWord, tr("修改"), 330, 400, 60, 22, buttonStyle(1));
    m_btn_Change_Key_PassWord->hide();
    m_btn_Change_Key_PassWord->setEnabled(false);
    connect(m_btn_Change_Key_PassWord, &QPushButton::clicked, this, &WidgetSystem::on_Change_Key_PassWord);

    caption("m_lab_Modify_Lock_Password", tr("自动键盘锁密码修改"), QRect(215, 241, 372, 20), plain);
    caption("m_lab_Old_Lock_Password", tr("旧密码 :"), QRect(230, 267, 126, 16), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label* newLock = caption("m_lab_New_Lock_Password", tr("新密码输入 :"), QRect(230, 311, 126, 16), plain);
    newLock->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    newLock->setEnabled(false);
    Label* again = caption("m_lab_New_Lock_Password_Agin", tr("新密码确定 :"), QRect(230, 355, 126, 16), plain);
    again->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    again->setEnabled(false);

    // All three lock entries are capped at LockPasswordBytes. Only the two new-password entries
    // get the sendable-password validator. Pressing Return in each entry calls its own slot.
    const int lock = SystemPageRules::LockPasswordBytes;
    connect(passwordEntry("m_le_Old_Lock_Password", QRect(230, 287, 140, 20), lock, true, false),
        &QLineEdit::returnPressed, this, &WidgetSystem::on_emit_Old_Lock_Password);
    connect(passwordEntry("m_le_New_Lock_Password", QRect(230, 331, 140, 20), lock, false, true),
        &QLineEdit::returnPressed, this, &WidgetSystem::on_emit_New_Lock_Password);
    connect(passwordEntry("m_le_New_Lock_Password_Agin", QRect(230, 375, 140, 20), lock, false, true),
        &QLineEdit::returnPressed, this, &WidgetSystem::on_emit_New_Lock_Password_Agin);

    connect(makeSwitch("m_radbtn_Auto_Key_On", QRect(130, 298, 20, 20), false), &QPushButton::clicked, this,
        &WidgetSystem::on_Auto_Key_radbtnpress);
    // Off starts selected (value 1) and On does not. Both switches report clicks to the same slot,
    // which has to tell them apart.
    connect(makeSwitch("m_radbtn_Auto_Key_Off", QRect(130, 343, 20, 20), true), &QPushButton::clicked, this,
        &WidgetSystem::on_Auto_Key_radbtnpress);
    m_radbtn_Auto_Key_On->setEnabled(false);
    m_radbtn_Auto_Key_Off->setEnabled(false);
}

void WidgetSystem::buildNetwork()
{
    const QString plain = QLatin1String(kCaption);
    const QString map = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    caption("m_lab_TCP", QStringLiteral("TCP"), QRect(440, 474, 590, 20), plain)->setAlignment(Qt::AlignCenter);
    caption("m_lab_IpAddr", tr("IP地址 :"), QRect(600, 504, 160, 20), plain);
    caption("m_lab_Port", tr("端口 ："), QRect(800, 504, 70, 20), plain);

    // The address entry starts from Environment::unitAddress. The constructor sends this text as
    // the TCP address, so it must be filled before that call.
    LineEdit* address = makeEntry("m_le_IpAddr", QRect(600, 524, 160, 20));
    address->setText(Environment::unitAddress());
    address->setAlignment(Qt::AlignCenter);
    // Only the characters are limited here: 1 to 20 of digits, dots and '*'. The address's form is
    // not checked by this pattern.
    address->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[.0-9*]{1,20}$")), address));
    connect(address, &QLineEdit::returnPressed, this, &WidgetSystem::on_IpAddrChanged);
    LineEdit* port = makeEntry("m_le_Port", QRect(800, 524, 70, 20));
    port->setText(QString::number(Environment::unitPort()));
    port->setAlignment(Qt::AlignCenter);
    // The port validator, 1 to 20 digits or '*', is parented to the port entry and reused below
    // for the device ID entry.
    auto* portValidator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9*]{1,20}$")), port);
    port->setValidator(portValidator);
    connect(port, &QLineEdit::returnPressed, this, &WidgetSystem::on_PortChanged);

    caption("m_lab_Software", tr("版本号:"), QRect(900, 580, 120, 16), map);
    const QMap<QString, DevAttributes> devices = GlobalXMLConfiguration::Test1();
    // The version caption takes the first key of the Test1 map, or an empty name when the map is
    // empty.
    const QString device = devices.isEmpty() ? QString() : devices.firstKey();
    caption("m_lab_Software_Version", GlobalXMLConfiguration::GetUIConfigureAttributes(device).Software_Version,
        QRect(960, 580, 120, 16), map);

    // Remote control and device ID: built, never shown.
    caption("m_lab_Remote", tr("红外遥控管理"), QRect(440, 474, 225, 20), plain)->hide();
    m_lab_Remote->setAlignment(Qt::AlignCenter);
    // makeSwitch returns the switch, so it can be hidden in the same statement. The
    // m_radbtn_Remote_* members were already set by make in setupUi.
    makeSwitch("m_radbtn_Remote_On", QRect(500, 524, 20, 20), true)->hide();
    makeSwitch("m_radbtn_Remote_Off", QRect(580, 524, 20, 20), false)->hide();
    caption("m_lab_Remote_On", QStringLiteral("NO"), QRect(450, 524, 40, 20), plain)->hide();
    m_lab_Remote_On->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption("m_lab_Remote_Off", QStringLiteral("OFF"), QRect(520, 524, 50, 20), plain)->hide();
    m_lab_Remote_Off->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption("m_lab_Device_ID", tr("设备管理码"), QRect(875, 474, 150, 20), plain)->hide();
    m_lab_Device_ID->setAlignment(Qt::AlignCenter);
    LineEdit* id = makeEntry("m_le_Device_ID", QRect(900, 524, 100, 20));
    // The device ID entry is still loaded from ProgramSettings and limited to 8 characters, but it
    // stays hidden.
    id->setText(ProgramSettings::deviceManagementId());
    id->setAlignment(Qt::AlignCenter);
    id->setMaxLength(8);
    id->setValidator(portValidator);
    id->hide();
    caption("m_lab_Firmware", tr("固件版本号"), QRect(685, 560, 120, 16), map)->hide();
}

void WidgetSystem::buildUser()
{
    const QString plain = QLatin1String(kCaption);
    const QString map = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    caption("m_lab_Sys_User", tr("系统用户设置"), QRect(40, 414, 160, 20), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption("m_lab_Sys_Password", tr("系统密码 :"), QRect(46, 440, 100, 16), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Nothing here connects the system password entry to returnPressed. In this function the login
    // button is its only trigger.
    passwordEntry("m_le_Sys_Password", QRect(46, 458, 140, 20), SystemPageRules::SystemPasswordBytes, true, false);
    PushButtonSystem::init(m_btn_Login_System, tr("确定"), 60, 485, 60, 22, buttonStyle(1));
    connect(m_btn_Login_System, &QPushButton::clicked, this, &WidgetSystem::on_Login_System);

    caption("m_lab_User", tr("用户"), QRect(38, 545, 36, 16), map)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label* admin = caption("m_lab_Admin", tr("管理员"), QRect(90, 545, 79, 16), map);
    admin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    admin->setEnabled(false);
    // User starts selected and Admin does not. Both switches start disabled and share one click
    // slot.
    connect(makeSwitch("m_radbtn_User", QRect(85, 545, 16, 16), true), &QPushButton::clicked, this,
        &WidgetSystem::on_User_Admin_radbtnpress);
    connect(makeSwitch("m_radbtn_Admin", QRect(177, 545, 16, 16), false), &QPushButton::clicked, this,
        &WidgetSystem::on_User_Admin_radbtnpress);
    m_radbtn_User->setEnabled(false);
    m_radbtn_Admin->setEnabled(false);

    caption("m_lab_Modify_Sys_Password", tr("系统密码修改"), QRect(215, 414, 180, 20), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption("m_lab_Old_Password", tr("旧密码 :"), QRect(230, 440, 160, 16), plain)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label* fresh = caption("m_lab_New_Password", tr("新密码输入 :"), QRect(230, 484, 160, 16), plain);
    fresh->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fresh->setEnabled(false);
    Label* again = caption("m_lab_New_Password_Agin", tr("新密码确定 :"), QRect(230, 528, 160, 16), map);
    again->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    again->setEnabled(false);

    // The system password entries mirror the lock ones, with SystemPasswordBytes as the cap and
    // the validator only on the new ones.
    const int sys = SystemPageRules::SystemPasswordBytes;
    connect(passwordEntry("m_le_Old_Password", QRect(230, 458, 140, 20), sys, true, false), &QLineEdit::returnPressed,
        this, &WidgetSystem::on_emit_Old_Password);
    connect(passwordEntry("m_le_New_Password", QRect(230, 502, 140, 20), sys, false, true), &QLineEdit::returnPressed,
        this, &WidgetSystem::on_emit_New_Password);
    connect(passwordEntry("m_le_New_Password_Agin", QRect(230, 546, 140, 20), sys, false, true),
        &QLineEdit::returnPressed, this, &WidgetSystem::on_emit_New_Password_Agin);
}

void WidgetSystem::buildModes()
{
    const QString plain = QLatin1String(kCaption);
    const QString map = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    caption("m_lab_Mode", tr("设备模式管理  (当前模式:1)"), QRect(440, 344, 580, 20), plain)
        ->setAlignment(Qt::AlignCenter);
    caption("m_lab_Device_Mode", tr("设备模式 :"), QRect(450, 389, 130, 16), map);
    caption("m_lab_Mode_Name", tr("模式名称 :"), QRect(680, 389, 130, 16), map);
    caption("m_lab_Name", tr("名称"), QRect(600, 350, 40, 16), map)->hide();

    // The combo lists m_listModeName, which the constructor filled before calling setupUi, and it
    // starts on the first entry.
    Combobox::init(m_combo_Mode, QString(), 450, 424, 160, 20, QString(), m_listModeName);
    m_combo_Mode->setDesignStyle(globalStyle(QStringLiteral("QComboBoxUniversal2")));
    m_combo_Mode->setCurrentIndex(0);

    LineEdit* name = makeEntry("m_le_Mode_Name", QRect(680, 409, 160, 20));
    // Capped at 15, under the 20 that kNamePattern allows. It starts disabled, like the save
    // button.
    name->setMaxLength(15);
    name->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(kNamePattern)), name));
    name->setEnabled(false);

    PushButtonSystem::init(m_btn_Load_Mode, tr("调用模式"), 880, 384, 120, 22, buttonStyle(2));
    connect(m_btn_Load_Mode, &QPushButton::clicked, this, &WidgetSystem::on_m_btn_Load_Mode);
    PushButtonSystem::init(m_btn_Save_Mode, tr("保存模式"), 880, 414, 120, 22, buttonStyle(2));
    m_btn_Save_Mode->setEnabled(false);
    connect(m_btn_Save_Mode, &QPushButton::clicked, this, &WidgetSystem::onm_btn_Save_Mode);
}

void WidgetSystem::buildBackups()
{
    caption("m_lab_Backup", tr("电脑数据备份管理"), QRect(450, 14, 580, 20), QLatin1String(kCaption));
    caption("m_lab_Backup_Name", tr("备份文件名称 :"), QRect(450, 287, 140, 16),
        globalStyle(QStringLiteral("WidgetNQGFLabel")));
    LineEdit* name = makeEntry("m_le_Backup_Name", QRect(600, 287, 240, 20));
    name->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(kNamePattern)), name));

    PushButtonSystem::init(m_btn_PC_SendData, tr("上传数据到设备"), 850, 14, 150, 20, buttonStyle(3));
    connect(m_btn_PC_SendData, &QPushButton::clicked, this, &WidgetSystem::on_PC_SendData);
    PushButtonSystem::init(m_btn_Computer_Save, tr("保存数据到电脑"), 850, 287, 150, 20, buttonStyle(3));
    connect(m_btn_Computer_Save, &QPushButton::clicked, this, &WidgetSystem::on_Computer_Save);
    // This button is hidden and triggers the same slot as the send-to-device button.
    PushButtonSystem::init(m_btn_Upload, tr("上传数据"), 890, 300, 90, 22, buttonStyle(3));
    m_btn_Upload->hide();
    connect(m_btn_Upload, &QPushButton::clicked, this, &WidgetSystem::on_PC_SendData);

    QTableWidget* table = m_tabel_widget;
    table->setStyleSheet(QLatin1String(kTable));
    table->horizontalHeader()->setStyleSheet(QLatin1String(kTableHeader));
    table->setGeometry(450, 50, 560, 220);
    // Two columns, 85 and 475 pixels wide, filling the table's 560 width; the last one stretches.
    // Rows are selected whole, one at a time, and cannot be edited in place.
    table->setColumnCount(2);
    table->setColumnWidth(0, 85);
    table->setColumnWidth(1, 475);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalHeaderLabels({ tr("序号"), tr("文件名") });
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(1);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFont(QFont(QStringLiteral("Arial"), 11));
}

void WidgetSystem::buildVolumes()
{
    // The music and mic rows run from 0 to 84 in steps of 1. The two effect rows copy this set but
    // stop at 70.
    ValueAttributes attributes;
    attributes.maximum = 84;
    attributes.minimum = 0;
    attributes.defaultValue = 0;
    attributes.step = 1;
    attributes.decimals = 0;
    attributes.factor = 1;
    ValueAttributes effect = attributes;
    effect.maximum = 70;
    const QString sliderStyle = QLatin1String(kSlider);
    Slider* sliders[6] = { m_slider_Music_Start, m_slider_Music_Limit, m_slider_Mic_Start, m_slider_Mic_Limit,
        m_slider_Effect_Start, m_slider_Effect_Limit };
    LineEditNum* edits[6]
        = { m_le_Music_Start, m_le_Music_Limit, m_le_Mic_Start, m_le_Mic_Limit, m_le_Effect_Start, m_le_Effect_Limit };
    // Rows are 28 pixels apart from y 48, so row i sits at 48 + 28 * i. Row 5, the effect limit,
    // lands at 188, which matches its caption.
    for (int i = 0; i < 6; ++i) {
        const int y = 48 + 28 * i;
        const ValueAttributes& a = i < 4 ? attributes : effect;
        Slider::init(sliders[i], 152, y, 185, 20, sliderStyle, a, QStringLiteral(" "));
        sliders[i]->setOrientation(Qt::Horizontal);
        // A page step of 0 keeps groove clicks and Page Up/Down from moving the slider by a page.
        sliders[i]->setPageStep(0);
    }
    for (int i = 0; i < 6; ++i) {
        const ValueAttributes& a = i < 4 ? attributes : effect;
        LineEditNum::init(edits[i], 347, 48 + 28 * i, 50, 20, QLatin1String(kNumber), a);
        // The edit shows the raw value first, then the page's slot may clamp both.
        connect(sliders[i], &Slider::evt_valueChanged, edits[i], &LineEditNum::on_updateUi);
        // A value typed into the edit moves the slider and goes the slider's way.
        Slider* slider = sliders[i];
        // Emitting the slider's own signal makes a typed value reach the page slot connected
        // below, exactly as a drag would.
        connect(edits[i], &LineEdit::evt_valueChanged, slider, [slider](float value) {
            slider->on_updateUi(value);
            emit slider->evt_valueChanged(value);
        });
    }
    connect(m_slider_Music_Start, &Slider::evt_valueChanged, this, &WidgetSystem::on_Music_start);
    connect(m_slider_Music_Limit, &Slider::evt_valueChanged, this, &WidgetSystem::on_Music_limit);
    connect(m_slider_Mic_Start, &Slider::evt_valueChanged, this, &WidgetSystem::on_Mic_start);
    connect(m_slider_Mic_Limit, &Slider::evt_valueChanged, this, &WidgetSystem::on_Mic_limit);
    connect(m_slider_Effect_Start, &Slider::evt_valueChanged, this, &WidgetSystem::on_Effect_start);
    connect(m_slider_Effect_Limit, &Slider::evt_valueChanged, this, &WidgetSystem::on_Effect_limit);
    // The three limit rows (indexes 1, 3 and 5) start at 84. The value is set on the slider and
    // the edit directly, and this code emits nothing, so the page slots are not called.
    for (int i : { 1, 3, 5 }) {
        sliders[i]->on_updateUi(84.0f);
        edits[i]->on_updateUi(84.0f);
    }

    const QString map = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    caption("m_lab_Music_Start", tr("音乐起始音量 :"), QRect(45, 48, 110, 20), map);
    caption("m_lab_Music_Limit", tr("音乐最大音量 :"), QRect(45, 76, 110, 20), map);
    caption("m_lab_Mic_Start", tr("话筒起始音量 :"), QRect(45, 104, 110, 20), map);
    caption("m_lab_Mic_Limit", tr("话筒最大音量 :"), QRect(45, 132, 110, 20), map);
    caption("m_lab_Volume", tr("音量管理"), QRect(45, 14, 200, 20), map);
    caption("m_lab_Effect_Start", tr("效果起始音量 :"), QRect(45, 160, 110, 20), map);
    caption("m_lab_Effect_Limit", tr("效果最大音量 :"), QRect(45, 188, 110, 20), map);
}

Label* WidgetSystem::overlay(const char* name, QWidget* button, const QString& style)
{
    // Moves a button's text onto a label with the same geometry, then clears the button's text.
    // The label draws the text in its own font and colour, and clicks pass through it to the
    // button. button must be a QPushButton for the static_cast to hold.
    auto* button_ = static_cast<QPushButton*>(button);
    Label* label = findChild<Label*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Label::initRect(label, button_->text(), button_->geometry(), style);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setFont(QFont(QStringLiteral("Arial"), 14));
    button_->setText(QString());
    return label;
}

void WidgetSystem::buildOverlays()
{
    const QString look = QLatin1String(kOverlay);
    overlay("m_lab_Computer_Save", m_btn_Computer_Save, look);
    overlay("m_lab_PC_SendData", m_btn_PC_SendData, look);
    overlay("m_lab_Load_Mode", m_btn_Load_Mode, look);
    // Starts disabled to match the save button, which shows kSaveOverlay's grey disabled colour.
    overlay("m_lab_Save_Mode", m_btn_Save_Mode, QLatin1String(kSaveOverlay))->setEnabled(false);
    // The overlay labels were created before their buttons in setupUi, so they must be raised to
    // appear above them.
    m_lab_Load_Mode->raise();
    m_lab_Save_Mode->raise();
    m_lab_PC_SendData->raise();
    m_lab_Computer_Save->raise();
}

void WidgetSystem::finishEntries()
{
    const QString look = QLatin1String(kEdit);
    for (LineEdit* edit : { m_le_Old_Lock_Password, m_le_New_Lock_Password, m_le_New_Lock_Password_Agin,
             m_le_Sys_Password, m_le_Old_Password, m_le_New_Password, m_le_New_Password_Agin, m_le_Mode_Name,
             m_le_Backup_Name, m_le_IpAddr, m_le_Port, m_le_Device_ID })
        edit->setStyleSheet(look);
}

// Prompts and delayed steps.

QString WidgetSystem::promptTitle() const
{
    // Language 1 gives the Chinese title; any other value gives the English one.
    return m_nLanguage == 1 ? tr("  提示") : tr("  Tips");
}

QString WidgetSystem::okText() const
{
    // Language 1 gives the Chinese button text; any other value gives the English one.
    return m_nLanguage == 1 ? tr("确定") : tr("OK");
}

DialogReset* WidgetSystem::makePrompt(
    const QString& text, const QRect& label, std::initializer_list<PromptButton> buttons)
{
    // Builds a 315 by 130 prompt with a centred message and one button per entry. The first button
    // accepts and every later one rejects, so the confirming button must be listed first. The
    // prompt is returned without being shown; pass it to runPrompt.
    auto* box = new DialogReset(this);
    auto* message = new Label(box);
    Label::initRect(message, text, label, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    message->setAlignment(Qt::AlignCenter);
    DialogReset::init(box, promptTitle(), 0, 0, 315, 130);
    int n = 0;
    for (const PromptButton& b : buttons) {
        auto* button = new PushButtonSystem(box);
        PushButtonSystem::init(button, b.text, b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height(),
            globalStyle(QStringLiteral("WidgetDlgButton")));
        // n++ == 0 is true only for the first button, so only that button is wired to accept.
        connect(button, &QPushButton::clicked, box, n++ == 0 ? &QDialog::accept : &QDialog::reject);
    }
    // The title bar's close button ends the prompt as a refusal.
    if (box->getCloseButton())
        connect(box->getCloseButton(), &QPushButton::clicked, box, &QDialog::reject);
    return box;
}

void WidgetSystem::runPrompt(DialogReset* box, std::function<void(int)> closed)
{
    // The slot runs for any result. It logs the choice, queues the dialog for deletion and then
    // calls closed, if one was given, with QDialog::Accepted or Rejected.
    connect(box, &QDialog::finished, this, [box, closed](int result) {
        qDebug() << (result == QDialog::Accepted ? "确定" : "取消");
        // deleteLater is used because the dialog is still emitting finished when this slot runs.
        box->deleteLater();
        if (closed)
            closed(result);
    });
    // open shows the dialog window-modal and returns at once, so code after runPrompt runs before
    // the user answers.
    box->open();
}

void WidgetSystem::setScheduler(Scheduler scheduler)
{
    // Replaces how after() runs delayed steps. An empty Scheduler brings back the QTimer path.
    m_scheduler = std::move(scheduler);
}

void WidgetSystem::after(int ms, Qt::TimerType type, std::function<void()> action)
{
    if (m_scheduler) {
        m_scheduler(ms, type, std::move(action));
        return;
    }
    // The page is the context object, so a pending action is dropped if the page is destroyed
    // before the timer fires.
    QTimer::singleShot(ms, type, this, std::move(action));
}

// Records nobody receives are freed here (the receiver owns what it is given).
void WidgetSystem::sendValue(int id, int value)
{
    // Sends one value narrowed to int16_t under id, in a request created with 5 as its first
    // argument.
    auto* data = RequestData::write(5, id);
    data->setI16(0, static_cast<int16_t>(value));
    handOver(data);
}

void WidgetSystem::sendBlock(int id, const QByteArray& bytes)
{
    auto* data = RequestData::write(7, id);
    data->setBytes(0, bytes.constData(), bytes.size());
    // payloadLength is set to the full byte count copied into the request.
    data->payloadLength = bytes.size();
    handOver(data);
}

void WidgetSystem::sendSystemFunction(int code, int value)
{
    // Wraps code and value in a SystemData and hands it over with false, where the other senders
    // use handOver's default.
    auto* data = new SystemData(code, value);
    handOver(data, false);
}
