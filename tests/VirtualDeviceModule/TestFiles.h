#pragma once

// Test helper: files written and read back as they are, and bytes that differ from
// place to place (so a misplaced chunk shows).

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestFiles {

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray pattern(int n, quint32 seed)
{
    QByteArray b(n, '\0');
    quint32 x = seed;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

} // namespace TestFiles
