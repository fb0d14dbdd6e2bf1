/*
 * Drives VirtualDeviceDR41Executor through on_systemFunc to save, load and upload mode files. An
 * ExecutorProbe watches its results, reports and frames, and one end-to-end test uses a DeviceRig
 * whose simulated unit logs what arrives. A save (code 0) writes the given content to the path and
 * reports only on failure. A load (code 1) checks the file, reports each channel record for the
 * current view, then the pass masks, and starts the upload with the size frame. Refused loads and
 * failed saves report value -2 and send nothing, and cleanup sets g_isInputView back to output
 * view.
 */
#include "DeviceRig.h"
#include "ExecutorProbe.h"
#include "TestFiles.h"

#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"
#include "support/FileSizeLimit.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <unistd.h>

// Saving, loading and uploading mode files through the device executor.
namespace {

using namespace TestFiles;

// Output records count up from 11 * k and input records step by 3. The masks are 0x80000001 and
// 0x10203040 plus their index, which the view tests find again in the reported mask payloads.
ModeFile::Content sampleContent()
{
    ModeFile::Content c;
    for (int k = 0; k < ModeFile::OutputChannels; ++k) {
        QByteArray r(ModeFile::OutputRecordSize, '\0');
        for (int i = 0; i < r.size(); ++i)
            r[i] = char((i + 11 * k) & 0xFF);
        c.outputRecords[size_t(k)] = r;
    }
    for (int k = 0; k < ModeFile::InputChannels; ++k) {
        QByteArray r(ModeFile::InputRecordSize, '\0');
        for (int i = 0; i < r.size(); ++i)
            r[i] = char((3 * i + 7 * k + 1) & 0xFF);
        c.inputRecords[size_t(k)] = r;
    }
    for (int i = 0; i < ModeFile::OutputMasks; ++i)
        c.outputMasks[size_t(i)] = 0x80000001u + uint32_t(i);
    for (int i = 0; i < ModeFile::InputMasks; ++i)
        c.inputMasks[size_t(i)] = 0x10203040u + uint32_t(i);
    return c;
}

SystemData* request(int code, const QString& path, const QByteArray& content = QByteArray())
{
    auto* d = new SystemData(code);
    // Code 0 gets tag 19 and any other code gets tag 20; path and content travel in the same
    // object.
    d->tag = code == 0 ? 19 : 20;
    d->path = path;
    d->content = content;
    return d;
}

// A long path through folders with Chinese names: more than 127 bytes in any encoding.
QString longPath(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("模式文件目录_") + QString(30, QChar(0x6A21)));
    QDir().mkpath(folder);
    return folder + QStringLiteral("/模式_") + QString(40, QChar(0x5F0F)) + QStringLiteral(".sce");
}

} // namespace

class tst_ModeFileTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveWritesTheFile();
    void saveToALongNonAsciiPath();
    void namesStayUtf8UnderTheGbkLocaleCodec();
    void saveCutShortKeepsTheOldFile();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void loadInOutputView();
    void loadInInputView();
    void refusedLoads_data();
    void refusedLoads();
    void uploadReachesTheUnit();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<VirtualDeviceDR41Executor> m_executor;
    std::unique_ptr<ExecutorProbe> m_probe;
};

void tst_ModeFileTransfer::init()
{
    // Each test gets its own folder, so saved files never carry over between tests.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_executor = std::make_unique<VirtualDeviceDR41Executor>();
    m_executor->on_startThread();
    m_probe = std::make_unique<ExecutorProbe>(m_executor.get());
}

void tst_ModeFileTransfer::cleanup()
{
    m_probe.reset();
    m_executor->on_stop();
    m_executor.reset();
    m_dir.reset();
    // Load tests may switch to input view; resetting it keeps later tests in output view.
    g_isInputView = false;
}

void tst_ModeFileTransfer::saveWritesTheFile()
{
    const QByteArray content = ModeFile::build(sampleContent());
    const QString path = m_dir->filePath(QStringLiteral("mode.dat"));
    QVERIFY(writeBytes(path, QByteArray(9000, 'x'))); // an older, longer file is replaced
    m_executor->on_systemFunc(request(0, path, content), false);
    const QByteArray saved = readBytes(path);
    // 6593 bytes, not 9000: the older, longer content leaves no tail.
    QCOMPARE(saved.size(), 6593);
    QCOMPARE(saved, content);
    QCOMPARE(saved.left(5), QByteArray("KT506"));
    QCOMPARE(saved.right(2), QByteArray(2, '\0'));
    // A successful save reports nothing and sends nothing.
    QCOMPARE(m_probe->results.size(), 0);
    QCOMPARE(m_probe->sent.size(), 0);
}

void tst_ModeFileTransfer::saveToALongNonAsciiPath()
{
    const QString path = longPath(*m_dir);
    QVERIFY(path.toUtf8().size() > 127);
    const QByteArray content = ModeFile::build(sampleContent());
    m_executor->on_systemFunc(request(0, path, content), false);
    QCOMPARE(readBytes(path), content);
    QCOMPARE(m_probe->results.size(), 0);

    // Loading from the same long path gives twelve results in output view, starting at block 1.
    m_executor->on_systemFunc(request(1, path), false);
    QCOMPARE(m_probe->results.size(), 12);
    QCOMPARE(m_probe->results[0].block, 1);
}

void tst_ModeFileTransfer::namesStayUtf8UnderTheGbkLocaleCodec()
{
    // A file saved under a Chinese name is read back by that UTF-8 name, also while a
    // GBK locale codec is set (as the Windows start-up sets it).
    const QString path = m_dir->filePath(QStringLiteral("卡拉OK模式.dat"));
    const QByteArray content = ModeFile::build(sampleContent());
    m_executor->on_systemFunc(request(0, path, content), false);
    QCOMPARE(::access(path.toUtf8().constData(), R_OK), 0); // the name on disk is UTF-8
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    QTextCodec* before = QTextCodec::codecForLocale();
    // The GBK codec is set only around the load and put back before the checks, so a failing
    // compare leaves the locale codec as it was.
    QTextCodec::setCodecForLocale(gbk);
    m_executor->on_systemFunc(request(1, path), false);
    QTextCodec::setCodecForLocale(before);
    QCOMPARE(readBytes(path), content);
    QCOMPARE(m_probe->results.size(), 12);
    // Code 1 marks load results; failed saves report code 0.
    QCOMPARE(m_probe->results[0].code, 1);
    QCOMPARE(m_probe->results[0].block, 1);
}

void tst_ModeFileTransfer::saveCutShortKeepsTheOldFile()
{
    // A save that hits a file-size limit is reported and leaves the old file whole.
    ModeFile::Content c = sampleContent();
    const QByteArray old = ModeFile::build(c);
    c.outputMasks[0] = 0x12345678u;
    const QByteArray newer = ModeFile::build(c);
    const QString path = m_dir->filePath(QStringLiteral("mode.sce"));
    QVERIFY(writeBytes(path, old));
    {
        // 4096 bytes is below the 6593 the save needs, so the write fails; the limit ends with the
        // block, before the file is read back.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        m_executor->on_systemFunc(request(0, path, newer), false);
    }
    QCOMPARE(readBytes(path), old);
    // One result, code 0 with value -2, tells of the failed save.
    QCOMPARE(m_probe->results.size(), 1);
    QCOMPARE(m_probe->results[0].code, 0);
    QCOMPARE(m_probe->results[0].value, -2);
}

void tst_ModeFileTransfer::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("contentSize");
    QTest::newRow("folder missing") << QStringLiteral("missing/mode.dat") << 6593;
    // An empty name makes the path the temporary folder itself.
    QTest::newRow("path is a folder") << QString() << 6593;
    // 6000 and 0 bytes are short of 6593, so the content is refused even though the path is good.
    QTest::newRow("content too short") << QStringLiteral("short.dat") << 6000;
    QTest::newRow("no content") << QStringLiteral("empty.dat") << 0;
}

void tst_ModeFileTransfer::failedSaveIsReported()
{
    QFETCH(QString, name);
    QFETCH(int, contentSize);
    const QString path = name.isEmpty() ? m_dir->path() : m_dir->filePath(name);
    m_executor->on_systemFunc(request(0, path, ModeFile::build(sampleContent()).left(contentSize)), false);
    QCOMPARE(m_probe->results.size(), 1);
    QCOMPARE(m_probe->results[0].code, 0);
    QCOMPARE(m_probe->results[0].value, -2);
    QCOMPARE(m_probe->results[0].path, path);
    // Named targets must not exist after the failure; the folder row is skipped because its path
    // is the existing folder.
    if (!name.isEmpty())
        QVERIFY(!QFile::exists(path));
}

void tst_ModeFileTransfer::loadInOutputView()
{
    const ModeFile::Content c = sampleContent();
    const QString path = m_dir->filePath(QStringLiteral("out.sce"));
    QVERIFY(writeBytes(path, ModeFile::build(c)));
    m_executor->on_systemFunc(request(1, path), false);

    QCOMPARE(m_probe->results.size(), 12);
    for (int k = 1; k <= 12; ++k) {
        const ExecutorProbe::Result& r = m_probe->results[k - 1];
        QCOMPARE(r.code, 1);
        QCOMPARE(r.block, k);
        // Block k, from 1 to 12, carries output record k - 1 whole.
        QCOMPARE(r.content, c.outputRecords[size_t(k - 1)]);
    }
    QCOMPARE(m_probe->reports.size(), 1);
    const RequestData& masks = m_probe->reports[0].data;
    // One report follows, id 45, with the 16 output masks as 64 bytes: 0x80000001 and 0x80000002
    // appear little-endian as 01 00 00 80 02 00 00 80.
    QCOMPARE(masks.id, 45);
    QCOMPARE(masks.payloadLength, 64);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(masks.payload), 8), QByteArray::fromHex("0100008002000080"));
    // The mask report comes no earlier than the last record result.
    QCOMPARE(m_probe->reports[0].msecs >= m_probe->results.last().msecs, true);
    // The upload starts with the size: 6593 as a 32-bit value.
    QCOMPARE(m_probe->frames(), QList<QByteArray>() << QByteArray::fromHex("E0A208B70005C119000076"));
}

void tst_ModeFileTransfer::loadInInputView()
{
    g_isInputView = true;
    const ModeFile::Content c = sampleContent();
    const QString path = m_dir->filePath(QStringLiteral("in.dat"));
    QVERIFY(writeBytes(path, ModeFile::build(c)));
    m_executor->on_systemFunc(request(1, path), false);
    QCOMPARE(m_probe->results.size(), 17);
    for (int k = 1; k <= 17; ++k) {
        // Input view numbers the 17 blocks from 129 (128 + 1) to 145.
        QCOMPARE(m_probe->results[k - 1].block, 128 + k);
        QCOMPARE(m_probe->results[k - 1].content, c.inputRecords[size_t(k - 1)]);
    }
    QCOMPARE(m_probe->reports.size(), 1);
    QCOMPARE(m_probe->reports[0].data.id, 47);
    // Id 47 carries the 24 input masks as 96 bytes; the last, 0x10203040 + 23 = 0x10203057, sits
    // at offset 92 as 57 30 20 10.
    QCOMPARE(m_probe->reports[0].data.payloadLength, 96);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_probe->reports[0].data.payload) + 92, 4),
        QByteArray::fromHex("57302010"));
}

void tst_ModeFileTransfer::refusedLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    const QByteArray good = ModeFile::build(sampleContent());
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("one byte short") << good.left(6592) << true;
    QByteArray wrong = good;
    wrong[1] = 'X';
    QTest::newRow("wrong magic") << wrong << true;
    // A 1358-byte file is refused like the short files.
    QTest::newRow("a preset file") << QByteArray(1358, '\x01') << true;
}

void tst_ModeFileTransfer::refusedLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    const QString path = m_dir->filePath(QStringLiteral("bad.dat"));
    if (exists)
        QVERIFY(writeBytes(path, file));
    m_executor->on_systemFunc(request(1, path), false);
    // Every refused load gives one result, code 1 with value -2 and no content, and no mask
    // report. After 100 ms no frame has gone out either.
    QCOMPARE(m_probe->results.size(), 1);
    QCOMPARE(m_probe->results[0].code, 1);
    QCOMPARE(m_probe->results[0].value, -2);
    QVERIFY(m_probe->results[0].content.isEmpty());
    QCOMPARE(m_probe->reports.size(), 0);
    QTest::qWait(100);
    QCOMPARE(m_probe->sent.size(), 0);
}

void tst_ModeFileTransfer::uploadReachesTheUnit()
{
    QByteArray file = ModeFile::build(sampleContent());
    file[4] = '7'; // the fifth magic byte is not checked
    const QString path = longPath(*m_dir);
    QVERIFY(writeBytes(path, file));

    DeviceRig rig;
    // The rig runs the executor against a simulated unit in COM mode. System call 4 connects, and
    // after 300 ms the log is cleared so the upload frames come first.
    QVERIFY(rig.start(CommunicationModeCom));
    rig.systemFunc(4);
    QTest::qWait(300);
    rig.sim.clearLog();
    auto* load = new SystemData(1);
    load->path = path;
    rig.systemFunc(load);

    // Size, 52 chunks, then the switch, the pass masks and, later, the modules.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.framesStarting("E0A205B0000400").isEmpty(), 20000);
    const QList<SimUnit::Received> all = rig.sim.received();
    // At least the size frame, 52 chunks and three more frames.
    QVERIFY(all.size() >= 1 + 52 + 3);
    QCOMPARE(hexOf(all[0].bytes), QByteArray("E0A208B70005C119000076"));
    QByteArray uploaded;
    // 51 full chunks of 128 bytes carry 6528 bytes and the 52nd carries the remaining 6593 - 6528
    // = 65. Each chunk has six header bytes, the third being the frame length minus 3. Then comes
    // a flag byte that is 1 only on the last chunk, then the data and one closing byte.
    for (int i = 1; i <= 52; ++i) {
        const QByteArray& f = all[i].bytes;
        QCOMPARE(
            hexOf(f.left(6)), hexOf(QByteArray::fromHex("E0A2") + char(f.size() - 3) + QByteArray::fromHex("B70005")));
        QCOMPARE(int(uint8_t(f[6])), i == 52 ? 1 : 0);
        QCOMPARE(f.size() - 8, i == 52 ? 6593 - 51 * 128 : 128);
        uploaded += f.mid(7, f.size() - 8);
    }
    // The chunks joined give back the file byte for byte, including the changed fifth magic byte.
    QCOMPARE(uploaded, file);
    // The three frames after the chunks are compared whole.
    QCOMPARE(hexOf(all[53].bytes), QByteArray("E0A204B0010697"));
    QCOMPARE(hexOf(all[54].bytes), QByteArray("E0A204B0010293"));
    QCOMPARE(hexOf(all[55].bytes), QByteArray("E0A204B0010091"));
    // The load also gives its twelve output-view results.
    QCOMPARE(rig.results.size(), 12);
}

// Runs without a GUI but with the event loop that the executor's timers and the QTRY waits need.
QTEST_GUILESS_MAIN(tst_ModeFileTransfer)
#include "tst_ModeFileTransfer.moc"
