/*
 * Calls the log message handler writeLogMessage directly, with hand-built contexts, and checks the
 * daily file it appends to in a folder relative to the current directory. init makes a fresh
 * temporary directory current before each slot and cleanup restores the old one, so every slot
 * starts with no log folder. Records are matched by layout: a time line, then a line with the
 * level word, file base name, line and function, then the message, then a separator, each line
 * ending in CR LF.
 */
#include "config/LogFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

// The daily log-file message handler, called directly in a folder of its own.
namespace {

// A relative path, resolved against the directory that init made current; the file name carries
// today's date as yyyyMMdd.
QString todaysLog()
{
    return QStringLiteral("HNX_LogFile/log") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".txt");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unopenable file reads as empty, which makes the content checks fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

} // namespace

class tst_LogFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneRecord_data();
    void oneRecord();
    void recordsAreAppended();
    void moreThanTwoFilesAreAllDeletedFirst_data();
    void moreThanTwoFilesAreAllDeletedFirst();
    void fileThatCannotBeOpenedWritesNothing();
    void threadsWriteWholeRecords();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
};

void tst_LogFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_LogFile::cleanup()
{
    // The old directory is made current again before the temporary one is removed, so the removal
    // never targets the current directory.
    QDir::setCurrent(m_oldCurrent);
    m_dir.reset();
}

void tst_LogFile::oneRecord_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("head"); // the line after the time
    QTest::newRow("debug with a Unix path")
        << int(QtDebugMsg) << QByteArray("/src/v9/main.cpp") << QByteArray("int qMain(int, char**)")
        << QStringLiteral("aaaaaaaaa")
        << QStringLiteral("Debug: File:(main.cpp) Line:(76) Function:(int qMain(int, char**))");
    // Only the name after the last backslash is printed, just as the name after the last slash is
    // for Unix paths.
    QTest::newRow("warning with a Windows path")
        << int(QtWarningMsg) << QByteArray("C:\\src\\v9\\x.cpp") << QByteArray("f") << QStringLiteral("打开失败!")
        << QStringLiteral("Warning: File:(x.cpp) Line:(76) Function:(f)");
    // A null function pointer prints as Unknown.
    QTest::newRow("critical without a function")
        << int(QtCriticalMsg) << QByteArray("a/b.cpp") << QByteArray() << QStringLiteral("c")
        << QStringLiteral("Critical: File:(b.cpp) Line:(76) Function:(Unknown)");
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("b.cpp") << QByteArray("g") << QStringLiteral("f")
                           << QStringLiteral("Fatal: File:(b.cpp) Line:(76) Function:(g)");
    // Info has no level word, so the head line begins with the space before File.
    QTest::newRow("info has no level word, no file")
        << int(QtInfoMsg) << QByteArray() << QByteArray("h") << QStringLiteral("i")
        << QStringLiteral(" File:() Line:(76) Function:(h)");
    // The percent placeholders come out unchanged, showing that the file, function and message
    // text are not run through QString::arg.
    QTest::newRow("placeholders in the message stay")
        << int(QtDebugMsg) << QByteArray("%1.cpp") << QByteArray("%2") << QStringLiteral("50%1 %2 %3")
        << QStringLiteral("Debug: File:(%1.cpp) Line:(76) Function:(%2)");
}

void tst_LogFile::oneRecord()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, function);
    QFETCH(QString, message);
    QFETCH(QString, head);
    // Empty columns become null pointers, which the handler prints as an empty file name or as
    // Unknown for the function.
    const QMessageLogContext context(
        file.isEmpty() ? nullptr : file.constData(), 76, function.isEmpty() ? nullptr : function.constData(), nullptr);
    writeLogMessage(QtMsgType(type), context, message);
    const QString text = QString::fromUtf8(readAll(todaysLog()));
    // The time line is a date, a time and one more non-space token; the head and message are
    // escaped so that parentheses and percent signs match literally.
    const QRegularExpression record(QStringLiteral("^\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+\\) \r\n")
        + QRegularExpression::escape(head) + QStringLiteral(" \r\n") + QRegularExpression::escape(message)
        + QStringLiteral("\r\n \r\n$"));
    QVERIFY2(record.match(text).hasMatch(), qPrintable(text));
}

void tst_LogFile::recordsAreAppended()
{
    const QMessageLogContext context("x.cpp", 1, "f", nullptr);
    writeLogMessage(QtDebugMsg, context, QStringLiteral("first"));
    writeLogMessage(QtWarningMsg, context, QStringLiteral("second"));
    const QByteArray text = readAll(todaysLog());
    // Each record ends in CR LF, a space and CR LF, so counting that pattern counts records.
    QCOMPARE(text.count("\r\n \r\n"), 2);
    QVERIFY(text.indexOf("first") < text.indexOf("second"));
    QVERIFY(text.contains("\r\nWarning: File:(x.cpp) Line:(1) Function:(f) \r\nsecond\r\n \r\n"));
}

void tst_LogFile::moreThanTwoFilesAreAllDeletedFirst_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("two files are kept") << 2 << false;
    QTest::newRow("three files are all deleted") << 3 << true;
}

void tst_LogFile::moreThanTwoFilesAreAllDeletedFirst()
{
    QFETCH(int, files);
    QFETCH(bool, deleted);
    // A subfolder inside the log folder shows that the pruning counts only files.
    QVERIFY(QDir().mkpath(QStringLiteral("HNX_LogFile/old folder")));
    for (int i = 0; i < files; ++i)
        touch(QStringLiteral("HNX_LogFile/log2001010%1.txt").arg(i + 1));
    writeLogMessage(QtDebugMsg, QMessageLogContext("x.cpp", 1, "f", nullptr), QStringLiteral("new"));
    const QStringList left = QDir(QStringLiteral("HNX_LogFile")).entryList(QDir::Files);
    // With two old files, all are kept beside today's, 3 in all; with three, every file is deleted
    // before the new record is written, leaving only today's.
    QCOMPARE(left.size(), deleted ? 1 : files + 1);
    QVERIFY(left.contains(QFileInfo(todaysLog()).fileName()));
    QVERIFY(QFileInfo(QStringLiteral("HNX_LogFile/old folder")).isDir()); // folders are not files
    QVERIFY(readAll(todaysLog()).endsWith("\r\nnew\r\n \r\n"));
}

void tst_LogFile::fileThatCannotBeOpenedWritesNothing()
{
    // A folder at the log file's path makes the open fail; the handler must return without writing
    // anything or replacing the folder.
    QVERIFY(QDir().mkpath(todaysLog())); // a folder where the file would be
    writeLogMessage(QtDebugMsg, QMessageLogContext("x.cpp", 1, "f", nullptr), QStringLiteral("lost"));
    QVERIFY(QFileInfo(todaysLog()).isDir());
    QCOMPARE(QDir(QStringLiteral("HNX_LogFile")).entryList(QDir::Files), QStringList());
}

void tst_LogFile::threadsWriteWholeRecords()
{
    constexpr int Threads = 4;
    constexpr int Messages = 50;
    QList<QThread*> threads;
    for (int t = 0; t < Threads; ++t) {
        // Each thread passes its index as the line number and tags every message with its thread
        // and message number.
        threads << QThread::create([t] {
            for (int i = 0; i < Messages; ++i)
                writeLogMessage(QtDebugMsg, QMessageLogContext("x.cpp", t, "f", nullptr),
                    QStringLiteral("thread %1 message %2 end").arg(t).arg(i));
        });
        threads.last()->start();
    }
    for (QThread* thread : qAsConst(threads)) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    const QByteArray text = readAll(todaysLog());
    // 4 threads times 50 messages gives 200 separators, and each message is then found whole
    // between its head line and its separator, so no records interleaved.
    QCOMPARE(text.count("\r\n \r\n"), Threads * Messages);
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Messages; ++i)
            QVERIFY(text.contains(QStringLiteral(" \r\nthread %1 message %2 end\r\n \r\n").arg(t).arg(i).toUtf8()));
}

QTEST_GUILESS_MAIN(tst_LogFile)
#include "tst_LogFile.moc"
