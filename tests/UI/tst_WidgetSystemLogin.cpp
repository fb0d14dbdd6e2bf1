/*
 * Tests the system page's password handling with Qt Test: the system login that unlocks the user
 * and administrator switches, the system and key-lock password changes reached through
 * old-password, new and repeat entries, and the automatic key-lock switches behind the key-lock
 * password. Each test opens a new page with the link marked online. Writes the page sends are
 * checked as texts in m_sent, such as "write 641 5 0100", and delayed prompts and resets are
 * reached by advancing m_clock. The built-in passwords come from settings; reports through
 * up_PassWord or up_Auto_Key_PassWord, or a successful change, replace the one compared.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;

// The system login, user and administrator mode, both password changes and the
// automatic key lock, on the page alone with a fake clock.
class tst_WidgetSystemLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void login_data();
    void login();
    void loginFromSettings();
    void userAndAdmin();
    void userAdminReport();
    void systemPasswordChange();
    void systemPasswordSteps();
    void reportedPasswords();
    void keyLockSwitchRules_data();
    void keyLockSwitchRules();
    void keyLockGate();
    void keyLockPasswordChange();
    void keyLockReport();
    void offlineOldPasswordSteps();
    void hiddenKeyLockButtons();
    void promptsFollowTheLanguage();

private:
    // Entries and switches are looked up by object name each time, so every test sees the current
    // page.
    LineEdit* entry(const char* name) { return child<LineEdit>(m_page.get(), name); }
    PushButtonSwitch* sw(const char* name) { return child<PushButtonSwitch>(m_page.get(), name); }
    // Sets the text and emits returnPressed directly, so the step's handler runs on exactly that
    // text, with no key events.
    void enter(const char* name, const QString& text);
    // 5739 is the key-lock password a fresh page accepts with no report; accepting it opens the
    // key-lock switches with no prompt.
    void acceptOldLockPassword();

    // Holds the settings for the run; loginFromSettings writes its ini file here.
    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    std::unique_ptr<WidgetSystem> m_page;
    FakeClock m_clock;
    std::unique_ptr<Recorder> m_sent;
};

void tst_WidgetSystemLogin::initTestCase()
{
    MainWindowTest::loadStartupState();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
}

void tst_WidgetSystemLogin::init()
{
    // The old-password steps need the link online; offlineOldPasswordSteps shows they open nothing
    // without it.
    g_isOnline = true;
    openPage(m_page, m_clock, m_sent);
}

void tst_WidgetSystemLogin::cleanup()
{
    closePage(m_page, m_sent);
    g_isOnline = false;
}

void tst_WidgetSystemLogin::enter(const char* name, const QString& text)
{
    LineEdit* edit = entry(name);
    edit->setText(text);
    emit edit->returnPressed();
}

void tst_WidgetSystemLogin::acceptOldLockPassword()
{
    enter("m_le_Old_Lock_Password", QStringLiteral("5739"));
    QVERIFY(openPrompts(m_page.get()).isEmpty());
}

void tst_WidgetSystemLogin::login_data()
{
    QTest::addColumn<QByteArray>("reported"); // 624 report, empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    // A report replaces only the first system password; the second stays valid, letters must match
    // in case, and an empty entry fails even after an all-zero report.
    QTest::newRow("system password") << QByteArray() << "907382" << true;
    QTest::newRow("second system password") << QByteArray() << "560418" << true;
    QTest::newRow("second one after a report") << QByteArray("111111") << "560418" << true;
    QTest::newRow("reported password") << QByteArray("111111") << "111111" << true;
    QTest::newRow("old one after a report") << QByteArray("111111") << "907382" << false;
    QTest::newRow("wrong") << QByteArray() << "123456" << false;
    QTest::newRow("case counts") << QByteArray("abcdef") << "ABCDEF" << false;
    QTest::newRow("empty never passes") << QByteArray() << "" << false;
    QTest::newRow("empty after an empty report") << QByteArray(6, '\0') << "" << false;
}

void tst_WidgetSystemLogin::login()
{
    QFETCH(QByteArray, reported);
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    if (!reported.isEmpty())
        m_page->up_PassWord(reported.leftJustified(6, '\0').constData());
    entry("m_le_Sys_Password")->setText(typed);
    m_page->on_Login_System();
    // A good login enables both switches and the administrator label; a failed one leaves them
    // disabled.
    QCOMPARE(sw("m_radbtn_User")->isEnabled(), passes);
    QCOMPARE(sw("m_radbtn_Admin")->isEnabled(), passes);
    QCOMPARE(child<Label>(m_page.get(), "m_lab_Admin")->isEnabled(), passes);
    if (passes) {
        QVERIFY(openPrompts(m_page.get()).isEmpty());
        QVERIFY(entry("m_le_Sys_Password")->text().isEmpty());
    } else {
        QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("系统密码错误!"));
        QCOMPARE(entry("m_le_Sys_Password")->text(), typed); // the entry keeps its text
    }
    // Both outcomes are checked against an empty recorder.
    QVERIFY(m_sent->events.isEmpty()); // the login sends nothing
}

void tst_WidgetSystemLogin::loginFromSettings()
{
    // The built-in passwords are settings. (The page's first read may still be writing
    // the defaults: reload() waits for that.)
    ProgramSettings::reload();
    // The ini file is written in the temporary settings folder, so the reload picks up these three
    // passwords.
    QFile file(m_settings.filePath(QStringLiteral("V9PC.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Passwords]\nSystem=246810\nSystem2=135791\nKeyLock=8642\n");
    file.close();
    ProgramSettings::reload();
    // A page built after the reload reads the new settings: the old default is refused and System2
    // is accepted.
    WidgetSystem page(nullptr);
    child<LineEdit>(&page, "m_le_Sys_Password")->setText(QStringLiteral("907382"));
    page.on_Login_System();
    QCOMPARE(answerPrompt(&page), QStringLiteral("系统密码错误!"));
    child<LineEdit>(&page, "m_le_Sys_Password")->setText(QStringLiteral("135791"));
    page.on_Login_System();
    QVERIFY(child<PushButtonSwitch>(&page, "m_radbtn_User")->isEnabled());
    // Deleting the file and reloading brings the defaults back for the tests that follow.
    QVERIFY(file.remove());
    ProgramSettings::reload();
}

void tst_WidgetSystemLogin::userAndAdmin()
{
    entry("m_le_Sys_Password")->setText(QStringLiteral("907382"));
    m_page->on_Login_System();
    // Administrator: 641 = 1 goes out before the prompt; store controls enabled.
    QTest::mouseClick(sw("m_radbtn_Admin"), Qt::LeftButton);
    QCOMPARE(m_sent->texts(), QStringList { "write 641 5 0100" });
    QCOMPARE(sw("m_radbtn_Admin")->getValue(), 1);
    QCOMPARE(sw("m_radbtn_User")->getValue(), 0);
    QVERIFY(child<QPushButton>(m_page.get(), "m_btn_Save_Mode")->isEnabled());
    QVERIFY(entry("m_le_Mode_Name")->isEnabled());
    QVERIFY(sw("m_radbtn_User")->isEnabled()); // locked only once the prompt closes
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("设置管理员模式的请求已发送!"));
    QVERIFY(!sw("m_radbtn_User")->isEnabled());
    QVERIFY(!sw("m_radbtn_Admin")->isEnabled());
    QVERIFY(!child<Label>(m_page.get(), "m_lab_User")->isEnabled());

    // Log in again; a click on the selected switch keeps it, sends and shows nothing.
    m_sent->clear();
    entry("m_le_Sys_Password")->setText(QStringLiteral("907382"));
    m_page->on_Login_System();
    QTest::mouseClick(sw("m_radbtn_Admin"), Qt::LeftButton);
    QCOMPARE(sw("m_radbtn_Admin")->getValue(), 1);
    QVERIFY(m_sent->events.isEmpty());
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    QVERIFY(sw("m_radbtn_Admin")->isEnabled());

    // User: 641 = 0; store controls disabled.
    QTest::mouseClick(sw("m_radbtn_User"), Qt::LeftButton);
    QCOMPARE(m_sent->texts(), QStringList { "write 641 5 0000" });
    QVERIFY(!child<QPushButton>(m_page.get(), "m_btn_Save_Mode")->isEnabled());
    QVERIFY(!child<Label>(m_page.get(), "m_lab_Save_Mode")->isEnabled());
    // Refusing the prompt still locks the switches.
    QCOMPARE(answerPrompt(m_page.get(), false), QStringLiteral("设置用户模式的请求已发送!"));
    QVERIFY(!sw("m_radbtn_User")->isEnabled());
}

void tst_WidgetSystemLogin::userAdminReport()
{
    // Text in both entries shows which of them the report clears, and when.
    entry("m_le_Sys_Password")->setText(QStringLiteral("1"));
    entry("m_le_Old_Lock_Password")->setText(QStringLiteral("12"));
    // A report of 3 selects administrator and enables the store controls, but leaves the switches
    // disabled.
    m_page->set_User_Admin(3);
    QCOMPARE(sw("m_radbtn_Admin")->getValue(), 1);
    QCOMPARE(sw("m_radbtn_User")->getValue(), 0);
    QVERIFY(!sw("m_radbtn_Admin")->isEnabled());
    QVERIFY(child<QPushButton>(m_page.get(), "m_btn_Save_Mode")->isEnabled());
    // The system password entry clears at once; the old lock entry clears only once 500 ms have
    // passed on the clock.
    QVERIFY(entry("m_le_Sys_Password")->text().isEmpty());
    QCOMPARE(entry("m_le_Old_Lock_Password")->text(), QStringLiteral("12"));
    m_clock.advance(500);
    QVERIFY(entry("m_le_Old_Lock_Password")->text().isEmpty());
    // A report of 0 selects user and disables the store controls again; reports send nothing.
    m_page->set_User_Admin(0);
    QCOMPARE(sw("m_radbtn_User")->getValue(), 1);
    QVERIFY(!child<QPushButton>(m_page.get(), "m_btn_Save_Mode")->isEnabled());
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemLogin::systemPasswordChange()
{
    // Each correct step enables the next entry: old, then new, then repeat, then the set button.
    enter("m_le_Old_Password", QStringLiteral("907382"));
    QVERIFY(entry("m_le_New_Password")->isEnabled());
    enter("m_le_New_Password", QStringLiteral("1234"));
    QVERIFY(entry("m_le_New_Password_Agin")->isEnabled());
    enter("m_le_New_Password_Agin", QStringLiteral("1234"));
    auto* set = child<QPushButton>(m_page.get(), "m_btn_SetPassword");
    QVERIFY(set->isEnabled());
    // The write goes out at once, while its prompt waits for the clock.
    m_page->on_SetPassword();
    // 624: kind 7, six bytes, zero-padded.
    QCOMPARE(m_sent->texts(), QStringList { "write 624 7 313233340000" });
    QVERIFY(!entry("m_le_New_Password")->isEnabled());
    QVERIFY(entry("m_le_Old_Password")->isEnabled());
    QVERIFY(set->isEnabled());
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    // 379 ms gives no prompt; one more, 380 in all, opens it. Only after it is answered is the set
    // button disabled and the old entry cleared.
    m_clock.advance(379);
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    m_clock.advance(1);
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("修改系统密码的请求已发送!"));
    QVERIFY(!set->isEnabled());
    QVERIFY(entry("m_le_Old_Password")->text().isEmpty());

    // The new password is the one the page compares against now.
    entry("m_le_Sys_Password")->setText(QStringLiteral("1234"));
    m_page->on_Login_System();
    QVERIFY(sw("m_radbtn_User")->isEnabled());
}

void tst_WidgetSystemLogin::systemPasswordSteps()
{
    // The second system password opens the login, not the change.
    enter("m_le_Old_Password", QStringLiteral("560418"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    QVERIFY(!entry("m_le_New_Password")->isEnabled());
    // An empty old entry never passes, even after the unit reported an empty password.
    m_page->up_PassWord(QByteArray(6, '\0').constData());
    enter("m_le_Old_Password", QString());
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    QVERIFY(!entry("m_le_New_Password")->isEnabled());

    // A reported password becomes the old one the change accepts.
    m_page->up_PassWord("654321");
    enter("m_le_Old_Password", QStringLiteral("654321"));
    QVERIFY(entry("m_le_New_Password")->isEnabled());
    // An empty new entry leaves the repeat entry disabled.
    enter("m_le_New_Password", QString());
    QVERIFY(!entry("m_le_New_Password_Agin")->isEnabled());
    enter("m_le_New_Password", QStringLiteral("abc"));
    // An empty repeat shows no prompt.
    enter("m_le_New_Password_Agin", QString());
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    // A different repeat shows the mismatch prompt and disables the set button.
    enter("m_le_New_Password_Agin", QStringLiteral("abd"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("密码不一致!"));
    QVERIFY(!child<QPushButton>(m_page.get(), "m_btn_SetPassword")->isEnabled());
    // A text the unit would store cut never reaches it.
    entry("m_le_New_Password")->setText(QStringLiteral("密码"));
    enter("m_le_New_Password_Agin", QStringLiteral("密码"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("密码不一致!"));
    m_page->on_SetPassword();
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemLogin::reportedPasswords()
{
    // The report has a zero byte inside it; the login below passes with the shorter text 123.
    m_page->up_PassWord(QByteArray::fromHex("313233003536").constData());
    entry("m_le_Sys_Password")->setText(QStringLiteral("123"));
    m_page->on_Login_System();
    QVERIFY(sw("m_radbtn_User")->isEnabled());
    // A key-lock report replaces 5739, which is refused from then on.
    m_page->up_Auto_Key_PassWord("2468");
    enter("m_le_Old_Lock_Password", QStringLiteral("5739"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    enter("m_le_Old_Lock_Password", QStringLiteral("2468"));
    QVERIFY(entry("m_le_New_Lock_Password")->isEnabled());
}

void tst_WidgetSystemLogin::keyLockSwitchRules_data()
{
    QTest::addColumn<int>("reported"); // 642 before the click
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("onAfter");
    // Clicking off while off still sends 0, but clicking on while on sends nothing.
    QTest::newRow("off selected, click off sends 0 again")
        << 0 << "m_radbtn_Auto_Key_Off" << QStringList { "write 638 5 0000" } << 0;
    QTest::newRow("off selected, click on sends 1")
        << 0 << "m_radbtn_Auto_Key_On" << QStringList { "write 638 5 0100" } << 1;
    QTest::newRow("on selected, click on sends nothing") << 1 << "m_radbtn_Auto_Key_On" << QStringList() << 1;
    QTest::newRow("on selected, click off sends 0")
        << 1 << "m_radbtn_Auto_Key_Off" << QStringList { "write 638 5 0000" } << 0;
}

void tst_WidgetSystemLogin::keyLockSwitchRules()
{
    QFETCH(int, reported);
    QFETCH(QString, clicked);
    QFETCH(QStringList, sent);
    QFETCH(int, onAfter);
    // The switches are disabled until the old lock password is accepted.
    acceptOldLockPassword();
    // The report sets which switch starts selected.
    m_page->set_Auto_Key(reported);
    QVERIFY(m_sent->events.isEmpty()); // a report sends nothing
    QTest::mouseClick(m_page->findChild<PushButtonSwitch*>(clicked), Qt::LeftButton);
    QCOMPARE(m_sent->texts(), sent);
    QCOMPARE(sw("m_radbtn_Auto_Key_On")->getValue(), onAfter);
    QCOMPARE(sw("m_radbtn_Auto_Key_Off")->getValue(), 1 - onAfter);
}

void tst_WidgetSystemLogin::keyLockGate()
{
    // Disabled at start: a click does nothing.
    QTest::mouseClick(sw("m_radbtn_Auto_Key_On"), Qt::LeftButton);
    QVERIFY(m_sent->events.isEmpty());
    acceptOldLockPassword();
    QVERIFY(sw("m_radbtn_Auto_Key_On")->isEnabled());
    QVERIFY(sw("m_radbtn_Auto_Key_Off")->isEnabled());
    // A wrong old password closes the gate once its prompt closes.
    enter("m_le_Old_Lock_Password", QStringLiteral("0000"));
    // The switches stay enabled while the wrong-password prompt is open.
    QVERIFY(sw("m_radbtn_Auto_Key_On")->isEnabled());
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    QVERIFY(!sw("m_radbtn_Auto_Key_On")->isEnabled());
    QVERIFY(!sw("m_radbtn_Auto_Key_Off")->isEnabled());
    // An empty entry never opens it.
    m_page->up_Auto_Key_PassWord(QByteArray(4, '\0').constData());
    enter("m_le_Old_Lock_Password", QString());
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    QVERIFY(!sw("m_radbtn_Auto_Key_On")->isEnabled());
}

void tst_WidgetSystemLogin::keyLockPasswordChange()
{
    acceptOldLockPassword();
    // The new lock password needs four characters, so 246 is refused even when both entries match.
    enter("m_le_New_Lock_Password", QStringLiteral("246"));
    QVERIFY(entry("m_le_New_Lock_Password_Agin")->isEnabled());
    // Three characters: refused even when equal.
    enter("m_le_New_Lock_Password_Agin", QStringLiteral("246"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("密码不一致!"));
    QVERIFY(m_sent->events.isEmpty());
    entry("m_le_New_Lock_Password")->setText(QStringLiteral("2468"));
    enter("m_le_New_Lock_Password_Agin", QStringLiteral("2469"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("密码不一致!"));
    // A matching repeat sends the change right away, with no set button.
    enter("m_le_New_Lock_Password_Agin", QStringLiteral("2468"));
    // 625: kind 7, four bytes.
    QCOMPARE(m_sent->texts(), QStringList { "write 625 7 32343638" });
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("修改密码的请求已发送!"));
    // Only the old entry stays enabled afterwards, and the new entries are cleared.
    QVERIFY(entry("m_le_Old_Lock_Password")->isEnabled());
    QVERIFY(!entry("m_le_New_Lock_Password")->isEnabled());
    QVERIFY(!entry("m_le_New_Lock_Password_Agin")->isEnabled());
    QVERIFY(entry("m_le_New_Lock_Password")->text().isEmpty());
    // Advances the clock before the old entry is tried again.
    m_clock.advance(100);
    // The new one is the one compared against.
    enter("m_le_Old_Lock_Password", QStringLiteral("5739"));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("旧密码错误!"));
    enter("m_le_Old_Lock_Password", QStringLiteral("2468"));
    QVERIFY(openPrompts(m_page.get()).isEmpty());
}

void tst_WidgetSystemLogin::keyLockReport()
{
    // A report sets the switches and autoKey() alike, but does not enable the switches.
    m_page->set_Auto_Key(1);
    QVERIFY(m_page->autoKey());
    QCOMPARE(sw("m_radbtn_Auto_Key_On")->getValue(), 1);
    QCOMPARE(sw("m_radbtn_Auto_Key_Off")->getValue(), 0);
    QVERIFY(!sw("m_radbtn_Auto_Key_On")->isEnabled()); // a report opens no gate
    m_page->set_Auto_Key(0);
    QVERIFY(!m_page->autoKey());
    QCOMPARE(sw("m_radbtn_Auto_Key_Off")->getValue(), 1);
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemLogin::offlineOldPasswordSteps()
{
    // Offline, both old-password entries open nothing and show no prompt.
    g_isOnline = false;
    enter("m_le_Old_Password", QStringLiteral("907382"));
    enter("m_le_Old_Lock_Password", QStringLiteral("5739"));
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    QVERIFY(!entry("m_le_New_Password")->isEnabled());
    QVERIFY(!entry("m_le_New_Lock_Password")->isEnabled());
    QVERIFY(!sw("m_radbtn_Auto_Key_On")->isEnabled());
    // The login needs no link.
    entry("m_le_Sys_Password")->setText(QStringLiteral("907382"));
    m_page->on_Login_System();
    QVERIFY(sw("m_radbtn_User")->isEnabled());
}

void tst_WidgetSystemLogin::hiddenKeyLockButtons()
{
    // Calls the login and change slots directly, as hidden buttons would.
    entry("m_le_Old_Lock_Password")->setText(QStringLiteral("0000"));
    m_page->on_Login();
    QVERIFY(!m_page->autoKey());
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    // The title carries two leading spaces.
    QCOMPARE(box->getTitleLabel()->text(), QStringLiteral("  提示"));
    QCOMPARE(answerPrompt(m_page.get(), false), QStringLiteral("锁键密码错误!"));
    // After a failed key-lock login, the change sends nothing.
    m_page->on_Change_Key_PassWord();
    QVERIFY(m_sent->events.isEmpty());

    entry("m_le_Old_Lock_Password")->setText(QStringLiteral("5739"));
    m_page->on_Login();
    QVERIFY(m_page->autoKey());
    QVERIFY(child<QPushButton>(m_page.get(), "m_btn_Change_Key_PassWord")->isEnabled());
    // Once logged in, the change sends the new lock password as it stands, with no repeat entry.
    entry("m_le_New_Lock_Password")->setText(QStringLiteral("1357"));
    m_page->on_Change_Key_PassWord();
    QCOMPARE(m_sent->texts(), QStringList { "write 625 7 31333537" });
}

void tst_WidgetSystemLogin::promptsFollowTheLanguage()
{
    // Language 0 gives the English title, button and text.
    m_page->setLanguage(0);
    entry("m_le_Sys_Password")->setText(QStringLiteral("0"));
    m_page->on_Login_System();
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    QCOMPARE(box->getTitleLabel()->text(), QStringLiteral("  Tips"));
    QCOMPARE(promptButtons(box), QStringList { "OK" });
    // Switching while it is open does not change it.
    m_page->setLanguage(1);
    // The open prompt keeps its English text after the switch to language 1.
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("Sys Password error!"));
}

QTEST_MAIN(tst_WidgetSystemLogin)
#include "tst_WidgetSystemLogin.moc"
