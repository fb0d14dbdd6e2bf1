/*
 * Drives DR43_MainWindow::on_systemResult with hand-built SystemData results and checks what the
 * user sees: modal boxes caught by MainWindowTest::ModalWatcher, the title bar's link state, and
 * the transfer box with its close-button timer. init builds a fresh window with Chinese text, no
 * pending firmware and the upgrade flag cleared, and cleanup destroys it, so no box or timer
 * carries into the next test. Tests that need a link first mark the title bar connected and wait
 * for it, because the transfer box and the lost-link paths act on that state. The last two tests
 * deliver results from zero-delay timers while the test waits in QTRY, and a 20 ms poll over the
 * top-level widgets reads and accepts whatever modal boxes those results open.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/RegisterIds.h"
#include "config/UIGlobalConfig.h"

#include <QTest>
#include <QTimer>

#include <memory>

// Results of the system functions: connection results in dialogs, the transfer box.
class tst_MainWindowResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectFailuresShowDialog_data();
    void connectFailuresShowDialog();
    void connectFailureDuringUpgradeShowsNoDialog();
    void connectSuccessShowsLinkOnly();
    void transferBoxOnlyWhileLinked();
    void transferBoxClosesOnEnd();
    void progressCodesAreNotActedOn();
    void invalidModeFileResultIsShown();
    void failedTransfersAreShown_data();
    void failedTransfersAreShown();
    void oneFailedConnectionShowsOneBox();
    void failedTransferStaysWhenTheLinkIsLost_data();
    void failedTransferStaysWhenTheLinkIsLost();

private:
    // Owned by the test: built anew in init and released in cleanup, so each test case sees a
    // window that has handled no earlier result.
    std::unique_ptr<DR43_MainWindow> m_window;
};

void tst_MainWindowResults::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowResults::init()
{
    // Language 1 gives the Chinese texts, as the rows with language 1 show. The upgrade flag is
    // cleared here as well, so a test that stops before clearing it itself cannot leave it set for
    // the next one.
    g_language = 1;
    g_firmwarePending = false;
    UIGlobalConfig::getInstance()->setUpgradeFlag(false);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
}

void tst_MainWindowResults::cleanup()
{
    // The window goes first, then the language is put back to 1 for whatever runs next.
    m_window.reset();
    g_language = 1;
}

void tst_MainWindowResults::connectFailuresShowDialog_data()
{
    // One row per failed connect: the value carried by function 4, the language, and the exact
    // text and title of the box. The title keeps its two leading spaces because it is compared as
    // a whole string.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("timeout, Chinese") << 3 << 1 << QStringLiteral("连接超时!") << QStringLiteral("  提示");
    QTest::newRow("timeout, English") << 3 << 0 << QStringLiteral("Timerout !") << QStringLiteral("  Tips");
    QTest::newRow("no device, Chinese") << 4 << 1 << QStringLiteral("连接设备失败!") << QStringLiteral("  提示");
    QTest::newRow("no device, English") << 4 << 0 << QStringLiteral("Failed to connect device!")
                                        << QStringLiteral("  Tips");
    QTest::newRow("firmware mismatch, Chinese")
        << 5 << 1 << QStringLiteral("固件版本不匹配!") << QStringLiteral("  提示");
}

void tst_MainWindowResults::connectFailuresShowDialog()
{
    QFETCH(int, value);
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // The language is set after the window was built in init, yet the English rows expect English,
    // so the text is chosen when the result is handled.
    g_language = language;
    // Linked first, so the last check can see the failed connect take the link down again.
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    // The watcher starts after the link is up, so only the box raised by the result is counted.
    MainWindowTest::ModalWatcher watcher;
    // The result is passed as a raw new object and the test never deletes it.
    m_window->on_systemResult(new SystemData(4, value));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { text });
    QCOMPARE(watcher.seen[0].title, title);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->titleBar()->isConnected(), 10000);
}

void tst_MainWindowResults::connectFailureDuringUpgradeShowsNoDialog()
{
    // With the upgrade flag set, the no-device failure (value 4) must raise nothing. The 150 ms
    // wait gives a queued box time to appear before the count is taken.
    UIGlobalConfig::getInstance()->setUpgradeFlag(true);
    MainWindowTest::ModalWatcher watcher;
    m_window->on_systemResult(new SystemData(4, 4));
    QTest::qWait(150);
    QCOMPARE(watcher.seen.size(), 0);
    UIGlobalConfig::getInstance()->setUpgradeFlag(false);
}

void tst_MainWindowResults::connectSuccessShowsLinkOnly()
{
    // A success (value 1) clears g_firmwarePending at once, since it is checked with no wait,
    // while the link state is polled because it may change later.
    g_firmwarePending = true;
    MainWindowTest::ModalWatcher watcher;
    m_window->on_systemResult(new SystemData(4, 1));
    QVERIFY(!g_firmwarePending);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    QCOMPARE(watcher.seen.size(), 0);
}

void tst_MainWindowResults::transferBoxOnlyWhileLinked()
{
    // Code 11 is ignored while unlinked: neither the box nor its close-button timer starts.
    m_window->on_systemResult(new SystemData(11));
    QVERIFY(!m_window->loadingDialog()->isVisible());
    QVERIFY(!m_window->closeButtonTimer()->isActive());

    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    m_window->on_systemResult(new SystemData(11));
    // Once linked, the same code shows the box at once with the close button hidden and the timer
    // running to reveal it.
    QVERIFY(m_window->loadingDialog()->isVisible());
    QVERIFY(m_window->closeButtonTimer()->isActive());
    QVERIFY(!m_window->loadingDialog()->getCloseButton()->isVisible());
    // After 2 s the user may close it.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->loadingDialog()->getCloseButton()->isVisible(), 10000);
    // The timer has stopped after revealing the button, so it does not fire again.
    QVERIFY(!m_window->closeButtonTimer()->isActive());
}

void tst_MainWindowResults::transferBoxClosesOnEnd()
{
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    m_window->on_systemResult(new SystemData(11));
    QVERIFY(m_window->loadingDialog()->isVisible());
    // Code 10 closes the box and stops the timer within the call itself, with no wait needed.
    m_window->on_systemResult(new SystemData(10));
    QVERIFY(!m_window->loadingDialog()->isVisible());
    QVERIFY(!m_window->closeButtonTimer()->isActive());
}

void tst_MainWindowResults::progressCodesAreNotActedOn()
{
    MainWindowTest::ModalWatcher watcher;
    // With a value of 50, codes 8 and 9 only report progress: no box, and the transfer box stays
    // closed. The 100 ms wait lets any queued box show before the count.
    m_window->on_systemResult(new SystemData(8, 50));
    m_window->on_systemResult(new SystemData(9, 50));
    QTest::qWait(100);
    QCOMPARE(watcher.seen.size(), 0);
    QVERIFY(!m_window->loadingDialog()->isVisible());
}

void tst_MainWindowResults::invalidModeFileResultIsShown()
{
    MainWindowTest::ModalWatcher watcher;
    // Code 1 with -2 and a path that does not exist. The text is Chinese because of the language
    // set in init, and the path is assigned after construction because the constructor takes only
    // code and value.
    auto* result = new SystemData(1, -2);
    result->path = QStringLiteral("/tmp/none.dat");
    m_window->on_systemResult(result);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("模式文件无效!") });
}

void tst_MainWindowResults::failedTransfersAreShown_data()
{
    // Code 1 fails with SystemData::ResultUploadFailed, while codes 6, 8 and 9 fail with -2. Only
    // the import rows add the line about a partly written unit; the export and read-all rows have
    // one line.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("mode file not taken by the unit")
        << 1 << int(SystemData::ResultUploadFailed) << 1
        << QStringLiteral("模式文件发送失败!\n设备中的模式文件可能不完整!");
    QTest::newRow("mode file not taken, English")
        << 1 << int(SystemData::ResultUploadFailed) << 0
        << QStringLiteral("Failed to send the mode file!\nThe unit may hold part of it!");
    QTest::newRow("read-all row unanswered") << 6 << -2 << 1 << QStringLiteral("读取设备数据失败!");
    QTest::newRow("archive import failed")
        << 8 << -2 << 1 << QStringLiteral("整机存档导入失败!\n设备中的存档可能不完整!");
    QTest::newRow("archive import failed, English")
        << 8 << -2 << 0 << QStringLiteral("Failed to import the archive!\nThe unit may hold part of it!");
    QTest::newRow("archive export failed") << 9 << -2 << 1 << QStringLiteral("整机存档导出失败!");
    QTest::newRow("archive export failed, English") << 9 << -2 << 0 << QStringLiteral("Failed to export the archive!");
}

void tst_MainWindowResults::failedTransfersAreShown()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(int, language);
    QFETCH(QString, text);
    g_language = language;
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    // The transfer box is opened first so the test can see a failure close it.
    m_window->on_systemResult(new SystemData(11));
    QVERIFY(m_window->loadingDialog()->isVisible());
    MainWindowTest::ModalWatcher watcher;
    auto* result = new SystemData(code, value);
    result->path = QStringLiteral("/tmp/x.sce");
    m_window->on_systemResult(result);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { text });
    QVERIFY(!m_window->loadingDialog()->isVisible());
    // A finished transfer is not a failure.
    m_window->on_systemResult(new SystemData(code == 1 ? 8 : code, -1));
    // The wait lets a box for the -1 result appear if one would. For the mode-file row that result
    // goes out on code 8, so -1 is checked on codes 6, 8 and 9 but never on code 1.
    QTest::qWait(100);
    QCOMPARE(watcher.seen.size(), 1);
}

void tst_MainWindowResults::oneFailedConnectionShowsOneBox()
{
    // A peer that is not the unit: two reads of everything fail, then the link times out,
    // each result arriving while the box of the one before is still open.
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    // Two read-all failures, then a connect timeout (function 4, value 3, the timeout row of
    // connectFailuresShowDialog).
    const QList<QPair<int, int>> results = { { 6, -2 }, { 6, -2 }, { 4, 3 } };
    int delivered = 0;
    // Each result gets its own zero-delay timer, so all three arrive from the event loop one by
    // one while the test waits in QTRY below.
    for (const auto& r : results)
        QTimer::singleShot(0, m_window.get(), [this, r, &delivered] {
            ++delivered;
            m_window->on_systemResult(new SystemData(r.first, r.second));
        });
    int boxesOpen = -1;
    QStringList texts;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        QList<QDialog*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                open << d;
        // Nothing is read until all three results have been delivered and a box is open, so the
        // snapshot shows the box after the last result could merge into it.
        if (delivered < results.size() || open.isEmpty())
            return;
        // Only the first snapshot is kept. Later ticks just accept, so a second box opening
        // afterwards would not change boxesOpen.
        if (boxesOpen < 0) {
            boxesOpen = open.size();
            for (QDialog* d : open)
                for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("messageText")))
                    texts << l->text();
        }
        for (QDialog* d : open)
            d->accept();
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(boxesOpen >= 0, 20000);
    QCOMPARE(boxesOpen, 1);
    // Each text once, the first kept.
    QCOMPARE(texts, QStringList { QStringLiteral("读取设备数据失败!\n连接超时!") });
    // Every modal box must be gone before cleanup destroys the window.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
}

void tst_MainWindowResults::failedTransferStaysWhenTheLinkIsLost_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("notice"); // the lost link as the device layer's notice, or as a connect result
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // The mode-file rows fail with ResultUploadFailed, the archive rows with -2, as in
    // failedTransfersAreShown.
    const int upload = int(SystemData::ResultUploadFailed);
    QTest::newRow("mode file, lost link notice")
        << 1 << upload << true << 1 << QStringLiteral("模式文件发送失败!\n设备中的模式文件可能不完整!\n连接超时!");
    QTest::newRow("mode file, lost link notice, English")
        << 1 << upload << true << 0
        << QStringLiteral("Failed to send the mode file!\nThe unit may hold part of it!\nTimeout!");
    // The two ways of losing the link expect different English lost-link lines: the notice rows
    // end in "Timeout!", and the connect-result rows use the timeout text of
    // connectFailuresShowDialog.
    QTest::newRow("mode file, connect time-out")
        << 1 << upload << false << 1 << QStringLiteral("模式文件发送失败!\n设备中的模式文件可能不完整!\n连接超时!");
    QTest::newRow("archive import, lost link notice")
        << 8 << -2 << true << 1 << QStringLiteral("整机存档导入失败!\n设备中的存档可能不完整!\n连接超时!");
    // The export failure has no partly-written line, so this box has two lines and one line break.
    QTest::newRow("archive export, connect time-out, English")
        << 9 << -2 << false << 0 << QStringLiteral("Failed to export the archive!\nTimerout !");
}

// A transfer fails and the link is lost while its box is open: the box keeps the failure
// and adds the lost link, and its text stays inside it.
void tst_MainWindowResults::failedTransferStaysWhenTheLinkIsLost()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(bool, notice);
    QFETCH(int, language);
    QFETCH(QString, text);
    g_language = language;
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    // The failure arrives at 0 ms and the lost link 50 ms later, so the second lands while the box
    // for the first is still up.
    QTimer::singleShot(0, m_window.get(), [this, code, value] {
        auto* result = new SystemData(code, value);
        result->path = QStringLiteral("/tmp/x.sce");
        m_window->on_systemResult(result);
    });
    // The notice path goes through on_updateUi with a LinkTimeout report. The other path sends a
    // connect result with value 3, the same timeout as in connectFailuresShowDialog.
    QTimer::singleShot(50, m_window.get(), [this, notice] {
        if (notice)
            m_window->on_updateUi(MainWindowTest::report(RegisterId::LinkTimeout, 0, QByteArray()));
        else
            m_window->on_systemResult(new SystemData(4, 3));
    });
    int boxesOpen = -1;
    QString shown;
    bool fits = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        QList<QDialog*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                open << d;
        if (open.isEmpty())
            return;
        QLabel* label = open.first()->findChild<QLabel*>(QStringLiteral("messageText"));
        // The snapshot waits until the label has as many line breaks as the expected text, which
        // means the lost-link line has been merged. For a three-line row that is two '\n'. Earlier
        // ticks leave the box open.
        if (boxesOpen < 0 && label && label->text().count(QLatin1Char('\n')) == text.count(QLatin1Char('\n'))) {
            boxesOpen = open.size();
            shown = label->text();
            const QRect room = label->geometry();
            // The text fits when the label starts below the dialog's title strip, ends inside the
            // dialog, and is at least one font line high per text line. For example, three lines
            // at a 17 px line height need at least 51 px.
            fits = room.top() > Dialog::TitleHeight && room.bottom() < open.first()->height()
                && room.height() >= (text.count(QLatin1Char('\n')) + 1) * label->fontMetrics().height();
        }
        // Boxes are accepted only after the snapshot, so the first box stays open long enough for
        // the lost link to join it.
        if (boxesOpen >= 0)
            for (QDialog* d : open)
                d->accept();
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(boxesOpen >= 0, 20000);
    QCOMPARE(boxesOpen, 1);
    QCOMPARE(shown, text);
    QVERIFY(fits);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
}

QTEST_MAIN(tst_MainWindowResults)
#include "tst_MainWindowResults.moc"
