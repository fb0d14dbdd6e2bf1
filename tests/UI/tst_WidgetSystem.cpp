/*
 * Tests the system page (WidgetSystem) as built: the mode list, volume limits, switch and entry
 * states, input filters, network address, language switching, scaling, deferred focus clearing and
 * renderings for a person to inspect. initTestCase points the settings at a temporary folder and
 * holds the unit address and port environment variables, so network values come from the settings'
 * defaults. Each test gets a fresh page from init, which cleanup destroys. The focus test gives
 * the page a FakeClock scheduler, so the deferred clear runs only when the test advances the
 * clock.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "config/GlobalState.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;

// The system page as built: its start state, language, scaling and focus.
class tst_WidgetSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startState();
    void startEnabledStates_data();
    void startEnabledStates();
    void entriesAcceptOnlyTheirPatterns_data();
    void entriesAcceptOnlyTheirPatterns();
    void captionOverlaysLetClicksThrough();
    void networkDefaults();
    void language_data();
    void language();
    void languageKeepsUnknownValue();
    void scalingToTheConstructedSize();
    void scalingTwiceAsWide();
    void focusHelpers();
    void rendersInBothLanguages();

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_settings;
    // Emplaced only after the temporary folder proves valid.
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    // The settings' defaults, not the suite's own unit address.
    std::optional<ScopedEnv> m_noAddress;
    // Held like the address for the whole run.
    std::optional<ScopedEnv> m_noPort;
    std::unique_ptr<WidgetSystem> m_page;
};

void tst_WidgetSystem::initTestCase()
{
    MainWindowTest::loadStartupState();
    // The folder must exist before its path is handed to the settings.
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
    m_noAddress.emplace("V9PC_UNIT_ADDRESS");
    m_noPort.emplace("V9PC_UNIT_PORT");
}

void tst_WidgetSystem::init()
{
    m_page = std::make_unique<WidgetSystem>(nullptr);
}

void tst_WidgetSystem::cleanup()
{
    m_page.reset();
}

void tst_WidgetSystem::startState()
{
    WidgetSystem* page = m_page.get();
    auto* combo = child<Combobox>(page, "m_combo_Mode");
    // Sixteen modes: index 0 is labelled "1-Factory Preset" and the caption counts from 1 as well.
    QCOMPARE(combo->count(), 16);
    QCOMPARE(combo->itemText(0), QStringLiteral("1-Factory Preset"));
    QCOMPARE(combo->itemText(15), QStringLiteral("16-Factory Preset"));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(page->modeEntries().size(), 16);
    QCOMPARE(child<Label>(page, "m_lab_Mode")->text(), QStringLiteral("设备模式管理  (当前模式:1)"));

    // Start volumes 0; limits 84, 84 and 70 shown while the effect limit is 84.
    const char* edits[6] = { "m_le_Music_Start", "m_le_Music_Limit", "m_le_Mic_Start", "m_le_Mic_Limit",
        "m_le_Effect_Start", "m_le_Effect_Limit" };
    const float shown[6] = { 0, 84, 0, 84, 0, 70 };
    const char* sliders[6] = { "m_slider_Music_Start", "m_slider_Music_Limit", "m_slider_Mic_Start",
        "m_slider_Mic_Limit", "m_slider_Effect_Start", "m_slider_Effect_Limit" };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(child<LineEditNum>(page, edits[i])->getValue(), shown[i]);
        // A slider stores the value times 100, so a limit of 84 puts the handle at 8400.
        QCOMPARE(child<Slider>(page, sliders[i])->value(), int(shown[i] * 100)); // the handle
    }
    QCOMPARE(page->limit(0), 84);
    QCOMPARE(page->limit(1), 84);
    QCOMPARE(page->limit(2), 84);

    // The switches: key lock off selected, user selected.
    QCOMPARE(child<PushButtonSwitch>(page, "m_radbtn_Auto_Key_Off")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(page, "m_radbtn_Auto_Key_On")->getValue(), 0);
    QCOMPARE(child<PushButtonSwitch>(page, "m_radbtn_User")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(page, "m_radbtn_Admin")->getValue(), 0);

    QCOMPARE(child<LineEdit>(page, "m_le_Port")->text(), QStringLiteral("8889"));
    QCOMPARE(page->language(), 1);
    QCOMPARE(page->currentMode(), 0);
    QVERIFY(page->isScaled());
    // Built 632 high, while the design is 608 (see the scaling tests).
    QCOMPARE(page->size(), QSize(1040, 632));
    QCOMPARE(page->pos(), QPoint(158, 40));
    QCOMPARE(child<QTableWidget>(page, "m_tabel_widget")->columnCount(), 2);
    QCOMPARE(child<QTableWidget>(page, "m_tabel_widget")->horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
}

void tst_WidgetSystem::startEnabledStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hidden");
    // The key-lock switches wait for the old key-lock password.
    QTest::newRow("key lock on") << "m_radbtn_Auto_Key_On" << false << false;
    QTest::newRow("key lock off") << "m_radbtn_Auto_Key_Off" << false << false;
    QTest::newRow("user switch") << "m_radbtn_User" << false << false;
    QTest::newRow("admin switch") << "m_radbtn_Admin" << false << false;
    QTest::newRow("user caption") << "m_lab_User" << true << false;
    QTest::newRow("admin caption") << "m_lab_Admin" << false << false;
    QTest::newRow("save mode") << "m_btn_Save_Mode" << false << false;
    QTest::newRow("save mode caption") << "m_lab_Save_Mode" << false << false;
    QTest::newRow("load mode") << "m_btn_Load_Mode" << true << false;
    QTest::newRow("set password") << "m_btn_SetPassword" << false << false;
    QTest::newRow("key-lock old entry") << "m_le_Old_Lock_Password" << true << false;
    QTest::newRow("key-lock new entry") << "m_le_New_Lock_Password" << false << false;
    QTest::newRow("key-lock confirmation") << "m_le_New_Lock_Password_Agin" << false << false;
    QTest::newRow("login entry") << "m_le_Sys_Password" << true << false;
    QTest::newRow("old system entry") << "m_le_Old_Password" << true << false;
    QTest::newRow("new system entry") << "m_le_New_Password" << false << false;
    QTest::newRow("system confirmation") << "m_le_New_Password_Agin" << false << false;
    QTest::newRow("backup name") << "m_le_Backup_Name" << true << false;
    QTest::newRow("mode name") << "m_le_Mode_Name" << false << false;
    QTest::newRow("address") << "m_le_IpAddr" << true << false;
    QTest::newRow("port") << "m_le_Port" << true << false;
    QTest::newRow("hidden key-lock confirm") << "m_btn_Login" << false << true;
    QTest::newRow("hidden key-lock change") << "m_btn_Change_Key_PassWord" << false << true;
    QTest::newRow("hidden upload") << "m_btn_Upload" << true << true;
    QTest::newRow("hidden device id") << "m_le_Device_ID" << true << true;
    QTest::newRow("hidden remote caption") << "m_lab_Remote" << true << true;
    QTest::newRow("hidden firmware caption") << "m_lab_Firmware" << true << true;
}

void tst_WidgetSystem::startEnabledStates()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, hidden);
    // Looked up by object name; every listed widget must exist.
    auto* widget = m_page->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->isEnabled(), enabled);
    // Hidden and enabled are independent: several hidden widgets are still enabled.
    QCOMPARE(widget->isHidden(), hidden);
}

void tst_WidgetSystem::entriesAcceptOnlyTheirPatterns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("port: digits and star") << "m_le_Port"
                                           << "80a8*"
                                           << "808*";
    QTest::newRow("address: digits, dot, star") << "m_le_IpAddr"
                                                << "10.0.x.1"
                                                << "10.0..1";
    // "Vocal2 " is 7 characters and "abcdefgh" 8 more, 15 in all, once the hyphen is dropped.
    QTest::newRow("mode name stops at 15") << "m_le_Mode_Name"
                                           << "Vocal-2 abcdefghijklmnop"
                                           << "Vocal2 abcdefgh";
    // "Bass1 " is 6 characters and "ABCDEFGHIJKLMN" 14 more, 20 in all, once the slash is dropped.
    QTest::newRow("backup name stops at 20") << "m_le_Backup_Name"
                                             << "Bass/1 ABCDEFGHIJKLMNOPQRS"
                                             << "Bass1 ABCDEFGHIJKLMN";
    QTest::newRow("new system password: ASCII") << "m_le_New_Password" << QStringLiteral("a密1b") << "a1b";
    QTest::newRow("new key-lock password: four") << "m_le_New_Lock_Password"
                                                 << "123456"
                                                 << "1234";
}

void tst_WidgetSystem::entriesAcceptOnlyTheirPatterns()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto* edit = m_page->findChild<LineEdit*>(name);
    QVERIFY(edit);
    // Several entries start disabled, and a disabled widget ignores key events, so each is enabled
    // first.
    edit->setEnabled(true);
    edit->clear();
    // Typed one character at a time, as a keyboard would.
    for (const QChar c : typed) {
        // Key_unknown with the character as text, so only the text decides what the entry keeps.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    QCOMPARE(edit->text(), kept);
}

void tst_WidgetSystem::captionOverlaysLetClicksThrough()
{
    // These captions let mouse events pass through, so a click lands on the button beneath.
    for (const char* name : { "m_lab_Computer_Save", "m_lab_PC_SendData", "m_lab_Load_Mode", "m_lab_Save_Mode" }) {
        auto* overlay = child<Label>(m_page.get(), name);
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    QCOMPARE(child<Label>(m_page.get(), "m_lab_Load_Mode")->text(), QStringLiteral("调用模式"));
    // The button itself has no text; the overlay caption carries it.
    QVERIFY(child<QPushButton>(m_page.get(), "m_btn_Load_Mode")->text().isEmpty());
    // The overlay covers its button and lies above it.
    QCOMPARE(child<Label>(m_page.get(), "m_lab_Computer_Save")->geometry(),
        child<QPushButton>(m_page.get(), "m_btn_Computer_Save")->geometry());
}

void tst_WidgetSystem::networkDefaults()
{
    // The page points the link at the unit's access point (the setting's default here).
    QCOMPARE(child<LineEdit>(m_page.get(), "m_le_IpAddr")->text(), QStringLiteral("192.168.4.1"));
    QCOMPARE(tcpEndpoint().address, QStringLiteral("192.168.4.1"));
    QCOMPARE(int(tcpEndpoint().port), 8889);
    // The environment names another unit: the page keeps that override.
    const ScopedEnv address("V9PC_UNIT_ADDRESS", "127.0.0.1");
    const ScopedEnv port("V9PC_UNIT_PORT", "18889");
    WidgetSystem other(nullptr);
    QCOMPARE(child<LineEdit>(&other, "m_le_IpAddr")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<LineEdit>(&other, "m_le_Port")->text(), QStringLiteral("18889"));
    // The endpoint follows the override as well.
    QCOMPARE(tcpEndpoint().address, QStringLiteral("127.0.0.1"));
    QCOMPARE(int(tcpEndpoint().port), 18889);
}

void tst_WidgetSystem::language_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("en volume") << 0 << "m_lab_Volume"
                               << "Volume management";
    QTest::newRow("en user") << 0 << "m_lab_Sys_User"
                             << "Choose:User/Admin";
    QTest::newRow("en save overlay") << 0 << "m_lab_Computer_Save"
                                     << "Save Data to File";
    QTest::newRow("en call mode") << 0 << "m_lab_Load_Mode"
                                  << "Call Mode";
    QTest::newRow("en port") << 0 << "m_lab_Port"
                             << "Port :";
    QTest::newRow("en mode caption") << 0 << "m_lab_Mode"
                                     << "Device Mode Management (Current Mode:1)";
    QTest::newRow("en hidden upload") << 0 << "m_btn_Upload"
                                      << "UpLoad Data";
    QTest::newRow("zh confirm differs") << 1 << "m_lab_New_Lock_Password_Agin"
                                        << "新密码确认 :";
    QTest::newRow("zh port ascii colon") << 1 << "m_lab_Port"
                                         << "端口 :";
    QTest::newRow("zh device id") << 1 << "m_lab_Device_ID"
                                  << "设备管理密码";
    QTest::newRow("zh mode caption one blank") << 1 << "m_lab_Mode"
                                               << "设备模式管理 (当前模式:1)";
    QTest::newRow("zh set button") << 1 << "m_btn_SetPassword"
                                   << "确定";
    QTest::newRow("en set button") << 0 << "m_btn_SetPassword"
                                   << "OK";
    QTest::newRow("en keeps TCP") << 0 << "m_lab_TCP"
                                  << "TCP";
}

void tst_WidgetSystem::language()
{
    QFETCH(int, language);
    QFETCH(QString, name);
    QFETCH(QString, text);
    m_page->setLanguage(language);
    QCOMPARE(m_page->language(), language);
    QWidget* widget = m_page->findChild<QWidget*>(name);
    // Each named widget is either a label or a push button.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
    // In English the table's second header changes too.
    if (language == 0) {
        auto* table = child<QTableWidget>(m_page.get(), "m_tabel_widget");
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("(PC)Data Name"));
    }
}

void tst_WidgetSystem::languageKeepsUnknownValue()
{
    // Mode index 4 is shown as mode 5.
    m_page->set_Current_Mode(4);
    m_page->setLanguage(0);
    QCOMPARE(
        child<Label>(m_page.get(), "m_lab_Mode")->text(), QStringLiteral("Device Mode Management (Current Mode:5)"));
    // 2 is not a known language: the page stays at 0 and keeps its English texts.
    m_page->setLanguage(2);
    QCOMPARE(m_page->language(), 0);
    QCOMPARE(child<Label>(m_page.get(), "m_lab_Volume")->text(), QStringLiteral("Volume management"));
}

void tst_WidgetSystem::scalingToTheConstructedSize()
{
    // First shown at 1040 x 632: heights scale by 632/608, widths stay.
    m_page->show();
    QTRY_COMPARE(m_page->size(), QSize(1040, 632));
    // About 1.0395; positions and sizes are truncated to int, so y 458 becomes 476 and height 20
    // stays 20.
    const float gh = 632.0f / 608.0f;
    auto* edit = child<LineEdit>(m_page.get(), "m_le_Sys_Password");
    QCOMPARE(edit->geometry(), QRect(46, int(458 * gh), 140, int(20 * gh)));
    QCOMPARE(child<Combobox>(m_page.get(), "m_combo_Mode")->geometry(), QRect(450, int(410 * gh), 160, int(20 * gh)));
    // Font size follows the width factor, which stays 1 here, so it stays at 10.
    QCOMPARE(edit->font().pointSize(), 10);

    // Back to the design size: factors 1, the list box at (450, 410).
    m_page->resize(1040, 608);
    QCOMPARE(child<Combobox>(m_page.get(), "m_combo_Mode")->geometry(), QRect(450, 410, 160, 20));
    QCOMPARE(edit->geometry(), QRect(46, 458, 140, 20));
    auto* table = child<QTableWidget>(m_page.get(), "m_tabel_widget");
    QCOMPARE(table->geometry(), QRect(450, 50, 560, 220));
    QCOMPARE(table->columnWidth(0), 84);
}

void tst_WidgetSystem::scalingTwiceAsWide()
{
    m_page->show();
    // Width ×2, height at design: x and width double (450, 580 become 900, 1160), y and height
    // stay, and the font goes from 10 to 20.
    m_page->resize(2080, 608);
    auto* label = child<Label>(m_page.get(), "m_lab_Backup");
    QCOMPARE(label->geometry(), QRect(900, 14, 1160, 20));
    QCOMPARE(label->font().pointSize(), 20);
    QCOMPARE(child<Slider>(m_page.get(), "m_slider_Music_Start")->geometry(), QRect(304, 48, 370, 20));
    // Scaling starts again from the design rectangles each time.
    m_page->resize(1040, 608);
    QCOMPARE(label->geometry(), QRect(450, 14, 580, 20));
}

void tst_WidgetSystem::focusHelpers()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    FakeClock clock;
    // The page's deferred calls now run only when the fake clock is advanced.
    m_page->setScheduler(clock.scheduler());
    auto* entry = child<LineEdit>(m_page.get(), "m_le_Backup_Name");
    entry->setText(QStringLiteral("Bass"));
    entry->setFocus();
    entry->selectAll();
    QTRY_VERIFY(entry->hasFocus());
    m_page->on_ClearFocus();
    // The clear is deferred by 10 ms, so the selection is still there straight after the call.
    QVERIFY(entry->hasSelectedText()); // 10 ms later
    clock.advance(10);
    QVERIFY(!entry->hasSelectedText());
    QVERIFY(!entry->hasFocus());

    entry->setFocus();
    QTRY_VERIFY(entry->hasFocus());
    // clearAllFocus works at once, with no clock advance.
    m_page->clearAllFocus();
    QVERIFY(!entry->hasFocus());

    // A box the user focuses before the clear runs keeps the focus; the others do not.
    auto* limit = child<LineEdit>(m_page.get(), "m_le_Music_Limit");
    entry->setFocus();
    QTRY_VERIFY(entry->hasFocus());
    m_page->on_ClearFocus();
    // Focus moves to the limit entry while the earlier clear is still pending.
    limit->setFocus();
    QTRY_VERIFY(limit->hasFocus());
    clock.advance(10);
    // The pending clear leaves the newly focused box alone.
    QVERIFY(limit->hasFocus());
    m_page->on_ClearFocus();
    // A clear requested while the limit entry holds focus does take it away.
    clock.advance(10);
    QVERIFY(!limit->hasFocus());
}

void tst_WidgetSystem::rendersInBothLanguages()
{
    // Pictures for a person to look at, in the test's working folder; between the two
    // columns of sections only the skin's picture shows.
    const QImage skin(QStringLiteral(":/res/img/T450_PC/Sys_back_img.png"));
    // The skin picture is exactly the page's design size.
    QCOMPARE(skin.size(), QSize(1040, 608));
    // The three points lie between or around the sections, where only the skin's picture is
    // expected.
    QVERIFY(renderBothLanguages(QStringLiteral("1x"), skin, { QPoint(425, 300), QPoint(425, 40), QPoint(1030, 600) }));
}

QTEST_MAIN(tst_WidgetSystem)
#include "tst_WidgetSystem.moc"
