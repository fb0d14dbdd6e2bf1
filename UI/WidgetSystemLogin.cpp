/*
 * Runs the system password login, the choice between user and administrator mode, changes to the
 * system and key-lock passwords, and the automatic key lock switch. The unit's passwords arrive
 * through up_PassWord and up_Auto_Key_PassWord and are held as StoredPassword values that the
 * entries are matched against. Each step of a change enables the next entry only when the step
 * before it passes. Requests go to the unit through sendBlock and sendValue, and several steps
 * tidy their widgets only in a prompt callback or after a timer.
 */
#include "UI/WidgetSystem.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/SystemPageRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDebug>

// The system login, user and administrator mode, the two password changes and the
// automatic key lock. Passwords are compared on the PC and never logged.

namespace {

// Geometry of the message line and the single OK button shared by most prompts in this file.
const QRect kButtonPrompt(1, 62, 315, 20);
const QRect kOkButton(97, 97, 120, 26);

} // namespace

void WidgetSystem::clearEntry(LineEdit* edit)
{
    edit->clear();
    edit->clearFocus();
}

void WidgetSystem::enableUserSwitches(bool enabled)
{
    m_radbtn_User->setEnabled(enabled);
    m_radbtn_Admin->setEnabled(enabled);
    m_lab_User->setEnabled(enabled);
    m_lab_Admin->setEnabled(enabled);
}

void WidgetSystem::setSaveModeEnabled(bool enabled)
{
    m_btn_Save_Mode->setEnabled(enabled);
    m_lab_Save_Mode->setEnabled(enabled);
    m_le_Mode_Name->setEnabled(enabled);
}

// The text passes if it matches either stored system password; there is no online check. On
// success the entry is emptied, the user and admin switches are unlocked, and so is the
// old-password entry that starts a system password change.
void WidgetSystem::on_Login_System()
{
    qDebug() << " WidgetSystem::on_Login_System() ";
    const QString text = m_le_Sys_Password->text();
    // An empty entry never passes, whatever the unit reported.
    const bool match = !text.isEmpty() && (m_strSysPassword.matches(text) || m_strSysPassword2.matches(text));
    if (!match) {
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("系统密码错误!") : tr("Sys Password error!"), kButtonPrompt,
            { { okText(), kOkButton } }));
        return;
    }
    qDebug() << "正确";
    clearEntry(m_le_Sys_Password);
    enableUserSwitches(true);
    m_radbtn_User->raise();
    m_lab_Old_Password->setEnabled(true);
    m_le_Old_Password->setEnabled(true);
}

void WidgetSystem::on_User_Admin_radbtnpress()
{
    const bool user = sender() == m_radbtn_User;
    PushButtonSwitch* chosen = user ? m_radbtn_User : m_radbtn_Admin;
    PushButtonSwitch* other = user ? m_radbtn_Admin : m_radbtn_User;
    // Save-mode controls follow the clicked switch before the already-selected check, so they are
    // on for administrator and off for user even on a repeat click.
    setSaveModeEnabled(!user);
    if (chosen->getValue() == 0) {
        // A click on the switch already selected keeps it selected.
        chosen->setValue(1);
        return;
    }
    other->setValue(0);
    DialogReset* box = user ? makePrompt(m_nLanguage == 1 ? tr("设置用户模式的请求已发送!") : tr("User mode request sent!"),
                           kButtonPrompt, { { okText(), kOkButton } })
                            : makePrompt(m_nLanguage == 1 ? tr("设置管理员模式的请求已发送!") : tr("Administrator mode request sent!"),
                                kButtonPrompt, { { okText(), kOkButton } });
    // User sends 0 and administrator sends 1 under 641. Both switches are disabled again when the
    // prompt closes, so another change needs a new login.
    const int value = user ? 0 : 1;
    qDebug() << " send data:" << value;
    sendValue(641, value);
    runPrompt(box, [this](int) { enableUserSwitches(false); });
}

// Applies the mode the unit reports, where any non-zero value means administrator. Both switches
// end up disabled and the system password entry is emptied; the old key-lock entry is emptied 500
// ms later.
void WidgetSystem::set_User_Admin(int value)
{
    qDebug() << "WidgetSystem::set_User_Admin " << value;
    const bool admin = value != 0;
    setSaveModeEnabled(admin);
    m_radbtn_User->setValue(admin ? 0 : 1);
    m_radbtn_Admin->setValue(admin ? 1 : 0);
    m_radbtn_User->setEnabled(false);
    m_radbtn_Admin->setEnabled(false);
    m_le_Sys_Password->clear();
    after(500, Qt::CoarseTimer, [this] {
        m_le_Old_Lock_Password->clear();
        m_le_Old_Lock_Password->clearFocus();
        m_le_Old_Lock_Password->deselect();
    });
}

// Nothing is checked while offline. Only m_strSysPassword is accepted here, whereas the login also
// takes m_strSysPassword2.
void WidgetSystem::on_emit_Old_Password()
{
    qDebug() << "WidgetSystem::on_emit_Old_Password";
    if (!g_isOnline) {
        qDebug() << " 离线时，返回";
        return;
    }
    const QString text = m_le_Old_Password->text();
    if (m_strSysPassword.matches(text)) {
        qDebug() << "输入旧密码正确";
        m_lab_New_Password->setEnabled(true);
        m_le_New_Password->setEnabled(true);
        return;
    }
    qDebug() << "输入旧密码错误";
    runPrompt(makePrompt(
        m_nLanguage == 1 ? tr("旧密码错误!") : tr("Old password error!"), kButtonPrompt, { { okText(), kOkButton } }));
}

// Any non-empty text unlocks the confirmation step; the content itself is checked only there.
void WidgetSystem::on_emit_New_Password()
{
    qDebug() << "WidgetSystem::on_emit_New_Password";
    if (m_le_New_Password->text().isEmpty())
        return;
    m_lab_New_Password_Agin->setEnabled(true);
    m_le_New_Password_Agin->setEnabled(true);
}

// The set button is enabled only when the confirmation equals the new entry and passes
// isSendablePassword for SystemPasswordBytes. Otherwise a notice with no buttons appears and the
// button is left as it was.
void WidgetSystem::on_emit_New_Password_Agin()
{
    qDebug() << "WidgetSystem::on_emit_New_Password_Agin";
    const QString confirm = m_le_New_Password_Agin->text();
    if (confirm.isEmpty())
        return;
    if (confirm == m_le_New_Password->text()
        && SystemPageRules::isSendablePassword(confirm, SystemPageRules::SystemPasswordBytes)) {
        m_btn_SetPassword->setEnabled(true);
        qDebug() << "修改系统密码 ：";
        return;
    }
    runPrompt(
        makePrompt(m_nLanguage == 1 ? tr("密码不一致!") : tr("Password inconsistency!"), QRect(1, 72, 315, 17), {}));
}

// The checks run again here because the entries stay editable after the button is enabled. The
// payload is sent under 624, the switches are disabled, and the chain returns to its old-password
// step.
void WidgetSystem::on_SetPassword()
{
    const QString password = m_le_New_Password_Agin->text();
    if (!SystemPageRules::isSendablePassword(password, SystemPageRules::SystemPasswordBytes)
        || password != m_le_New_Password->text()) {
        qWarning() << "system password refused";
        return;
    }
    qDebug() << " new_System_PassWord ------";
    sendBlock(624, SystemPageRules::passwordPayload(password, SystemPageRules::SystemPasswordBytes));
    enableUserSwitches(false);
    m_lab_Old_Password->setEnabled(true);
    m_le_Old_Password->setEnabled(true);
    m_lab_New_Password->setEnabled(false);
    m_le_New_Password->setEnabled(false);
    m_lab_New_Password_Agin->setEnabled(false);
    m_le_New_Password_Agin->setEnabled(false);
    // The held system password is replaced 380 ms after the send, not at once, and the four
    // entries are emptied then too. The set button stays enabled until the prompt closes.
    after(380, Qt::PreciseTimer, [this, password] {
        m_strSysPassword = StoredPassword::fromClear(password);
        for (LineEdit* edit : { m_le_Old_Password, m_le_New_Password, m_le_New_Password_Agin, m_le_Sys_Password })
            edit->clear();
        m_le_Mode_Name->clearFocus();
        m_le_Mode_Name->deselect();
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("修改系统密码的请求已发送!")
                                              : tr("System password change sent!"),
                      kButtonPrompt, { { okText(), kOkButton } }),
            [this](int) { m_btn_SetPassword->setEnabled(false); });
    });
}

// true puts the key-lock change back at its first step, with the old entry on and the new entry
// off; false does the reverse. The confirmation entry is turned off either way.
void WidgetSystem::setOldLockStep(bool oldEnabled)
{
    m_lab_Old_Lock_Password->setEnabled(oldEnabled);
    m_le_Old_Lock_Password->setEnabled(oldEnabled);
    m_lab_New_Lock_Password->setEnabled(!oldEnabled);
    m_le_New_Lock_Password->setEnabled(!oldEnabled);
    m_lab_New_Lock_Password_Agin->setEnabled(false);
    m_le_New_Lock_Password_Agin->setEnabled(false);
}

// A match also enables the two auto-key switches. A miss disables them when the error prompt
// closes, even if they were enabled before.
void WidgetSystem::on_emit_Old_Lock_Password()
{
    qDebug() << "WidgetSystem::on_emit_Old_Lock_Password";
    if (!g_isOnline) {
        qDebug() << " 离线时，返回";
        return;
    }
    const QString text = m_le_Old_Lock_Password->text();
    if (m_strLockPassword.matches(text)) {
        qDebug() << "输入旧密码正确";
        m_lab_New_Lock_Password->setEnabled(true);
        m_le_New_Lock_Password->setEnabled(true);
        m_radbtn_Auto_Key_On->setEnabled(true);
        m_radbtn_Auto_Key_Off->setEnabled(true);
        return;
    }
    qDebug() << "输入旧密码错误";
    runPrompt(makePrompt(m_nLanguage == 1 ? tr("旧密码错误!") : tr("Old password error!"), kButtonPrompt,
                  { { okText(), kOkButton } }),
        [this](int) {
            m_radbtn_Auto_Key_On->setEnabled(false);
            m_radbtn_Auto_Key_Off->setEnabled(false);
        });
}

void WidgetSystem::on_emit_New_Lock_Password()
{
    qDebug() << "WidgetSystem::on_emit_New_Lock_Password";
    if (m_le_New_Lock_Password->text().isEmpty())
        return;
    m_lab_New_Lock_Password_Agin->setEnabled(true);
    m_le_New_Lock_Password_Agin->setEnabled(true);
}

// Unlike the system password, the confirmation must be exactly LockPasswordBytes characters long,
// equal the new entry and be sendable. Any failure shows the same mismatch notice.
void WidgetSystem::on_emit_New_Lock_Password_Agin()
{
    qDebug() << "WidgetSystem::on_emit_New_Lock_Password_Agin";
    const QString confirm = m_le_New_Lock_Password_Agin->text();
    if (confirm.size() != SystemPageRules::LockPasswordBytes || confirm != m_le_New_Lock_Password->text()
        || !SystemPageRules::isSendablePassword(confirm, SystemPageRules::LockPasswordBytes)) {
        runPrompt(makePrompt(
            m_nLanguage == 1 ? tr("密码不一致!") : tr("Password inconsistency!"), QRect(1, 72, 315, 20), {}));
        return;
    }
    // The held lock password is replaced right away, before the send; a later up_Auto_Key_PassWord
    // call replaces it again.
    m_strLockPassword = StoredPassword::fromClear(confirm);
    qDebug() << " new_Lock_PassWord ------";
    sendBlock(625, SystemPageRules::passwordPayload(confirm, SystemPageRules::LockPasswordBytes));
    runPrompt(makePrompt(m_nLanguage == 1 ? tr("修改密码的请求已发送!") : tr("Password change sent!"),
                  kButtonPrompt, { { okText(), kOkButton } }),
        [this](int) {
            // When the prompt closes, the chain returns to the old-password step and all three
            // entries are emptied. The address and port entries lose focus 100 ms later.
            setOldLockStep(true);
            for (LineEdit* edit : { m_le_Old_Lock_Password, m_le_New_Lock_Password, m_le_New_Lock_Password_Agin })
                edit->clear();
            after(100, Qt::CoarseTimer, [this] {
                for (LineEdit* edit : { m_le_IpAddr, m_le_Port }) {
                    edit->deselect();
                    edit->clearFocus();
                }
            });
        });
}

// On: if the click left it at 0, it is set back to 1 and nothing is sent; otherwise Off is cleared
// and 1 is sent under 638. Off: 0 is sent under 638 on every click, after Off is set back to 1 if
// the click cleared it.
void WidgetSystem::on_Auto_Key_radbtnpress()
{
    qDebug() << "WidgetSystem::on_Auto_Key_radbtnpress ";
    if (sender() == m_radbtn_Auto_Key_On) {
        qDebug() << "WidgetSystem::on_Auto_Key_radbtnpress 开";
        if (m_radbtn_Auto_Key_On->getValue() == 0) {
            m_radbtn_Auto_Key_On->setValue(1);
            return;
        }
        m_radbtn_Auto_Key_Off->setValue(0);
        qDebug() << " send data:" << 1;
        sendValue(638, 1);
        return;
    }
    qDebug() << "WidgetSystem::on_Auto_Key_radbtnpress 关";
    if (m_radbtn_Auto_Key_Off->getValue() == 0)
        m_radbtn_Auto_Key_Off->setValue(1);
    m_radbtn_Auto_Key_On->setValue(0);
    qDebug() << " send data:" << 0;
    sendValue(638, 0);
}

// Any non-zero report means on. m_bAutoKey also gates on_Change_Key_PassWord, so a report of on
// lets that handler send without an on_Login match.
void WidgetSystem::set_Auto_Key(int value)
{
    m_bAutoKey = value != 0;
    qDebug() << "WidgetSystem::set_Auto_Key " << value;
    m_radbtn_Auto_Key_On->setValue(m_bAutoKey ? 1 : 0);
    m_radbtn_Auto_Key_Off->setValue(m_bAutoKey ? 0 : 1);
}

// Reads SystemPasswordBytes bytes from the report. Only m_strSysPassword is replaced;
// m_strSysPassword2 keeps its value.
void WidgetSystem::up_PassWord(const void* bytes)
{
    m_strSysPassword = StoredPassword::fromClear(
        SystemPageRules::passwordFromReport(static_cast<const uint8_t*>(bytes), SystemPageRules::SystemPasswordBytes));
}

// Reads LockPasswordBytes bytes from the report and replaces the held lock password that on_Login
// and the old-entry check match against.
void WidgetSystem::up_Auto_Key_PassWord(const void* bytes)
{
    m_strLockPassword = StoredPassword::fromClear(
        SystemPageRules::passwordFromReport(static_cast<const uint8_t*>(bytes), SystemPageRules::LockPasswordBytes));
    qDebug() << "up_Auto_Key_PassWord  ";
}

// A match sets m_bAutoKey and unlocks the new entry, the auto-key switches and the change button.
// A miss clears m_bAutoKey, so on_Change_Key_PassWord returns early even while its button is
// enabled.
void WidgetSystem::on_Login()
{
    qDebug() << " WidgetSystem::on_Login() ";
    const QString text = m_le_Old_Lock_Password->text();
    if (m_strLockPassword.matches(text)) {
        m_bAutoKey = true;
        m_le_New_Lock_Password->setEnabled(true);
        m_radbtn_Auto_Key_On->setEnabled(true);
        m_radbtn_Auto_Key_Off->setEnabled(true);
        m_btn_Change_Key_PassWord->setEnabled(true);
        m_lab_Lock_Change->setEnabled(true);
        return;
    }
    m_bAutoKey = false;
    // Untranslated: Chinese in both languages.
    DialogReset* box = makePrompt(tr("锁键密码错误!"), QRect(1, 72, 315, 17), {});
    box->setTitle(tr("  提示"));
    runPrompt(box);
}

// Sends the same payload form under 625 as on_emit_New_Lock_Password_Agin, but with no
// confirmation entry and no update of the held lock password.
void WidgetSystem::on_Change_Key_PassWord()
{
    qDebug() << " WidgetSystem::on_Change_Key_PassWord() ";
    if (!m_bAutoKey)
        return;
    const QString password = m_le_New_Lock_Password->text();
    if (!SystemPageRules::isSendablePassword(password, SystemPageRules::LockPasswordBytes)) {
        qWarning() << "key-lock password refused";
        return;
    }
    qDebug() << " newPassWord ------";
    sendBlock(625, SystemPageRules::passwordPayload(password, SystemPageRules::LockPasswordBytes));
}
