#include "config/ProgramSettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Entry
{
    const char* key;
    const char* fallback;
};

const Entry kLockPassword { "Passwords/KeyLock", "5739" };
const Entry kSystemPassword { "Passwords/System", "907382" };
const Entry kSystemPassword2 { "Passwords/System2", "560418" };
const Entry kDeviceId { "Device/ManagementId", "37159264" };
const Entry kUnitAddress { "Device/AccessPointAddress", "192.168.4.1" };
const Entry* const kEntries[] = { &kLockPassword, &kSystemPassword, &kSystemPassword2, &kDeviceId, &kUnitAddress };

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct Store
{
    QMutex mutex;
    bool loaded = false;
    QHash<QString, QString> values;
};

Store& store()
{
    static Store s;
    return s;
}

// The defaults as an INI file, written whole and readable by its owner only.
void writeDefaults(const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "settings folder not created:" << QFileInfo(path).absolutePath();
        return;
    }
    QByteArray text;
    QString group;
    for (const Entry* e : kEntries) {
        const QString key = QString::fromLatin1(e->key);
        const QString g = key.section(QLatin1Char('/'), 0, 0);
        if (g != group) {
            if (!group.isEmpty())
                text += '\n';
            text += '[' + g.toLatin1() + "]\n";
            group = g;
        }
        text += key.section(QLatin1Char('/'), 1).toLatin1() + '=' + e->fallback + '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "settings file not written:" << path << file.errorString();
        return;
    }
    file.setPermissions(kOwnerOnly);
    file.write(text);
    if (!file.commit())
        qWarning() << "settings file not written:" << path << file.errorString();
}

void load(Store& s)
{
    const QString path = ProgramSettings::filePath();
    if (!QFileInfo::exists(path))
        writeDefaults(path);
    else if ((QFile::permissions(path) & ~kOwnerOnly) != 0 && !QFile::setPermissions(path, kOwnerOnly))
        qWarning() << "settings file permissions not narrowed:" << path;
    const QSettings settings(path, QSettings::IniFormat);
    s.values.clear();
    for (const Entry* e : kEntries) {
        const QString value = settings.value(QString::fromLatin1(e->key)).toString();
        s.values.insert(QString::fromLatin1(e->key), value.isEmpty() ? QString::fromLatin1(e->fallback) : value);
    }
    s.loaded = true;
}

QString value(const Entry& e)
{
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    if (!s.loaded)
        load(s);
    return s.values.value(QString::fromLatin1(e.key));
}

} // namespace

namespace ProgramSettings {

QString folder()
{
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

QString lockPassword()
{
    return value(kLockPassword);
}

QString systemPassword()
{
    return value(kSystemPassword);
}

QString systemPassword2()
{
    return value(kSystemPassword2);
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
    s.loaded = false;
    s.values.clear();
}

} // namespace ProgramSettings
