/*
 * Tests the FileFunction helpers against real files in a fresh temporary directory per test:
 * whole-file replacement by saveFile and its failure cases, directory creation, copying into a
 * directory, listing of subdirectories and of files at every depth, tree deletion including
 * symbolic links, and fileExists. It also checks the GlobalConfig singleton against a separately
 * constructed, parented instance. Helper writeFile builds fixtures, and names reduces listings to
 * sorted file names so the checks do not depend on directory order.
 */
#include "config/FileFunction.h"
#include "config/GlobalConfig.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Returns true only when the file opened and every byte was written; a file that cannot be opened
// gives false.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content) == content.size();
}

// Sorting makes comparisons independent of the order in which the file system lists entries.
QStringList names(const QFileInfoList& list)
{
    QStringList result;
    for (const QFileInfo& info : list)
        result << info.fileName();
    result.sort();
    return result;
}

} // namespace

class tst_FileFunction : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void saveFileReplacesTheWholeFile();
    void saveFileCutShortLeavesTheOldFile();
    void saveFileRefused_data();
    void saveFileRefused();
    void createDirNested();
    void createDirExisting();
    void createDirRelative();
    void createDirFailureIsReported();
    void copyFileToDir_data();
    void copyFileToDir();
    void copyMissingOrTaken();
    void listSubDirs();
    void listFilesRecursive();
    void listFilesRecursiveLinkLoop();
    void deleteDirTree();
    void deleteDirKeepsEmptyParents();
    void deleteDirEmptyPathAndMissing();
    void deleteDirLeavesLinkTargets();
    void fileExists_data();
    void fileExists();
    void globalConfig();

private:
    // init replaces it before each test, so each test gets an empty directory and the previous one
    // is removed with its object.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString path(const QString& rel) const { return m_temp->filePath(rel); }
};

void tst_FileFunction::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
}

void tst_FileFunction::saveFileReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("模式.dat"));
    // The old content, 9000 bytes, is longer than the new 6593, so any tail left behind would show
    // in the read-back.
    QVERIFY(writeFile(path, QByteArray(9000, 'o')));
    QVERIFY(FileFunction::saveFile(path, QByteArray(6593, 'n')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(6593, 'n'));
    // Listing hidden files too shows that no temporary file is left beside the saved one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("模式.dat") });
}

void tst_FileFunction::saveFileCutShortLeavesTheOldFile()
{
    // A write that hits a file-size limit part-way leaves the old file byte for byte
    // and no temporary file behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mode.sce"));
    // Each byte depends on its offset, so a partial overwrite at any position shows in the
    // comparison.
    QByteArray old(6593, '\0');
    for (int i = 0; i < old.size(); ++i)
        old[i] = char(i * 7);
    QVERIFY(writeFile(path, old));
    {
        // 4096 is below the 6593 bytes to write, so the write stops part-way. The scope lifts the
        // limit before the file is read back, and isActive guards against a test that passes
        // without any limit.
        FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        // The warning saveFile logs on the failed write is expected, so it does not fail the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("文件写入失败"));
        QVERIFY(!FileFunction::saveFile(path, QByteArray(6593, 'n')));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("mode.sce") });
}

void tst_FileFunction::saveFileRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no name") << QString();
    QTest::newRow("a folder") << QStringLiteral(".");
    QTest::newRow("folder missing") << QStringLiteral("missing/file.dat");
}

void tst_FileFunction::saveFileRefused()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // An empty name yields an empty path, not the temporary directory itself.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saveFile|文件打开失败"));
    QVERIFY(!FileFunction::saveFile(path, QByteArray("x")));
    // None of the refused saves may leave any file, folder or temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_FileFunction::createDirNested()
{
    const QString dir = path("a/b/c");
    QVERIFY(FileFunction::createDir(dir));
    QVERIFY(QFileInfo(dir).isDir());
}

void tst_FileFunction::createDirExisting()
{
    QVERIFY(QDir().mkpath(path("x")));
    QVERIFY(writeFile(path("x/keep.txt"), "keep"));
    // An existing directory counts as success, and its contents are kept.
    QVERIFY(FileFunction::createDir(path("x")));
    QVERIFY(QFile::exists(path("x/keep.txt")));
}

void tst_FileFunction::createDirRelative()
{
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_temp->path()));
    const bool made = FileFunction::createDir("rel/sub");
    // The working directory is restored before any check, since a failing QVERIFY returns at once.
    QDir::setCurrent(before);
    QVERIFY(made);
    QVERIFY(QFileInfo(path("rel/sub")).isDir());
}

void tst_FileFunction::createDirFailureIsReported()
{
    // A file stands where a parent should be.
    QVERIFY(writeFile(path("plain"), "x"));
    QVERIFY(!FileFunction::createDir(path("plain/sub")));
}

void tst_FileFunction::copyFileToDir_data()
{
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("directory with separator") << true;
    QTest::newRow("directory without separator") << false;
}

void tst_FileFunction::copyFileToDir()
{
    QFETCH(bool, trailingSeparator);
    QVERIFY(writeFile(path("src.dat"), "payload"));
    QVERIFY(QDir().mkpath(path("target")));
    const QString target = path("target") + (trailingSeparator ? "/" : "");
    QVERIFY(FileFunction::copyFileToDir(path("src.dat"), target));
    QFile copy(path("target/src.dat"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("payload"));
    // Guards against joining the directory and file name without a separator when the target lacks
    // one.
    QVERIFY(!QFile::exists(path("targetsrc.dat")));
}

void tst_FileFunction::copyMissingOrTaken()
{
    QVERIFY(QDir().mkpath(path("target")));
    QVERIFY(!FileFunction::copyFileToDir(path("missing.dat"), path("target/")));
    // A missing source leaves the target directory empty.
    QVERIFY(QDir(path("target")).isEmpty());

    // The copy fails when the name is taken; the old file stays.
    QVERIFY(writeFile(path("src.dat"), "new"));
    QVERIFY(writeFile(path("target/src.dat"), "old"));
    QVERIFY(!FileFunction::copyFileToDir(path("src.dat"), path("target/")));
    QFile old(path("target/src.dat"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void tst_FileFunction::listSubDirs()
{
    QVERIFY(QDir().mkpath(path("root/d1/deep")));
    QVERIFY(QDir().mkpath(path("root/d2")));
    QVERIFY(writeFile(path("root/f.txt"), "f"));

    QFileInfoList list;
    list << QFileInfo(path("already"));
    // Results are appended after what the list already holds, and only the direct subdirectories
    // d1 and d2 are added, not deep or the file f.txt.
    QVERIFY(FileFunction::listSubDirs(path("root"), list));
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.first().fileName(), QStringLiteral("already"));
    list.removeFirst();
    QCOMPARE(names(list), (QStringList { "d1", "d2" }));

    QFileInfoList none;
    // A missing directory returns false and adds nothing.
    QVERIFY(!FileFunction::listSubDirs(path("nothing"), none));
    QVERIFY(none.isEmpty());
}

void tst_FileFunction::listFilesRecursive()
{
    QVERIFY(QDir().mkpath(path("root/d1/deep/deeper")));
    QVERIFY(QDir().mkpath(path("root/empty")));
    QVERIFY(writeFile(path("root/top.txt"), "1"));
    QVERIFY(writeFile(path("root/d1/mid.txt"), "2"));
    QVERIFY(writeFile(path("root/d1/deep/deeper/bottom.txt"), "3"));

    QFileInfoList list;
    // Files at every depth are collected; the empty directory adds nothing and no directory
    // entries appear.
    QVERIFY(FileFunction::listFilesRecursive(path("root"), list));
    QCOMPARE(names(list), (QStringList { "bottom.txt", "mid.txt", "top.txt" }));
    for (const QFileInfo& info : list)
        QVERIFY(info.isFile());

    QFileInfoList none;
    QVERIFY(!FileFunction::listFilesRecursive(path("nothing"), none));
}

void tst_FileFunction::listFilesRecursiveLinkLoop()
{
    QVERIFY(QDir().mkpath(path("root/sub")));
    QVERIFY(writeFile(path("root/sub/a.txt"), "a"));
    // The link points back at root, forming a cycle; the listing must still end and report a.txt
    // once.
    QVERIFY(QFile::link(path("root"), path("root/sub/back")));
    QFileInfoList list;
    QVERIFY(FileFunction::listFilesRecursive(path("root"), list));
    QCOMPARE(names(list), QStringList { "a.txt" });
}

void tst_FileFunction::deleteDirTree()
{
    QVERIFY(QDir().mkpath(path("tree/a/b/c")));
    QVERIFY(QDir().mkpath(path("tree/d")));
    QVERIFY(writeFile(path("tree/a/b/c/f1"), "1"));
    QVERIFY(writeFile(path("tree/a/f2"), "2"));
    // A hidden file is removed along with the rest, and the temporary root survives.
    QVERIFY(writeFile(path("tree/.hidden"), "3"));
    QVERIFY(FileFunction::deleteDir(path("tree")));
    QVERIFY(!QFileInfo::exists(path("tree")));
    QVERIFY(QFileInfo(m_temp->path()).isDir());
}

void tst_FileFunction::deleteDirKeepsEmptyParents()
{
    // Deleting "outer/inner" must not take "outer" along, even when it is left empty.
    QVERIFY(QDir().mkpath(path("outer/inner/x")));
    QVERIFY(FileFunction::deleteDir(path("outer/inner")));
    QVERIFY(!QFileInfo::exists(path("outer/inner")));
    QVERIFY(QFileInfo(path("outer")).isDir());
    QVERIFY(QFileInfo(m_temp->path()).isDir());
}

void tst_FileFunction::deleteDirEmptyPathAndMissing()
{
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_temp->path()));
    QVERIFY(writeFile("cwd-file", "x"));
    // An empty path returns false and deletes nothing in the current directory.
    const bool emptyResult = FileFunction::deleteDir(QString());
    const bool cwdFileKept = QFile::exists("cwd-file");
    QDir::setCurrent(before);
    QVERIFY(!emptyResult);
    QVERIFY(cwdFileKept);

    // A directory that does not exist counts as deleted.
    QVERIFY(FileFunction::deleteDir(path("never-made")));
}

void tst_FileFunction::deleteDirLeavesLinkTargets()
{
    QVERIFY(QDir().mkpath(path("elsewhere")));
    QVERIFY(writeFile(path("elsewhere/precious"), "p"));
    QVERIFY(writeFile(path("elsewhere/file"), "f"));
    QVERIFY(QDir().mkpath(path("doomed")));
    QVERIFY(QFile::link(path("elsewhere"), path("doomed/dirlink")));
    QVERIFY(QFile::link(path("elsewhere/file"), path("doomed/filelink")));
    QVERIFY(QFile::link(path("gone"), path("doomed/broken")));

    // Links to a directory, a file and a missing target are removed as links; the targets they
    // point to remain.
    QVERIFY(FileFunction::deleteDir(path("doomed")));
    QVERIFY(!QFileInfo::exists(path("doomed")));
    QVERIFY(QFile::exists(path("elsewhere/precious")));
    QVERIFY(QFile::exists(path("elsewhere/file")));
}

void tst_FileFunction::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dirSuffix");
    QTest::addColumn<bool>("exists");
    QTest::newRow("present, directory with separator") << "here.txt"
                                                       << "/" << true;
    QTest::newRow("present, directory without separator") << "here.txt"
                                                          << "" << true;
    QTest::newRow("absent") << "nothere.txt"
                            << "/" << false;
}

void tst_FileFunction::fileExists()
{
    QFETCH(QString, name);
    QFETCH(QString, dirSuffix);
    QFETCH(bool, exists);
    QVERIFY(QDir().mkpath(path("d")));
    QVERIFY(writeFile(path("d/here.txt"), "h"));
    // The directory may be given with or without a trailing separator.
    QCOMPARE(FileFunction::fileExists(name, path("d") + dirSuffix), exists);
}

void tst_FileFunction::globalConfig()
{
    GlobalConfig* one = GlobalConfig::getInstance();
    QVERIFY(one);
    QCOMPARE(GlobalConfig::getInstance(), one);
    QVERIFY(!one->parent());
    // Both texts are empty before this test sets them.
    QVERIFY(one->getText1().isEmpty());
    QVERIFY(one->getText2().isEmpty());
    one->setText1("first");
    one->setText2("second");
    QCOMPARE(GlobalConfig::getInstance()->getText1(), QStringLiteral("first"));
    QCOMPARE(GlobalConfig::getInstance()->getText2(), QStringLiteral("second"));

    QObject owner;
    // A separately constructed GlobalConfig is a distinct object owned by owner and deleted with
    // it, and starts with empty text.
    auto* child = new GlobalConfig(&owner);
    QCOMPARE(child->parent(), &owner);
    QVERIFY(child->getText1().isEmpty());
    QVERIFY(child != one);
}

QTEST_GUILESS_MAIN(tst_FileFunction)
#include "tst_FileFunction.moc"
