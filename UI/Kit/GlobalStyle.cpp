/*
 * Reads .qss files from the resource folder into g_styleSheetMap, keyed by style name. Each insert
 * replaces an earlier one with the same name, so the loading order decides which file wins.
 * globalStyle looks names up, and setSheet skips sheets that are already set.
 */
#include "UI/Kit/GlobalStyle.h"

#include "UI/Kit/SharedSheet.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

QMap<QString, QString> g_styleSheetMap;

const char* const kGlobalStyleFolder = ":/res/qss/T450_PC/";

QString styleNameOf(const QString& fileName)
{
    // "panel.main.qss" gives "panel".
    return fileName.section(QLatin1Char('.'), 0, 0);
}

void loadStyleFile(const QString& path)
{
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The text stops at the first zero byte. An unreadable file is stored as an empty sheet.
    const int zero = bytes.indexOf('\0');
    const int length = zero < 0 ? bytes.size() : zero;
    g_styleSheetMap.insert(styleNameOf(QFileInfo(path).fileName()), QString::fromUtf8(bytes.constData(), length));
}

static QFileInfoList styleFilesOf(const QDir& dir)
{
    return dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
}

void loadStyleFolder(const QString& folder)
{
    const QDir root(folder);
    if (!root.exists())
        return;
    const QFileInfoList subFolders
        = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subFolders) {
        const QDir dir(sub.absoluteFilePath());
        if (!dir.exists())
            continue;
        for (const QFileInfo& file : styleFilesOf(dir))
            loadStyleFile(file.absoluteFilePath());
    }
}

void loadStyleRoot(const QString& root)
{
    loadStyleFolder(root);
    // The top-level files come after the sub-folders, so they replace sub-folder entries of the
    // same name. Each one is logged.
    for (const QFileInfo& file : styleFilesOf(QDir(root))) {
        qDebug().noquote() << styleNameOf(file.fileName()) << file.filePath();
        loadStyleFile(file.absoluteFilePath());
    }
}

void reloadGlobalStyle()
{
    loadStyleRoot(QString::fromLatin1(kGlobalStyleFolder));
}

QString globalStyle(const QString& name)
{
    // An unknown name returns an empty string.
    return g_styleSheetMap.value(name);
}

void setSheet(QWidget* widget, const QString& sheet)
{
    if (SharedSheet::sheetOf(widget) != sheet)
        giveSheet(widget, sheet);
}
