#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>

using namespace SystemPageTest;

namespace {

QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// The system page against the simulated unit over loopback TCP, through the real
// start-up path: the page points the link at the unit, a login, both password changes
// (the unit's registers hold the new passwords; no password reaches the log), and a mode
// store and recall.
class tst_SystemPageEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginAndPasswords();
    void storeAndRecall();
    void backupSavedAndSentBack();

private:
    QByteArray reg(int id) const
    {
        const RegisterTable::Address a = RegisterTable::address(id);
        return m_unit.registerValue(a.module, a.function);
    }
    void setReg(int id, const QByteArray& value)
    {
        const RegisterTable::Address a = RegisterTable::address(id);
        m_unit.setRegister(a.module, a.function, value);
    }
    WidgetSystem* page() const { return m_window->systemPage(); }
    void enter(const char* name, const QString& text)
    {
        LineEdit* edit = child<LineEdit>(page(), name);
        edit->setText(text);
        emit edit->returnPressed();
    }
    // Waits for the page's one prompt and closes it with its first button.
    // (empty when none opened in time).
    QString answer(int timeoutMs = 20000)
    {
        QElapsedTimer waited;
        waited.start();
        while (openPrompts(page()).isEmpty() && waited.elapsed() < timeoutMs)
            QTest::qWait(20);
        return answerPrompt(page());
    }

    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

void tst_SystemPageEndToEnd::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    setReg(624, QByteArray("907382"));
    setReg(625, QByteArray("5739"));
    // Only the unit on loopback: no serial port, its TCP port through the override.
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
    m_unitPort.emplace("V9PC_UNIT_PORT", QByteArray::number(m_unit.tcpPort()));
    g_previousHandler = qInstallMessageHandler(captureMessage);

    m_link = AppStartup::startDeviceLink();
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // Not the port scan, whose probe answer has a time limit of its own: what the
    // title bar does once the scan found the unit over TCP.
    m_window->titleBar()->scanTimer()->stop();
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
    // The page pointed the link at the unit the environment names.
    QCOMPARE(tcpEndpoint().address, QStringLiteral("127.0.0.1"));
    QCOMPARE(tcpEndpoint().port, m_unit.tcpPort());
    UIGlobalConfig::getInstance()->setPortName(QStringLiteral("TCP"));
    QVERIFY(CommunicationManager::getInstance()->changeCommunicationMode(CommunicationModeTcp));
    // As the connect button does: connect, then read everything.
    m_window->relaySystemFunc(new SystemData(4, 0), false);
    m_window->relaySystemFunc(new SystemData(6), false);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);
    QVERIFY(g_isOnline);
    // The read-all reported the passwords and the slots; 622 comes last.
    QTRY_VERIFY_WITH_TIMEOUT(MainWindowTest::readAllEnded(m_unit), 30000);
}

void tst_SystemPageEndToEnd::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unit.stop();
}

void tst_SystemPageEndToEnd::loginAndPasswords()
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log.clear();
    }
    // Login with the password the unit reported.
    child<LineEdit>(page(), "m_le_Sys_Password")->setText(QStringLiteral("907382"));
    page()->on_Login_System();
    QVERIFY(child<PushButtonSwitch>(page(), "m_radbtn_Admin")->isEnabled());

    // System password: old, new, confirmation, set; the unit holds it.
    enter("m_le_Old_Password", QStringLiteral("907382"));
    enter("m_le_New_Password", QStringLiteral("482910"));
    enter("m_le_New_Password_Agin", QStringLiteral("482910"));
    page()->on_SetPassword();
    QTRY_COMPARE_WITH_TIMEOUT(reg(624), QByteArray("482910"), 10000);
    QCOMPARE(answer(), QStringLiteral("修改系统密码的请求已发送!"));

    // Key-lock password.
    enter("m_le_Old_Lock_Password", QStringLiteral("5739"));
    QVERIFY(child<PushButtonSwitch>(page(), "m_radbtn_Auto_Key_On")->isEnabled());
    enter("m_le_New_Lock_Password", QStringLiteral("8642"));
    enter("m_le_New_Lock_Password_Agin", QStringLiteral("8642"));
    QTRY_COMPARE_WITH_TIMEOUT(reg(625), QByteArray("8642"), 10000);
    QCOMPARE(answer(), QStringLiteral("修改密码的请求已发送!"));

    // The new system password opens the login.
    child<LineEdit>(page(), "m_le_Sys_Password")->setText(QStringLiteral("482910"));
    page()->on_Login_System();
    QVERIFY(openPrompts(page()).isEmpty());

    QTest::qWait(500);
    QMutexLocker lock(&g_logMutex);
    QVERIFY(g_log.size() > 5);
    for (const char* secret : { "907382", "482910", "5739", "8642" }) {
        const QString plain = QLatin1String(secret);
        const QString hex = QString::fromLatin1(QByteArray(secret).toHex());
        for (const QString& line : qAsConst(g_log)) {
            QVERIFY2(!line.contains(plain), qPrintable(line));
            QVERIFY2(!line.contains(hex, Qt::CaseInsensitive), qPrintable(line));
        }
    }
}

void tst_SystemPageEndToEnd::storeAndRecall()
{
    // Administrator mode, then store "Vocal 2" into the fourth slot.
    child<LineEdit>(page(), "m_le_Sys_Password")->setText(QStringLiteral("560418"));
    page()->on_Login_System();
    QTest::mouseClick(child<PushButtonSwitch>(page(), "m_radbtn_Admin"), Qt::LeftButton);
    QCOMPARE(answer(), QStringLiteral("设置管理员模式的请求已发送!"));
    QTRY_COMPARE_WITH_TIMEOUT(reg(641), QByteArray::fromHex("0100"), 10000);

    auto* combo = child<Combobox>(page(), "m_combo_Mode");
    combo->setCurrentIndex(3);
    child<LineEdit>(page(), "m_le_Mode_Name")->setText(QStringLiteral("Vocal 2"));
    page()->onm_btn_Save_Mode();
    QTRY_COMPARE_WITH_TIMEOUT(reg(621), QByteArray::fromHex("0300566F63616C2032") + QByteArray(13, ' '), 10000);
    QCOMPARE(answer(), QStringLiteral("保存模式的请求已发送!"));
    QCOMPARE(combo->itemText(3), QStringLiteral("4-Vocal 2"));

    // Recall the slot: 622 goes out, the read-all brings back the unit's names.
    page()->on_m_btn_Load_Mode();
    QTRY_COMPARE_WITH_TIMEOUT(reg(622), QByteArray::fromHex("0300"), 10000);
    // The read-all brings back the unit's names and its current mode.
    QCOMPARE(answer(30000), QStringLiteral("调用模式的请求已发送!"));
    QVERIFY(combo->itemText(3).startsWith(QStringLiteral("4-Vocal 2")));
    QCOMPARE(page()->currentMode(), 3);
    QCOMPARE(combo->currentIndex(), 3);
}

void tst_SystemPageEndToEnd::backupSavedAndSentBack()
{
    QTemporaryDir app;
    QVERIFY(app.isValid());
    page()->setApplicationFolder(app.path());
    page()->refreshBackupList();
    // What the pages hold now (the work-mode fields are the window's own).
    for (int i = 4; i < PageRecords::Size; ++i)
        g_pageRecords.bytes[i] = uint8_t(i * 13 + 1);

    {
        // The window's own notice (a nested wait) is answered by the watcher.
        MainWindowTest::ModalWatcher watcher;
        child<LineEdit>(page(), "m_le_Backup_Name")->setText(QStringLiteral("Live 1"));
        page()->on_Computer_Save();
        QCOMPARE(answerPrompt(page()), QStringLiteral("是否保存文件?"));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.allTexts().contains(QStringLiteral("保存文件成功 !")), 20000);
    }
    QFile file(app.path() + QStringLiteral("/DSPModes/Live 1.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QCOMPARE(saved, PageRecordTransfer::backupOf(g_pageRecords.bytes));
    QByteArray store(PageRecords::Size, '\0');
    QVERIFY(PageRecordTransfer::restoreBackup(saved, reinterpret_cast<uint8_t*>(store.data())));

    // The pages change; sending the backup puts the file's records back and sends them.
    std::memset(g_pageRecords.bytes, 0, PageRecords::Size);
    auto* table = child<QTableWidget>(page(), "m_tabel_widget");
    QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("Live 1"));
    m_unit.clearLog();
    page()->on_PC_SendData();
    QCOMPARE(answer(30000), QStringLiteral("数据已发送!"));

    // The page has sent them all; the unit has them once the link has written them.
    const RegisterTable::Address a = RegisterTable::address(635);
    const auto blocksAtTheUnit = [this, a] {
        QList<QByteArray> blocks;
        for (const SimUnit::Received& r : m_unit.received())
            if (r.bytes.size() > 7 && quint8(r.bytes.at(3)) == 0xB7 && quint8(r.bytes.at(4)) == a.module
                && quint8(r.bytes.at(5)) == a.function)
                blocks << r.bytes.mid(6, r.bytes.size() - 7);
        return blocks;
    };
    QTRY_VERIFY_WITH_TIMEOUT(blocksAtTheUnit().size() >= 8, 30000);
    const QList<QByteArray> blocks = blocksAtTheUnit();
    QCOMPARE(blocks.size(), 8);
    int i = 0;
    for (const PageRecordTransfer::SendRow& row : PageRecordTransfer::sendSchedule())
        QCOMPARE(blocks.at(i++),
            PageRecordTransfer::blockPayload(row.block, reinterpret_cast<const uint8_t*>(store.constData())));
    QCOMPARE(blocks.at(0).size(), 118);
    QCOMPARE(blocks.at(7).size(), 246);
}

QTEST_MAIN(tst_SystemPageEndToEnd)
#include "tst_SystemPageEndToEnd.moc"
