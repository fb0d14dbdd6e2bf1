/*
 * Runs a whole-unit archive export (request code 9) and import (code 8) through
 * VirtualDeviceDR41Executor. Some tests use DeviceRig to drive the executor against a simulated
 * unit over a transport, then check the finished file or memory image and the logged frames.
 * Others use ExecutorProbe to capture each sent request so the test can answer it by hand through
 * on_recvMsg. Progress is reported as results under the request's code: it starts at 0 and ends at
 * -1 on success or -2 on failure. A failed export writes no file.
 */
#include "DeviceRig.h"
#include "ExecutorProbe.h"
#include "TestFiles.h"

#include "CommunicationModule/ReplyPolicy.h"
#include "VirtualDeviceModule/ArchiveFile.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QTemporaryDir>
#include <QtTest>

// Whole-unit archive export and import through the device executor.
namespace {

using namespace TestFiles;

// Each seed gives a different data image, so one test's data cannot be mistaken for another's.
QByteArray memories(int seed)
{
    return pattern(ArchiveFile::DataSize, 0x12345678u + quint32(seed));
}

SystemData* request(int code, const QString& path)
{
    auto* d = new SystemData(code);
    d->path = path;
    return d;
}

// Gathers the values reported under one code, in order, which are the transfer's progress steps.
QList<int> progressOf(const QList<DeviceRig::Result>& results, int code)
{
    QList<int> out;
    for (const DeviceRig::Result& r : results)
        if (r.code == code)
            out << r.value;
    return out;
}

QList<int> progressOf(const QList<ExecutorProbe::Result>& results, int code)
{
    QList<int> out;
    for (const ExecutorProbe::Result& r : results)
        if (r.code == code)
            out << r.value;
    return out;
}

// The executor's request given back with a reply frame for it carrying payload.
SystemRequest* answer(SystemRequest* request, const QByteArray& payload)
{
    const RequestData* d = request->getRequestData();
    // The reply frame reuses the request's command, module and function, so it carries the same
    // addressing as the request.
    const QByteArray frame = SimUnit::makeFrame(d->command, d->module, d->function, payload);
    request->setRecvData(reinterpret_cast<const uint8_t*>(frame.constData()), frame.size());
    request->setStatus(SystemRequest::StatusReplied);
    return request;
}

void checkProgress(const QList<int>& progress, int last)
{
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress.last(), last);
    // Only the middle values are range-checked, because the first is fixed at 0 and the last is
    // the negative end marker.
    for (int i = 1; i + 1 < progress.size(); ++i) {
        QVERIFY(progress[i] >= progress[i - 1]);
        QVERIFY(progress[i] >= 0 && progress[i] <= 100);
    }
}

} // namespace

class tst_ArchiveTransfer : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesTheUnitsMemories();
    void importSendsTheFileBack();
    void refusedImports_data();
    void refusedImports();
    void exportFailures_data();
    void exportFailures();
    void exportTakesTheRightAnswerAfterAWrongOne();
    void importFailureReplySwitchesImportModeOff();
    void silentUnitFailsTheTransfer();
};

void tst_ArchiveTransfer::exportWritesTheUnitsMemories()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("整机存档.bin"));
    const QByteArray image = memories(1);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    rig.sim.setArchiveImage(image);
    // Connects first, then clears the log so that only the export's frames are counted below.
    rig.systemFunc(4);
    QTest::qWait(300);
    rig.sim.clearLog();
    rig.systemFunc(request(9, path));
    // Waits until a negative progress value ends the transfer; 222 round trips get a long timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!progressOf(rig.results, 9).isEmpty() && progressOf(rig.results, 9).last() < 0, 90000);
    checkProgress(progressOf(rig.results, 9), -1);
    const QByteArray file = readBytes(path);
    QCOMPARE(file.size(), 52700);
    QCOMPARE(file.left(128), QByteArray(128, '\0'));
    QVERIFY(file.mid(128) == image);
    // Every chunk read starts with these six bytes, so their count is the number of reads.
    const QList<SimUnit::Received> reads = rig.framesStarting("E0A20AB00101");
    QCOMPARE(reads.size(), 222);
    QCOMPARE(hexOf(reads.first().bytes), QByteArray("E0A20AB001010000F03A2201DF"));
}

void tst_ArchiveTransfer::importSendsTheFileBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.bin"));
    const QByteArray image = memories(2);
    QVERIFY(writeBytes(path, QByteArray(128, 'H') + image));
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    // The unit's memories start zeroed, so a matching image afterwards shows that every byte
    // arrived.
    rig.sim.setArchiveImage(QByteArray(ArchiveFile::DataSize, '\0'));
    rig.systemFunc(4);
    QTest::qWait(300);
    rig.sim.clearLog();
    rig.systemFunc(request(8, path));
    QTRY_VERIFY_WITH_TIMEOUT(!progressOf(rig.results, 8).isEmpty() && progressOf(rig.results, 8).last() < 0, 90000);
    checkProgress(progressOf(rig.results, 8), -1);
    QVERIFY(rig.sim.archiveImage() == image);

    // Waits for the last expected frame before taking the log, because it can reach the unit after
    // the final progress is reported.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.framesStarting("E0A204B0010293").isEmpty(), 10000);
    const QList<SimUnit::Received> all = rig.sim.received();
    // The log holds import mode on, 222 chunk writes, import mode off, then two further frames.
    QVERIFY(all.size() >= 1 + 222 + 1 + 2);
    QCOMPARE(hexOf(all[0].bytes), QByteArray("E0A205B7000D01A5"));
    for (int i = 0; i < 222; ++i) {
        const ArchiveFile::Chunk c = ArchiveFile::chunkAt(i);
        const QByteArray& f = all[1 + i].bytes;
        // Each write is the chunk data plus 13 bytes (the frame's 7 and the 6 fields), and its
        // third byte is the length plus 10.
        QCOMPARE(f.size(), c.length + 13);
        QCOMPARE(
            hexOf(f.left(6)), hexOf(QByteArray::fromHex("E0A2") + char(c.length + 10) + QByteArray::fromHex("B70101")));
        // Bytes 6 and 7 hold the position little-endian, byte 8 the length and byte 11 the memory,
        // in the same order as the payload fields.
        QCOMPARE(int(uint8_t(f[6]) | uint8_t(f[7]) << 8), c.position);
        QCOMPARE(int(uint8_t(f[8])), c.length);
        QCOMPARE(int(uint8_t(f[11])), c.memory); // each chunk names its own memory
    }
    QCOMPARE(hexOf(all[223].bytes), QByteArray("E0A205B7000D00A4"));
    QCOMPARE(hexOf(all[224].bytes), QByteArray("E0A204B0010697"));
    QCOMPARE(hexOf(all[225].bytes), QByteArray("E0A204B0010293"));
}

void tst_ArchiveTransfer::refusedImports_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("missing file") << -1;
    QTest::newRow("empty") << 0;
    QTest::newRow("header only") << 128;
    QTest::newRow("one byte short") << 52699;
    QTest::newRow("one byte long") << 52701;
    QTest::newRow("a mode file") << 6593;
}

void tst_ArchiveTransfer::refusedImports()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.bin"));
    // A size of -1 leaves no file at all.
    if (size >= 0)
        QVERIFY(writeBytes(path, QByteArray(size, '\x5A')));
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor);
    // The refusal is reported at once as a lone -2, before any frame is sent; the short wait
    // catches anything sent late.
    executor.on_systemFunc(request(8, path), false);
    QCOMPARE(progressOf(probe.results, 8), QList<int>() << -2);
    QTest::qWait(100);
    QCOMPARE(probe.sent.size(), 0);
    executor.on_stop();
}

void tst_ArchiveTransfer::exportFailures_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("askedAgain");
    // The first read asks for memory 1, position 0, 240 bytes.
    QTest::newRow("unit names a failure") << QByteArray::fromHex("EE55") << false;
    // Position 0x22F0 is 8944, past the end of the 8762-byte memory.
    QTest::newRow("chunk past the memory end")
        << QByteArray::fromHex("00F022F03A2201") + QByteArray(240, '\x01') << true;
    QTest::newRow("reply shorter than its chunk")
        << QByteArray::fromHex("000000F03A2201") + QByteArray(100, '\x01') << true;
    QTest::newRow("memory 9") << QByteArray::fromHex("000000F03A2209") + QByteArray(240, '\x01') << true;
    QTest::newRow("another chunk of memory 1")
        << QByteArray::fromHex("00F000F03A2201") + QByteArray(240, '\x01') << true;
}

void tst_ArchiveTransfer::exportFailures()
{
    // An answer that is not the chunk asked for is not taken: the chunk is asked for
    // again, and when only such answers come the export fails; no file is written.
    QFETCH(QByteArray, payload);
    QFETCH(bool, askedAgain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor, true);
    executor.on_systemFunc(request(9, path), false);
    QCOMPARE(probe.sent.size(), 1);
    const QByteArray firstRead = probe.sent[0].frame;
    executor.on_recvMsg(answer(probe.takeRequest(), payload));
    // A failure reply ends the export at once; any other bad answer is asked for again until
    // TransferAttempts answers in all have been refused.
    if (askedAgain) {
        for (int attempt = 1; attempt < ReplyPolicy::TransferAttempts; ++attempt) {
            // During the repeats progress stays at its first 0.
            QCOMPARE(progressOf(probe.results, 9), QList<int>() << 0);
            QTRY_COMPARE_WITH_TIMEOUT(probe.sent.size(), 1 + attempt, 10000); // after the hold
            QCOMPARE(probe.sent.last().frame, firstRead);
            executor.on_recvMsg(answer(probe.takeRequest(), payload));
        }
    }
    QCOMPARE(progressOf(probe.results, 9), QList<int>() << 0 << -2);
    const int sent = probe.sent.size();
    QTest::qWait(150);
    QCOMPARE(probe.sent.size(), sent);
    QVERIFY(!QFile::exists(path));
    executor.on_stop();
}

void tst_ArchiveTransfer::exportTakesTheRightAnswerAfterAWrongOne()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor, true);
    executor.on_systemFunc(request(9, path), false);
    // The unit answers with the second chunk first: not taken, asked again.
    executor.on_recvMsg(answer(probe.takeRequest(), QByteArray::fromHex("00F000F03A2201") + QByteArray(240, 'B')));
    QTRY_COMPARE_WITH_TIMEOUT(probe.sent.size(), 2, 10000);
    QCOMPARE(probe.sent[1].frame, probe.sent[0].frame);
    executor.on_recvMsg(answer(probe.takeRequest(), QByteArray::fromHex("000000F03A2201") + QByteArray(240, 'A')));
    QTRY_COMPARE_WITH_TIMEOUT(probe.sent.size(), 3, 10000);
    QCOMPARE(probe.sent.last().frame, QByteArray::fromHex("E0A20AB00101F000F03A2201CF")); // position 240 next
    // Both steps are 0, the start and the first chunk, since 240 * 100 / 52572 truncates to 0.
    QCOMPARE(progressOf(probe.results, 9), QList<int>() << 0 << 0);
    executor.on_stop();
}

void tst_ArchiveTransfer::importFailureReplySwitchesImportModeOff()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bin"));
    QVERIFY(writeBytes(path, QByteArray(128, '\0') + memories(3)));
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    ExecutorProbe probe(&executor, true);
    executor.on_systemFunc(request(8, path), false);
    // An import begins with the import-mode-on write alone; the chunks wait for its answer.
    QCOMPARE(probe.frames(), QList<QByteArray>() << QByteArray::fromHex("E0A205B7000D01A5"));
    executor.on_recvMsg(answer(probe.takeRequest(), QByteArray::fromHex("01")));
    QCOMPARE(probe.sent.size(), 2); // the first chunk, after the answer to import mode on
    QCOMPARE(probe.sent[1].data.id, 44);
    QCOMPARE(int(probe.sent[1].data.u8(5)), 1);
    executor.on_recvMsg(answer(probe.takeRequest(), QByteArray::fromHex("EE55")));
    // The failure reply ends the import with -2 after the start's and the first chunk's zeros, and
    // import mode is switched off afterwards.
    QCOMPARE(progressOf(probe.results, 8), QList<int>() << 0 << 0 << -2);
    QTRY_COMPARE_WITH_TIMEOUT(probe.sent.size(), 3, 10000);
    QCOMPARE(probe.sent[2].frame, QByteArray::fromHex("E0A205B7000D00A4"));
    executor.on_stop();
}

void tst_ArchiveTransfer::silentUnitFailsTheTransfer()
{
    QTemporaryDir dir;
    VirtualDeviceDR41Executor executor;
    executor.on_startThread();
    // A short timeout lets the unanswered first read fail the export quickly.
    executor.setTransferTimeout(300);
    ExecutorProbe probe(&executor);
    executor.on_systemFunc(request(9, dir.filePath(QStringLiteral("x.bin"))), false);
    QTRY_COMPARE_WITH_TIMEOUT(progressOf(probe.results, 9), QList<int>() << 0 << -2, 10000);
    executor.on_stop();
}

// Uses a core application without a GUI, because the executor's holds and timeouts need an event
// loop.
QTEST_GUILESS_MAIN(tst_ArchiveTransfer)
#include "tst_ArchiveTransfer.moc"
