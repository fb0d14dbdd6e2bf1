// The USB HID upgrade dialog against a fake HID bus: file choice and its refusals,
// the reboot request to the running unit, the transfer when the loader is there or
// arrives, the pending state and the UI-wide upgrade flag.
#include "CommunicationModule/DeviceChangeNotifier.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/FirmwareTestFiles.h"
#include "UI/Model/UpgradeTestRig.h"
#include "UI/Upgrade/DialogUpgrade.h"
#include "UI/Upgrade/ModalAnswerer.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"
#include "config/Resources.h"
#include "config/UIGlobalConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace FirmwareTestFiles;

namespace {

const QString kArrival = QStringLiteral("\\\\?\\USB#VID_6666&PID_AA55#0001#{4d1e55b2-f16f-11cf-88cb-001111000030}");

// The running unit: on the reboot request its application interface goes and its
// loader comes, as a real unit does a moment later.
class RebootingUnit : public FakeHidBackend::Peer
{
public:
    int rebootRequests = 0;
    void featureReport(const QByteArray& report) override
    {
        if (report == QByteArray::fromHex("0055"))
            ++rebootRequests;
    }
};

} // namespace

class tst_DialogUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void upgradeWithoutFileDoesNothing();
    void chooseLoadsFile();
    void refusedChoiceForgetsFile_data();
    void refusedChoiceForgetsFile();
    void unreadableFileIsForgotten();
    void cancelledChoiceLeavesEditText();
    void loaderPresentRunsAtOnce();
    void runningUnitRebootsThenLoaderArrives();
    void loaderInterfaceAppearsAfterTheUsbArrival();
    void arrivalsWhileNotPendingStartNothing();
    void failedRunStaysPendingAndRetriesOnArrival();
    void unitThatCannotBeOpenedIsSkipped();
    void refusedBlockNoSuccessPrompt();
    void dialogGoingAwayClearsUpgradeFlag();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    void choose(DialogUpgrade& dialog, const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UpgradeTestRig> m_rig;
    std::unique_ptr<ModalAnswerer> m_answerer;
    QByteArray m_file;
    QString m_path;
};

// Loads the resources and the global style once, before any dialog exists, because construction
// compares stylesheets with globalStyle().
void tst_DialogUpgrade::initTestCase()
{
    initV9Resources();
    reloadGlobalStyle();
}

// Each test gets a new temporary folder, rig, answerer and firmware file, so bus counters, records
// and seen dialogs always start empty.
void tst_DialogUpgrade::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path())); // "code.bin" goes here
    m_rig = std::make_unique<UpgradeTestRig>();
    m_answerer = std::make_unique<ModalAnswerer>();
    // One code package and one const package; loaderPresentRunsAtOnce expects the loader to
    // receive this code image from offset 0x10000 and this 6000-byte pattern, so these arguments
    // and those expectations must change together.
    m_file = file({ codePackage(codeImage(9000, 0x21)), constPackage(0x01020304, pattern(6000, 3)) });
    m_path = writeFile(QStringLiteral("good.fw"), m_file);
    // The upgrade flag lives in a process-wide singleton, so it is reset here and in cleanup to
    // keep one test's pending run from leaking into the next.
    UIGlobalConfig::getInstance()->setUpgradeFlag(false);
}

// The answerer goes first, which stops its polling timer, and then the fake bus.
void tst_DialogUpgrade::cleanup()
{
    m_answerer.reset();
    m_rig.reset();
    UIGlobalConfig::getInstance()->setUpgradeFlag(false);
}

// A failed open or a short write ends the whole run through qFatal rather than failing one test.
QString tst_DialogUpgrade::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// The path is queued before the click because the click runs the file dialog modally, and the
// answerer takes the next queued path while that dialog's event loop spins; an empty path makes it
// cancel.
void tst_DialogUpgrade::choose(DialogUpgrade& dialog, const QString& path)
{
    m_answerer->files << path;
    dialog.chooseButton()->click();
}

void tst_DialogUpgrade::construction()
{
    // init() sizes the dialog and places its widgets, so every geometry below is compared after
    // it.
    DialogUpgrade dialog;
    dialog.init(0, 0, 350, 140);
    QCOMPARE(dialog.size(), QSize(350, 140));
    QCOMPARE(dialog.getTitleLabel()->text(), QString("  固件升级"));
    QCOMPARE(dialog.chooseButton()->text(), QString("文件选择"));
    QCOMPARE(dialog.chooseButton()->geometry(), QRect(240, 40, 70, 25));
    QCOMPARE(dialog.upgradeButton()->text(), QString("升级"));
    QCOMPARE(dialog.upgradeButton()->geometry(), QRect(30, 110, 100, 25));
    QCOMPARE(dialog.cancelButton()->text(), QString("取消"));
    QCOMPARE(dialog.cancelButton()->geometry(), QRect(210, 110, 100, 25));
    QCOMPARE(dialog.pathEdit()->geometry(), QRect(30, 40, 200, 25));
    QCOMPARE(dialog.progressBar()->geometry(), QRect(30, 80, 280, 20));
    QCOMPARE(dialog.progressBar()->value(), 0);
    QCOMPARE(dialog.chooseButton()->styleSheet(), globalStyle("WidgetDlgButton"));
    QCOMPARE(dialog.pathEdit()->styleSheet(), globalStyle("WidgetDlgLineEdit"));
    QVERIFY(dialog.upgradeButton()->isEnabled());
    QVERIFY(dialog.deviceNotifier());
    QVERIFY(!dialog.isPending());
    // No file has been loaded yet, so the size is 0.
    QCOMPARE(dialog.fileSize(), 0);
}

// With both a running unit and a loader on the bus, a click without a file touches nothing: the
// file is checked before the bus is walked.
void tst_DialogUpgrade::upgradeWithoutFileDoesNothing()
{
    m_rig->addApplication();
    m_rig->addLoader();
    DialogUpgrade dialog;
    dialog.upgradeButton()->click();
    QCOMPARE(m_rig->backend.enumerateCount(), 0); // not even the walk
    QVERIFY(m_rig->backend.records().isEmpty());
    QVERIFY(!dialog.isPending());
}

// The file dialog runs modally inside choose(), so once it returns the file is loaded and its
// debug lines are printed.
void tst_DialogUpgrade::chooseLoadsFile()
{
    DialogUpgrade dialog;
    // The dialog logs the size as six hex digits and a checksum built from the byte three from the
    // end followed by the byte four from the end, so with ...AB CD xx xx at the end the line reads
    // "FileCrc:0xCDABH".
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString::asprintf("File Size:0x%06XH", m_file.size())));
    QTest::ignoreMessage(QtDebugMsg,
        qPrintable(QString::asprintf(
            "FileCrc:0x%02X%02XH", quint8(m_file.at(m_file.size() - 3)), quint8(m_file.at(m_file.size() - 4)))));
    choose(dialog, m_path);
    QCOMPARE(m_answerer->seen.size(), 1);
    QCOMPARE(m_answerer->seen.first().title, QString("选择文件"));
    QCOMPARE(m_answerer->seen.first().filters, QStringList("*.fw"));
    // The dialog opens in the current directory, which init() set to the temporary folder.
    QCOMPARE(m_answerer->seen.first().directory, QDir::currentPath());
    QCOMPARE(dialog.pathEdit()->text(), m_path);
    QCOMPARE(dialog.filePath(), m_path);
    QCOMPARE(dialog.fileSize(), m_file.size());
    QVERIFY(m_answerer->texts("prompt").isEmpty());
}

void tst_DialogUpgrade::refusedChoiceForgetsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("prompt");
    // 0x800001 is one byte over 0x800000 (8 MiB), the smallest size refused for its size alone.
    QTest::newRow("over 8 MiB") << QByteArray(0x800001, 'M') << "文件大于8MB!";
    QTest::newRow("three bytes") << QByteArray("MVO") << "固件文件无效!";
    QTest::newRow("wrong magic") << QByteArray("XVO\x12\x00", 5) << "固件文件无效!";
    // chopped(1) drops the last byte, so the package's declared length runs one byte past the end
    // of the file.
    QTest::newRow("package past the end") << file({ constPackage(1, "abcdef") }).chopped(1) << "固件文件无效!";
    QTest::newRow("code image of 65536 bytes") << file({ codePackage(codeImage(0)) }) << "固件文件无效!";
}

// Each row loads a good file first and then a bad one, so the test shows that a refusal also
// forgets the earlier file.
void tst_DialogUpgrade::refusedChoiceForgetsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, prompt);
    m_rig->addApplication(std::make_shared<RebootingUnit>());
    m_rig->addLoader();
    DialogUpgrade dialog;
    choose(dialog, m_path);
    QCOMPARE(dialog.fileSize(), m_file.size());

    const QString second = writeFile("second.fw", bytes);
    // Only the oversized row logs this message, so it is expected only there.
    if (bytes.size() > 0x800000)
        QTest::ignoreMessage(QtDebugMsg, "file error:file size > 8MB");
    choose(dialog, second);
    QCOMPARE(dialog.pathEdit()->text(), second); // shows what was chosen
    QCOMPARE(m_answerer->texts("prompt"), QStringList(prompt));
    QCOMPARE(dialog.fileSize(), 0);

    // Neither the refused file nor the one before it is sent; the unit is not rebooted.
    dialog.upgradeButton()->click();
    QCOMPARE(m_rig->backend.enumerateCount(), 0);
    QVERIFY(m_rig->backend.records().isEmpty());
    QVERIFY(!dialog.isPending());
}

// Calls loadFile directly with a path that does not exist; the answerer closes the prompt, and the
// good file chosen before is dropped as well.
void tst_DialogUpgrade::unreadableFileIsForgotten()
{
    DialogUpgrade dialog;
    choose(dialog, m_path);
    QVERIFY(!dialog.loadFile(m_dir->filePath("gone.fw")));
    QCOMPARE(m_answerer->texts("prompt"), QStringList("无法读取文件!"));
    QCOMPARE(dialog.fileSize(), 0);
    QVERIFY(dialog.filePath().isEmpty());
}

// Cancelling the second choice keeps the edit text but clears the file path, so the later click
// starts nothing: not even one enumeration.
void tst_DialogUpgrade::cancelledChoiceLeavesEditText()
{
    DialogUpgrade dialog;
    choose(dialog, m_path);
    choose(dialog, QString());
    QCOMPARE(dialog.pathEdit()->text(), m_path);
    QVERIFY(dialog.filePath().isEmpty());
    dialog.upgradeButton()->click();
    QCOMPARE(m_rig->backend.enumerateCount(), 0);
}

void tst_DialogUpgrade::loaderPresentRunsAtOnce()
{
    // A loader that looks at the dialog whenever a report reaches it.
    struct WatchingLoader : FakeLoader
    {
        // Runs before each output report is passed on to the loader, so it sees the dialog
        // mid-transfer.
        std::function<void()> fn;
        void outputReport(const QByteArray& report) override
        {
            fn();
            FakeLoader::outputReport(report);
        }
    };
    // Installed as the rig's loader before addLoader, so the loader put on the bus is the watching
    // one.
    auto loader = std::make_shared<WatchingLoader>();
    m_rig->loader = loader;
    m_rig->addKeyboard();
    m_rig->addLoader();
    DialogUpgrade dialog;
    choose(dialog, m_path);

    bool buttonEnabledDuringRun = false;
    bool flagDuringRun = false;
    int reportsSeen = 0;
    loader->fn = [&] {
        ++reportsSeen;
        // OR-ed over every report, so a single sighting of an enabled button stays recorded.
        buttonEnabledDuringRun = buttonEnabledDuringRun || dialog.upgradeButton()->isEnabled();
        // Sampled at the first report only, which is the start of the run.
        if (reportsSeen == 1)
            flagDuringRun = UIGlobalConfig::getInstance()->getUpgradeFlag();
    };

    // State at the moment the success prompt shows: the run is over and closed.
    QByteArray closingAtPrompt;
    // Starts at -1 and true, so if the prompt never shows, the checks for 0 open connections and a
    // disabled button fail.
    int openAtPrompt = -1;
    bool buttonEnabledAtPrompt = true;
    m_answerer->onShown = [&](const ModalAnswerer::Seen&) {
        closingAtPrompt = m_rig->loader->closing;
        openAtPrompt = m_rig->backend.openConnections();
        buttonEnabledAtPrompt = dialog.upgradeButton()->isEnabled();
    };
    // The whole transfer and its success prompt run inside this click, which is why the checks
    // below need no QTRY.
    dialog.upgradeButton()->click();

    // The loader receives the code image from offset 0x10000 on, not the whole image.
    QCOMPARE(m_rig->loader->code, codeImage(9000, 0x21).mid(0x10000));
    QCOMPARE(m_rig->loader->constData, pattern(6000, 3));
    QCOMPARE(m_rig->loader->closing, QByteArray("ok"));
    QCOMPARE(m_answerer->texts("prompt"), QStringList("升级成功!"));
    QCOMPARE(m_answerer->seen.last().title, QString("  提示"));
    QCOMPARE(closingAtPrompt, QByteArray("ok"));
    // No connection is open when the prompt shows, so the device is closed before the user is
    // told.
    QCOMPARE(openAtPrompt, 0);
    QVERIFY(reportsSeen > 0);
    QVERIFY(!buttonEnabledDuringRun); // disabled while it ran
    QVERIFY(!buttonEnabledAtPrompt);
    QVERIFY(flagDuringRun); // pending from the start of the run
    QVERIFY(dialog.upgradeButton()->isEnabled());
    QCOMPARE(dialog.progressBar()->value(), 100);
    QVERIFY(!dialog.isPending());
    QVERIFY(!UIGlobalConfig::getInstance()->getUpgradeFlag());
    // A loader already on the bus means no reboot request is sent to any unit.
    QVERIFY(m_rig->backend.featureReports().isEmpty());
    // The run writes code.bin into the current directory, the temporary folder.
    QVERIFY(QFile::exists(QStringLiteral("code.bin")));
}

// The unit gets exactly one feature report equal to the bytes RebootingUnit counts, and no output
// report; the dialog then waits, pending, with the flag set and no connection open.
void tst_DialogUpgrade::runningUnitRebootsThenLoaderArrives()
{
    auto unit = std::make_shared<RebootingUnit>();
    m_rig->addKeyboard();
    m_rig->addApplication(unit);
    DialogUpgrade dialog;
    choose(dialog, m_path);

    dialog.upgradeButton()->click();
    QCOMPARE(unit->rebootRequests, 1);
    QCOMPARE(
        m_rig->backend.featureReports(UpgradeTestRig::AppPath), QList<QByteArray>({ QByteArray::fromHex("0055") }));
    QVERIFY(m_rig->backend.outputReports().isEmpty());
    QVERIFY(dialog.isPending());
    QVERIFY(UIGlobalConfig::getInstance()->getUpgradeFlag());
    QCOMPARE(m_rig->backend.openConnections(), 0);

    // The unit comes back as its loader: the transfer starts without another click.
    m_rig->backend.removeInterface(UpgradeTestRig::AppPath);
    m_rig->addLoader();
    dialog.deviceNotifier()->deliver(true, kArrival);
    // The arrival is handled asynchronously, so the result is polled for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->loader->closing, QByteArray("ok"), 10000);
    QCOMPARE(m_rig->loader->constData, pattern(6000, 3));
    QTRY_COMPARE_WITH_TIMEOUT(m_answerer->texts("prompt"), QStringList("升级成功!"), 10000);
    QVERIFY(!dialog.isPending());
    QVERIFY(!UIGlobalConfig::getInstance()->getUpgradeFlag());

    // Later arrivals only log.
    const int enumerations = m_rig->backend.enumerateCount();
    dialog.deviceNotifier()->deliver(true, kArrival);
    // Waiting two LoaderWaitMs covers any delayed second look the dialog would make after an
    // arrival.
    QTest::qWait(2 * DialogUpgrade::LoaderWaitMs);
    QCOMPARE(m_rig->backend.enumerateCount(), enumerations);
    int runs = 0;
    // Each run sends one command whose tag starts with "cxxx", so counting those tags shows that
    // exactly one run happened.
    for (const QByteArray& tag : qAsConst(m_rig->loader->commands))
        runs += tag.startsWith("cxxx");
    QCOMPARE(runs, 1);
}

void tst_DialogUpgrade::loaderInterfaceAppearsAfterTheUsbArrival()
{
    m_rig->addApplication(std::make_shared<RebootingUnit>());
    DialogUpgrade dialog;
    choose(dialog, m_path);
    dialog.upgradeButton()->click();
    QVERIFY(dialog.isPending());
    m_rig->backend.removeInterface(UpgradeTestRig::AppPath);

    // The USB device is announced before its HID interface is there: the dialog looks
    // at once and again a while later, and starts nothing.
    const int enumerations = m_rig->backend.enumerateCount();
    // The test expects at least two enumerations after one arrival: one at once and one later.
    // With no loader present, nothing starts and the dialog stays pending.
    dialog.deviceNotifier()->deliver(true, kArrival);
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->backend.enumerateCount() >= enumerations + 2, 10000);
    QVERIFY(!m_rig->loader->cxxx.seen);
    QVERIFY(dialog.isPending());
    // The loader is added with no further deliver(), and the transfer still starts, so the dialog
    // keeps looking after those first looks.
    m_rig->addLoader();
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->loader->closing, QByteArray("ok"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPending(), 10000);
}

// While nothing is pending, an arrival, a removal and a path without ids all cause no enumeration
// and no traffic.
void tst_DialogUpgrade::arrivalsWhileNotPendingStartNothing()
{
    m_rig->addLoader();
    DialogUpgrade dialog;
    choose(dialog, m_path);
    dialog.deviceNotifier()->deliver(true, kArrival);
    dialog.deviceNotifier()->deliver(false, kArrival);
    dialog.deviceNotifier()->deliver(true, QStringLiteral("no ids here"));
    QTest::qWait(2 * DialogUpgrade::LoaderWaitMs);
    QCOMPARE(m_rig->backend.enumerateCount(), 0);
    QVERIFY(m_rig->backend.records().isEmpty());
    QVERIFY(!dialog.isPending());
}

void tst_DialogUpgrade::failedRunStaysPendingAndRetriesOnArrival()
{
    // The loader is there but cannot be opened at first.
    m_rig->addLoader();
    // The loader's open fails at the click; the retry after the arrival succeeds, so the failure
    // does not persist.
    m_rig->backend.failOpen(UpgradeTestRig::LoaderPath, 1);
    DialogUpgrade dialog;
    choose(dialog, m_path);
    // The debug line the dialog prints when the open fails.
    QTest::ignoreMessage(QtDebugMsg, "HID OPEN error\n");
    dialog.upgradeButton()->click();
    QVERIFY(dialog.isPending());
    QVERIFY(UIGlobalConfig::getInstance()->getUpgradeFlag());
    QVERIFY(m_rig->backend.outputReports().isEmpty());
    // A failed open leaves the dialog pending and shows no prompt.
    QVERIFY(m_answerer->texts("prompt").isEmpty());

    dialog.deviceNotifier()->deliver(true, kArrival);
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->loader->closing, QByteArray("ok"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPending(), 10000);
}

// A running unit that never opens gets no reboot request, and the dialog neither waits nor sets
// the flag.
void tst_DialogUpgrade::unitThatCannotBeOpenedIsSkipped()
{
    m_rig->addApplication(std::make_shared<RebootingUnit>());
    m_rig->backend.failOpen(UpgradeTestRig::AppPath);
    DialogUpgrade dialog;
    choose(dialog, m_path);
    dialog.upgradeButton()->click();
    QVERIFY(m_rig->backend.featureReports().isEmpty());
    QVERIFY(!dialog.isPending());
    QVERIFY(!UIGlobalConfig::getInstance()->getUpgradeFlag());
}

// The loader refuses block 0 and closes with "er"; the 50 ms wait gives a queued prompt time to
// show, and none may.
void tst_DialogUpgrade::refusedBlockNoSuccessPrompt()
{
    m_rig->addLoader();
    m_rig->loader->refuseBlocks.insert(0);
    DialogUpgrade dialog;
    choose(dialog, m_path);
    dialog.upgradeButton()->click();
    QCOMPARE(m_rig->loader->closing, QByteArray("er"));
    QTest::qWait(50);
    QVERIFY(m_answerer->texts("prompt").isEmpty());
    QVERIFY(!dialog.isPending()); // the blocks went out: the run ended the waiting
}

// The dialog is destroyed while pending, inside the braces; its going away must clear the UI-wide
// upgrade flag.
void tst_DialogUpgrade::dialogGoingAwayClearsUpgradeFlag()
{
    m_rig->addApplication(std::make_shared<RebootingUnit>());
    {
        DialogUpgrade dialog;
        choose(dialog, m_path);
        dialog.upgradeButton()->click();
        QVERIFY(dialog.isPending());
        QVERIFY(UIGlobalConfig::getInstance()->getUpgradeFlag());
    }
    QVERIFY(!UIGlobalConfig::getInstance()->getUpgradeFlag());
}

// QTEST_MAIN creates the QApplication that the widgets and the answerer's activeModalWidget()
// need.
QTEST_MAIN(tst_DialogUpgrade)
#include "tst_DialogUpgrade.moc"
