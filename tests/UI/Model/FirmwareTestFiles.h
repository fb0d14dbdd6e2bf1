#pragma once

// Firmware files (".fw") built for the upgrade tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace FirmwareTestFiles {

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
}

inline QByteArray package(quint8 type, const QByteArray& data)
{
    return QByteArray(1, char(type)) + u32(quint32(data.size())) + data;
}

// A recognisable pattern: byte i of stretch `seed`.
inline QByteArray pattern(int length, int seed)
{
    QByteArray b(length, '\0');
    for (int i = 0; i < length; ++i)
        b[i] = char((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return b;
}

// A code image of 0x10000 + sent bytes: the boot code length at 0xE0, the image byte at 0xFF.
inline QByteArray codeImage(int sent, quint8 imageByte = 0x5A, quint32 bootLength = 0x1000, int seed = 1)
{
    QByteArray image = pattern(0x10000 + sent, seed);
    image.replace(0xE0, 4, u32(bootLength));
    image[0xFF] = char(imageByte);
    return image;
}

inline QByteArray codePackage(const QByteArray& image)
{
    return package(2, QByteArray("\x11\x22\x33\x44", 4) + image);
}

inline QByteArray constPackage(quint32 word, const QByteArray& data)
{
    return package(4, u32(word) + data);
}

inline QByteArray file(const QList<QByteArray>& packages, int count = -1)
{
    QByteArray f("MVO\x12", 4);
    f += char(count < 0 ? packages.size() : count);
    for (const QByteArray& p : packages)
        f += p;
    return f;
}

} // namespace FirmwareTestFiles
