/*
 * Builds a fresh main window for each test and checks how USB device changes reach its log and its
 * port list. LogCapture swaps in a Qt message handler that appends every log line to a list, so
 * each test triggers a notifier delivery, a pipe-fed monitor event or a HID scan and then searches
 * the captured lines. initTestCase loads the startup state once, init stops the title bar's scan
 * timer so timed scans cannot mix with the ones a test starts, and cleanup destroys the window.
 * The HID cases install a FakeHidBackend through HidBackendScope and afterwards compare how often
 * each path was opened.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/DeviceChangeNotifier.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "support/FakeHid.h"
#include "support/PipeUeventSource.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers HidInterfaceInfo with the meta-type system so QList<HidInterfaceInfo> can serve as a
// QTest data column in usbScan_data.
Q_DECLARE_METATYPE(HidInterfaceInfo)

// USB arrivals and removals reach the main window's log, from the platform's notifier
// and from the Linux monitor path with a stand-in event source.
class tst_MainWindowDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowWatchesFromTheStart();
    void changesAreLogged_data();
    void changesAreLogged();
    void monitorEventsReachTheLog();
    void replacedNotifierIsFreed();
    void usbScan_data();
    void usbScan();

private:
    // Created in init and destroyed in cleanup, so every test function and every data row gets its
    // own window.
    std::unique_ptr<DR43_MainWindow> m_window;
};

namespace {

// Points at the list of the LogCapture that is alive, and is null otherwise; only one capture at a
// time is supported, because a nested one would redirect it and the inner destructor would clear
// it.
QStringList* g_lines = nullptr;

// Ignores the message type and context; while no capture is active the text is dropped, and
// captured lines are not passed on to the previous handler.
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_lines)
        g_lines->append(text);
}

// Collects the log while it lives.
struct LogCapture
{
    LogCapture()
    {
        // The list pointer is set before the handler goes in, so the first message the handler
        // sees already has somewhere to go.
        g_lines = &lines;
        previous = qInstallMessageHandler(collect);
    }
    ~LogCapture()
    {
        // The old handler comes back before the pointer is cleared, so collect never runs against
        // a null list while it is still installed.
        qInstallMessageHandler(previous);
        g_lines = nullptr;
    }
    // Matches by case-sensitive substring, so a short key such as "in " also matches any line that
    // contains it anywhere; an empty capture gives false.
    bool has(const QString& text) const
    {
        for (const QString& l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

} // namespace

void tst_MainWindowDevices::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowDevices::init()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->titleBar()->scanTimer()->stop();
}

void tst_MainWindowDevices::cleanup()
{
    m_window.reset();
}

void tst_MainWindowDevices::windowWatchesFromTheStart()
{
    // The notifier exists right after construction and has the window as its QObject parent, so it
    // is destroyed with the window.
    QVERIFY(m_window->deviceNotifier() != nullptr);
    QCOMPARE(m_window->deviceNotifier()->parent(), m_window.get());
    // Whether this machine lets the monitor listen or not, RegisterDevice says so.
    LogCapture log;
    m_window->RegisterDevice();
    QVERIFY(log.has(QStringLiteral("RegisterDevice")));
    // The failure text must appear exactly when the notifier reports that it is not watching,
    // which makes the check hold on machines with or without a working monitor.
    QCOMPARE(log.has(QStringLiteral("注册USB设备通知失败")), !m_window->deviceNotifier()->isWatching());
}

void tst_MainWindowDevices::changesAreLogged_data()
{
    QTest::addColumn<bool>("arrived");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");
    // Vendor and product ids are taken from the VID_ and PID_ fields whether the segments are
    // split by '#' or by backslashes; the removal row shows lowercase hex such as 04b4 logged in
    // upper case as 04B4.
    QTest::newRow("arrival, # separators")
        << true << QStringLiteral("\\\\?\\HID#VID_6666&PID_1234#7&2a3b&0&0000#{4d1e55b2}")
        << QStringList { QStringLiteral("设备插入"), QStringLiteral("in 6666 1234") };
    QTest::newRow("arrival, backslashes") << true << QStringLiteral("\\\\?\\HID\\VID_6666&PID_1234\\7&2a3b")
                                          << QStringList { QStringLiteral("in 6666 1234") };
    QTest::newRow("removal") << false << QStringLiteral("USB#VID_04b4&PID_f13a#5")
                             << QStringList { QStringLiteral("设备移除"), QStringLiteral("out 04B4 F13A") };
    // A path with no VID_ or PID_ field must log nothing about an arrival.
    QTest::newRow("no ids") << true << QStringLiteral("\\\\?\\STORAGE#Volume#{53f56307}") << QStringList {};
}

void tst_MainWindowDevices::changesAreLogged()
{
    QFETCH(bool, arrived);
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    LogCapture log;
    m_window->deviceNotifier()->deliver(arrived, name);
    for (const QString& line : lines)
        QVERIFY2(log.has(line), qPrintable(line));
    // Only the empty row reaches this branch, and it is an arrival, so the check covers only the
    // arrival text and the "in " prefix.
    if (lines.isEmpty()) {
        QVERIFY(!log.has(QStringLiteral("设备插入")));
        QVERIFY(!log.has(QStringLiteral("in ")));
    }
}

void tst_MainWindowDevices::monitorEventsReachTheLog()
{
    auto source = std::make_unique<PipeUeventSource>();
    // The raw pointer stays usable after the move because the notifier takes over the source and
    // the window owns the notifier until cleanup.
    PipeUeventSource* pipe = source.get();
    m_window->setDeviceNotifier(new UdevDeviceNotifier(std::move(source)));
    QVERIFY(m_window->deviceNotifier()->isWatching());
    LogCapture log;
    // Three events are sent: an add and a bind for the same device, then a removal whose short id
    // 4b4 must be logged padded as 04B4.
    QVERIFY(pipe->send("add 6666/1234/100\nbind 6666/1234/100\nremove 4b4/f13a/0\n"));
    // Waiting for the removal line, the last event sent, gives the monitor time to process the
    // earlier ones.
    QTRY_VERIFY_WITH_TIMEOUT(log.has(QStringLiteral("out 04B4 F13A")), 10000);
    QVERIFY(log.has(QStringLiteral("in 6666 1234")));
    int arrivals = 0;
    for (const QString& l : log.lines)
        arrivals += l.startsWith(QStringLiteral("in ")) ? 1 : 0;
    // The add and bind pair for one device must yield exactly one arrival line.
    QCOMPARE(arrivals, 1);
}

void tst_MainWindowDevices::replacedNotifierIsFreed()
{
    // QPointer turns null once the object it tracks is deleted, which shows that setDeviceNotifier
    // frees the old notifier at once.
    QPointer<DeviceChangeNotifier> first = m_window->deviceNotifier();
    auto* second = new DeviceChangeNotifier;
    m_window->setDeviceNotifier(second);
    QVERIFY(first.isNull());
    QCOMPARE(m_window->deviceNotifier(), second);
    LogCapture log;
    // Delivering through the new notifier still reaches the log, so the window is connected to the
    // replacement; a bare VID_&PID_ name with no path segments is enough.
    second->deliver(true, QStringLiteral("VID_0001&PID_0002"));
    QVERIFY(log.has(QStringLiteral("in 0001 0002")));
}

namespace {

// Builds one HID interface record with usage page 0xFF00 and the given usage, 1 by default; the
// rows differ only by path, ids and usage.
HidInterfaceInfo usbInterface(const QString& path, quint16 vid, quint16 pid, quint16 usage = 1)
{
    HidInterfaceInfo info;
    info.path = path;
    info.vendorId = vid;
    info.productId = pid;
    info.usagePage = 0xFF00;
    info.usage = usage;
    return info;
}

} // namespace

// The HID scan counts the unit's interfaces that open, and names them in the port list.
void tst_MainWindowDevices::usbScan_data()
{
    QTest::addColumn<QList<HidInterfaceInfo>>("present");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("opened");
    const HidInterfaceInfo unitA = usbInterface("/dev/hidraw1", 0x6666, 0x1234);
    const HidInterfaceInfo unitB = usbInterface("/dev/hidraw3", 0x6666, 0x1234);
    const HidInterfaceInfo mouse = usbInterface("/dev/hidraw0", 0x046D, 0xC077);
    const HidInterfaceInfo otherProduct = usbInterface("/dev/hidraw2", 0x6666, 0x1235);
    QTest::newRow("none") << QList<HidInterfaceInfo> {} << QStringList {} << QStringList {} << QStringList {};
    QTest::newRow("only other devices") << QList<HidInterfaceInfo> { mouse, otherProduct } << QStringList {}
                                        << QStringList {} << QStringList {};
    // Only 6666:1234 counts as the unit; the mouse and the 6666:1235 product are skipped, and
    // ports are named USB1, USB2 in the order the matching interfaces are listed.
    QTest::newRow("two units among others")
        << QList<HidInterfaceInfo> { mouse, unitA, otherProduct, unitB } << QStringList {}
        << QStringList { "USB1", "USB2" } << QStringList { unitA.path, unitB.path };
    // An interface that fails to open is left out of the list and out of the numbering, so unitB
    // becomes USB1.
    QTest::newRow("one unit cannot be opened") << QList<HidInterfaceInfo> { unitA, unitB } << QStringList { unitA.path }
                                               << QStringList { "USB1" } << QStringList { unitB.path };
    // Two records on one path with different usages give a single port and a single open.
    QTest::newRow("one interface, two usages")
        << QList<HidInterfaceInfo> { unitA, usbInterface(unitA.path, 0x6666, 0x1234, 2) } << QStringList {}
        << QStringList { "USB1" } << QStringList { unitA.path };
}

void tst_MainWindowDevices::usbScan()
{
    QFETCH(QList<HidInterfaceInfo>, present);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, opened);
    FakeHidBackend backend;
    // The scope installs the fake backend for the rest of this function, so the window's scan uses
    // it.
    HidBackendScope scope(&backend);
    for (const HidInterfaceInfo& info : present)
        backend.addInterface(info);
    for (const QString& path : failing)
        backend.failOpen(path);
    auto* combo = m_window->titleBar()->findChild<Combobox*>("m_portCombo");
    QVERIFY(combo);
    // A leftover entry checks that the scan replaces the list instead of adding to it.
    combo->addItem(QStringLiteral("COM3")); // an earlier list is replaced
    QSignalSpy refreshed(m_window->titleBar(), &WidgetTitle_2::evt_Combobox_refresh);
    LogCapture log;

    QCOMPARE(m_window->scanPorts(), ports.size());

    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, ports);
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(m_window->isUsbDeviceFound(), !ports.isEmpty());
    // The scan logs its count with two spaces after the equals sign; an empty scan logs 0.
    QVERIFY(log.has(QStringLiteral("m_index =  %1").arg(ports.size())));
    // Only the unit's interfaces are opened, and none stays open.
    for (const HidInterfaceInfo& info : present)
        if (!opened.contains(info.path) && !failing.contains(info.path))
            QCOMPARE(backend.openCount(info.path), 0);
    for (const QString& path : opened)
        QCOMPARE(backend.openCount(path), 1);
    // No connection is still open, so every interface the scan opened was closed again.
    QCOMPARE(backend.openConnections(), 0);
    int found = 0;
    for (const QString& l : log.lines)
        found += l.contains(QStringLiteral("find 6666 1234")) ? 1 : 0;
    // One find line is logged per interface that opened; a failed open logs none.
    QCOMPARE(found, opened.size());
}

QTEST_MAIN(tst_MainWindowDevices)
#include "tst_MainWindowDevices.moc"
