// The USB HID upgrade run against a fake HID bus and a fake boot loader that rebuilds
// what it received: blocks, progress, closing report, refusals in each phase, and the
// debug copy "code.bin".
#include "UI/Model/FirmwareBuffer.h"
#include "UI/Model/FirmwareTestFiles.h"
#include "UI/Model/UpgradeTestRig.h"
#include "UI/Model/UpgradeTransfer.h"
#include "UI/Model/mv_hid.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace FirmwareTestFiles;

// Registers Stop so it can be a QTest data column in stopsBeforeSending_data.
Q_DECLARE_METATYPE(UpgradeTransfer::Stop)

namespace {

// What one transfer reports back: its result, every progress value in order, and how many times
// onPendingEnded fired.
struct Run
{
    UpgradeTransfer::Result result;
    QList<int> progress;
    int pendingEnded = 0;
};

// Loads the file into the shared FirmwareBuffer, then runs one transfer over a new MV_HID and
// collects its callbacks. The transfer gets the buffer's full Capacity, but only file.size() bytes
// count as the file, and a file that does not fit stops the whole run through qFatal.
Run runTransfer(const QByteArray& file, const QString& codeCopy = QString())
{
    if (!FirmwareBuffer::load(file))
        qFatal("file too large for the buffer");
    MV_HID hid;
    UpgradeTransfer transfer(&hid, FirmwareBuffer::data(), FirmwareBuffer::Capacity, file.size());
    Run run;
    // The lambdas hold run by reference, which holds up because transfer is destroyed before run
    // is returned.
    transfer.onProgress = [&run](int v) { run.progress << v; };
    transfer.onPendingEnded = [&run] { ++run.pendingEnded; };
    transfer.codeCopyPath = codeCopy;
    run.result = transfer.run();
    return run;
}

// Joins the command tags the fake loader received into one string separated by spaces, such as
// cxxx codedata upinfo, with the zero padding of the other tags removed.
QByteArray tags(const FakeLoader& loader)
{
    QByteArray all;
    // "upinfo" keeps bytes 6 and 7 of what the buffer held before.
    for (const QByteArray& t : loader.commands)
        all += (t.startsWith("upinfo") ? QByteArray("upinfo") : QByteArray(t).replace('\0', "")) + ' ';
    // trimmed drops the space after the last tag.
    return all.trimmed();
}

} // namespace

// Runs UpgradeTransfer against the fake HID backend and loader of UpgradeTestRig, and checks what
// the loader rebuilt and which reports crossed the bus.
class tst_UpgradeTransfer : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void wholeTransfer();
    void refusals_data();
    void refusals();
    void stopsBeforeSending_data();
    void stopsBeforeSending();
    void shorterFileSendsNothingOfTheFirst();
    void codeCopyThatCannotBeWritten_data();
    void codeCopyThatCannotBeWritten();
};

// Each size runs once as code and once as const data, in blocks of 4096 bytes rounded up, so 4097
// bytes take 2 blocks. As the table shows, a progress value comes for each whole block but none
// for a partial tail, then 100, and const runs report one extra 0. So 4095 gives only 100, while
// 8192 gives 0, 50, 100.
void tst_UpgradeTransfer::blocks_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QList<int>>("progress");

    const struct
    {
        int size;
        int blocks;
        QList<int> codeProgress;
        QList<int> constProgress;
    } rows[] = {
        { 0, 0, { 100 }, { 0, 100 } },
        { 1, 1, { 100 }, { 0, 100 } },
        { 4095, 1, { 100 }, { 0, 100 } },
        { 4096, 1, { 0, 100 }, { 0, 0, 100 } },
        { 4097, 2, { 0, 100 }, { 0, 0, 100 } },
        { 8192, 2, { 0, 50, 100 }, { 0, 0, 50, 100 } },
        { 3 * 4096, 3, { 0, 33, 66, 100 }, { 0, 0, 33, 66, 100 } },
    };
    for (const auto& r : rows) {
        QTest::addRow("code %d", r.size) << true << r.size << r.blocks << r.codeProgress;
        QTest::addRow("const %d", r.size) << false << r.size << r.blocks << r.constProgress;
    }
}

void tst_UpgradeTransfer::blocks()
{
    QFETCH(bool, code);
    QFETCH(int, size);
    QFETCH(int, blocks);
    QFETCH(QList<int>, progress);

    UpgradeTestRig rig;
    rig.addKeyboard();
    rig.addLoader();
    rig.loader->wantCode = code;
    rig.loader->wantConst = !code;
    // Only the code image from 0x10000 on is sent, so that tail is what the loader must rebuild,
    // while const data is the pattern itself.
    const QByteArray stretch = code ? codeImage(size).mid(0x10000) : pattern(size, 5);
    // The stretch ends the file, so its last block is filled up with zeros. A code
    // stretch of 0 bytes: a file without code whose loader asks for code all the same.
    QByteArray file;
    if (code && size == 0)
        file = FirmwareTestFiles::file({ constPackage(9, "ab") });
    else if (code)
        file = FirmwareTestFiles::file({ constPackage(9, "ab"), codePackage(codeImage(size)) });
    else
        file = FirmwareTestFiles::file({ codePackage(codeImage(20)), constPackage(9, stretch) });

    const Run run = runTransfer(file);

    QCOMPARE(run.result.stop, UpgradeTransfer::Stop::Finished);
    QCOMPARE(run.result.errors, 0);
    const QList<QByteArray> reports = rig.backend.outputReports(UpgradeTestRig::LoaderPath);
    // The count is one cxxx report, one tag report, 16 reports per 4096-byte block and the closing
    // upinfo, so 3 blocks give 1 + 1 + 48 + 1 = 51, each of 257 bytes.
    QCOMPARE(reports.size(), 1 + 1 + 16 * blocks + 1); // cxxx, tag, blocks, upinfo
    for (const QByteArray& r : reports)
        QCOMPARE(r.size(), 257);
    QCOMPARE(tags(*rig.loader), QByteArray(code ? "cxxx codedata upinfo" : "cxxx constdat upinfo"));
    QCOMPARE(code ? rig.loader->codeBlocks : rig.loader->constBlocks, blocks);
    QCOMPARE(code ? rig.loader->code : rig.loader->constData, stretch);
    if (blocks > 0) {
        const QByteArray last = rig.loader->lastBlocks.last();
        // tail is the number of bytes in the last, partial block: for 4097 it is 1, so 4095 zero
        // bytes must follow it.
        const int tail = size % 4096;
        if (tail != 0)
            QCOMPARE(last.mid(tail), QByteArray(4096 - tail, '\0'));
        // With no tail the last block is a whole 4096 bytes of the stretch.
        QCOMPARE(last.left(tail ? tail : 4096), stretch.right(tail ? tail : 4096));
    }
    QCOMPARE(run.progress, progress);
    QCOMPARE(rig.loader->closing, QByteArray("ok"));
    // A run that sends only code is not a success even when everything went through, while a run
    // with const alone is.
    QCOMPARE(run.result.succeeded(), !code);
    // The input reports asked for: the cxxx reply and one per block.
    int reads = 0;
    for (const auto& r : rig.backend.records())
        reads += r.kind == FakeHidBackend::Kind::InputRequest;
    QCOMPARE(reads, 1 + blocks);
}

void tst_UpgradeTransfer::wholeTransfer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The run writes the relative path code.bin into the current folder, so it runs in a temporary
    // one, and the old folder is restored right after the run, before any check can return early.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    UpgradeTestRig rig;
    rig.addApplication();
    rig.addKeyboard();
    rig.addLoader();
    const QByteArray image = codeImage(10000, 0xC3);
    const QByteArray constData = pattern(5000, 8);
    const QByteArray file
        = FirmwareTestFiles::file({ package(1, "hdr"), codePackage(image), constPackage(0xCAFEF00D, constData) });

    const Run run = runTransfer(file, QStringLiteral("code.bin"));
    QVERIFY(QDir::setCurrent(previous));

    QVERIFY(run.result.succeeded());
    QVERIFY(run.result.codeWanted && run.result.constWanted);
    QVERIFY(run.result.codeCopyWritten);
    QVERIFY(rig.loader->cxxx.seen);
    // The cxxx report tells the loader both lengths, the const package's word and a byte of the
    // image.
    QCOMPARE(rig.loader->cxxx.codeLength, 10000u);
    QCOMPARE(rig.loader->cxxx.constLength, 5000u);
    QCOMPARE(rig.loader->cxxx.constWord, 0xCAFEF00Du);
    QCOMPARE(rig.loader->cxxx.imageByte, quint8(0xC3));
    QCOMPARE(tags(*rig.loader), QByteArray("cxxx codedata constdat upinfo"));
    QCOMPARE(rig.loader->code, image.mid(0x10000));
    QCOMPARE(rig.loader->constData, constData);
    QCOMPARE(rig.loader->closing, QByteArray("ok"));
    QCOMPARE(rig.loader->protocolErrors, 0);
    // One pending phase ends for each kind that was sent: code and const.
    QCOMPARE(run.pendingEnded, 2);
    // The code phase ends at 100 before the const phase starts with its extra 0.
    QCOMPARE(run.progress, (QList<int> { 0, 50, 100, 0, 0, 100 }));
    // Only the loader was opened, and it is closed again.
    QCOMPARE(rig.backend.openCount(), 1);
    QCOMPARE(rig.backend.openCount(UpgradeTestRig::LoaderPath), 1);
    QCOMPARE(rig.backend.openConnections(), 0);

    // The debug copy holds every code report as sent: three whole blocks.
    QFile copy(dir.filePath(QStringLiteral("code.bin")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray copied = copy.readAll();
    // Three blocks hold 12288 bytes, so the last block carries 12288 − 10000 = 2288 bytes past the
    // image.
    QCOMPARE(copied.size(), 3 * 4096);
    QCOMPARE(copied.left(10000), image.mid(0x10000));
    const int imageAt = 5 + 8 + 5 + 4; // header, the type-1 package, the code package's head
    // This confirms the offset: the image starts at byte 22 of the file.
    QCOMPARE(file.mid(imageAt, image.size()), image);
    // The code stretch does not end the file, so its last block runs on into the file bytes after
    // it instead of zeros.
    QCOMPARE(copied.mid(10000), file.mid(imageAt + image.size(), 3 * 4096 - 10000));
}

void tst_UpgradeTransfer::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("constSent");
    QTest::addColumn<QByteArray>("closing");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<int>("pendingEnded");

    // fault names a failure that refusals sets up. constSent tells whether a constdat tag report
    // went out, and closing is what the loader got in upinfo, empty when that report itself
    // failed.
    QTest::newRow("all accepted") << "" << true << QByteArray("ok") << true << 2;
    // If the cxxx reply cannot be read, only the closing report follows, so no phase ends.
    QTest::newRow("cxxx reply read fails") << "silent" << false << QByteArray("er") << false << 0;
    QTest::newRow("code block refused") << "refuse 1" << true << QByteArray("er") << false << 2;
    // Block numbers count across both phases: 0..2 are code, 3 and 4 are const.
    QTest::newRow("const block refused") << "refuse 4" << true << QByteArray("er") << false << 2;
    // Writes count from 0: 0 is cxxx, 1 is the codedata tag, 2..49 are code data, so write 5 is a
    // code data report.
    QTest::newRow("a data report write fails") << "write 5" << true << QByteArray("er") << false << 2;
    QTest::newRow("cxxx write fails") << "write 0" << false << QByteArray("er") << false << 0;
    // Reads count from 0 with the cxxx reply, so read 2 is the reply to the second code block.
    QTest::newRow("a block reply read fails") << "read 2" << true << QByteArray("er") << false << 2;
    QTest::newRow("closing report write fails") << "write last" << true << QByteArray() << false << 2;
    // The loader asks only for code, which goes through without errors, yet the run is not a
    // success.
    QTest::newRow("code only: no success") << "no const" << false << QByteArray("ok") << false << 1;
    QTest::newRow("nothing wanted") << "nothing" << false << QByteArray("ok") << false << 0;
}

void tst_UpgradeTransfer::refusals()
{
    QFETCH(QString, fault);
    QFETCH(bool, constSent);
    QFETCH(QByteArray, closing);
    QFETCH(bool, succeeded);
    QFETCH(int, pendingEnded);

    UpgradeTestRig rig;
    rig.addLoader();
    FakeLoader& loader = *rig.loader;
    // Three code blocks (0..2), two const blocks (3, 4); 1 + 1 + 48 + 1 + 32 + 1 reports.
    const QByteArray constData = pattern(8000, 4);
    const QByteArray file = FirmwareTestFiles::file({ codePackage(codeImage(3 * 4096)), constPackage(1, constData) });
    if (fault == "silent") {
        loader.silent = true;
    } else if (fault.startsWith("refuse")) {
        // The number after "refuse" is the block the loader refuses.
        loader.refuseBlocks.insert(fault.section(' ', 1).toInt());
    } else if (fault == "write last") {
        // Before the closing report come 1 + 1 + 48 + 1 + 32 = 83 reports, so write 83 is the last
        // one.
        rig.backend.failWrites(1, 1 + 1 + 48 + 1 + 32);
    } else if (fault.startsWith("write")) {
        rig.backend.failWrites(1, fault.section(' ', 1).toInt());
    } else if (fault.startsWith("read")) {
        rig.backend.failReads(1, fault.section(' ', 1).toInt());
    } else if (fault == "no const") {
        loader.wantConst = false;
    } else if (fault == "nothing") {
        loader.wantCode = loader.wantConst = false;
    }

    const Run run = runTransfer(file);

    QCOMPARE(run.result.stop, UpgradeTransfer::Stop::Finished);
    QCOMPARE(run.result.succeeded(), succeeded);
    // Every fault counts an error, but a loader that just asks for less does not.
    QCOMPARE(run.result.errors == 0, succeeded || fault == "no const" || fault == "nothing");
    QCOMPARE(loader.closing, closing);
    bool constdatSent = false;
    for (const QByteArray& r : rig.backend.outputReports())
        constdatSent = constdatSent || r.mid(1, 8) == "constdat";
    QCOMPARE(constdatSent, constSent);
    QCOMPARE(run.pendingEnded, pendingEnded);
    // Whatever happened, the last report is the closing one and the device is closed.
    const QList<QByteArray> reports = rig.backend.outputReports();
    QVERIFY(reports.last().mid(1, 6) == "upinfo");
    // The result sits at bytes 9 and 10. When the closing write fails, the report still holds ok
    // there, though the loader got nothing.
    QCOMPARE(QByteArray(reports.last().mid(9, 2)), closing.isEmpty() ? QByteArray("ok") : closing);
    QCOMPARE(rig.backend.openConnections(), 0);
}

void tst_UpgradeTransfer::stopsBeforeSending_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<UpgradeTransfer::Stop>("stop");
    QTest::addColumn<QString>("log");

    const QByteArray good = FirmwareTestFiles::file({ codePackage(codeImage(100)) });
    QTest::newRow("no file") << QByteArray() << "loader" << UpgradeTransfer::Stop::NoFile << "Please open code file";
    // A five-byte file whose magic does not match.
    QTest::newRow("wrong magic") << QByteArray("MVX\x12\x00", 5) << "loader" << UpgradeTransfer::Stop::BadFile
                                 << "code file errror";
    // A code image of 0 bytes gives a code length of 65536, which is refused.
    QTest::newRow("code length 65536") << FirmwareTestFiles::file({ codePackage(codeImage(0)) }) << "loader"
                                       << UpgradeTransfer::Stop::BadFile << "code_len 65536\n";
    QTest::newRow("boot code length") << FirmwareTestFiles::file({ codePackage(codeImage(9, 1, 0xFFFFFFFF)) })
                                      << "loader" << UpgradeTransfer::Stop::BadFile << "boot_code_len error\n";
    // Without its last byte, the final package reaches past the end of the file.
    QTest::newRow("package outside the file")
        << good.left(good.size() - 1) << "loader" << UpgradeTransfer::Stop::BadFile << "package outside the file";
    QTest::newRow("no loader") << good << "keyboard" << UpgradeTransfer::Stop::NoLoader << "HID_FindDevices error\n";
    // An application device on the bus is not taken for the loader.
    QTest::newRow("application only") << good << "application" << UpgradeTransfer::Stop::NoLoader
                                      << "HID_FindDevices error\n";
    QTest::newRow("loader cannot be opened")
        << good << "locked loader" << UpgradeTransfer::Stop::OpenFailed << "HID OPEN error\n";
}

void tst_UpgradeTransfer::stopsBeforeSending()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, bus);
    QFETCH(UpgradeTransfer::Stop, stop);
    QFETCH(QString, log);

    UpgradeTestRig rig;
    rig.addKeyboard();
    if (bus.contains("loader"))
        rig.addLoader();
    if (bus == "application")
        rig.addApplication();
    if (bus == "locked loader")
        rig.backend.failOpen(UpgradeTestRig::LoaderPath);

    // If this exact line is not logged, QTest fails the row, and the line is kept out of the
    // output.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    const Run run = runTransfer(file);

    QCOMPARE(run.result.stop, stop);
    QVERIFY(!run.result.succeeded());
    // In every row the transfer stops before a single report, of either kind, goes out.
    QVERIFY(rig.backend.outputReports().isEmpty());
    QVERIFY(rig.backend.featureReports().isEmpty());
    QCOMPARE(run.pendingEnded, 0);
    QVERIFY(run.progress.isEmpty());
    // A bad file is refused before the bus is looked at.
    QCOMPARE(rig.backend.enumerateCount() > 0,
        stop == UpgradeTransfer::Stop::NoLoader || stop == UpgradeTransfer::Stop::OpenFailed);
    QCOMPARE(rig.backend.openConnections(), 0);
}

void tst_UpgradeTransfer::shorterFileSendsNothingOfTheFirst()
{
    UpgradeTestRig rig;
    rig.addLoader();
    rig.loader->wantCode = false;
    // The first file fills the buffer with 0xEE bytes far past where the second file ends.
    const QByteArray first = FirmwareTestFiles::file({ constPackage(1, QByteArray(20000, '\xEE')) });
    const QByteArray second = FirmwareTestFiles::file({ constPackage(2, pattern(100, 3)) });
    QVERIFY(FirmwareBuffer::load(first));
    const Run run = runTransfer(second);
    QVERIFY(run.result.succeeded());
    QCOMPARE(rig.loader->constData, pattern(100, 3));
    // The last const block must hold none of the first file's bytes: past the 100 data bytes it
    // holds only zeros.
    const QByteArray block = rig.loader->lastBlocks.last();
    QCOMPARE(block.mid(100), QByteArray(4096 - 100, '\0'));
    QVERIFY(!block.contains('\xEE'));
    // load refuses a file one byte over MaxFileSize and accepts one of exactly that size.
    QCOMPARE(FirmwareBuffer::load(QByteArray(FirmwareBuffer::MaxFileSize + 1, 'x')), false);
    QCOMPARE(FirmwareBuffer::load(QByteArray(FirmwareBuffer::MaxFileSize, 'x')), true);
}

void tst_UpgradeTransfer::codeCopyThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("folderMissing");
    // Two ways to fail: a path whose folder does not exist, or a file size limit below the copy's
    // size.
    QTest::newRow("its folder is missing") << true;
    QTest::newRow("the disk takes only part of it") << false;
}

// The debug copy goes through the checked file writer: a copy that cannot be written
// whole is reported and leaves the old file as it was, and the upgrade goes on.
void tst_UpgradeTransfer::codeCopyThatCannotBeWritten()
{
    QFETCH(bool, folderMissing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path
        = folderMissing ? dir.filePath(QStringLiteral("missing/code.bin")) : dir.filePath(QStringLiteral("code.bin"));
    const QByteArray old("the copy of the run before");
    // An earlier copy is written first, to show that a failed copy leaves it as it was.
    if (!folderMissing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), qint64(old.size()));
    }

    UpgradeTestRig rig;
    rig.addLoader();
    const QByteArray image = codeImage(10000, 0xC3);
    const QByteArray file = FirmwareTestFiles::file({ codePackage(image), constPackage(7, pattern(100, 8)) });
    Run run;
    {
        // Three blocks of code are 12288 bytes.
        const FileSizeLimit limit(folderMissing ? RLIM_INFINITY : 4096);
        QVERIFY(limit.isActive());
        run = runTransfer(file, path);
    }

    // The copy failed, yet the upgrade still succeeded and the loader got all the code.
    QVERIFY(!run.result.codeCopyWritten);
    QVERIFY(run.result.succeeded());
    QCOMPARE(rig.loader->code, image.mid(0x10000));
    QCOMPARE(rig.loader->closing, QByteArray("ok"));
    if (folderMissing) {
        QVERIFY(!QFile::exists(path));
    } else {
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), old);
    }
    // The folder holds nothing but the old code.bin, so no partial file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
        folderMissing ? QStringList() : QStringList { QStringLiteral("code.bin") });
}

QTEST_GUILESS_MAIN(tst_UpgradeTransfer)
#include "tst_UpgradeTransfer.moc"
