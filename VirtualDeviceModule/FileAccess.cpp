/*
 * Opens and writes files for the device layer. On Unix, open turns the Qt open mode into POSIX
 * flags, opens the UTF-8 name itself and hands the descriptor to QFile. Elsewhere QFile opens the
 * path directly.
 */
#include "VirtualDeviceModule/FileAccess.h"

#include "config/FileFunction.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace FileAccess {

bool open(QFile* file, const QString& path, QIODevice::OpenMode mode)
{
    if (!file || path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    const QByteArray name = path.toUtf8();
    // The C call would cut the name short at an embedded NUL, so such a name is refused.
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
    // A write creates the file with mode 0666, narrowed by the process umask.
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
    // With AutoCloseHandle the QFile closes the descriptor along with the file. If QFile refuses
    // it, the descriptor is closed here.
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

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return FileFunction::saveFile(path, bytes, error);
}

} // namespace FileAccess
