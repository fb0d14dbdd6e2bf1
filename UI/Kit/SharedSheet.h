#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// One sheet on a part, set before its controls exist, holding the sheets its many equal
// controls would each parse on their own (twelve band editors: twelve copies of each).
// Each rule of a held sheet is limited to the controls that take it by the dynamic
// property "v9sheet"; a control adopted gives up its own copy and is tagged instead.
// The looks are those of the control's own sheet: the host takes the place its sheet
// had among the sheets above it (none may lie between), and its rules match the control
// alone.
namespace SharedSheet {

constexpr const char* TagProperty = "v9sheet";

// The sheet with each selector limited to the tag id; empty when a selector cannot be
// (a bare declaration list, a combinator, a comment): such a sheet stays the control's own.
QString limitToTag(const QString& sheet, int id);

// Gives host its own sheet and makes it the holder of sheets. Call it before host has
// children; nothing may set host's sheet again. When own has a rule for anything but
// host's class, host takes own alone and holds nothing.
void hold(QWidget* host, const QString& own, const QStringList& sheets);

// Every control within root (root included) that host holds the sheet of gives up its
// own copy, when nothing has polished it yet, it has no children and no sheet lies
// between it and host.
void adopt(QWidget* host, QWidget* root);

// The sheet a control shows: its own, else the one a host holds for it.
QString sheetOf(const QWidget* widget);

// The control no longer takes a host's rules; true when it did.
bool release(QWidget* widget);

} // namespace SharedSheet

// Gives widget sheet as QWidget::setStyleSheet does, first taking it from a host's rules.
void giveSheet(QWidget* widget, const QString& sheet);
