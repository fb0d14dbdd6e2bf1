#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

namespace FileAccess {

// Opens the file at path. On Linux the name is passed as UTF-8, whatever codec the
// program has set for the locale, so names from the file dialogs open as they are.
bool open(QFile* file, const QString& path, QIODevice::OpenMode mode);

// Writes bytes as the whole new content of path, as FileFunction::saveFile does: a
// failed or interrupted write leaves the old file as it was. False (with the reason in
// error) on failure.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace FileAccess
