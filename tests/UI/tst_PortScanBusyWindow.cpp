#include "MainWindowTestSupport.h"

#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/PortProbe.h"
#include "UI/WidgetTitle_2.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTest>

#include <memory>
#include <optional>

// The real start-up path against the simulated unit on a pseudo-terminal while pages
// are built on the GUI thread: the port scan still finds the unit and the link comes up,
// and the pages built while the window idles wait until the link no longer waits.
class tst_PortScanBusyWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void findsTheUnitWhilePagesAreBuilt_data();
    void findsTheUnitWhilePagesAreBuilt();
    void idlePagesWaitForTheLink();

private:
    void startProgram();
    void holdWithPageBuilding();
    int probesReceived() const;
    bool unitReadCurrentMode() const;

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

namespace {

const int kIdlePages[] = { 1, 2, 7, 4, 5, 6 };

int builtIdlePages(const DR43_MainWindow& w)
{
    int built = 0;
    for (int index : kIdlePages)
        built += w.isPageBuilt(index) ? 1 : 0;
    return built;
}

} // namespace

void tst_PortScanBusyWindow::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there: only the serial probe finds it
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
}

void tst_PortScanBusyWindow::cleanup()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unit.clearLog();
}

void tst_PortScanBusyWindow::startProgram()
{
    m_unit.clearLog();
    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
}

int tst_PortScanBusyWindow::probesReceived() const
{
    int count = 0;
    for (const SimUnit::Received& r : m_unit.received())
        count += !r.viaTcp && r.bytes == PortProbe::probeFrame() ? 1 : 0;
    return count;
}

bool tst_PortScanBusyWindow::unitReadCurrentMode() const
{
    const RegisterTable::Address a = RegisterTable::address(622);
    for (const SimUnit::Received& r : m_unit.received())
        if (r.bytes.size() > 5 && quint8(r.bytes.at(3)) == 0xB0 && quint8(r.bytes.at(4)) == a.module
            && quint8(r.bytes.at(5)) == a.function)
            return true;
    return false;
}

// Builds and draws the idle pages over and over without letting the event loop run,
// until the unit has had the probe and the probe's answer time is over: the deadline
// and the answer then wait for the event loop together.
void tst_PortScanBusyWindow::holdWithPageBuilding()
{
    QElapsedTimer held;
    held.start();
    int step = 0;
    while ((probesReceived() == 0 || held.elapsed() <= PortProbe::SerialAnswerMs) && held.elapsed() < 30000) {
        QWidget* page = m_window->page(kIdlePages[step++ % 6]);
        QPixmap sink(page->size().isEmpty() ? QSize(DR43_MainWindow::DesignWidth, 600) : page->size());
        page->render(&sink);
    }
    QVERIFY2(probesReceived() > 0, "the probe did not leave while the thread was held");
}

void tst_PortScanBusyWindow::findsTheUnitWhilePagesAreBuilt_data()
{
    QTest::addColumn<bool>("scanAtOnce");
    QTest::newRow("scan started by its timer") << false;
    QTest::newRow("scan started at once") << true;
}

void tst_PortScanBusyWindow::findsTheUnitWhilePagesAreBuilt()
{
    QFETCH(bool, scanAtOnce);
    startProgram();
    WidgetTitle_2* title = m_window->titleBar();
    if (scanAtOnce)
        QVERIFY(QMetaObject::invokeMethod(title, "on_timeout_sacnCom", Qt::DirectConnection));
    else
        QTRY_VERIFY_WITH_TIMEOUT(title->isScanning(), 20000);
    QVERIFY(title->isScanning());
    holdWithPageBuilding();

    QTRY_VERIFY_WITH_TIMEOUT(title->isConnected(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReadCurrentMode(), 30000);
    QCOMPARE(probesReceived(), 1);
}

void tst_PortScanBusyWindow::idlePagesWaitForTheLink()
{
    // The idle building on its own: no page may be built while the scan, the connection
    // or the read-all waits for the unit.
    int builtWhileWaiting = 0;
    bool sawWaiting = false;
    int lastBuilt = -1;
    bool lastWaiting = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const bool waiting = m_window->isLinkWaiting();
        const int built = builtIdlePages(*m_window);
        sawWaiting = sawWaiting || waiting;
        if (waiting && lastWaiting && built != lastBuilt)
            ++builtWhileWaiting;
        lastWaiting = waiting;
        lastBuilt = built;
    });
    startProgram();
    watch.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->idlePagesReady(), 60000);
    watch.stop();
    QVERIFY(sawWaiting);
    QVERIFY(!m_window->isLinkWaiting());
    QVERIFY(unitReadCurrentMode());
    QCOMPARE(builtWhileWaiting, 0);
    QCOMPARE(probesReceived(), 1);
}

QTEST_MAIN(tst_PortScanBusyWindow)
#include "tst_PortScanBusyWindow.moc"
