/*
 * Checks that the main window and every listed dialog show their texts whole, in both languages.
 * Each view goes through TextFit::problems, plus, in English, a check for Chinese text, and each
 * row's problems are gathered into one list. initTestCase builds one window at design size that
 * all rows share, so the language set by useLanguage carries over from row to row. Modal dialogs
 * are caught by a polling timer while the opening call is blocked, then rejected; modeless ones
 * are shown, inspected and hidden. shot saves each inspected view as a PNG when a folder is named.
 */
#include "MainWindowTestSupport.h"
#include "TextFit.h"

#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/DialogLogger.h"
#include "UI/DialogNoise.h"
#include "UI/SkinFonts.h"
#include "UI/Upgrade/DialogUpgrade.h"
#include "UI/Upgrade/dialogupgradev2.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetWireless.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// Every label, button and combo box of the window and of each of its dialogs shows
// its text whole at the design size, in Chinese and in English (the language switch
// and the translation both chosen). With V9PC_SHOT_DIR set, each view is also saved
// there as a picture (run the test under Xvfb with QT_QPA_PLATFORM=xcb to see them
// as the program shows them).
class tst_TextFits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void checkerSeesCutCoveredAndFittingText();
    void window_data();
    void window();
    void dialogs_data();
    void dialogs();

private:
    void useLanguage(const QString& language);
    void shot(QWidget* widget, const QString& name);
    // Problems of the modal dialog that open() runs, which is then rejected.
    QStringList inspectModal(const std::function<void()>& open, const QString& name);
    // Problems of root, and in English every Chinese text but the name of the language.
    QStringList inspect(QWidget* root);
    // Problems of a dialog that is shown without exec().
    QStringList inspectShown(QWidget* dialog, const QString& name);
    WidgetTitle_2* bar() const { return m_window->titleBar(); }

    // The single window used by every row, created in initTestCase and destroyed in
    // cleanupTestCase.
    std::unique_ptr<DR43_MainWindow> m_window;
    // The language the window shows now, "zh" or "en"; useLanguage compares against it to skip
    // needless switches.
    QString m_language;
    QString m_shotDir;
    // Folder for the made-up files that the dialogs rows write; the same names are rewritten on
    // each row.
    QTemporaryDir m_files;
    // Held in an optional so the override is set in initTestCase and lasts as long as the test
    // object.
    std::optional<ScopedEnv> m_ports;
};

void tst_TextFits::initTestCase()
{
    MainWindowTest::loadStartupState();
    installSkinFontSubstitutes();
    MainWindowTest::removeLanguageFile();
    // Set before the window is built, so the window sees the empty port list from its first use.
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
    m_shotDir = qEnvironmentVariable("V9PC_SHOT_DIR");
    if (!m_shotDir.isEmpty())
        QDir().mkpath(m_shotDir);
    // 1 stands for Chinese here (the log-window row maps "en" to 0, anything else to 1), matching
    // m_language below.
    g_language = 1;
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The fit checks only mean something at the design size, so any other window size fails here.
    QCOMPARE(m_window->size(), QSize(DR43_MainWindow::DesignWidth, DR43_MainWindow::DesignHeight));
    m_language = QStringLiteral("zh");
}

void tst_TextFits::cleanupTestCase()
{
    m_window.reset();
    MainWindowTest::removeLanguageFile();
    g_language = 1;
}

void tst_TextFits::useLanguage(const QString& language)
{
    // Rows of the same language run one after another, so the window is relabelled only when the
    // language changes.
    if (language == m_language)
        return;
    // Both ways a user has: the switch relabels by explicit texts, the menu installs
    // the translation.
    if (language == QLatin1String("en")) {
        m_window->on_languageChangEnglish();
        // invokeMethod reaches the title bar's slot by its name through the meta-object;
        // on_action_7 below is used for Chinese.
        QMetaObject::invokeMethod(bar(), "on_action_6");
    } else {
        m_window->on_languageChangChinese();
        QMetaObject::invokeMethod(bar(), "on_action_7");
    }
    m_language = language;
}

void tst_TextFits::shot(QWidget* widget, const QString& name)
{
    if (m_shotDir.isEmpty())
        return;
    QString file = m_language + QLatin1Char('-') + name;
    // For example, language "en" and name "mode save" give the file en-mode_save.png.
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    widget->grab().save(QDir(m_shotDir).filePath(file + QStringLiteral(".png")));
}

QStringList tst_TextFits::inspect(QWidget* root)
{
    QStringList found = TextFit::problems(root);
    // simplified() lets the language name pass even with extra blanks around or inside it.
    if (m_language == QLatin1String("en"))
        for (const QString& text : TextFit::chineseTexts(TextFit::shownTexts(root)))
            if (text.simplified() != QStringLiteral("中文"))
                found << QStringLiteral("\"%1\" is not in English").arg(text);
    return found;
}

QStringList tst_TextFits::inspectModal(const std::function<void()>& open, const QString& name)
{
    QStringList found;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    // The timer keeps firing inside the event loop that the dialog's exec() runs while open() is
    // blocked, which is how the dialog is reached at all.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // seen limits the check to the first visible modal dialog; any box that opens after the
        // reject is ignored.
        if (seen || !dialog || !dialog->isVisible())
            return;
        seen = true;
        found = inspect(dialog);
        shot(dialog, name);
        // Rejecting ends the dialog's exec() loop, so open() can return.
        dialog->reject();
    });
    poll.start();
    open();
    poll.stop();
    // If open() returns without any modal dialog, the row fails with this note instead of passing
    // with nothing checked.
    if (!seen)
        found << QStringLiteral("no dialog was shown");
    return found;
}

QStringList tst_TextFits::inspectShown(QWidget* dialog, const QString& name)
{
    if (!dialog)
        return { QStringLiteral("no dialog") };
    dialog->show();
    // Every failure comes back as problem text, so the caller reports it in the same list as real
    // problems.
    if (!QTest::qWaitForWindowExposed(dialog))
        return { QStringLiteral("not shown") };
    const QStringList found = inspect(dialog);
    shot(dialog, name);
    return found;
}

void tst_TextFits::checkerSeesCutCoveredAndFittingText()
{
    QWidget frame;
    frame.resize(200, 60);
    auto* narrow = new QLabel(QStringLiteral("Keep the volume to minimum"), &frame);
    // 60 pixels is too narrow for this long text, so the checker must report how much room it
    // needs.
    narrow->setGeometry(0, 0, 60, 20);
    auto* fits = new QLabel(QStringLiteral("OK"), &frame);
    fits->setGeometry(0, 20, 100, 20);
    // The button created next covers x 110 to 190 of this label's 100 to 200, so the label must be
    // reported as covered.
    auto* covered = new QLabel(QStringLiteral("Noise Gate:"), &frame);
    covered->setGeometry(100, 20, 100, 20);
    auto* over = new QPushButton(QStringLiteral("ON"), &frame);
    over->setGeometry(110, 20, 80, 20);
    // It reaches x 270 inside a 200-pixel frame, so the frame cuts it.
    auto* outside = new QPushButton(QStringLiteral("Cancel"), &frame);
    outside->setGeometry(170, 40, 100, 20);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QString all = TextFit::problems(&frame).join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QStringLiteral("\"Keep the volume to minimum\": needs")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("\"Noise Gate:\": covered by")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("\"Cancel\": cut by QWidget")), qPrintable(all));
    // The two texts that fit must not appear, and the covering button must not be reported either.
    QVERIFY2(!all.contains(QStringLiteral("\"OK\"")), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("\"ON\"")), qPrintable(all));
}

void tst_TextFits::window_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << QStringLiteral("zh");
    QTest::newRow("English") << QStringLiteral("en");
}

// The window as it starts, each page of the navigation, each channel's area, and the
// connection label in each of its states.
void tst_TextFits::window()
{
    QFETCH(QString, language);
    useLanguage(language);
    QStringList found = inspect(m_window.get());
    shot(m_window.get(), QStringLiteral("window"));
    const QList<PushButtonSwitch*> pages = m_window->pageButtons();
    for (int i = 0; i < pages.size(); ++i) {
        // Hidden navigation buttons are skipped here; the wireless page is handled on its own
        // below.
        if (!pages.at(i)->isVisible())
            continue;
        pages.at(i)->click();
        found << inspect(m_window.get());
        shot(m_window.get(), QStringLiteral("page%1").arg(i));
    }
    // The wireless page, whose button the window keeps hidden; its captions are the
    // same in both languages, so only their room is checked.
    emit pages.at(DR43_MainWindow::WirelessPageIndex)->clicked(false);
    found << TextFit::problems(m_window->wirelessPage());
    shot(m_window.get(), QStringLiteral("wireless"));
    // The channel checks below run on the first page.
    pages.first()->click();
    for (int channel = 1; channel <= DR43_MainWindow::ChannelCount; ++channel) {
        m_window->on_channelChecked(channel);
        found << inspect(m_window.get());
    }
    auto* linkLabel = bar()->findChild<QLabel*>(QStringLiteral("m_linkLabel"));
    QVERIFY(linkLabel);
    // Kept so the label shows its idle text again after the three forced states.
    const QString idle = linkLabel->text();
    const QStringList states = language == QLatin1String("en")
        ? QStringList { QStringLiteral("Connect"), QStringLiteral("Connecting"), QStringLiteral("Connected") }
        : QStringList { QStringLiteral("联机"), QStringLiteral("连接中"), QStringLiteral("已连接") };
    for (const QString& state : states) {
        linkLabel->setText(state);
        found << inspect(bar());
    }
    linkLabel->setText(idle);
    // A problem that shows on several pages is reported once.
    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void tst_TextFits::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    // Each name must be a key of the modal map or one of the branches after it; otherwise the row
    // fails with "no such dialog".
    const QStringList dialogs { "mode recall", "mode save", "bridge", "factory reset", "firmware version",
        "software version", "high level gain", "bluetooth gain", "usb gain", "threshold", "threshold warning",
        "noise gate on", "noise gate off", "noise detection failed", "accessory", "mode file not saved", "port report",
        "link timeout", "connect failed", "firmware mismatch", "invalid mode file", "mode file not sent",
        "mode file not sent, link lost", "archive not imported", "mode file not opened", "not a mode file",
        "transfer notice", "loading box", "view loading box", "delay dialog", "log window", "hid upgrade",
        "firmware upgrade", "firmware file refused", "firmware upgrade failed" };
    // Rows are named like "zh mode save", all Chinese rows first, so the language switches only
    // once across the run.
    for (const QString& language : { QStringLiteral("zh"), QStringLiteral("en") })
        for (const QString& dialog : dialogs)
            QTest::newRow(qPrintable(language + QLatin1Char(' ') + dialog)) << language << dialog;
}

void tst_TextFits::dialogs()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    useLanguage(language);
    WidgetTitle_2* b = bar();
    DR43_MainWindow* w = m_window.get();
    // Builds the action for a row: a call to the named title-bar slot, made later inside
    // inspectModal.
    const auto invoke = [b](const char* slot) { return [b, slot] { QMetaObject::invokeMethod(b, slot); }; };
    // Builds an action that hands the window a result with this code and value.
    const auto result
        = [w](int code, int value) { return [w, code, value] { w->on_systemResult(new SystemData(code, value)); }; };

    const QString notModeFile = m_files.filePath(QStringLiteral("not-a-mode-file.dat"));
    {
        QFile file(notModeFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content that is not a mode file, for the "not a mode file" row.
        file.write("XXXXX and more");
    }
    // The longest of the HID upgrade dialog's refusals.
    const QString tooLarge = m_files.filePath(QStringLiteral("too-large.fw"));
    {
        QFile file(tooLarge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0x800001 is 8388609 bytes, one past 8 MiB; only the size matters, not the content.
        QVERIFY(file.resize(0x800001));
    }
    PortScanReport report;
    report.serial.append({ QStringLiteral("/dev/ttyUSB0"), false, QStringLiteral("Permission denied"), false, 0 });
    report.serial.append({ QStringLiteral("/dev/ttyS0"), true, QString(), true, 0 });
    report.serial.append({ QStringLiteral("/dev/ttyS1"), true, QString(), true, 5 });
    report.tcpAddress = QStringLiteral("192.168.4.1");
    report.tcpPort = 8889;
    report.tcp = PortScanReport::Tcp::NotConnected;
    report.tcpError = QStringLiteral("Connection refused");

    const std::map<QString, std::function<void()>> modal {
        { "mode recall", invoke("on_pushbuttonCallClick") },
        { "mode save", invoke("on_pushbuttonSaveClick") },
        { "bridge", invoke("on_pushbuttonBridgeClick") },
        { "factory reset", invoke("on_action_2") },
        { "firmware version",
            [b] {
                QByteArray block(200, '\0');
                const QByteArray version("V2.3.17 2024-05-01");
                // The version's length goes at byte 182 and its text from byte 183 on; the rest
                // stays zero.
                block[182] = char(version.size());
                block.replace(183, version.size(), version);
                b->setSystemInfo(reinterpret_cast<const uint8_t*>(block.constData()), block.size());
                QMetaObject::invokeMethod(b, "on_action_3");
            } },
        { "software version", invoke("on_action_4") },
        { "high level gain", invoke("on_action_8") },
        { "bluetooth gain", invoke("on_action_9") },
        { "usb gain", invoke("on_action_10") },
        { "threshold",
            [b] {
                b->setActiveSource(0, 1, 0);
                QMetaObject::invokeMethod(b, "on_action_11");
            } },
        { "threshold warning",
            [b] {
                // Only the third argument differs from the threshold row.
                b->setActiveSource(0, 1, 2);
                QMetaObject::invokeMethod(b, "on_action_11");
            } },
        { "noise gate on",
            [b] {
                QMetaObject::invokeMethod(b, "on_noiseEnable", Q_ARG(int, 3));
                QMetaObject::invokeMethod(b, "on_action_12");
            } },
        { "noise gate off",
            [b] {
                // The same box as the row before, opened after the noise gate was set with 0
                // instead of 3.
                QMetaObject::invokeMethod(b, "on_noiseEnable", Q_ARG(int, 0));
                QMetaObject::invokeMethod(b, "on_action_12");
            } },
        { "noise detection failed",
            [b] {
                DialogNoise noise(3, b);
                // The failure label is shown before exec(), so the check covers it as well.
                noise.failureLabel()->show();
                noise.exec();
            } },
        { "accessory", invoke("on_action_SGC") },
        { "mode file not saved", [b] { b->showModeFileSaveFailed(QStringLiteral("/home/user/modes/mode.dat")); } },
        { "port report", [w, report] { w->on_DisConTips(report); } },
        { "link timeout", result(4, 3) },
        { "connect failed", result(4, 4) },
        { "firmware mismatch", result(4, 5) },
        { "invalid mode file", result(1, -2) },
        { "mode file not sent", result(1, SystemData::ResultUploadFailed) },
        { "mode file not sent, link lost",
            [w] {
                // The lost link reaches the box the failure opened.
                QTimer::singleShot(0, w, [w] { w->on_systemResult(new SystemData(4, 3)); });
                // The failure box's exec() runs the event loop, so the queued link-lost result
                // arrives while that box is open.
                w->on_systemResult(new SystemData(1, SystemData::ResultUploadFailed));
            } },
        { "archive not imported", result(8, -2) },
        { "mode file not opened", [w] { w->on_loadModeFile(QStringLiteral("/nonexistent/mode.dat")); } },
        { "not a mode file", [w, notModeFile] { w->on_loadModeFile(notModeFile); } },
        { "hid upgrade", invoke("on_action_5") },
        { "firmware upgrade", invoke("on_action_5_V2") },
        { "firmware file refused",
            [b, tooLarge] {
                DialogUpgrade upgrade(b);
                upgrade.loadFile(tooLarge);
            } },
        { "firmware upgrade failed",
            [b, language] {
                DialogUpgradeV2 upgrade(b);
                upgrade.setLanguage(language == QLatin1String("en") ? 0 : 1);
                // The language is set first, so the failure text follows the row's language.
                upgrade.onUpdateFinished(3);
            } },
    };

    QStringList found;
    // count() is used so that a name missing from the map falls through to the branches below;
    // at() would throw for it.
    if (modal.count(dialog)) {
        found = inspectModal(modal.at(dialog), dialog);
    } else if (dialog == QLatin1String("transfer notice")) {
        // The boxes that exist before on_Tips are remembered, so only the one it creates is
        // inspected.
        const QList<DialogReset*> before = w->findChildren<DialogReset*>();
        w->on_Tips(5);
        for (DialogReset* box : w->findChildren<DialogReset*>())
            if (!before.contains(box)) {
                found << inspectShown(box, dialog);
                box->hide();
                // Hidden and deleted, so a later row's search does not find it among the window's
                // children.
                box->deleteLater();
            }
    } else if (dialog == QLatin1String("loading box")) {
        found = inspectShown(w->loadingDialog(), dialog);
        // Hidden again, so later rows see the window as it was.
        w->loadingDialog()->hide();
    } else if (dialog == QLatin1String("view loading box")) {
        found = inspectShown(w->viewLoadingDialog(), dialog);
        w->viewLoadingDialog()->hide();
    } else if (dialog == QLatin1String("delay dialog")) {
        found = inspectShown(w->bottomBar()->delayDialog(), dialog);
        w->bottomBar()->delayDialog()->hide();
    } else if (dialog == QLatin1String("log window")) {
        // The log window is opened only after g_language is set to the row's language: 0 for
        // English, 1 otherwise.
        g_language = language == QLatin1String("en") ? 0 : 1;
        QPointer<DialogLogger> logger = DialogLogger::openLogWindow();
        // Writes a log line, so the window has text to check.
        qDebug("a line of the log");
        found = inspectShown(logger, dialog);
        logger->close();
        // The QPointer turns null once the logger is destroyed; waiting for that keeps the next
        // row from finding the old window.
        QTRY_VERIFY_WITH_TIMEOUT(logger.isNull(), 10000);
    } else {
        QFAIL(qPrintable(QStringLiteral("no such dialog: ") + dialog));
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// QTEST_MAIN creates the application object that the widgets and dialogs need.
QTEST_MAIN(tst_TextFits)
#include "tst_TextFits.moc"
