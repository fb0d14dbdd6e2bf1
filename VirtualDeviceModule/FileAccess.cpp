#include "VirtualDeviceModule/FileAccess.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileAccess {

bool open(QFile* file, const QString& path, QIODevice::OpenMode mode)
{
    if (!file || path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    const QByteArray name = path.toUtf8();
    if (name.contains('\0'))
        return false;
    int flags = O_CLOEXEC;
    const bool reading = mode & QIODevice::ReadOnly;
    const bool writing = mode & QIODevice::WriteOnly;
    if (reading && writing)
        flags |= O_RDWR;
    else if (writing)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if (writing) {
        flags |= O_CREAT;
        if (mode & QIODevice::Truncate)
            flags |= O_TRUNC;
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
    }
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0)
        return false;
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    file->setFileName(path);
    return file->open(mode);
#endif
}

#ifdef Q_OS_UNIX
namespace {

bool fail(QString* error, const char* what)
{
    if (error)
        *error = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace
#endif

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty path");
        return false;
    }
#ifdef Q_OS_UNIX
    const QByteArray name = path.toUtf8();
    if (name.contains('\0')) {
        if (error)
            *error = QStringLiteral("invalid path");
        return false;
    }
    // The new file keeps the target's permissions; without a target it gets the ones
    // the process gives new files.
    struct stat target = {};
    const bool exists = ::stat(name.constData(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        errno = EISDIR;
        return fail(error, "target");
    }
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(error, "create");
    if (exists && ::fchmod(fd, target.st_mode & 07777) != 0) {
        fail(error, "permissions");
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        errno = written ? errno : savedErrno;
        fail(error, "write");
        ::unlink(temp.constData());
        return false;
    }
    if (::rename(temp.constData(), name.constData()) != 0) {
        fail(error, "replace");
        ::unlink(temp.constData());
        return false;
    }
    return true;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
#endif
}

} // namespace FileAccess
