/*
 * Feeds report records built by MainWindowTest::report from an id, a block index and a raw payload
 * into DR43_MainWindow::on_updateUi, then checks which widget, global record or dialog each id
 * reaches. Two-byte values are little-endian, so 25 00 is 37. A spy on evt_dataChanged separates
 * values that are only shown from values sent back to the unit. The globals g_delayParams,
 * g_dspConfig and g_pageRecords are shared by all tests: tests that change the delay parameters or
 * the config restore them, and the page-record tests fill the store with a known byte first.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

// The unit's value reports reach the part of the window that shows them.
class tst_MainWindowDispatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void volumesShowOnStrip_data();
    void volumesShowOnStrip();
    void volumeLimitClampsUserLevel();
    void linkStateReachesTitleBar();
    void passMasksAreKept();
    void inputPassMasksReachInputChannels();
    void deviceTypeSetsDelayFactors_data();
    void deviceTypeSetsDelayFactors();
    void sourceReportSetsPriority();
    void pageRecordsFillTheirSlot_data();
    void pageRecordsFillTheirSlot();
    void pageRecordWithoutSlotChangesNothing_data();
    void pageRecordWithoutSlotChangesNothing();
    void timeoutNoticeOnlyWhileLinked();
    void timeoutNoticeWhileConnecting();
    void transferTipShowsItself();
    void pureProcessorSwitchFollowsUnit();

private:
    // Rebuilt in init for every test and row, so widget values start from the startup state each
    // time.
    std::unique_ptr<DR43_MainWindow> m_window;
};

void tst_MainWindowDispatch::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowDispatch::init()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
}

void tst_MainWindowDispatch::cleanup()
{
    m_window.reset();
}

void tst_MainWindowDispatch::volumesShowOnStrip_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("source");
    QTest::addColumn<float>("shown");
    // Ids 632 to 634 go to sources 0 to 2 (music, microphone, effect).
    QTest::newRow("music 632=37") << 632 << QByteArray::fromHex("2500") << 0 << 37.0f;
    QTest::newRow("microphone 633=84") << 633 << QByteArray::fromHex("5400") << 1 << 84.0f;
    QTest::newRow("effect 634=12") << 634 << QByteArray::fromHex("0c00") << 2 << 12.0f;
}

void tst_MainWindowDispatch::volumesShowOnStrip()
{
    QFETCH(int, id);
    QFETCH(QByteArray, payload);
    QFETCH(int, source);
    QFETCH(float, shown);
    QSignalSpy sent(m_window.get(), &DR43_MainWindow::evt_dataChanged);
    m_window->on_updateUi(MainWindowTest::report(id, 0, payload));
    QCOMPARE(m_window->volumeEdit(source)->getValue(), shown);
    QCOMPARE(m_window->volumeSlider(source)->getValue(), shown);
    // The other two strips keep 0, so a report touches only the strip its id names.
    for (int other = 0; other < 3; ++other)
        if (other != source)
            QCOMPARE(m_window->volumeEdit(other)->getValue(), 0.0f);
    // Reports update the strip without emitting evt_dataChanged, so a value from the unit is never
    // echoed back to it.
    QCOMPARE(sent.count(), 0); // shown, not sent back
}

void tst_MainWindowDispatch::volumeLimitClampsUserLevel()
{
    // Each emitted RequestData is taken into a unique_ptr, so the test owns and frees every write
    // it receives.
    std::vector<std::unique_ptr<RequestData>> writes;
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this,
        [&writes](RequestData* data) { writes.emplace_back(data); });
    // Report 627 with 3c 00 sets source 0's limit to 60, while source 1 keeps 84.
    m_window->on_updateUi(MainWindowTest::report(627, 0, QByteArray::fromHex("3c00")));
    QCOMPARE(m_window->volumeLimit(0), 60);
    QCOMPARE(m_window->volumeLimit(1), 84);
    // Asking for 84 above the limit of 60 must produce one write of id 632 with kind 5 carrying
    // 60, and both edit and slider show 60 instead of 84.
    m_window->on_top_music(84.0f);
    QCOMPARE(writes.size(), size_t(1));
    QCOMPARE(writes[0]->id, 632);
    QCOMPARE(writes[0]->command, RequestData::Write);
    QCOMPARE(writes[0]->kind, 5);
    QCOMPARE(writes[0]->i16(0), int16_t(60));
    QCOMPARE(m_window->volumeEdit(0)->getValue(), 60.0f);
    QCOMPARE(m_window->volumeSlider(0)->getValue(), 60.0f);
}

void tst_MainWindowDispatch::linkStateReachesTitleBar()
{
    // The title bar follows the link byte of report 3 after a delay, so the state is polled for up
    // to ten seconds.
    m_window->on_updateUi(MainWindowTest::report(3, 0, QByteArray::fromHex("01")));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    m_window->on_updateUi(MainWindowTest::report(3, 0, QByteArray::fromHex("00")));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->titleBar()->isConnected(), 10000);
}

void tst_MainWindowDispatch::passMasksAreKept()
{
    QByteArray masks;
    for (int i = 0; i < 16; ++i) {
        // Each mask sets the top bit plus bit i, so i = 3 gives 0x80000008, and the masks are
        // appended in host byte order.
        const uint32_t m = 0x80000000u | (1u << i);
        masks.append(reinterpret_cast<const char*>(&m), 4);
    }
    m_window->on_updateUi(MainWindowTest::report(45, 0, masks));
    for (int i = 0; i < 16; ++i)
        QCOMPARE(m_window->passWords()[static_cast<size_t>(i)], 0x80000000u | (1u << i));
}

void tst_MainWindowDispatch::inputPassMasksReachInputChannels()
{
    // A mode file loaded in the input view reports the 24 masks of the input channels.
    QByteArray masks;
    for (int i = 0; i < 24; ++i) {
        // Each mask sets bits i and i+1; channel n takes mask n-1, so n = 13 expects 0x80000000 |
        // (3 << 12) = 0x80003000.
        const uint32_t m = 0x80000000u | (3u << i);
        masks.append(reinterpret_cast<const char*>(&m), 4);
    }
    m_window->on_updateUi(MainWindowTest::report(47, 0, masks));
    for (int i = 0; i < 24; ++i)
        QCOMPARE(m_window->inputPassWords()[static_cast<size_t>(i)], 0x80000000u | (3u << i));
    for (int n : { 1, 12, 13, 17 })
        QCOMPARE(m_window->channelArea(n)->curveConfig()->getPassData(), 0x80000000u | (3u << (n - 1)));
}

void tst_MainWindowDispatch::deviceTypeSetsDelayFactors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("ms");
    QTest::addColumn<float>("cm");
    QTest::addColumn<float>("inch");
    // Types 1 and 2 share one set of factors, type 3 has its own, and type 7 leaves the 0.5 preset
    // untouched.
    QTest::newRow("type 1") << 1 << 0.023f << 0.78f << 0.31f;
    QTest::newRow("type 2") << 2 << 0.023f << 0.78f << 0.31f;
    QTest::newRow("type 3") << 3 << 0.01f << 0.34f << 0.13f;
    QTest::newRow("type 7 keeps them") << 7 << 0.5f << 0.5f << 0.5f;
}

void tst_MainWindowDispatch::deviceTypeSetsDelayFactors()
{
    QFETCH(int, type);
    QFETCH(float, ms);
    QFETCH(float, cm);
    QFETCH(float, inch);
    // All three factors are preset to 0.5 so a type that sets nothing can be told apart from one
    // that does.
    g_delayParams.msPerStep = g_delayParams.cmPerStep = g_delayParams.inchPerStep = 0.5f;
    const DspConfigRecord before = g_dspConfig;
    DspConfigRecord record = g_dspConfig;
    record.head[2] = static_cast<uint8_t>(type);
    // A changed frequency next to the type byte checks that the whole record is copied into
    // g_dspConfig, not only the type.
    record.freqs[1] = 18000.0f;
    // The payload starts with one zero byte ahead of the raw bytes of the record.
    QByteArray payload(1, '\0');
    payload.append(reinterpret_cast<const char*>(&record), sizeof record);
    m_window->on_updateUi(MainWindowTest::report(43, 0, payload));
    QCOMPARE(int(g_dspConfig.head[2]), type);
    QCOMPARE(g_dspConfig.freqs[1], 18000.0f);
    QCOMPARE(g_delayParams.msPerStep, ms);
    QCOMPARE(g_delayParams.cmPerStep, cm);
    QCOMPARE(g_delayParams.inchPerStep, inch);
    // Restores the globals that later tests start from; QTest runs the slots in declaration order,
    // so sourceReportSetsPriority follows and expects its mode of 2.
    g_delayParams = { 0.023f, 0.78f, 0.31f, 1, 1, 2 };
    g_dspConfig = before;
}

void tst_MainWindowDispatch::sourceReportSetsPriority()
{
    QCOMPARE(g_delayParams.inputSourceMode, 2);
    // Report 21 with this seven-byte payload moves the mode from 2 to 3; the mode is set back
    // afterwards.
    m_window->on_updateUi(MainWindowTest::report(21, 0, QByteArray::fromHex("01030200000000")));
    QCOMPARE(g_delayParams.inputSourceMode, 3);
    g_delayParams.inputSourceMode = 2;
}

void tst_MainWindowDispatch::pageRecordsFillTheirSlot_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    // The slots are contiguous: 0+116 = 116, 116+164 = 280, 280+54 = 334, 334+48 = 382, then
    // 244-byte slots up to 1114+244 = 1358; block 2 has no slot.
    QTest::newRow("block 0 music at 0") << 0 << 0 << 116;
    QTest::newRow("block 1 microphone at 116") << 1 << 116 << 164;
    QTest::newRow("block 3 echo at 280") << 3 << 280 << 54;
    QTest::newRow("block 4 reverb at 334") << 4 << 334 << 48;
    QTest::newRow("block 5 main output at 382") << 5 << 382 << 244;
    QTest::newRow("block 6 centre at 626") << 6 << 626 << 244;
    QTest::newRow("block 7 subwoofer at 870") << 7 << 870 << 244;
    QTest::newRow("block 8 surround at 1114") << 8 << 1114 << 244;
}

void tst_MainWindowDispatch::pageRecordsFillTheirSlot()
{
    QFETCH(int, block);
    QFETCH(int, offset);
    QFETCH(int, size);
    // A fill byte outside the record's values shows which bytes the report wrote.
    std::memset(g_pageRecords.bytes, 0xEE, sizeof g_pageRecords.bytes);
    // The record is 300 bytes, longer than every slot, with bytes 1, 2, 3 and so on, wrapping to 0
    // after 255, so a wrong offset or length shows up.
    QByteArray record(300, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(i + 1);
    m_window->on_updateUi(MainWindowTest::report(636, block, record));
    const QByteArray store(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
    // Only the first size bytes of the record land at the slot's offset; the rest is dropped and
    // the bytes on both sides keep 0xEE.
    QCOMPARE(store.mid(offset, size), record.left(size));
    QCOMPARE(store.left(offset), QByteArray(offset, '\xEE'));
    QCOMPARE(store.mid(offset + size), QByteArray(PageRecords::Size - offset - size, '\xEE'));
}

void tst_MainWindowDispatch::pageRecordWithoutSlotChangesNothing_data()
{
    QTest::addColumn<int>("block");
    QTest::newRow("block 2") << 2;
    QTest::newRow("block 9") << 9;
}

void tst_MainWindowDispatch::pageRecordWithoutSlotChangesNothing()
{
    QFETCH(int, block);
    std::memset(g_pageRecords.bytes, 0x5A, sizeof g_pageRecords.bytes);
    // Blocks 2 and 9 have no slot, so the whole store must keep its 0x5A fill.
    m_window->on_updateUi(MainWindowTest::report(636, block, QByteArray(244, '\x11')));
    const QByteArray store(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
    QCOMPARE(store, QByteArray(PageRecords::Size, '\x5A'));
}

void tst_MainWindowDispatch::timeoutNoticeOnlyWhileLinked()
{
    MainWindowTest::ModalWatcher watcher;
    // A timeout report while unlinked must raise no notice; the 100 ms wait gives a queued dialog
    // time to appear.
    m_window->on_updateUi(MainWindowTest::report(666, 0, QByteArray()));
    QTest::qWait(100);
    QCOMPARE(watcher.seen.size(), 0);

    // Once the title bar reports the link up, the same report raises exactly one notice with this
    // text and title.
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    m_window->on_updateUi(MainWindowTest::report(666, 0, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("连接超时!") });
    QCOMPARE(watcher.seen[0].title, QStringLiteral("  提示"));
}

void tst_MainWindowDispatch::timeoutNoticeWhileConnecting()
{
    // The connect button was pressed and the link never came: the lost link (reported
    // down, then timed out, back to back) is told to the user as for a link that was up.
    auto* connect = m_window->titleBar()->findChild<PushButtonConnect*>();
    QVERIFY(connect);
    // Emitting clicked directly puts the button in its connecting state without any unit attached.
    emit connect->clicked(false);
    QCOMPARE(connect->status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTING));
    MainWindowTest::ModalWatcher watcher;
    // A link-down report followed at once by a timeout must still raise the notice and end with
    // the title bar disconnected and the button text reset.
    m_window->on_updateUi(MainWindowTest::report(3, 0, QByteArray(1, '\0')));
    m_window->on_updateUi(MainWindowTest::report(666, 0, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("连接超时!") });
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isDisconnected(), 10000);
    QCOMPARE(connect->text(), QStringLiteral("未连接"));
}

void tst_MainWindowDispatch::transferTipShowsItself()
{
    // The window must be shown, since a child dialog counts as visible only inside a visible
    // window.
    m_window->show();
    m_window->on_updateUi(MainWindowTest::report(667, 0, QByteArray()));
    // Looks for any visible Dialog child holding a label with this text; the tip appears after a
    // delay, hence the polling.
    auto visibleTip = [this] {
        for (Dialog* d : m_window->findChildren<Dialog*>())
            if (d->isVisible())
                for (QLabel* l : d->findChildren<QLabel*>())
                    if (l->text() == QStringLiteral("数据传输中!"))
                        return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(visibleTip(), 10000);
}

void tst_MainWindowDispatch::pureProcessorSwitchFollowsUnit()
{
    QSignalSpy sent(m_window.get(), &DR43_MainWindow::evt_dataChanged);
    // Report 49 sets the processor switch to the payload byte, 1 then 0, and sends nothing back.
    m_window->on_updateUi(MainWindowTest::report(49, 0, QByteArray::fromHex("01")));
    QCOMPARE(m_window->dspSwitch()->getValue(), 1);
    m_window->on_updateUi(MainWindowTest::report(49, 0, QByteArray::fromHex("00")));
    QCOMPARE(m_window->dspSwitch()->getValue(), 0);
    QCOMPARE(sent.count(), 0);
}

QTEST_MAIN(tst_MainWindowDispatch)
#include "tst_MainWindowDispatch.moc"
