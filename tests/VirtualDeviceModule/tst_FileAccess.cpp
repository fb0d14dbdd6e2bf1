/*
 * Tests FileAccess::writeAtomically and FileAccess::open against a temporary folder that lives for
 * the whole test case. The cases are replacement of content, long UTF-8 names, three failing
 * targets, and owner-only permissions carried to the new file.
 */
#include "VirtualDeviceModule/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Whole-file writes: the new content replaces the old at once, a failed write leaves the
// old file, and names travel as UTF-8.
class tst_FileAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesNewAndReplaces();
    void utf8NameAndLongPath();
    void failureLeavesOldFile_data();
    void failureLeavesOldFile();
    void keepsPermissions();

private:
    static QByteArray contentOf(const QString& path);
    QTemporaryDir m_dir;
};

void tst_FileAccess::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Gives <missing> when open fails, so a missing file never compares equal to empty content.
QByteArray tst_FileAccess::contentOf(const QString& path)
{
    QFile f;
    if (!FileAccess::open(&f, path, QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

void tst_FileAccess::writesNewAndReplaces()
{
    const QString path = m_dir.filePath(QStringLiteral("a.dat"));
    QVERIFY(FileAccess::writeAtomically(path, QByteArray("first content")));
    QCOMPARE(contentOf(path), QByteArray("first content"));
    QVERIFY(FileAccess::writeAtomically(path, QByteArray("2nd")));
    QCOMPARE(contentOf(path), QByteArray("2nd"));
    QVERIFY(FileAccess::writeAtomically(path, QByteArray()));
    QCOMPARE(contentOf(path), QByteArray());
    // Only a.dat is left after three writes, one of them empty: no temporary file remains beside
    // it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("a.dat") });
}

void tst_FileAccess::utf8NameAndLongPath()
{
    const QString folder = m_dir.filePath(QString(80, QChar('x')) + QStringLiteral("_备份_") + QString(80, QChar('y')));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/音效备份.dat");
    // The folder name alone has 160 ASCII bytes plus two Chinese characters of three UTF-8 bytes
    // each.
    QVERIFY(path.toUtf8().size() > 127);
    QVERIFY(FileAccess::writeAtomically(path, QByteArray(1358, '\x07')));
    QCOMPARE(contentOf(path), QByteArray(1358, '\x07'));
    // The name on disk is the UTF-8 name.
    struct stat st
    {
    };
    // stat gets the raw UTF-8 bytes, so success shows the file exists under exactly that byte
    // name, with all 1358 bytes.
    QCOMPARE(::stat(path.toUtf8().constData(), &st), 0);
    QCOMPARE(qint64(st.st_size), qint64(1358));
}

void tst_FileAccess::failureLeavesOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder missing") << QStringLiteral("missing/b.dat");
    QTest::newRow("target is a folder") << QStringLiteral("folder");
    // The empty row passes an empty path, not the temporary folder itself.
    QTest::newRow("empty path") << QString();
}

void tst_FileAccess::failureLeavesOldFile()
{
    QFETCH(QString, target);
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("folder"))));
    const QString path = target.isEmpty() ? QString() : m_dir.filePath(target);
    QString error;
    QVERIFY(!FileAccess::writeAtomically(path, QByteArray("x"), &error));
    QVERIFY(!error.isEmpty());
    // Every failure must give an error text, leave no *.tmp file behind and leave the folder as a
    // folder.
    QVERIFY(QDir(m_dir.path()).entryList({ QStringLiteral("*.tmp") }, QDir::Files).isEmpty());
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("folder"))).isDir());
}

void tst_FileAccess::keepsPermissions()
{
    const QString path = m_dir.filePath(QStringLiteral("mode.dat"));
    QVERIFY(FileAccess::writeAtomically(path, QByteArray("one")));
    // Owner read and write only; after the replacing write these bits must still hold, with no
    // group or other read added.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(FileAccess::writeAtomically(path, QByteArray("two")));
    const QFileDevice::Permissions kept = QFile::permissions(path);
    QVERIFY(kept.testFlag(QFileDevice::ReadOwner) && kept.testFlag(QFileDevice::WriteOwner));
    QVERIFY(!kept.testFlag(QFileDevice::ReadGroup) && !kept.testFlag(QFileDevice::ReadOther));
    QCOMPARE(contentOf(path), QByteArray("two"));
}

QTEST_GUILESS_MAIN(tst_FileAccess)
#include "tst_FileAccess.moc"
