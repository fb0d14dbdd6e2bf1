/*
 * Tests saving and loading the 1358-byte PC backup of the page records through the main window,
 * with FakePages standing in for the pages so that each page's backup and apply calls and the
 * record it was handed can be checked. Each test gets a fresh window and fakes from init and a
 * store filled with a known pattern; cleanup destroys both and clears disco mode. All files go in
 * one temporary folder shared by the tests. A ModalWatcher catches the dialogs, so a test can
 * count them and read their title and texts.
 */
#include "FakePages.h"

#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The PC backup file: the page records written whole in the file's order, and read back
// only whole, into the store and the pages in the file's order.
class tst_MainWindowBackup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveWritesFileOrderAndConfirms();
    void saveAndLoadRoundTrip();
    void loadAppliesInFileOrder();
    void loadWhileMicrophoneShownAppliesOnce();
    void wrongSizeIsRefused_data();
    void wrongSizeIsRefused();
    void failedWriteIsReportedAndKeepsOldFile_data();
    void failedWriteIsReportedAndKeepsOldFile();

private:
    static void fillStore();
    static QByteArray store();
    static QByteArray readFile(const QString& path);

    // Holds every file the tests write; initTestCase checks it was created, and it goes away with
    // the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::unique_ptr<FakePages> m_fakes;
};

void tst_MainWindowBackup::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_dir.isValid());
}

void tst_MainWindowBackup::init()
{
    m_window = std::make_unique<DR43_MainWindow>();
    m_fakes = std::make_unique<FakePages>(m_window.get());
    // Drops whatever the fakes recorded while the window was being built, so blocksOf and calls
    // see only what the test itself triggers.
    m_fakes->calls.clear();
    fillStore();
}

void tst_MainWindowBackup::cleanup()
{
    m_window.reset();
    m_fakes.reset();
    g_isDiscoMode = false;
}

void tst_MainWindowBackup::fillStore()
{
    // Byte i becomes (i * 13 + 5) mod 256, so byte 0 is 5 and byte 1 is 18; neighbours always
    // differ by 13, so a record taken from a slightly wrong offset fails the comparison.
    for (int i = 0; i < PageRecords::Size; ++i)
        g_pageRecords.bytes[i] = static_cast<uint8_t>((i * 13 + 5) & 0xFF);
}

QByteArray tst_MainWindowBackup::store()
{
    return QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
}

QByteArray tst_MainWindowBackup::readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a failed save shows up as a size mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void tst_MainWindowBackup::saveWritesFileOrderAndConfirms()
{
    // The save writes these flags into the music record's work-mode fields, in the store as well
    // as in the file, as the two checks on the first four bytes show.
    g_isManualMode = 1;
    g_isDiscoMode = true;
    const QString path = m_dir.filePath(QStringLiteral("备份一.dat"));
    MainWindowTest::ModalWatcher watcher;
    m_window->on_saveFile(path);
    // The message is modal, so the test waits up to ten seconds for it rather than expecting it
    // right after the call.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].title, QStringLiteral("  提示"));
    QVERIFY(watcher.seen[0].texts.contains(QStringLiteral("保存文件成功 !")));
    QVERIFY(watcher.seen[0].texts.contains(path));

    const QByteArray file = readFile(path);
    // 382 bytes of music to reverb, then four 244-byte output records at 382, 626, 870 and 1114:
    // 382 + 4 * 244 = 1358.
    QCOMPARE(file.size(), 1358);
    const QByteArray s = store();
    // The work-mode fields of the music record: Manual 1, Disco 1.
    QCOMPARE(file.left(4), QByteArray::fromHex("01000100"));
    QCOMPARE(s.left(4), QByteArray::fromHex("01000100"));
    QCOMPARE(file.mid(4, 378), s.mid(4, 378)); // music .. reverb
    // In the store the output records sit at their own offsets rather than right after reverb, so
    // each is compared with its named slot.
    QCOMPARE(file.mid(382, 244), s.mid(PageRecords::MainOutOffset, 244));
    QCOMPARE(file.mid(626, 244), s.mid(PageRecords::SurroundOffset, 244));
    QCOMPARE(file.mid(870, 244), s.mid(PageRecords::CenterOffset, 244));
    QCOMPARE(file.mid(1114, 244), s.mid(PageRecords::SubOffset, 244));
}

void tst_MainWindowBackup::saveAndLoadRoundTrip()
{
    const QString path = m_dir.filePath(QStringLiteral("round.dat"));
    MainWindowTest::ModalWatcher watcher;
    m_window->on_saveFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    const QByteArray saved = store();
    // Zeroing the store shows that the load, not data left over, restores every byte.
    std::memset(g_pageRecords.bytes, 0, sizeof g_pageRecords.bytes);
    m_window->on_loadFile(path);
    QCOMPARE(store(), saved);
    QCOMPARE(watcher.seen.size(), 1); // no message for a good file
    // Every page holds what the store holds.
    for (int block : PageRecordTransfer::backupOrder()) {
        PageRecordTransfer::Slot slot;
        PageRecordTransfer::slotOf(block, &slot);
        QCOMPARE(m_fakes->records.value(block), saved.mid(slot.offset, slot.size));
    }
}

void tst_MainWindowBackup::loadAppliesInFileOrder()
{
    QByteArray file(1358, '\0');
    // Byte i is i mod 251; since 251 does not divide 244, the four output records differ: main
    // output starts with 131, surround with 124, centre with 117, subwoofer with 110.
    for (int i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i % 251);
    const QString path = m_dir.filePath(QStringLiteral("order.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    m_window->on_loadFile(path);
    // Music, microphone, echo, reverb, main output, surround, centre, subwoofer; the
    // microphone page (not on show) once more; each as a backup's record (the main output
    // page marks it for its band 5), the microphone's replay as a plain one.
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("apply")), (QList<int> { 0, 1, 3, 4, 5, 8, 6, 7, 1 }));
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("backup")), (QList<int> { 0, 1, 3, 4, 5, 8, 6, 7 }));
    QStringList order;
    for (const FakePages::Call& c : m_fakes->calls)
        order << c.what + QString::number(c.a);
    // Each page's backup call comes just before its apply call.
    QCOMPARE(order.mid(0, 6), (QStringList { "backup0", "apply0", "backup1", "apply1", "backup3", "apply3" }));
    // Entries 6 and 7 are block 4's pair; after main output comes block 8, the surround page,
    // ahead of centre and subwoofer.
    QCOMPARE(order.mid(8, 4), (QStringList { "backup5", "apply5", "backup8", "apply8" }));
    // The file's surround record lands in the store's surround slot.
    QCOMPARE(store().mid(PageRecords::SurroundOffset, 244), file.mid(626, 244));
    QCOMPARE(store().mid(PageRecords::CenterOffset, 244), file.mid(870, 244));
    QCOMPARE(store().mid(PageRecords::SubOffset, 244), file.mid(1114, 244));
    QCOMPARE(m_fakes->records.value(8), file.mid(626, 244));
}

void tst_MainWindowBackup::loadWhileMicrophoneShownAppliesOnce()
{
    Page* mic = m_fakes->fakePage(1);
    m_window->pageButtons().at(1)->click();
    QCOMPARE(m_window->currentWidget(), mic);
    const QString path = m_dir.filePath(QStringLiteral("mic.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1358, '\x11'));
    f.close();
    // The page button's click may already have caused calls; only the load's calls are counted.
    m_fakes->calls.clear();
    m_window->on_loadFile(path);
    // With the microphone page on show, the extra replay of block 1 at the end is not made.
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("apply")), (QList<int> { 0, 1, 3, 4, 5, 8, 6, 7 }));
    QVERIFY(!mic->isHidden());
    QCOMPARE(m_window->currentWidget(), mic);
}

void tst_MainWindowBackup::wrongSizeIsRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte short") << 1357;
    QTest::newRow("one byte long") << 1359;
    QTest::newRow("a mode file") << 6593;
    QTest::newRow("missing file") << -1;
}

void tst_MainWindowBackup::wrongSizeIsRefused()
{
    QFETCH(int, size);
    const QString path = m_dir.filePath(QStringLiteral("wrong.dat"));
    // Removes a file left by an earlier row, so the missing-file row really has none.
    QFile::remove(path);
    if (size >= 0) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // f closes as it leaves this block, before the window reads the file.
        f.write(QByteArray(size, '\x42'));
    }
    const QByteArray before = store();
    MainWindowTest::ModalWatcher watcher;
    m_window->on_loadFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    // Every wrong size, a missing file included, gives this one message.
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("备份文件无效!") });
    QCOMPARE(store(), before);
    // Nothing is half-applied: the store keeps every byte and no page is applied.
    QVERIFY(m_fakes->blocksOf(QStringLiteral("apply")).isEmpty());
}

void tst_MainWindowBackup::failedWriteIsReportedAndKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");
    QTest::newRow("folder missing") << QStringLiteral("no-such-folder/backup.dat") << false;
    QTest::newRow("a folder in the way") << QStringLiteral("folder.dat") << true;
}

void tst_MainWindowBackup::failedWriteIsReportedAndKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    const QString path = m_dir.filePath(name);
    // A folder under the backup's name leaves the path unwritable as a file.
    if (existing)
        QVERIFY(QDir().mkpath(path));
    MainWindowTest::ModalWatcher watcher;
    m_window->on_saveFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    // Gives a second dialog time to appear, so the count below would catch it.
    QTest::qWait(200);
    QCOMPARE(watcher.seen.size(), 1); // no success dialog after the failure
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("保存文件失败!") });
    // An existing folder stays a folder; for a missing folder nothing is created.
    QCOMPARE(QFileInfo(path).isDir(), existing);
    // Nothing half-written is left beside it.
    const QStringList left = QDir(QFileInfo(path).absolutePath()).entryList({ QStringLiteral("*.tmp") });
    QVERIFY(left.isEmpty());
}

QTEST_MAIN(tst_MainWindowBackup)
#include "tst_MainWindowBackup.moc"
