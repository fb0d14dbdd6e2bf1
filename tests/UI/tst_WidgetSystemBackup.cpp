/*
 * Drives the system page's TCP address and port entries and its PC backup features through Qt
 * Test, with a new page for each test function. init deletes the backup folder, marks the link
 * online and opens a page that points at a temporary application folder. A lambda stands in for
 * the main window: whenever the page emits evt_saveFile it writes a file of PageRecords::Size
 * bytes, and m_writeOnSave lets a test switch that writing off. The page's requests are checked as
 * texts recorded in m_sent, and timed steps are reached by advancing m_clock by hand. cleanup
 * closes the page and sets g_isOnline back to false.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Model/PageRecords.h"
#include "UI/Widgets/LineEdit.h"
#include "config/GlobalState.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;

// The TCP address and port, and the page's side of the PC backups: the list, the save
// questions, and the load-and-send schedule.
class tst_WidgetSystemBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void address_data();
    void address();
    void port_data();
    void port();
    void listing();
    void saveNew();
    void saveCancelled();
    void saveDuplicate_data();
    void saveDuplicate();
    void saveThatWroteNothing();
    void saveNeedsANameAndTheUnit();
    void sendNothingSelected();
    void sendOnline();
    void sendOffline();
    void sendRefusesABrokenFile_data();
    void sendRefusesABrokenFile();

private:
    // Backups live in the DSPModes subfolder of the temporary application folder, and init deletes
    // that subfolder so each test starts without it.
    QString folder() const { return m_app.path() + QStringLiteral("/DSPModes"); }
    // The default size gives a file the page accepts; tests pass other sizes to build broken
    // backups.
    void makeBackup(const QString& name, int size = PageRecords::Size);
    void selectRow(const QString& name);
    // The object name is used as the page spells it.
    QTableWidget* table() { return child<QTableWidget>(m_page.get(), "m_tabel_widget"); }
    LineEdit* entry(const char* name) { return child<LineEdit>(m_page.get(), name); }
    // Clears the entry first so the typed text replaces the old one, then commits it with Return.
    void typeAndReturn(const char* name, const QString& text);

    // Holds the settings for the whole run; SettingsFolder is built in initTestCase, only after
    // this folder has proved valid.
    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    // Serves as the page's application folder, so every backup the tests write or delete stays
    // inside it.
    QTemporaryDir m_app;
    std::unique_ptr<WidgetSystem> m_page;
    FakeClock m_clock;
    std::unique_ptr<Recorder> m_sent;
    // When false, the evt_saveFile handler writes nothing, which mimics a save that produced no
    // file.
    bool m_writeOnSave = true;
};

void tst_WidgetSystemBackup::initTestCase()
{
    MainWindowTest::loadStartupState();
    QVERIFY(m_settings.isValid());
    QVERIFY(m_app.isValid());
    m_settingsFolder.emplace(m_settings.path());
}

void tst_WidgetSystemBackup::init()
{
    // Starting with no folder is what lets listing expect zero rows before it creates any backup.
    QDir(folder()).removeRecursively();
    // Save and send need the unit online; saveNeedsANameAndTheUnit and sendOffline switch it off
    // on purpose.
    g_isOnline = true;
    m_writeOnSave = true;
    openPage(m_page, m_clock, m_sent);
    m_page->setApplicationFolder(m_app.path());
    // Refreshing after setting the folder makes the table match the now empty folder.
    m_page->refreshBackupList();
    // The main window's part: the file written whole at the path.
    connect(m_page.get(), &WidgetSystem::evt_saveFile, this, [this](const QString& path) {
        if (!m_writeOnSave)
            return;
        // QSaveFile writes to a temporary file and renames it on commit, so the page never sees a
        // half-written backup.
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The size matches PageRecords::Size, so in saveDuplicate the overwritten file can be told
        // apart from the 10-byte original.
        file.write(QByteArray(PageRecords::Size, '\x5a'));
        QVERIFY(file.commit());
    });
}

void tst_WidgetSystemBackup::cleanup()
{
    closePage(m_page, m_sent);
    g_isOnline = false;
}

void tst_WidgetSystemBackup::makeBackup(const QString& name, int size)
{
    // mkpath also succeeds when the folder already exists, so several backups can be made in a
    // row.
    QVERIFY(QDir().mkpath(folder()));
    QFile file(QDir(folder()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The fill byte plays no part in any check here; only the size and the name matter.
    file.write(QByteArray(size, '\x11'));
}

void tst_WidgetSystemBackup::selectRow(const QString& name)
{
    // Matches on column 1, the shown name, which has no .dat suffix.
    for (int row = 0; row < table()->rowCount(); ++row)
        if (table()->item(row, 1)->text() == name) {
            table()->selectRow(row);
            return;
        }
    QFAIL("no such row");
}

void tst_WidgetSystemBackup::typeAndReturn(const char* name, const QString& text)
{
    LineEdit* edit = entry(name);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void tst_WidgetSystemBackup::address_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("used");
    // Each refused row expects the address set in address() to stay in use.
    QTest::newRow("dotted address") << "10.0.0.7"
                                    << "10.0.0.7";
    QTest::newRow("five numbers refused") << "1.2.3.4.5"
                                          << "192.168.4.1";
    QTest::newRow("star refused") << "192.168.4.*"
                                  << "192.168.4.1";
    QTest::newRow("over 255 refused") << "300.1.1.1"
                                      << "192.168.4.1";
    QTest::newRow("empty cannot be committed") << ""
                                               << "192.168.4.1";
}

void tst_WidgetSystemBackup::address()
{
    QFETCH(QString, typed);
    QFETCH(QString, used);
    // A known starting address makes a refused entry visible as no change.
    setTcpIpAddress(QStringLiteral("192.168.4.1"));
    typeAndReturn("m_le_IpAddr", typed);
    QCOMPARE(tcpEndpoint().address, used);
    // The empty row is left out of this check; its commit is never accepted, so only the stored
    // address is compared.
    if (used != typed && !typed.isEmpty())
        QCOMPARE(entry("m_le_IpAddr")->text(), used); // the box shows what is in use
}

void tst_WidgetSystemBackup::port_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("used");
    // Refused rows expect the 8889 that port() sets first to remain.
    QTest::newRow("8889") << "8889" << 8889;
    QTest::newRow("9000") << "9000" << 9000;
    QTest::newRow("star refused") << "*" << 8889;
    // 70000 minus 65536 is 4464, the value a 16-bit truncation would give; the page must refuse it
    // outright.
    QTest::newRow("70000 refused, not cut to 4464") << "70000" << 8889;
    QTest::newRow("zero refused") << "0" << 8889;
}

void tst_WidgetSystemBackup::port()
{
    QFETCH(QString, typed);
    QFETCH(int, used);
    // Gives every row the same starting port, so a refusal shows up as 8889 remaining.
    QVERIFY(setTcpPort(8889));
    typeAndReturn("m_le_Port", typed);
    // The stored endpoint, the setting and the entry box must all agree after the commit.
    QCOMPARE(int(tcpEndpoint().port), used);
    QCOMPARE(tcpPort(), used);
    QCOMPARE(entry("m_le_Port")->text(), QString::number(used));
}

void tst_WidgetSystemBackup::listing()
{
    QCOMPARE(table()->rowCount(), 0); // no folder yet
    // Only the two lower-case .dat files are listed; Y.DAT and notes.txt are left out.
    for (const char* name : { "x.dat", "Y.DAT", "notes.txt", "a.b.dat" })
        makeBackup(QLatin1String(name));
    m_page->refreshBackupList();
    // The rows are sorted, and only the last suffix is cut, so a.b.dat shows as a.b ahead of x.
    QCOMPARE(table()->rowCount(), 2);
    // Column 0 holds a row number starting at 1.
    QCOMPARE(table()->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table()->item(0, 1)->text(), QStringLiteral("a.b"));
    QCOMPARE(table()->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(table()->item(1, 1)->text(), QStringLiteral("x"));
    QCOMPARE(table()->item(1, 0)->textAlignment(), int(Qt::AlignCenter));
    // The table has fixed 24-pixel rows and no editing.
    QCOMPARE(table()->rowHeight(0), 24);
    QCOMPARE(table()->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
}

void tst_WidgetSystemBackup::saveNew()
{
    makeBackup(QStringLiteral("Alto.dat"));
    m_page->refreshBackupList();
    entry("m_le_Backup_Name")->setText(QStringLiteral("Bass 1"));
    // The confirm prompt has save and cancel buttons; accepting it sends "save" with the full
    // path, and the init lambda then writes the file.
    m_page->on_Computer_Save();
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    QCOMPARE(promptButtons(box), (QStringList { "保存", "取消" }));
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("是否保存文件?"));
    QCOMPARE(m_sent->texts(), QStringList { "save " + folder() + "/Bass 1.dat" });
    QVERIFY(QFile::exists(folder() + "/Bass 1.dat"));
    // After the save the list holds Alto and Bass 1, and the new row becomes current.
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(table()->currentRow(), 1);
    QCOMPARE(table()->item(1, 1)->text(), QStringLiteral("Bass 1"));
    // The name entry is cleared once the save goes through.
    QVERIFY(entry("m_le_Backup_Name")->text().isEmpty());
}

void tst_WidgetSystemBackup::saveCancelled()
{
    entry("m_le_Backup_Name")->setText(QStringLiteral("Bass 1"));
    m_page->on_Computer_Save();
    // Refusing the prompt sends nothing, clears the name and creates no file.
    QCOMPARE(answerPrompt(m_page.get(), false), QStringLiteral("是否保存文件?"));
    QVERIFY(m_sent->events.isEmpty());
    QVERIFY(entry("m_le_Backup_Name")->text().isEmpty());
    QVERIFY(!QDir(folder()).exists() || QDir(folder()).isEmpty());
}

void tst_WidgetSystemBackup::saveDuplicate_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted overwrites") << true;
    QTest::newRow("refused keeps the file") << false;
}

void tst_WidgetSystemBackup::saveDuplicate()
{
    QFETCH(bool, accept);
    // Language 0 gives the English prompt texts compared below.
    m_page->setLanguage(0);
    // A 10-byte file makes it visible by size whether the overwrite took place.
    makeBackup(QStringLiteral("Bass 1.dat"), 10);
    m_page->refreshBackupList();
    entry("m_le_Backup_Name")->setText(QStringLiteral("Bass 1"));
    m_page->on_Computer_Save();
    // The first prompt confirms the save; the second warns about the duplicate name, and its
    // answer decides whether the file is overwritten.
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("Do you want to save the file?"));
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    QCOMPARE(promptButtons(box), (QStringList { "Yes", "Cancel" }));
    QCOMPARE(answerPrompt(m_page.get(), accept), QStringLiteral("Duplicate file name！"));
    QVERIFY(entry("m_le_Backup_Name")->text().isEmpty());
    QFile file(folder() + "/Bass 1.dat");
    if (accept) {
        QCOMPARE(m_sent->texts(), QStringList { "save " + folder() + "/Bass 1.dat" });
        QCOMPARE(file.size(), qint64(PageRecords::Size));
    } else {
        QVERIFY(m_sent->events.isEmpty());
        QCOMPARE(file.size(), qint64(10));
    }
    // Overwriting adds no row, so there is one row either way.
    QCOMPARE(table()->rowCount(), 1);
}

void tst_WidgetSystemBackup::saveThatWroteNothing()
{
    makeBackup(QStringLiteral("Alto.dat"));
    m_page->refreshBackupList();
    // The save request still goes out once, but no file appears, so the list keeps only Alto and
    // row 0 stays current.
    m_writeOnSave = false;
    entry("m_le_Backup_Name")->setText(QStringLiteral("Tenor"));
    m_page->on_Computer_Save();
    answerPrompt(m_page.get());
    QCOMPARE(m_sent->with("save").size(), 1);
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->currentRow(), 0);
}

void tst_WidgetSystemBackup::saveNeedsANameAndTheUnit()
{
    // With an empty name, the prompt has no buttons of its own and nothing is sent.
    m_page->on_Computer_Save();
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    QVERIFY(promptButtons(box).isEmpty());
    QCOMPARE(answerPrompt(m_page.get(), false), QStringLiteral("模式名称不能为空!"));
    // Once offline, a named save shows no prompt and sends nothing.
    g_isOnline = false;
    entry("m_le_Backup_Name")->setText(QStringLiteral("Bass"));
    m_page->on_Computer_Save();
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemBackup::sendNothingSelected()
{
    m_page->setLanguage(0);
    // With no row selected, the page only shows a prompt and sends nothing.
    m_page->on_PC_SendData();
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("No file selected"));
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemBackup::sendOnline()
{
    // The second file makes sure the selected row, not the first file, is the one that gets
    // loaded.
    makeBackup(QStringLiteral("a.b.dat"));
    makeBackup(QStringLiteral("b.dat"));
    m_page->refreshBackupList();
    selectRow(QStringLiteral("a.b"));
    auto* name = entry("m_le_Backup_Name");
    name->setText(QStringLiteral("x"));
    name->selectAll();
    m_page->on_PC_SendData();
    // The complete base name finds the file.
    QCOMPARE(m_sent->texts(), (QStringList { "load " + folder() + "/a.b.dat", "clearFocus", "sendAll" }));
    // After 10 ms the page has cleared the selection in the name entry.
    m_clock.advance(10);
    QVERIFY(!name->hasSelectedText());
    // 10 + 5989 = 5999 ms with no prompt yet; the extra 1 ms brings the clock to 6000, where the
    // data-sent prompt opens.
    m_clock.advance(5989);
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    m_clock.advance(1);
    QCOMPARE(m_sent->texts().size(), 3);
    // Answering the prompt records one more clearFocus, stamped 6000.
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("数据已发送!"));
    QCOMPARE(m_sent->texts().last(), QStringLiteral("clearFocus"));
    QCOMPARE(m_sent->events.last().at, 6000);
}

void tst_WidgetSystemBackup::sendOffline()
{
    makeBackup(QStringLiteral("b.dat"));
    m_page->refreshBackupList();
    selectRow(QStringLiteral("b"));
    // Going offline after selecting the row makes the page load the file but leave out sendAll and
    // any later prompt.
    g_isOnline = false;
    m_page->on_PC_SendData();
    m_clock.advance(7000);
    QCOMPARE(m_sent->texts(), (QStringList { "load " + folder() + "/b.dat", "clearFocus" }));
    QVERIFY(openPrompts(m_page.get()).isEmpty());
}

void tst_WidgetSystemBackup::sendRefusesABrokenFile_data()
{
    QTest::addColumn<int>("size");
    // short and long are sizes other than the accepted one; -1 marks a file that is listed and
    // then deleted before the send.
    QTest::newRow("short") << 1357;
    QTest::newRow("long") << 1359;
    QTest::newRow("empty") << 0;
    QTest::newRow("gone") << -1;
}

void tst_WidgetSystemBackup::sendRefusesABrokenFile()
{
    QFETCH(int, size);
    // The gone row first makes an empty file, so the row exists and can be selected before the
    // file is removed.
    makeBackup(QStringLiteral("c.dat"), qMax(size, 0));
    m_page->refreshBackupList();
    selectRow(QStringLiteral("c"));
    if (size < 0)
        QVERIFY(QFile::remove(folder() + "/c.dat"));
    m_page->on_PC_SendData();
    // A broken file gives the invalid-backup prompt at once, and even 7000 ms later nothing has
    // been sent.
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("备份文件无效!"));
    m_clock.advance(7000);
    QVERIFY(m_sent->events.isEmpty());
    QVERIFY(openPrompts(m_page.get()).isEmpty());
}

QTEST_MAIN(tst_WidgetSystemBackup)
#include "tst_WidgetSystemBackup.moc"
