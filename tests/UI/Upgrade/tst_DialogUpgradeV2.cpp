// The firmware upgrade dialog of the title bar's menu, and the title bar's side: the
// image choice remembered in "Setting.ini", the creeping progress, the firmware
// request with the whole path, the results, and the HID dialog's entry.
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Upgrade/DialogUpgrade.h"
#include "UI/Upgrade/ModalAnswerer.h"
#include "UI/Upgrade/dialogupgradev2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"
#include "config/Resources.h"
#include "support/ScopedEnv.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

class tst_DialogUpgradeV2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void languages_data();
    void languages();
    void choiceIsRememberedAcrossOpenings();
    void cancelledChoiceKeepsEditText();
    void upgradeDisablesAndCreeps();
    void timerStopsAtNinetyFive();
    void results_data();
    void results();
    void titleBarSendsWholePath_data();
    void titleBarSendsWholePath();
    void titleBarHidEntry();

private:
    // Writes a small file under images/ in the temporary folder; the tests only use its path, not
    // its content.
    QString image(const QString& name);
    // Opens the title bar's menu entry and runs body while the dialog is up.
    void withMenuDialog(WidgetTitle_2& bar, const std::function<void(DialogUpgradeV2*)>& body);

    // m_tmpdir is optional so it can be set per test and reset in cleanup before the folder is
    // removed.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::optional<ScopedEnv> m_tmpdir;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

void tst_DialogUpgradeV2::initTestCase()
{
    initV9Resources();
    reloadGlobalStyle();
}

// TMPDIR points at a new folder for each test, and the check that settingsPath() follows it keeps
// Setting.ini from ever landing outside.
void tst_DialogUpgradeV2::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // "Setting.ini" goes to the temporary folder: this test's own.
    m_tmpdir.emplace("TMPDIR", QFile::encodeName(m_tmp->path()));
    QCOMPARE(DialogUpgradeV2::settingsPath(), m_tmp->path() + "/Setting.ini");
    m_answerer = std::make_unique<ModalAnswerer>();
    // The title bar shows both upgrade dialogs modally; the answerer leaves them up and answers
    // only the file dialogs and message boxes they open.
    m_answerer->leaveClasses = QStringList { "DialogUpgradeV2", "DialogUpgrade" };
}

// Order matters: the answerer stops, then TMPDIR is restored, then the folder is deleted.
void tst_DialogUpgradeV2::cleanup()
{
    m_answerer.reset();
    m_tmpdir.reset();
    m_tmp.reset();
}

QString tst_DialogUpgradeV2::image(const QString& name)
{
    QDir(m_tmp->path()).mkpath(QStringLiteral("images"));
    const QString path = m_tmp->path() + "/images/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("ACTTEST0 image");
    return path;
}

// The upgrade button is disabled at construction, and only clearData() enables it; the default
// language is 1, Chinese.
void tst_DialogUpgradeV2::construction()
{
    DialogUpgradeV2 dialog;
    QCOMPARE(dialog.chooseButton()->text(), QString("文件选择"));
    QCOMPARE(dialog.upgradeButton()->text(), QString("升级"));
    QCOMPARE(dialog.cancelButton()->text(), QString("取消"));
    QVERIFY(!dialog.upgradeButton()->isEnabled());
    QVERIFY(dialog.chooseButton()->isEnabled());
    QCOMPARE(dialog.chooseButton()->geometry(), QRect(240, 40, 70, 25));
    QCOMPARE(dialog.pathEdit()->geometry(), QRect(30, 40, 200, 25));
    QCOMPARE(dialog.progressBar()->geometry(), QRect(30, 80, 280, 20));
    QCOMPARE(dialog.cancelButton()->styleSheet(), globalStyle("WidgetDlgButton"));
    QCOMPARE(dialog.progressTimer()->interval(), 500);
    QVERIFY(!dialog.progressTimer()->isActive());
    QCOMPARE(dialog.language(), 1);
    dialog.clearData();
    QVERIFY(dialog.upgradeButton()->isEnabled());
    dialog.init(0, 0, 350, 140);
    QCOMPARE(dialog.size(), QSize(350, 140));
    QCOMPARE(dialog.getTitleLabel()->text(), QString("  固件升级"));
}

void tst_DialogUpgradeV2::languages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Chinese") << 1 << QStringList { "文件选择", "升级", "取消", "  固件升级" };
    QTest::newRow("English") << 0 << QStringList { "Choose", "Upgrade", "Cancel", "  Firmware update" };
    // Only 1 gives Chinese; 0 and any other value, such as 7, give English.
    QTest::newRow("any other value is English")
        << 7 << QStringList { "Choose", "Upgrade", "Cancel", "  Firmware update" };
}

// init() runs before setLanguage so the title label exists and takes the new text.
void tst_DialogUpgradeV2::languages()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    DialogUpgradeV2 dialog;
    dialog.init(0, 0, 350, 140);
    dialog.setLanguage(language);
    QCOMPARE(dialog.chooseButton()->text(), texts.at(0));
    QCOMPARE(dialog.upgradeButton()->text(), texts.at(1));
    QCOMPARE(dialog.cancelButton()->text(), texts.at(2));
    QCOMPARE(dialog.getTitleLabel()->text(), texts.at(3));
}

// The first dialog is destroyed before the setting is read, and the second opens with an empty
// queue, so the answerer cancels its file dialog.
void tst_DialogUpgradeV2::choiceIsRememberedAcrossOpenings()
{
    const QString first = image("first.bin");
    {
        DialogUpgradeV2 dialog;
        m_answerer->files << first;
        dialog.chooseButton()->click();
        QCOMPARE(dialog.getFilePath(), first);
        QCOMPARE(dialog.pathEdit()->text(), first);
    }
    QCOMPARE(m_answerer->seen.first().title, QString("选择文件"));
    QCOMPARE(m_answerer->seen.first().filters, QStringList("*.bin"));
    QSettings ini(DialogUpgradeV2::settingsPath(), QSettings::IniFormat);
    // The key name is kept exactly as the dialog writes it.
    QCOMPARE(ini.value("LsstFilePath").toString(), first);

    DialogUpgradeV2 again;
    again.chooseButton()->click(); // cancelled
    QCOMPARE(m_answerer->seen.size(), 2);
    // The second opening starts in the folder of the remembered file.
    QCOMPARE(m_answerer->seen.at(1).directory, QFileInfo(first).absolutePath());
    QCOMPARE(ini.value("LsstFilePath").toString(), first); // a cancel writes nothing
}

// A cancelled second choice keeps the edit text and the progress, but clears the chosen path.
void tst_DialogUpgradeV2::cancelledChoiceKeepsEditText()
{
    DialogUpgradeV2 dialog;
    const QString first = image("a.bin");
    m_answerer->files << first;
    dialog.chooseButton()->click();
    dialog.progressBar()->setValue(40);
    dialog.chooseButton()->click();
    QCOMPARE(dialog.pathEdit()->text(), first);
    QVERIFY(dialog.getFilePath().isEmpty());
    QCOMPARE(dialog.progressBar()->value(), 40);
}

// clearData() first, since the button starts disabled; the click emits UpgradeClicked, disables
// all three buttons and starts the 500 ms timer, so the bar reaches 1 within about one tick.
void tst_DialogUpgradeV2::upgradeDisablesAndCreeps()
{
    DialogUpgradeV2 dialog;
    dialog.clearData();
    QSignalSpy clicked(&dialog, &DialogUpgradeV2::UpgradeClicked);
    dialog.upgradeButton()->click();
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!dialog.upgradeButton()->isEnabled());
    QVERIFY(!dialog.chooseButton()->isEnabled());
    QVERIFY(!dialog.cancelButton()->isEnabled());
    QVERIFY(dialog.progressTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.progressBar()->value() >= 1, 10000);
}

// onTimerOut is called directly: each call adds 1 until the bar reaches 95, and at 95 the timer
// stops; starting at 93, the values run 94, 95, 95, 95, 95.
void tst_DialogUpgradeV2::timerStopsAtNinetyFive()
{
    DialogUpgradeV2 dialog;
    dialog.progressBar()->setValue(93);
    dialog.progressTimer()->start();
    QList<int> values;
    for (int i = 0; i < 5; ++i) {
        dialog.onTimerOut();
        values << dialog.progressBar()->value();
    }
    QCOMPARE(values, (QList<int> { 94, 95, 95, 95, 95 }));
    QVERIFY(!dialog.progressTimer()->isActive());
}

void tst_DialogUpgradeV2::results_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("progress");
    QTest::newRow("0 Chinese") << 1 << 0 << "信息"
                               << "固件升级成功!" << int(QMessageBox::Information) << 100;
    // -1 asks for another file; the other non-zero results, 1 and 3, report failure with a warning
    // icon. Success sets the bar to 100, while every other result leaves the 60 set by the test.
    QTest::newRow("-1 Chinese") << 1 << -1 << "信息"
                                << "请重新选择升级文件!" << int(QMessageBox::Information) << 60;
    QTest::newRow("1 Chinese") << 1 << 1 << "信息"
                               << "固件升级失败!" << int(QMessageBox::Warning) << 60;
    QTest::newRow("3 English") << 0 << 3 << "Info"
                               << "Upgrade failed!" << int(QMessageBox::Warning) << 60;
    QTest::newRow("0 English") << 0 << 0 << "Info"
                               << "Upgrade succeeded!" << int(QMessageBox::Information) << 100;
    QTest::newRow("-1 English") << 0 << -1 << "Info"
                                << "Please reselect the upgrade file!" << int(QMessageBox::Information) << 60;
}

// show() makes the later hiding visible, the button is enabled because it starts disabled, and the
// progress is set to 60 after the click so the result alone decides the final value; the message
// box runs modally inside onUpdateFinished.
void tst_DialogUpgradeV2::results()
{
    QFETCH(int, language);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, progress);
    DialogUpgradeV2 dialog;
    dialog.setLanguage(language);
    dialog.show();
    dialog.upgradeButton()->setEnabled(true);
    dialog.upgradeButton()->click();
    dialog.progressBar()->setValue(60);
    dialog.onUpdateFinished(result);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.progressTimer()->isActive());
    QVERIFY(dialog.upgradeButton()->isEnabled() && dialog.chooseButton()->isEnabled()
        && dialog.cancelButton()->isEnabled());
    QCOMPARE(dialog.progressBar()->value(), progress);
    QCOMPARE(m_answerer->seen.size(), 1);
    QCOMPARE(m_answerer->seen.first().kind, QString("message"));
    QCOMPARE(m_answerer->seen.first().title, title);
    QCOMPARE(m_answerer->seen.first().text, text);
    QCOMPARE(m_answerer->seen.first().icon, icon);
}

// The single-shot is queued before the slot runs, so it fires from the event loop of the modal
// dialog and finds that dialog as the bar's child; a QVERIFY failure there only leaves the lambda.
void tst_DialogUpgradeV2::withMenuDialog(WidgetTitle_2& bar, const std::function<void(DialogUpgradeV2*)>& body)
{
    QTimer::singleShot(0, this, [&bar, body] {
        auto* dialog = bar.findChild<DialogUpgradeV2*>();
        QVERIFY(dialog);
        body(dialog);
    });
    QVERIFY(QMetaObject::invokeMethod(&bar, "on_action_5_V2"));
}

void tst_DialogUpgradeV2::titleBarSendsWholePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sent");
    QTest::newRow("short path") << "fw.bin" << true;
    QTest::newRow("Chinese path") << "固件.bin" << true;
    // With the temporary folder in front, 100 'x' characters plus ".bin" take the path over 127
    // UTF-8 bytes.
    QTest::newRow("path over 127 UTF-8 bytes") << QString(100, QChar('x')) + ".bin" << false;
    QTest::newRow("no image chosen") << "" << false;
}

void tst_DialogUpgradeV2::titleBarSendsWholePath()
{
    QFETCH(QString, name);
    QFETCH(bool, sent);
    WidgetTitle_2 bar;
    // The scan timer is stopped so that only the menu entry drives the bar during the test.
    bar.scanTimer()->stop();
    std::vector<std::unique_ptr<SystemData>> functions;
    // Each emitted SystemData is wrapped in a unique_ptr, so the test frees it.
    connect(&bar, &Widget::evt_systemFunc, this, [&functions](SystemData* d, bool) { functions.emplace_back(d); });
    const QString path = name.isEmpty() ? QString() : image(name);

    QPointer<DialogUpgradeV2> seenDialog;
    bool timerRunning = false;
    withMenuDialog(bar, [&](DialogUpgradeV2* dialog) {
        seenDialog = dialog;
        QCOMPARE(dialog->getTitleLabel()->text(), QString("  固件升级"));
        QCOMPARE(dialog->size(), QSize(350, 140));
        QVERIFY(dialog->upgradeButton()->isEnabled()); // cleared on opening
        if (!path.isEmpty()) {
            m_answerer->files << path;
            dialog->chooseButton()->click();
        }
        dialog->upgradeButton()->click();
        // Read right after the click, while the dialog is still up.
        timerRunning = dialog->progressTimer()->isActive();
        if (sent) // no answer comes from this device layer; the user closes the dialog
            dialog->getCloseButton()->click();
    });

    QCOMPARE(int(functions.size()), sent ? 1 : 0);
    if (sent) {
        // The request carries function code 13 and the full path, not a shortened one.
        QCOMPARE(functions.front()->functionCode, 13);
        QCOMPARE(functions.front()->path, path);
        QVERIFY(m_answerer->texts("message").isEmpty());
    } else {
        // Refused, not cut: the dialog asks for another file.
        QCOMPARE(m_answerer->texts("message"), QStringList("请重新选择升级文件!"));
    }
    QVERIFY(timerRunning);
    QVERIFY(seenDialog); // deleted later, not at once
    QTRY_VERIFY_WITH_TIMEOUT(seenDialog.isNull(), 10000);
    // A result with no dialog open is dropped.
    bar.upgradeFinished(0);
    // The dropped result adds no message box, so at most the reselect message is there.
    QVERIFY(m_answerer->texts("message").size() <= 1);
}

// Opens the HID dialog from the other menu entry; its cancel button hides the dialog and prints
// "取消", and the dialog is then deleted later.
void tst_DialogUpgradeV2::titleBarHidEntry()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QPointer<DialogUpgrade> seen;
    QTimer::singleShot(0, this, [&] {
        seen = bar.findChild<DialogUpgrade*>();
        QVERIFY(seen);
        QCOMPARE(seen->size(), QSize(350, 140));
        QCOMPARE(seen->getTitleLabel()->text(), QString("  固件升级"));
        seen->cancelButton()->click();
    });
    QTest::ignoreMessage(QtDebugMsg, "取消");
    QVERIFY(QMetaObject::invokeMethod(&bar, "on_action_5"));
    QVERIFY(seen);
    QVERIFY(!seen->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(seen.isNull(), 10000);
}

// QTEST_MAIN creates the application object that the modal dialogs and the answerer rely on.
QTEST_MAIN(tst_DialogUpgradeV2)
#include "tst_DialogUpgradeV2.moc"
