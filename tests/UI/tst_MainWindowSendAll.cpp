/*
 * Checks DR43_MainWindow::on_PC_Send_Data, which sends the page-record store as eight writes of
 * parameter 635 between a heartbeat-off and a heartbeat-on on function 16. record() hooks
 * evt_dataChanged and evt_systemFunc, logs each outgoing item with its elapsed time in m_out, and
 * deletes it after reading. The first two tests watch only those signals with the title bar's scan
 * timer stopped. blocksReachTheUnit wires the window to a real device link and a SimUnit and
 * inspects the serial frames the unit received. init refills the store with seed 1, so each test
 * starts from the same bytes.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetTitle_2.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/UIGlobalConfig.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

// Sending every page record to the unit: the heartbeat paused around eight block writes
// of parameter 635 on their schedule, the store as it was at the call, one run at a time.
class tst_MainWindowSendAll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scheduleAtTheWindow();
    void secondCallWhileRunningIsIgnored();
    void blocksReachTheUnit();

private:
    // One sent item. The system flag tells which meaning code and value carry, and payload stays
    // empty for system functions.
    struct Out
    {
        qint64 ms;
        bool system;
        int code; // system function, or the block number of a write
        int value; // heartbeat switch value, or the payload length
        QByteArray payload;
    };
    void record(DR43_MainWindow* window);
    static void fillStore(int seed);
    static QList<int> expectedGaps();

    std::unique_ptr<DR43_MainWindow> m_window;
    QElapsedTimer m_clock;
    QList<Out> m_out;
};

void tst_MainWindowSendAll::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    // Registered with Qt's meta-type system by name, which queued signal connections need for this
    // pointer type.
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
}

void tst_MainWindowSendAll::init()
{
    m_out.clear();
    fillStore(1);
}

void tst_MainWindowSendAll::cleanup()
{
    m_window.reset();
}

void tst_MainWindowSendAll::fillStore(int seed)
{
    // Byte i is (i*31 + seed) & 0xFF. With seed 1 that gives 1, 32, 63, and so on, wrapping so
    // that i = 9 gives 280 & 0xFF = 24.
    for (int i = 0; i < PageRecords::Size; ++i)
        g_pageRecords.bytes[i] = static_cast<uint8_t>((i * 31 + seed) & 0xFF);
}

QList<int> tst_MainWindowSendAll::expectedGaps()
{
    QList<int> gaps;
    int before = 0;
    // Each gap is a schedule row's time minus the row before, with the first measured from 0. Rows
    // at 180 and 500 ms would give gaps of 180 and 320.
    for (const auto& row : PageRecordTransfer::sendSchedule()) {
        gaps << row.atMs - before;
        before = row.atMs;
    }
    return gaps;
}

void tst_MainWindowSendAll::record(DR43_MainWindow* window)
{
    m_clock.start();
    connect(window, &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) {
        // The first payload byte is taken as the block number and the payload length as the value.
        // The bytes are copied before the request is deleted.
        m_out << Out { m_clock.elapsed(), false, d->u8(0), d->payloadLength,
            QByteArray(reinterpret_cast<const char*>(d->payload), d->payloadLength) };
        // A failing QCOMPARE here returns from the lambda only. The failure is still recorded
        // against the running test.
        QCOMPARE(d->id, 635);
        QCOMPARE(d->kind, 7);
        QCOMPARE(d->command, RequestData::Write);
        delete d;
    });
    connect(window, &DR43_MainWindow::evt_systemFunc, this, [this](SystemData* d, bool isEmit) {
        QCOMPARE(isEmit, false);
        m_out << Out { m_clock.elapsed(), true, d->functionCode, d->value(), QByteArray() };
        delete d;
    });
}

void tst_MainWindowSendAll::scheduleAtTheWindow()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->titleBar()->scanTimer()->stop();
    record(m_window.get());
    // Snapshot of the store at the moment of the call. The refill with seed 77 right after proves
    // the blocks are built from this copy, not from the live store.
    const QByteArray atCall(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
    m_window->on_PC_Send_Data();
    QVERIFY(m_window->isSendingAll());
    fillStore(77); // later changes of the store are not sent
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSendingAll(), 30000);
    // Ten items: heartbeat off, eight blocks, heartbeat on.
    QCOMPARE(m_out.size(), 10);
    QVERIFY(m_out.first().system);
    QCOMPARE(m_out.first().code, 16);
    QCOMPARE(m_out.first().value, 0);
    QVERIFY(m_out.last().system);
    QCOMPARE(m_out.last().code, 16);
    QCOMPARE(m_out.last().value, 1);
    // Blocks go out in the order 0, 1, 3, 4, 5, 8, 6, 7, with the payload lengths listed beside
    // them, each matched to blockPayload of the snapshot.
    const QList<int> blocks { 0, 1, 3, 4, 5, 8, 6, 7 };
    const QList<int> lengths { 118, 166, 56, 50, 246, 246, 246, 246 };
    const QList<int> gaps = expectedGaps();
    qint64 before = m_out.first().ms;
    for (int i = 0; i < 8; ++i) {
        const Out& o = m_out[i + 1];
        QVERIFY(!o.system);
        QCOMPARE(o.code, blocks[i]);
        QCOMPARE(o.value, lengths[i]);
        QCOMPARE(o.payload,
            PageRecordTransfer::blockPayload(blocks[i], reinterpret_cast<const uint8_t*>(atCall.constData())));
        QCOMPARE(int(uint8_t(o.payload.at(1))), 0);
        // Never earlier than its gap after the one before (timers run late, not early).
        QVERIFY2(
            o.ms - before >= gaps[i] - 5, qPrintable(QStringLiteral("block %1 after %2 ms").arg(i).arg(o.ms - before)));
        before = o.ms;
    }
    // The heartbeat comes back on no earlier than the last block.
    QVERIFY(m_out.last().ms >= m_out[8].ms);
}

void tst_MainWindowSendAll::secondCallWhileRunningIsIgnored()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->titleBar()->scanTimer()->stop();
    record(m_window.get());
    m_window->on_PC_Send_Data();
    // The second call comes while the first is running, so the log still holds 10 items rather
    // than 20.
    m_window->on_PC_Send_Data();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSendingAll(), 30000);
    QCOMPARE(m_out.size(), 10);
    // Once the first has ended, another runs whole.
    m_out.clear();
    m_window->on_PC_Send_Data();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSendingAll(), 30000);
    QCOMPARE(m_out.size(), 10);
}

void tst_MainWindowSendAll::blocksReachTheUnit()
{
    SimUnit unit;
    QVERIFY(unit.start());
    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->titleBar()->scanTimer()->stop();
    AppStartup::connectMainWindow(m_window.get(), link);
    // The port is set after the window is wired to the link. The two relayed functions that follow
    // connect and then read everything, as the comment above says.
    UIGlobalConfig::getInstance()->setPortName(unit.serialPath());
    // As the connect button does: connect, then read everything.
    m_window->relaySystemFunc(new SystemData(4, 0), false);
    m_window->relaySystemFunc(new SystemData(6), false);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);

    // Parameter 635's module and function bytes are what identify its block frames below.
    const RegisterTable::Address a = RegisterTable::address(635);
    auto blockFrames = [&] {
        QList<SimUnit::Received> out;
        for (const SimUnit::Received& r : unit.received())
            if (r.bytes.size() > 7 && uint8_t(r.bytes[3]) == 0xB7 && uint8_t(r.bytes[4]) == a.module
                && uint8_t(r.bytes[5]) == a.function)
                out << r;
        return out;
    };
    // The read-all that follows a connect ends first, so the blocks have the link.
    QTRY_VERIFY_WITH_TIMEOUT(MainWindowTest::readAllEnded(unit), 60000);
    m_window->on_PC_Send_Data();
    QTRY_COMPARE_WITH_TIMEOUT(blockFrames().size(), 8, 30000);
    const QList<SimUnit::Received> frames = blockFrames();
    const QList<int> blocks { 0, 1, 3, 4, 5, 8, 6, 7 };
    const QList<int> lengths { 118, 166, 56, 50, 246, 246, 246, 246 };
    for (int i = 0; i < 8; ++i) {
        const QByteArray& f = frames[i].bytes;
        // Byte 2 is the payload length plus 4, and the frame is the payload plus 7. Block 0's 118
        // bytes give byte 2 = 122 and a 125-byte frame.
        QCOMPARE(int(uint8_t(f[2])), lengths[i] + 4);
        QCOMPARE(f.size(), lengths[i] + 7);
        QCOMPARE(int(uint8_t(f[6])), blocks[i]);
        QCOMPARE(int(uint8_t(f[7])), 0);
    }
    // The blocks leave 2.2 s apart from first to last on the schedule; the link adds
    // delays of its own, so only a broad span is checked.
    const qint64 span = frames.last().msecs - frames.first().msecs;
    QVERIFY2(span >= 1500, qPrintable(QStringLiteral("span %1 ms").arg(span)));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isSendingAll(), 30000);

    // Teardown runs in order: close the window, stop the link, destroy the window, stop the unit.
    m_window->close();
    AppStartup::stopDeviceLink(link);
    m_window.reset();
    unit.stop();
}

QTEST_MAIN(tst_MainWindowSendAll)
#include "tst_MainWindowSendAll.moc"
