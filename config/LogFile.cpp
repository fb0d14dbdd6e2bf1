/*
 * Formats each Qt message as a time line, a level and source-place line and the text, then appends
 * it to the day's file. One mutex covers every step, so records from different threads never
 * interleave; if the folder cannot be made or the file cannot be opened, the record is dropped
 * without a trace.
 */
#include "config/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QString typeText(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug:");
    case QtWarningMsg:
        return QStringLiteral("Warning:");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal:");
    default:
        // Other levels, QtInfoMsg among them, get an empty label.
        return QString();
    }
}

// The name after the last path separator of either kind.
QString fileNamePart(const char* file)
{
    const QString path = QString::fromUtf8(file ? file : "");
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString contextText(const QMessageLogContext& context)
{
    const QString file = fileNamePart(context.file);
    const QString line = QString::number(context.line);
    // One arg() call for all parts, so a "%1" inside a name stays as it is.
    if (!context.function || !*context.function)
        return QStringLiteral("File:(%1) Line:(%2) Function:(Unknown)").arg(file, line);
    return QStringLiteral("File:(%1) Line:(%2) Function:(%3)").arg(file, line, QString::fromUtf8(context.function));
}

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

void writeLogMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    QMutexLocker lock(&logMutex());
    const QString timeText
        = QStringLiteral("(%1)").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd")));
    const QString record
        = QStringLiteral("%1 \r\n%2 %3 \r\n%4").arg(timeText, typeText(type), contextText(context), msg);

    // Relative to the current working directory, so changing it moves where later records go.
    const QString folder = QDir::currentPath() + QStringLiteral("/HNX_LogFile");
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
    int files = 0;
    for (const QFileInfo& entry : entries)
        if (entry.isFile())
            ++files;
    // With three or more files, every file is removed, today's included, before this record is
    // appended.
    if (files > 2) {
        for (const QFileInfo& entry : entries)
            if (entry.isFile())
                QFile::remove(entry.absoluteFilePath());
    }

    QFile file(folder + QStringLiteral("/log") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral(".txt"));
    // Appended, as a log is: earlier records are never rewritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Each record ends with a line holding one space, which separates records in the file.
    file.write((record + QStringLiteral("\r\n \r\n")).toUtf8());
    file.flush();
    file.close();
}
