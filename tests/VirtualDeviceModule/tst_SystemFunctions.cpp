/*
 * Tests the executor's dispatch of system function codes. Codes 7 and 12 first read a pass mask.
 * They then make a fixed read no sooner than ReadDelayMs after the call, and then read each module
 * block in a list that depends on the global input-view flag. Code 15 sends a single read during
 * the call, and the other codes tried send and report nothing. The first test runs against
 * DeviceRig's simulated unit; the others use a bare executor watched by ExecutorProbe.
 */
#include "DeviceRig.h"
#include "ExecutorProbe.h"

#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// The system function dispatch and its small reads.
namespace {

// The read frame for one module block: module 0x00, function 0x04, with the block number as the
// only payload byte.
QByteArray moduleRead(int block)
{
    return SimUnit::makeFrame(0xB0, 0x00, 0x04, QByteArray(1, char(block)));
}

// Keeps only frames whose fourth byte is 0xB0, the read command, so writes and other traffic are
// left out.
QList<SimUnit::Received> readsOf(const DeviceRig& rig)
{
    QList<SimUnit::Received> out;
    for (const SimUnit::Received& r : rig.sim.received())
        if (r.bytes.size() > 3 && uint8_t(r.bytes.at(3)) == 0xB0)
            out << r;
    return out;
}

} // namespace

class tst_SystemFunctions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { g_isInputView = false; }
    void passMasksThenEveryModuleBlock_data();
    void passMasksThenEveryModuleBlock();
    void pureProcessorSwitch();
    void codesThatSendNothing_data();
    void codesThatSendNothing();
};

void tst_SystemFunctions::passMasksThenEveryModuleBlock_data()
{
    QTest::addColumn<bool>("inputView");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("maskRead");
    QTest::addColumn<QList<int>>("blocks");
    // Output view reads blocks 0 to 12; input view reads block 0, then 129 to 145.
    QList<int> output;
    for (int b = 0; b <= 12; ++b)
        output << b;
    QList<int> input { 0 };
    for (int b = 129; b <= 145; ++b)
        input << b;
    QTest::newRow("code 7, output view: 45, 43, blocks 0 to 12")
        << false << 7 << QByteArray::fromHex("E0A204B0010293") << output;
    QTest::newRow("code 12, input view: 47, 43, blocks 0 and 129 to 145")
        << true << 12 << QByteArray::fromHex("E0A204B0010495") << input;
}

void tst_SystemFunctions::passMasksThenEveryModuleBlock()
{
    QFETCH(bool, inputView);
    QFETCH(int, code);
    QFETCH(QByteArray, maskRead);
    QFETCH(QList<int>, blocks);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    rig.systemFunc(4);
    QTest::qWait(300);
    // The flag is set after code 4 has opened the link and before the code under test runs.
    g_isInputView = inputView;
    rig.sim.clearLog();
    const qint64 t0 = rig.sim.elapsed();
    rig.systemFunc(code);
    // Every block read reaches the unit, in order.
    QTRY_COMPARE_WITH_TIMEOUT(readsOf(rig).size(), 2 + blocks.size(), 10000);
    const QList<SimUnit::Received> reads = readsOf(rig);
    QCOMPARE(hexOf(reads[0].bytes), hexOf(maskRead));
    QCOMPARE(hexOf(reads[1].bytes), QByteArray("E0A204B0010091"));
    // The second read waits ReadDelayMs after the call, with 10 ms of slack.
    QVERIFY2(reads[1].msecs - t0 >= VirtualDeviceDR41Executor::ReadDelayMs - 10,
        qPrintable(QString::number(reads[1].msecs - t0)));
    for (int i = 0; i < blocks.size(); ++i)
        QCOMPARE(hexOf(reads[2 + i].bytes), hexOf(moduleRead(blocks[i])));
    // A further 400 ms brings no extra read, so each block is read only once.
    QTest::qWait(400);
    QCOMPARE(readsOf(rig).size(), 2 + blocks.size());
}

void tst_SystemFunctions::pureProcessorSwitch()
{
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor);
    executor.on_systemFunc(new SystemData(15), false);
    // Checked straight after the call: code 15 sends its one read at once, the same frame the
    // input-view test expects for a read of id 49.
    QCOMPARE(probe.frames(), QList<QByteArray>() << QByteArray::fromHex("E0A204B0010697"));
    executor.on_stop();
}

void tst_SystemFunctions::codesThatSendNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("2 unknown") << 2;
    QTest::newRow("3 nothing") << 3;
    QTest::newRow("10 unknown") << 10;
    QTest::newRow("11 unknown") << 11;
    QTest::newRow("13 firmware entry ignored") << 13;
    QTest::newRow("14 unknown") << 14;
    QTest::newRow("16 before any connect") << 16;
    QTest::newRow("17 accepted") << 17;
    QTest::newRow("18 unknown") << 18;
    QTest::newRow("negative code") << -1;
}

void tst_SystemFunctions::codesThatSendNothing()
{
    QFETCH(int, code);
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor);
    auto* data = new SystemData(code, 1);
    data->path = QStringLiteral("/nonexistent/firmware.bin");
    // Each code is accepted, since on_systemFunc returns true, yet over 700 ms nothing is sent,
    // reported or returned, and the heartbeat isn't started.
    QVERIFY(executor.on_systemFunc(data, true));
    QTest::qWait(700);
    QCOMPARE(probe.sent.size(), 0);
    QCOMPARE(probe.reports.size(), 0);
    QCOMPARE(probe.results.size(), 0);
    QVERIFY(!executor.isHeartbeatRunning());
    executor.on_stop();
}

QTEST_GUILESS_MAIN(tst_SystemFunctions)
#include "tst_SystemFunctions.moc"
