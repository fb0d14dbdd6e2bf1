/*
 * Puts WidgetSystem inside a real DR43_MainWindow and checks three things: navigation that shows
 * it; unit reports fed through on_updateUi, built by MainWindowTest::report, that change its
 * controls and the window's volume limits; and page actions whose writes, system functions and
 * read-all requests come out of the window's evt_dataChanged, evt_systemFunc and evt_RealData.
 * Settings go to a temporary folder held for the whole run. Each test gets a new window, and
 * cleanup answers every open prompt before destroying it, removes the language file and clears
 * g_isOnline, which several tests set. Timed steps run either on a FakeClock scheduler advanced by
 * hand or on real timers checked with lower bounds.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;
using MainWindowTest::report;

// The system page in the window: where it is shown, what the unit's reports do to it,
// and what its signals reach.
class tst_MainWindowSystemPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void navigationShowsThePage();
    void modeReports();
    void passwordReports();
    void volumeReports();
    void userAndKeyLockReports();
    void writesAreRelayed();
    void limitsReachTheWindow();
    void languageFollowsTheWindow();
    void backupSendTimeline();
    void limitedLevelIsSentAgain();

private:
    // The page is owned by the window, so it is valid only while m_window is.
    WidgetSystem* page() { return m_window->systemPage(); }

    QTemporaryDir m_settings;
    // Optional so it can be built in initTestCase once the temporary folder is known valid. It
    // lasts as long as the test object.
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    std::unique_ptr<DR43_MainWindow> m_window;
};

void tst_MainWindowSystemPage::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
}

void tst_MainWindowSystemPage::init()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    QVERIFY(page());
}

void tst_MainWindowSystemPage::cleanup()
{
    // answerPrompt returns empty once no prompt is open, so this answers every open prompt before
    // the window goes.
    while (!answerPrompt(page()).isEmpty()) { }
    m_window.reset();
    MainWindowTest::removeLanguageFile();
    g_isOnline = false;
}

void tst_MainWindowSystemPage::navigationShowsThePage()
{
    m_window->show();
    // Showing the window leaves the system page hidden until its button is clicked.
    QVERIFY(page()->isHidden());
    auto* entry = child<LineEdit>(page(), "m_le_Backup_Name");
    entry->setText(QStringLiteral("abc"));
    entry->selectAll();
    // Button index 8 opens page number 9, the page placed at (158, 40).
    QTest::mouseClick(m_window->pageButtons().at(8), Qt::LeftButton);
    QVERIFY(page()->isVisible());
    QCOMPARE(m_window->currentPage(), 9);
    QCOMPARE(m_window->currentWidget(), page());
    QCOMPARE(page()->pos(), QPoint(158, 40));
    QVERIFY(m_window->modeButton(4)->isHidden()); // no equaliser buttons here
    // Its entries lose their selection 10 ms after it is shown.
    QTRY_VERIFY(!entry->hasSelectedText());
}

void tst_MainWindowSystemPage::modeReports()
{
    // Sixteen names for slots 0 to 15. Each item reads as slot+1, a dash and the name, so slot 0
    // becomes "1-Slot0".
    for (int slot = 0; slot < 16; ++slot)
        m_window->on_updateUi(report(620, slot, QByteArray("Slot") + QByteArray::number(slot)));
    m_window->on_updateUi(report(620, 16, QByteArray("Nope"))); // over 15: dropped
    auto* combo = child<Combobox>(page(), "m_combo_Mode");
    QCOMPARE(combo->itemText(0), QStringLiteral("1-Slot0"));
    QCOMPARE(combo->itemText(15), QStringLiteral("16-Slot15"));
    // The two bytes are read little-endian, so 07 00 selects index 7. With ff 00 the combo is
    // cleared to -1, but currentMode keeps 7.
    m_window->on_updateUi(report(622, 0, QByteArray::fromHex("0700")));
    QCOMPARE(combo->currentIndex(), 7);
    QCOMPARE(page()->currentMode(), 7);
    m_window->on_updateUi(report(622, 0, QByteArray::fromHex("ff00")));
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(page()->currentMode(), 7);
}

void tst_MainWindowSystemPage::passwordReports()
{
    // Report 624 holds the system password, and logging in with the same text enables the user
    // switch.
    m_window->on_updateUi(report(624, 0, QByteArray("135246")));
    child<LineEdit>(page(), "m_le_Sys_Password")->setText(QStringLiteral("135246"));
    page()->on_Login_System();
    QVERIFY(child<PushButtonSwitch>(page(), "m_radbtn_User")->isEnabled());

    // The lock-password check runs with the page online.
    g_isOnline = true;
    m_window->on_updateUi(report(625, 0, QByteArray("9753")));
    auto* old = child<LineEdit>(page(), "m_le_Old_Lock_Password");
    old->setText(QStringLiteral("9753"));
    emit old->returnPressed();
    QVERIFY(child<PushButtonSwitch>(page(), "m_radbtn_Auto_Key_On")->isEnabled());
}

void tst_MainWindowSystemPage::volumeReports()
{
    // 3c 00 is 60: the music limit reaches the window, the page and its edit. A start of 90 (5a
    // 00) is then held at 60.
    m_window->on_updateUi(report(627, 0, QByteArray::fromHex("3c00")));
    QCOMPARE(m_window->volumeLimit(0), 60);
    QCOMPARE(page()->limit(0), 60);
    QCOMPARE(child<LineEditNum>(page(), "m_le_Music_Limit")->getValue(), 60.0f);
    m_window->on_updateUi(report(626, 0, QByteArray::fromHex("5a00"))); // 90 over the limit
    QCOMPARE(child<LineEditNum>(page(), "m_le_Music_Start")->getValue(), 60.0f);
    m_window->on_updateUi(report(630, 0, QByteArray::fromHex("2000")));
    QCOMPARE(child<LineEditNum>(page(), "m_le_Effect_Start")->getValue(), 32.0f);
    // 32 00 sets limit 2 to 50. The slider is 100 times the value, so it reads 5000.
    m_window->on_updateUi(report(631, 0, QByteArray::fromHex("3200")));
    QCOMPARE(m_window->volumeLimit(2), 50);
    QCOMPARE(child<Slider>(page(), "m_slider_Effect_Limit")->value(), 5000);
    QCOMPARE(child<LineEditNum>(page(), "m_le_Effect_Start")->getValue(), 32.0f); // not re-clamped
}

void tst_MainWindowSystemPage::userAndKeyLockReports()
{
    // A value of 1 turns the admin switch on and enables saving a mode.
    m_window->on_updateUi(report(641, 0, QByteArray::fromHex("0100")));
    QCOMPARE(child<PushButtonSwitch>(page(), "m_radbtn_Admin")->getValue(), 1);
    QVERIFY(child<QPushButton>(page(), "m_btn_Save_Mode")->isEnabled());
    m_window->on_updateUi(report(642, 0, QByteArray::fromHex("0100")));
    QVERIFY(page()->autoKey());
    QCOMPARE(child<PushButtonSwitch>(page(), "m_radbtn_Auto_Key_On")->getValue(), 1);
}

void tst_MainWindowSystemPage::writesAreRelayed()
{
    QStringList relayed;
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [&relayed](RequestData* d) {
        relayed << QStringLiteral("write %1 %2").arg(d->id).arg(d->i16(0));
        delete d;
    });
    connect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this, [&relayed](SystemData* d, bool) {
        relayed << QStringLiteral("function %1 %2").arg(d->functionCode).arg(d->value());
        delete d;
    });
    QSignalSpy readAll(m_window.get(), &DR43_MainWindow::evt_RealData);
    g_isOnline = true;
    // The FakeClock drives the page's timers. Advancing 1600 ms lets loading mode 2 run through:
    // function 16 with value 3, the write of 622, and one read-all.
    FakeClock clock;
    page()->setScheduler(clock.scheduler());
    child<Combobox>(page(), "m_combo_Mode")->setCurrentIndex(2);
    page()->on_m_btn_Load_Mode();
    clock.advance(1600);
    QCOMPARE(relayed, (QStringList { "function 16 3", "write 622 2" }));
    QCOMPARE(readAll.size(), 1);
    // The lambdas capture locals, so they are cut off before those go out of scope.
    disconnect(m_window.get(), nullptr, this, nullptr);
}

void tst_MainWindowSystemPage::limitsReachTheWindow()
{
    // 40 00 puts the window's music level at 64. A limit of 50 then pulls both the window's limit
    // and its edit down to 50.
    m_window->on_updateUi(report(632, 0, QByteArray::fromHex("4000"))); // music at 64
    page()->on_Music_limit(50);
    QCOMPARE(m_window->volumeLimit(0), 50);
    QCOMPARE(m_window->volumeEdit(0)->getValue(), 50.0f);
    page()->on_Effect_limit(30);
    QCOMPARE(m_window->volumeLimit(2), 30);
}

void tst_MainWindowSystemPage::languageFollowsTheWindow()
{
    m_window->on_languageChangEnglish();
    QCOMPARE(page()->language(), 0);
    QCOMPARE(child<Label>(page(), "m_lab_Volume")->text(), QStringLiteral("Volume management"));
    // The title bar takes the translation away before the window relabels.
    m_window->titleBar()->setLanguage(1);
    m_window->on_languageChangChinese();
    QCOMPARE(page()->language(), 1);
    QCOMPARE(child<Label>(page(), "m_lab_Volume")->text(), QStringLiteral("音量管理"));
}

void tst_MainWindowSystemPage::backupSendTimeline()
{
    // A backup in the page's folder, sent with the window's schedule: heartbeat off, the
    // eight blocks, heartbeat on, then the page's notice (real timers; order and
    // lower bounds only).
    QTemporaryDir app;
    QVERIFY(app.isValid());
    QVERIFY(QDir().mkpath(app.path() + "/DSPModes"));
    // 1358 bytes with byte i = i*7 + 3, truncated to a char. For example, i = 37 gives 262, stored
    // as 6.
    QByteArray backup(1358, '\0');
    for (int i = 0; i < backup.size(); ++i)
        backup[i] = char(i * 7 + 3);
    {
        QFile file(app.path() + "/DSPModes/Live.dat");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(backup);
    }
    page()->setApplicationFolder(app.path());
    page()->refreshBackupList();
    child<QTableWidget>(page(), "m_tabel_widget")->selectRow(0);

    QElapsedTimer clock;
    QStringList events;
    QList<qint64> at;
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [&](RequestData* d) {
        events << QStringLiteral("write %1 %2").arg(d->id).arg(d->payloadLength);
        at << clock.elapsed();
        delete d;
    });
    connect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this, [&](SystemData* d, bool) {
        events << QStringLiteral("function %1 %2").arg(d->functionCode).arg(d->value());
        at << clock.elapsed();
        delete d;
    });
    g_isOnline = true;
    clock.start();
    page()->on_PC_SendData();
    // The page's notice is awaited on real timers for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(!openPrompts(page()).isEmpty(), 30000);
    const qint64 noticeAt = clock.elapsed();
    QCOMPARE(answerPrompt(page()), QStringLiteral("数据已发送!"));
    disconnect(m_window.get(), nullptr, this, nullptr);

    QCOMPARE(events,
        (QStringList { "function 16 0", "write 635 118", "write 635 166", "write 635 56", "write 635 50",
            "write 635 246", "write 635 246", "write 635 246", "write 635 246", "function 16 1" }));
    // Lower bounds in ms from the call for each block, with 5 ms slack, since real timers may fire
    // late but not early.
    const int nominal[8] = { 180, 500, 800, 1100, 1400, 1700, 2100, 2400 };
    for (int i = 0; i < 8; ++i)
        QVERIFY2(at.at(i + 1) >= nominal[i] - 5, qPrintable(QString::number(at.at(i + 1))));
    QVERIFY(noticeAt >= at.last());
    // The notice comes after the last block and no sooner than 5.7 s.
    QVERIFY(noticeAt >= 5700); // a coarse 6 s timer
    // The store now holds the file's records.
    QCOMPARE(PageRecordTransfer::backupOf(g_pageRecords.bytes), backup);
}

void tst_MainWindowSystemPage::limitedLevelIsSentAgain()
{
    // The window's music level at 64; a limit of 50 pulls it down and the page sends it
    // again 180 ms after its next check.
    m_window->on_updateUi(report(632, 0, QByteArray::fromHex("4000")));
    FakeClock clock;
    page()->setScheduler(clock.scheduler());
    QStringList writes;
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [&](RequestData* d) {
        writes << QStringLiteral("%1=%2").arg(d->id).arg(d->i16(0));
        delete d;
    });
    // Setting the limit writes 627 at once. After the check, the 300 ms advance covers the 180 ms
    // delay before 632 is sent again.
    page()->on_Music_limit(50);
    page()->on_timeout_Music();
    clock.advance(300);
    disconnect(m_window.get(), nullptr, this, nullptr);
    QCOMPARE(writes, (QStringList { "627=50", "632=50" }));
}

QTEST_MAIN(tst_MainWindowSystemPage)
#include "tst_MainWindowSystemPage.moc"
