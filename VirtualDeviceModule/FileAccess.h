#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace FileAccess {

// Opens the file at path. On Linux the name is passed as UTF-8, whatever codec the
// program has set for the locale, so names from the file dialogs open as they are.
bool open(QFile* file, const QString& path, QIODevice::OpenMode mode);

} // namespace FileAccess
