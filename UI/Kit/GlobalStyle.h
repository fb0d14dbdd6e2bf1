#pragma once

#include <QMap>
#include <QString>

// Style name -> style-sheet text, filled once at start-up by reloadGlobalStyle().
extern QMap<QString, QString> g_styleSheetMap;

// Where the compiled-in style sheets lie.
extern const char* const kGlobalStyleFolder; // ":/res/qss/T450_PC/"

// Fills g_styleSheetMap from kGlobalStyleFolder: every sub-folder's files
// first, then the top folder's files, which win over equal names.
void reloadGlobalStyle();

// Loads the files of every immediate sub-folder of folder (deeper ones are not visited).
void loadStyleFolder(const QString& folder);

// The sub-folders, then the top files of root, as reloadGlobalStyle() does for the resources.
void loadStyleRoot(const QString& root);

// Stores one file's text (UTF-8 up to the first zero byte; empty when it cannot be read)
// under its style name.
void loadStyleFile(const QString& path);

// The style name of a style file: its file name up to the first dot.
QString styleNameOf(const QString& fileName);

// The text stored under name; empty for a name that has no file.
QString globalStyle(const QString& name);

class QWidget;

// Sets widget's sheet unless it has that sheet already: the same sheet again would only
// be parsed and polished again.
void setSheet(QWidget* widget, const QString& sheet);
