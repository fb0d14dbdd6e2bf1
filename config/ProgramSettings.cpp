/*
 * Reads five settings from one INI file into a cache on first use and serves them under one mutex.
 * value() triggers load, which either reads the file, replacing clear passwords with digests and
 * rewriting it, or, when the file is missing, takes the defaults and queues a first write.
 * startWrite hands that write to a QtConcurrent worker with copies of the path and values;
 * deferFirstWrite holds it back until startFirstWrite, and reload waits for it before dropping the
 * cache.
 */
#include "config/ProgramSettings.h"
#include "config/FileFunction.h"
#include "config/StoredPassword.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// One setting: its INI key as group/name, its default, and whether it is a password written as a
// digest.
struct Entry
{
    const char* key;
    const char* fallback;
    bool password;
};

const Entry kLockPassword { "Passwords/KeyLock", "5739", true };
const Entry kSystemPassword { "Passwords/System", "907382", true };
const Entry kSystemPassword2 { "Passwords/System2", "560418", true };
const Entry kDeviceId { "Device/ManagementId", "37159264", false };
const Entry kUnitAddress { "Device/AccessPointAddress", "192.168.4.1", false };
// The order sets the file's layout: entries of one group must stay adjacent or the group header is
// written twice.
const Entry* const kEntries[] = { &kLockPassword, &kSystemPassword, &kSystemPassword2, &kDeviceId, &kUnitAddress };

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct Store
{
    QMutex mutex;
    bool loaded = false;
    QHash<QString, QString> values;
    // The first start's file, written off the caller's thread: its digests take long.
    QFuture<void> firstWrite;
    // deferWrite holds back the first write; writeWaiting marks a write queued for writePath that
    // has not started yet.
    bool deferWrite = false;
    bool writeWaiting = false;
    QString writePath;
};

Store& store()
{
    static Store s;
    return s;
}

// The values as an INI file, written whole and readable by its owner only. Passwords
// are written as digests. A failed write leaves the old file as it was; with
// onlyIfMissing a file that is there by then is left as it is.
bool writeFile(const QString& path, const QHash<QString, QString>& values, bool onlyIfMissing = false)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "settings folder not created:" << QFileInfo(path).absolutePath();
        return false;
    }
    QByteArray text;
    QString group;
    for (const Entry* e : kEntries) {
        const QString key = QString::fromLatin1(e->key);
        // The key splits at the first slash: "Passwords/KeyLock" gives group Passwords and the
        // line KeyLock=<value>.
        const QString g = key.section(QLatin1Char('/'), 0, 0);
        if (g != group) {
            if (!group.isEmpty())
                text += '\n';
            text += '[' + g.toLatin1() + "]\n";
            group = g;
        }
        QString value = values.value(key, QString::fromLatin1(e->fallback));
        if (e->password)
            value = StoredPassword::fromSetting(value).toSetting();
        text += key.section(QLatin1Char('/'), 1).toUtf8() + '=' + value.toUtf8() + '\n';
    }
    // Checked after the digests are made, just before the save.
    if (onlyIfMissing && QFileInfo::exists(path))
        return false;
    QString error;
    if (FileFunction::saveFile(path, text, &error, kOwnerOnly))
        return true;
    qWarning() << "settings file not written:" << path << error;
    return false;
}

void startWrite(Store& s)
{
    if (!s.writeWaiting)
        return;
    s.writeWaiting = false;
    // The lambda captures copies of the path and values, so the worker never reads the store,
    // which changes under its mutex.
    s.firstWrite = QtConcurrent::run([path = s.writePath, values = s.values] { writeFile(path, values, true); });
}

void load(Store& s)
{
    const QString path = ProgramSettings::filePath();
    s.values.clear();
    if (!QFileInfo::exists(path)) {
        // The built-in values; the passwords are checked as they are here and reach the
        // file as digests made on a worker thread.
        for (const Entry* e : kEntries)
            s.values.insert(QString::fromLatin1(e->key), QString::fromLatin1(e->fallback));
        s.writeWaiting = true;
        s.writePath = path;
        if (!s.deferWrite)
            startWrite(s);
        s.loaded = true;
        return;
    }
    // Any bit outside owner read and write, such as group read, is narrowed; failing to narrow
    // only logs.
    if ((QFile::permissions(path) & ~kOwnerOnly) != 0 && !QFile::setPermissions(path, kOwnerOnly))
        qWarning() << "settings file permissions not narrowed:" << path;
    const QSettings settings(path, QSettings::IniFormat);
    bool clearPassword = false;
    for (const Entry* e : kEntries) {
        QString value = settings.value(QString::fromLatin1(e->key)).toString();
        // An empty or missing key takes the default, which for a password is its clear text, not a
        // digest.
        if (value.isEmpty()) {
            value = QString::fromLatin1(e->fallback);
        } else if (e->password && !StoredPassword::fromSetting(value).isDigest()) {
            // Typed in by hand or left by an older version: kept from now on as a digest.
            value = StoredPassword::digestOf(value).toSetting();
            clearPassword = true;
        }
        s.values.insert(QString::fromLatin1(e->key), value);
    }
    // Rewritten at once on this thread, so no clear password stays in the file.
    if (clearPassword)
        writeFile(path, s.values);
    s.loaded = true;
}

QString value(const Entry& e)
{
    Store& s = store();
    // Loaded lazily on the first read under the lock, so concurrent first reads load only once.
    QMutexLocker lock(&s.mutex);
    if (!s.loaded)
        load(s);
    return s.values.value(QString::fromLatin1(e.key));
}

} // namespace

namespace ProgramSettings {

QString folder()
{
    // A value that is empty or only spaces counts as unset; otherwise it names the folder, trimmed
    // and cleaned, so " /tmp/cfg/ " gives /tmp/cfg.
    const QByteArray env = qgetenv("V9PC_SETTINGS_DIR");
    if (!env.trimmed().isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env.trimmed()));
    return QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/V9PC"));
}

QString filePath()
{
    return folder() + QStringLiteral("/V9PC.ini");
}

StoredPassword lockPassword()
{
    return StoredPassword::fromSetting(value(kLockPassword));
}

StoredPassword systemPassword()
{
    return StoredPassword::fromSetting(value(kSystemPassword));
}

StoredPassword systemPassword2()
{
    return StoredPassword::fromSetting(value(kSystemPassword2));
}

QString deviceManagementId()
{
    return value(kDeviceId);
}

QString unitAddress()
{
    return value(kUnitAddress);
}

void reload()
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    startWrite(s);
    // The lock is held while waiting; the worker does not take it, since writeFile only touches
    // its own copies.
    s.firstWrite.waitForFinished();
    // The next value() call loads the file again, which the finished first write has created if it
    // succeeded.
    s.loaded = false;
    s.values.clear();
}

void deferFirstWrite()
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.deferWrite = true;
}

void startFirstWrite()
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    // Starts a write still queued; without one this only lifts the deferral.
    s.deferWrite = false;
    startWrite(s);
}

} // namespace ProgramSettings
