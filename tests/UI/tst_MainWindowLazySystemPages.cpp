/*
 * Checks that the lazily built system page (index 8) and the wireless page end up the same whether
 * they are built with the window or later. Each case feeds unit reports through on_updateUi using
 * the helpers in the anonymous namespace. observe() then turns a window into text lines: the
 * control tree, pixel hashes, page values, window limits, password probes and relayed requests.
 * Two windows can then be compared line by line. Requests are caught from evt_dataChanged into
 * m_relayed, which relayed() drains and frees. Other cases check navigation placement and focus
 * order, building while the shown window idles, and that reports for an unopened page do not pile
 * up without end.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetSystem.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetWireless.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/RadioButton.h"
#include "UI/Widgets/Slider.h"
#include "config/GlobalState.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using Steps = std::function<void(DR43_MainWindow*)>;
// Registers the step function type with Qt's meta-type system, which QTest::addColumn and QFETCH
// need to carry Steps as a data column.
Q_DECLARE_METATYPE(Steps)

using MainWindowTest::report;

// The system and wireless pages are built on first use or while the shown window idles.
// What reaches them before must come out as if they had been built with the window: each
// case runs the same steps on a window whose two pages were built first and on one whose
// pages are built only afterwards, and compares what the pages show and hold, what the
// window keeps and what it sends or writes back (backup, store, mode file).
class tst_MainWindowLazySystemPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void neitherPageIsBuiltAtStart();
    void lateBuildLooksAsIfBuiltAtStart_data();
    void lateBuildLooksAsIfBuiltAtStart();
    void readBacksAreTheSameBeforeAndAfterTheBuild();
    void navigationBuildsThePageInItsPlace_data();
    void navigationBuildsThePageInItsPlace();
    void pagesAreBuiltWhileTheShownWindowIdles();
    void aWindowThatNeverIdlesKeepsABoundedList();

private:
    QStringList observe(bool buildFirst, const Steps& steps);
    std::unique_ptr<DR43_MainWindow> makeWindow();
    QStringList relayed();
    // Requests the window emitted through evt_dataChanged, kept in emission order; the test owns
    // them, and relayed() and cleanup() delete them.
    QList<RequestData*> m_relayed;
    QTemporaryDir m_dir;
    // Emplaced in initTestCase once m_dir is known to be valid, and kept for the whole run.
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
};

namespace {

// Encodes the low 16 bits of v little-endian: u16(300) gives the bytes 2C 01 and u16(12) gives 0C
// 00; higher bits are dropped.
QByteArray u16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

// Delivers a report built from id, function and payload to the window through on_updateUi, exactly
// as an incoming unit answer.
void report(DR43_MainWindow* w, int id, int function, const QByteArray& payload)
{
    w->on_updateUi(report(id, function, payload));
}

// Reports a name for each of the 16 mode slots under id 620, with the slot as function: prefix
// "Mode" gives Mode0 to Mode15.
void modeNames(DR43_MainWindow* w, const QByteArray& prefix)
{
    for (int slot = 0; slot < 16; ++slot)
        report(w, 620, slot, prefix + QByteArray::number(slot));
}

// What a read-all reports of the system values, in the unit's order.
void systemReadAll(DR43_MainWindow* w)
{
    modeNames(w, "Mode");
    report(w, 623, 0, u16(12));
    report(w, 624, 0, QByteArray("135246"));
    report(w, 625, 0, QByteArray("9753"));
    report(w, 627, 0, u16(60));
    report(w, 626, 0, u16(70)); // over the limit: shown at 60
    report(w, 629, 0, u16(75));
    report(w, 628, 0, u16(30));
    // This value is what the idle case later reads back as the system page's limit(2).
    report(w, 631, 0, u16(90));
    report(w, 630, 0, u16(40));
    report(w, 641, 0, u16(1));
    report(w, 642, 0, u16(1));
    // The bytes 05 00 read little-endian as 5, which the navigation and idle cases expect back as
    // the current mode; it comes last, after the names it selects from.
    report(w, 622, 0, QByteArray::fromHex("0500"));
}

// Five records of five bytes each, reported under id 650 function 1 by the cases that fill the
// wireless page.
QByteArray wirelessRecords()
{
    // Positions 1, 2 and 4 paired, 3 not; the fourth record names position 1, unpaired.
    return QByteArray::fromHex("0105393001"
                               "020a620401"
                               "0307100000"
                               "0102020000"
                               "04001b0001");
}

// Looks the switch up by object name among all of the title bar's descendants; findChild returns
// null when no child has that name.
PushButtonSwitch* languageSwitch(DR43_MainWindow* w, const char* name)
{
    return w->titleBar()->findChild<PushButtonSwitch*>(QLatin1String(name));
}

// Formats a rectangle as "x,y wxh", e.g. QRect(10, 20, 300, 40) gives "10,20 300x40".
QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A scroll area's own parts (viewport, bars, headers) are laid out as Qt sees fit: the
// pixels show what they do.
bool insideScrollArea(QWidget* widget, QWidget* page)
{
    // Walks from the widget's parent up to, but not including, the page, so a direct child of the
    // page is never skipped; a scroll area itself is kept, and only what lies inside it is
    // skipped.
    for (QWidget* w = widget->parentWidget(); w && w != page; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(w))
            return true;
    return false;
}

// Every control of a page in creation order: class, name, enabled, shown, place, and what it
// shows.
QStringList controlsFace(QWidget* page)
{
    // The first line holds the page's own geometry and hidden flag, so a page placed or hidden
    // differently shows up even when every control matches.
    QStringList face;
    face << QStringLiteral("page %1 %2").arg(rect(page->geometry())).arg(page->isHidden());
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // Top-level children such as popups are left out, as are the parts inside a scroll area,
        // whose layout is covered by the pixel hash instead.
        if (child->isWindow() || insideScrollArea(child, page))
            continue;
        // isVisibleTo(page) rather than isVisible() gives the same value whether or not the page
        // itself is on screen at that moment.
        QString line = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(QLatin1String(child->metaObject()->className()), child->objectName())
                           .arg(child->isEnabled())
                           .arg(child->isVisibleTo(page))
                           .arg(rect(child->geometry()));
        // The casts are not exclusive: a widget matching several of these types gets each matching
        // suffix, in this order.
        if (auto* label = qobject_cast<QLabel*>(child))
            line += " text " + label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            line += " text " + edit->text();
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            line += QStringLiteral(" text %1 checked %2").arg(button->text()).arg(button->isChecked());
        if (auto* toggle = qobject_cast<PushButtonSwitch*>(child))
            line += QStringLiteral(" value %1").arg(toggle->getValue());
        if (auto* slider = qobject_cast<Slider*>(child))
            line += QStringLiteral(" slider %1").arg(double(slider->getValue()));
        if (auto* combo = qobject_cast<QComboBox*>(child)) {
            line += QStringLiteral(" current %1").arg(combo->currentIndex());
            for (int i = 0; i < combo->count(); ++i)
                line += " | " + combo->itemText(i);
        }
        // Cells are listed row by row; an empty cell still adds an empty field, so later cells
        // keep their positions.
        if (auto* table = qobject_cast<QTableWidget*>(child))
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    line += " | " + (table->item(row, column) ? table->item(row, column)->text() : QString());
        face << line;
    }
    return face;
}

// Whether the page takes a password now (the probes run the same on both windows).
QStringList passwordProbes(WidgetSystem* page)
{
    using SystemPageTest::child;
    // One login path: the entry that takes the text, the slot that logs in, and the control whose
    // enabled state shows the result.
    struct Probe
    {
        const char* what;
        const char* entry;
        void (WidgetSystem::*login)();
        const char* opened; // enabled once the password is taken
    };
    const Probe probes[] = { { "system", "m_le_Sys_Password", &WidgetSystem::on_Login_System, "m_radbtn_User" },
        { "lock", "m_le_Old_Lock_Password", &WidgetSystem::on_Login, "m_le_New_Lock_Password" } };
    QStringList face;
    // The two texts are the values systemReadAll reports under 624 and 625, so the probes show
    // whether those reports reached the page; each text is tried on both logins, giving four lines
    // in a fixed order.
    for (const char* text : { "135246", "9753" })
        for (const Probe& probe : probes) {
            child<LineEdit>(page, probe.entry)->setText(QLatin1String(text));
            (page->*probe.login)();
            face << QStringLiteral("%1 login %2: %3 %4")
                        .arg(QLatin1String(probe.what), QLatin1String(text))
                        .arg(child<QWidget>(page, probe.opened)->isEnabled())
                        .arg(SystemPageTest::answerPrompt(page));
        }
    return face;
}

QStringList pagesFace(DR43_MainWindow* w)
{
    // As the user finds them: each opened in turn.
    WidgetSystem* system = w->systemPage();
    QStringList face;
    // Index 8 is the system page; each page is opened by emitting its navigation button's clicked
    // signal, which builds it if needed, and processEvents lets what that queues run before the
    // page is read.
    for (int index : { 8, int(DR43_MainWindow::WirelessPageIndex) }) {
        emit w->pageButtons().at(index)->clicked(false);
        QCoreApplication::processEvents();
        face << controlsFace(w->page(index));
        // The grab is reduced to its size and a SHA-1 of its raw bytes, so a single differing
        // pixel changes the line without keeping the image.
        const QImage pixels = w->page(index)->grab().toImage();
        face << QStringLiteral("pixels %1x%2 %3")
                    .arg(pixels.width())
                    .arg(pixels.height())
                    .arg(QString::fromLatin1(QCryptographicHash::hash(
                        QByteArray::fromRawData(
                            reinterpret_cast<const char*>(pixels.constBits()), int(pixels.sizeInBytes())),
                        QCryptographicHash::Sha1)
                                                 .toHex()));
    }
    // Values from the system page's accessors, then the window's own copy of the three limits, so
    // a value that reached only one side shows as a difference.
    face << QStringLiteral("system language %1 mode %2 limits %3 %4 %5 key %6")
                .arg(system->language())
                .arg(system->currentMode())
                .arg(system->limit(0))
                .arg(system->limit(1))
                .arg(system->limit(2))
                .arg(system->autoKey());
    face << "entries " + system->modeEntries().join(QLatin1Char('|'));
    face << QStringLiteral("window limits %1 %2 %3")
                .arg(w->volumeLimit(0))
                .arg(w->volumeLimit(1))
                .arg(w->volumeLimit(2));
    // The access point held by the global settings, which the system page must agree with on both
    // windows.
    face << QStringLiteral("unit at %1:%2").arg(tcpIpAddress()).arg(tcpPort());
    face << passwordProbes(system);
    return face;
}

// What the window writes back of its pages: the store, a backup file, the mode file.
QStringList readBacks(DR43_MainWindow* w, const QString& backupPath)
{
    QStringList face;
    // The store is refreshed from the window before it is read.
    w->m_SaveModeFile_Init();
    face << "store " + QString::fromLatin1(PageRecordTransfer::backupOf(g_pageRecords.bytes).toHex());
    // Removing the file first means a save that fails reads back as "backup opened 0" rather than
    // finding an earlier run's bytes.
    QFile::remove(backupPath);
    w->on_saveFile(backupPath);
    QFile file(backupPath);
    face << QStringLiteral("backup opened %1").arg(file.open(QIODevice::ReadOnly));
    face << "backup " + QString::fromLatin1(file.readAll().toHex());
    // modeFileContent is read only after on_cacheModeFile has rebuilt the mode-file caches.
    w->on_cacheModeFile();
    face << "mode file " + QString::fromLatin1(w->modeFileContent().toHex());
    return face;
}

} // namespace

void tst_MainWindowLazySystemPages::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    // The settings folder is placed only once the temporary folder is known to exist.
    QVERIFY(m_dir.isValid());
    m_settingsFolder.emplace(m_dir.path());
}

void tst_MainWindowLazySystemPages::cleanup()
{
    // Requests a case left undrained are freed here, and g_isOnline is reset so the next case
    // starts offline.
    qDeleteAll(m_relayed);
    m_relayed.clear();
    MainWindowTest::removeLanguageFile();
    g_isOnline = false;
}

std::unique_ptr<DR43_MainWindow> tst_MainWindowLazySystemPages::makeWindow()
{
    // Each window starts outside Disco mode, whatever an earlier case left behind.
    g_isDiscoMode = false;
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // Pages appear here only when asked for, however long a loaded machine takes.
    w->setPagesBuiltWhenIdle(false);
    // Each emitted request is appended to m_relayed; the connection ends when the window is
    // destroyed.
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) { m_relayed << d; });
    return w;
}

QStringList tst_MainWindowLazySystemPages::relayed()
{
    // The count line comes first, so two faces with different numbers of sends differ at once.
    QStringList face;
    face << QStringLiteral("sent %1").arg(m_relayed.size());
    for (RequestData* d : qAsConst(m_relayed))
        face << QStringLiteral("sent %1 %2 %3 %4")
                    .arg(d->id)
                    .arg(d->command)
                    .arg(d->function)
                    .arg(QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(d->payload), d->payloadLength).toHex()));
    // Draining the list makes each call report only what was sent since the previous call; the
    // payloads are already in the text, so nothing is lost by freeing them here.
    qDeleteAll(m_relayed);
    m_relayed.clear();
    return face;
}

QStringList tst_MainWindowLazySystemPages::observe(bool buildFirst, const Steps& steps)
{
    auto w = makeWindow();
    // Asking for both pages builds them before any step; this is the reference window.
    if (buildFirst) {
        w->page(8);
        w->page(DR43_MainWindow::WirelessPageIndex);
    }
    steps(w.get());
    QStringList face;
    // The late window must still have neither page built after its steps, or the comparison would
    // not cover a late build; the reference gets the fixed "0 0", so this line matches only then.
    if (!buildFirst)
        face << QStringLiteral("built before they were needed: %1 %2")
                    .arg(w->isPageBuilt(8))
                    .arg(w->isPageBuilt(DR43_MainWindow::WirelessPageIndex));
    else
        face << QStringLiteral("built before they were needed: 0 0");
    // Sends made by the steps come first, then the face, then what opening the pages sent, so
    // sends before and after opening are told apart.
    face << relayed();
    face << pagesFace(w.get()) << relayed();
    w.reset();
    // Removes the language file the English cases may save, so the second window does not start
    // from the first one's language.
    MainWindowTest::removeLanguageFile();
    return face;
}

void tst_MainWindowLazySystemPages::neitherPageIsBuiltAtStart()
{
    // The address and port set below are expected to be replaced by these environment values when
    // the window is made, even though neither page is built then.
    const ScopedEnv unitAddress("V9PC_UNIT_ADDRESS", "127.0.0.9");
    const ScopedEnv unitPort("V9PC_UNIT_PORT", "4321");
    setTcpIpAddress(QStringLiteral("10.0.0.1"));
    QVERIFY(setTcpPort(1));
    auto w = makeWindow();
    QVERIFY(!w->isPageBuilt(8));
    QVERIFY(!w->isPageBuilt(DR43_MainWindow::WirelessPageIndex));
    // The unit's access point is the system page's, as when the page was built at start.
    const QString address = tcpIpAddress();
    const int port = tcpPort();
    // systemPage() builds the page on demand; its address and port entries must show the same
    // values as when it was built at start.
    auto* entry = SystemPageTest::child<LineEdit>(w->systemPage(), "m_le_IpAddr");
    QCOMPARE(address, QStringLiteral("127.0.0.9"));
    QCOMPARE(port, 4321);
    QCOMPARE(entry->text(), QStringLiteral("127.0.0.9"));
    QCOMPARE(SystemPageTest::child<LineEdit>(w->systemPage(), "m_le_Port")->text(), QStringLiteral("4321"));
}

void tst_MainWindowLazySystemPages::lateBuildLooksAsIfBuiltAtStart_data()
{
    QTest::addColumn<Steps>("steps");
    // A window that gets no report at all must still look the same.
    QTest::newRow("nothing") << Steps([](DR43_MainWindow*) {});
    QTest::newRow("system read-all") << Steps(systemReadAll);
    QTest::newRow("system read-all twice, other values") << Steps([](DR43_MainWindow* w) {
        systemReadAll(w);
        modeNames(w, "Again");
        report(w, 627, 0, u16(20));
        report(w, 641, 0, u16(0));
        report(w, 642, 0, u16(0));
        report(w, 624, 0, QByteArray("000000"));
    });
    // The current mode arrives before any name it would select from; the late page must end up as
    // the prebuilt one did.
    QTest::newRow("current mode before the names") << Steps([](DR43_MainWindow* w) {
        report(w, 622, 0, QByteArray::fromHex("0900"));
        modeNames(w, "Late");
    });
    // Slot 3 is renamed after all 16 names are in, then mode 3 is selected, so the late page must
    // hold the renamed entry.
    QTest::newRow("a name after the list was refilled") << Steps([](DR43_MainWindow* w) {
        modeNames(w, "First");
        report(w, 620, 3, QByteArray("Changed"));
        report(w, 622, 0, QByteArray::fromHex("0300"));
    });
    // Two current modes with no names reported, 0x0007 and 0x00ff, then a name for slot 16, past
    // the 16 slots modeNames fills; the late page must treat each as the prebuilt one does.
    QTest::newRow("current mode out of range") << Steps([](DR43_MainWindow* w) {
        report(w, 622, 0, QByteArray::fromHex("0700"));
        report(w, 622, 0, QByteArray::fromHex("ff00"));
        report(w, 620, 16, QByteArray("Nope"));
    });
    // The order of limit and start-volume reports must give the same shown values whether the page
    // existed when they came or not.
    QTest::newRow("start volume under a limit that changes after") << Steps([](DR43_MainWindow* w) {
        report(w, 627, 0, u16(50));
        report(w, 626, 0, u16(70));
        report(w, 627, 0, u16(84));
        report(w, 630, 0, u16(99));
    });
    // Calls the slot directly, without the title bar switch the next rows use.
    QTest::newRow("English") << Steps([](DR43_MainWindow* w) { w->on_languageChangEnglish(); });
    // The user's way: the title bar's switches, which change the translation first.
    QTest::newRow("values, then English, then Chinese") << Steps([](DR43_MainWindow* w) {
        systemReadAll(w);
        languageSwitch(w, "m_englishSwitch")->click();
        report(w, 622, 0, QByteArray::fromHex("0200"));
        languageSwitch(w, "m_chineseSwitch")->click();
    });
    QTest::newRow("English, then values") << Steps([](DR43_MainWindow* w) {
        languageSwitch(w, "m_englishSwitch")->click();
        systemReadAll(w);
        report(w, 650, 1, wirelessRecords());
    });
    QTest::newRow("Auto, then Manual") << Steps([](DR43_MainWindow* w) {
        w->modeButton(1)->click();
        w->modeButton(0)->click();
    });
    QTest::newRow("wireless, four positions")
        << Steps([](DR43_MainWindow* w) { report(w, 650, 1, wirelessRecords()); });
    // Function 1 fills all positions, functions 2 and 3 then change single ones, and the last
    // names a position that does not exist.
    QTest::newRow("wireless, four then one then a bad form") << Steps([](DR43_MainWindow* w) {
        report(w, 650, 1, wirelessRecords());
        report(w, 650, 2, QByteArray::fromHex("0320f40101"));
        report(w, 650, 3, QByteArray::fromHex("0401020301"));
        report(w, 650, 2, QByteArray::fromHex("0900000001")); // no such position
    });
    QTest::newRow("wireless, one then four") << Steps([](DR43_MainWindow* w) {
        report(w, 650, 2, QByteArray::fromHex("0420f40101"));
        report(w, 650, 1, wirelessRecords());
    });
    // The steps run on a shown and resized window; the short wait lets queued paint and layout
    // events run before the face is taken.
    QTest::newRow("shown, resized, values") << Steps([](DR43_MainWindow* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(1400, 852);
        systemReadAll(w);
        report(w, 650, 1, wirelessRecords());
        QTest::qWait(50);
    });
}

void tst_MainWindowLazySystemPages::lateBuildLooksAsIfBuiltAtStart()
{
    QFETCH(Steps, steps);
    // Both windows run the same steps; line i of one face must equal line i of the other.
    const QStringList built = observe(true, steps);
    const QStringList late = observe(false, steps);
    QCOMPARE(late.size(), built.size());
    // All differing pairs are collected and printed together, so one failure shows every mismatch
    // rather than only the first.
    QStringList differences;
    for (int i = 0; i < built.size(); ++i)
        if (late.at(i) != built.at(i))
            differences << "built: " + built.at(i) << "late:  " + late.at(i);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void tst_MainWindowLazySystemPages::readBacksAreTheSameBeforeAndAfterTheBuild()
{
    // The store, a backup and the mode file taken while the pages are not built, again once
    // they are, and on a window built with them: the same bytes, and a send-all sends the
    // same records.
    const QString path = m_dir.filePath(QStringLiteral("backup.dat"));
    // One face per run: run 0 never builds the pages, run 1 builds them after the reports but
    // before the read-backs, run 2 builds them before the reports.
    QStringList faces[3];
    MainWindowTest::ModalWatcher watcher; // the notices of the backup and the send-all
    for (int run = 0; run < 3; ++run) {
        auto w = makeWindow();
        if (run == 2) {
            w->page(8);
            w->page(DR43_MainWindow::WirelessPageIndex);
        }
        systemReadAll(w.get());
        report(w.get(), 650, 1, wirelessRecords());
        // Run 1 first checks that the reports alone did not build the system page.
        if (run == 1) {
            QVERIFY(!w->isPageBuilt(8));
            w->page(8);
            w->page(DR43_MainWindow::WirelessPageIndex);
        }
        faces[run] = readBacks(w.get(), path);
        // Run 0 must not have built either page, not even by taking the backup and mode file.
        if (run == 0)
            QVERIFY(!w->isPageBuilt(8) && !w->isPageBuilt(DR43_MainWindow::WirelessPageIndex));
        // Discards what was sent so far, so the face records only the send-all.
        relayed();
        w->on_PC_Send_Data();
        // The send-all completes later; waiting up to 20 seconds until isSendingAll() is false
        // lets every record be relayed.
        QTRY_VERIFY_WITH_TIMEOUT(!w->isSendingAll(), 20000);
        faces[run] << relayed();
        w.reset();
    }
    // Guards against the three runs agreeing only because none could write the backup.
    QVERIFY(faces[0].contains(QStringLiteral("backup opened 1")));
    for (int run : { 1, 2 }) {
        QCOMPARE(faces[run].size(), faces[0].size());
        for (int i = 0; i < faces[0].size(); ++i)
            QCOMPARE(faces[run].at(i), faces[0].at(i));
    }
}

void tst_MainWindowLazySystemPages::navigationBuildsThePageInItsPlace_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("system") << 8;
    QTest::newRow("wireless") << int(DR43_MainWindow::WirelessPageIndex);
}

void tst_MainWindowLazySystemPages::navigationBuildsThePageInItsPlace()
{
    QFETCH(int, index);
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    systemReadAll(w.get());
    // After a read-all on a shown window the page must still be unbuilt, so the click below is
    // what builds it.
    QVERIFY(!w->isPageBuilt(index));
    emit w->pageButtons().at(index)->clicked(false);
    QVERIFY(w->isPageBuilt(index));
    QWidget* page = w->page(index);
    QCOMPARE(w->currentWidget(), page);
    QVERIFY(page->isVisible());
    // Stacked where it stood at start: over the main output page, under the mode buttons.
    const QObjectList& children = w->children();
    // QObject::children() lists sibling widgets in stacking order, bottom first, so the two index
    // checks place the page above the main output page and below the first mode button.
    QVERIFY(children.indexOf(page) > children.indexOf(w->mainOutPut()));
    QVERIFY(children.indexOf(page) < children.indexOf(w->modeButton(0)));
    // Tab walks its controls where it did then: one run, followed by the mode buttons.
    QList<QWidget*> tabbing;
    // Walks the whole focus chain once, from the window back round to it, keeping only widgets
    // that accept focus.
    for (QWidget* at = w->nextInFocusChain(); at != w.get(); at = at->nextInFocusChain())
        if (at->focusPolicy() != Qt::NoFocus)
            tabbing << at;
    QList<int> ofPage;
    for (int i = 0; i < tabbing.size(); ++i)
        if (page->isAncestorOf(tabbing.at(i)))
            ofPage << i;
    QVERIFY(!ofPage.isEmpty());
    // The page's positions must be contiguous: positions 4, 5, 6 give 6 - 4 + 1 = 3, equal to the
    // count, while 4, 5, 7 give 4 against 3.
    QCOMPARE(ofPage.last() - ofPage.first() + 1, ofPage.size());
    // value() returns null past the end, so a page that closes the chain fails here instead of
    // reading outside the list.
    QCOMPARE(tabbing.value(ofPage.last() + 1), static_cast<QWidget*>(w->modeButton(0)));
    if (index == 8) {
        // 5 is the current mode systemReadAll reports last.
        QCOMPARE(w->systemPage()->currentMode(), 5);
        // Its signals reach the window: a limit lowers the window's.
        SystemPageTest::child<Slider>(w->systemPage(), "m_slider_Music_Limit")->evt_valueChanged(33.0f);
        QTRY_COMPARE_WITH_TIMEOUT(w->volumeLimit(0), 33, 20000);
    } else {
        // Shown, it asks the unit for its positions.
        QVERIFY(m_relayed.size() >= 1);
        QCOMPARE(m_relayed.last()->id, 650);
        QCOMPARE(int(m_relayed.last()->command), int(RequestData::Read));
    }
}

void tst_MainWindowLazySystemPages::pagesAreBuiltWhileTheShownWindowIdles()
{
    auto w = makeWindow();
    // Turns idle building back on, which makeWindow switched off, before any report arrives.
    w->setPagesBuiltWhenIdle(true);
    systemReadAll(w.get());
    report(w.get(), 650, 2, QByteArray::fromHex("0320f40101"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Waits up to 60 seconds for the idle building to finish.
    QTRY_VERIFY_WITH_TIMEOUT(w->idlePagesReady(), 60000);
    QVERIFY(w->isPageBuilt(8));
    QVERIFY(w->isPageBuilt(DR43_MainWindow::WirelessPageIndex));
    // Building while idle must leave both pages hidden and page 0 current, while the reports taken
    // before showing are applied.
    QVERIFY(w->systemPage()->isHidden());
    QVERIFY(w->wirelessPage()->isHidden());
    QCOMPARE(w->currentWidget(), static_cast<QWidget*>(w->page(0)));
    QCOMPARE(w->systemPage()->currentMode(), 5);
    QCOMPARE(w->systemPage()->limit(2), 90);
    QCOMPARE(w->wirelessPage()->channelEdit(3)->text(), QStringLiteral("67"));
    QCOMPARE(w->wirelessPage()->frequencyDisplay(3)->text(), QStringLiteral("50.0"));
    const QStringList sent = relayed();
    // Building while idle sends nothing to the unit: relayed() starts with the count line.
    QCOMPARE(sent.first(), QStringLiteral("sent 0"));
}

void tst_MainWindowLazySystemPages::aWindowThatNeverIdlesKeepsABoundedList()
{
    // Reports without end for a page nobody opens: the page is built to take them rather
    // than the list growing, and shows the last.
    auto w = makeWindow();
    // Sends current-mode reports cycling through 0 to 15, at most 1000, and stops at the first one
    // after which isPageBuilt(8) is true.
    for (int i = 0; i < 1000 && !w->isPageBuilt(8); ++i)
        report(w.get(), 622, 0, u16(i % 16));
    QVERIFY(w->isPageBuilt(8));
    // Once built, the page takes reports directly, so 11 becomes its current mode.
    report(w.get(), 622, 0, u16(11));
    QCOMPARE(w->systemPage()->currentMode(), 11);
    // Only system reports arrived, so the wireless page stays unbuilt.
    QVERIFY(!w->isPageBuilt(DR43_MainWindow::WirelessPageIndex));
}

QTEST_MAIN(tst_MainWindowLazySystemPages)
#include "tst_MainWindowLazySystemPages.moc"
