/*
 * Encodes, decodes and checks the system page's values without touching widgets. This covers slot
 * entries and names, the 22-byte store block, password payloads, address and port checks, and the
 * paths of PC backup files.
 */
#include "UI/Model/SystemPageRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace SystemPageRules {

bool isSlotIndex(int index)
{
    return index >= 0 && index < SlotCount;
}

QString slotEntry(int index, const QString& name)
{
    // Entries are numbered from 1. For example, index 0 with "Live" gives "1-Live".
    return QString::number(index + 1) + QLatin1Char('-') + name;
}

QStringList factoryEntries()
{
    QStringList entries;
    for (int i = 0; i < SlotCount; ++i)
        entries << slotEntry(i, QStringLiteral("Factory Preset"));
    return entries;
}

QString nameOfEntry(const QString& entry)
{
    // Only the first dash separates, so "3-My-Mode" gives "My-Mode".
    const int dash = entry.indexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : entry.mid(dash + 1);
}

namespace {

QString utf8UpToZero(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0)
        return QString();
    // The text stops at the first zero byte if there is one, and otherwise runs the full length. A
    // null pointer or a non-positive length gives an empty string.
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(length));
    const int n = zero ? static_cast<int>(static_cast<const uint8_t*>(zero) - bytes) : length;
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes), n);
}

} // namespace

QString slotNameFromReport(const uint8_t* bytes, int length)
{
    return utf8UpToZero(bytes, qMin(length, ReportedNameBytes));
}

QByteArray storeBlock(int slot, const QString& name)
{
    if (!isSlotIndex(slot))
        return QByteArray();
    // The block starts as all spaces, so a short name leaves spaces after it. For example, "Live"
    // gives the slot byte, 0, the four letters and then 16 spaces.
    QByteArray block(StoreBlockSize, ' ');
    block[0] = static_cast<char>(slot);
    block[1] = 0;
    const QByteArray bytes = name.toLocal8Bit().left(StoreNameBytes);
    block.replace(2, bytes.size(), bytes);
    return block;
}

QString passwordFromReport(const uint8_t* bytes, int length)
{
    return utf8UpToZero(bytes, length);
}

QByteArray passwordPayload(const QString& password, int bytes)
{
    QByteArray payload = password.toLocal8Bit().left(bytes);
    // The padding fills the payload to exactly bytes. For example, "abc" with 6 gives abc followed
    // by three zeros.
    payload.append(QByteArray(bytes - payload.size(), '\0'));
    return payload;
}

QString sendablePasswordPattern(int maxChars)
{
    return QStringLiteral("^[\\x20-\\x7E]{0,%1}$").arg(maxChars);
}

bool isSendablePassword(const QString& text, int maxChars)
{
    // Unlike the typing pattern, which also accepts an empty entry, a password to send needs at
    // least one character.
    if (text.isEmpty() || text.size() > maxChars)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool isIpv4Address(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255)
            return false;
    return true;
}

int portOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    if (!digits.match(text).hasMatch())
        return -1;
    const int port = text.toInt();
    // Up to 5 digits pass the pattern; this line rejects 0 and values above 65535, such as
    // "70000".
    return port >= 1 && port <= 65535 ? port : -1;
}

QString backupFolder(const QString& applicationFolder)
{
    return QDir(applicationFolder).filePath(QStringLiteral("DSPModes"));
}

QString backupPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name + QStringLiteral(".dat"));
}

QStringList backupNames(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files)
        if (info.suffix() == QLatin1String("dat") && !info.completeBaseName().isEmpty())
            names << info.completeBaseName();
    return names;
}

} // namespace SystemPageRules
