#include "config/FileFunction.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The directory text followed by the name, with one separator between them.
QString joinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

} // namespace

FileFunction::FileFunction(QObject* parent)
    : QObject(parent)
{
}

FileFunction::~FileFunction() = default;

bool FileFunction::createDir(const QString& dir)
{
    if (QDir(dir).exists())
        return true;
    return QDir().mkpath(dir);
}

bool FileFunction::copyFileToDir(const QString& filePath, const QString& targetDir)
{
    const QFileInfo source(filePath);
    if (!source.exists() || !source.isFile())
        return false;
    return QFile::copy(filePath, joinPath(targetDir, source.fileName()));
}

bool FileFunction::listSubDirs(const QString& dir, QFileInfoList& list)
{
    QDir d(dir);
    if (!d.exists())
        return false;
    list.append(d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::DirsFirst));
    return true;
}

bool FileFunction::listFilesRecursive(const QString& dir, QFileInfoList& list)
{
    QDir d(dir);
    if (!d.exists())
        return false;
    const QFileInfoList entries = d.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // A linked directory may lead back into the tree: not followed.
            if (!entry.isSymLink())
                listFilesRecursive(entry.filePath(), list);
        } else {
            list.append(entry);
        }
    }
    return true;
}

bool FileFunction::deleteDir(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    QDir d(dir);
    if (!d.exists())
        return true;
    if (d.isRoot()) {
        qWarning() << "deleteDir: refusing to delete a root" << dir;
        return false;
    }
    const QFileInfoList entries
        = d.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself; what it points to is left alone.
        if (entry.isDir() && !entry.isSymLink())
            deleteDir(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    // Only the directory itself: its parents were not ours to delete.
    return QDir().rmdir(d.absolutePath());
}

bool FileFunction::fileExists(const QString& name, const QString& dir)
{
    return QFile::exists(joinPath(dir, name));
}

bool FileFunction::saveFile(
    const QString& path, const QByteArray& data, QString* error, QFileDevice::Permissions permissions)
{
    if (path.isEmpty()) {
        qWarning() << "saveFile: no file name";
        if (error)
            *error = QStringLiteral("empty path");
        return false;
    }
    QSaveFile file(path);
    const auto failed = [&](const char* what) {
        qWarning() << what << path << file.errorString();
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed("文件打开失败:");
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        failed("文件权限设置失败:");
        file.cancelWriting();
        return false;
    }
    // QSaveFile only notices a failed write while data is handed to it: a write that
    // fails when the buffered rest goes out at commit would still be committed, cut
    // short. So everything is flushed and checked here first.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        failed("文件写入失败:");
        file.cancelWriting(); // the temporary file goes with the object; the old file stays
        return false;
    }
    if (!file.commit())
        return failed("文件写入失败:");
    return true;
}
