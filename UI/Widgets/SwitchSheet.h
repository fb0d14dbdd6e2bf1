#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Style sheets set once. A two-state control gets one sheet holding both of its looks,
// each rule limited to its state by the dynamic property "v9on"; a state change sets the
// property and repolishes the control instead of setting a new sheet (which would parse
// and restyle it anew).
namespace SwitchSheet {

constexpr const char* StateProperty = "v9on";

// The sheet with both looks; empty when a look has a rule that cannot carry the state
// (a bare declaration list or a selector with a combinator): such a control sets its
// looks one by one.
QString combine(const QString& onSheet, const QString& offSheet);

// Sets the control's sheet (once, when it changes) and shows the look of the state.
void apply(QWidget* widget, const QString& combined, bool on);

// The colour of a sheet that is exactly one background-color rule for className (such a
// container paints its colour itself rather than putting its children under a sheet);
// invalid for any other sheet.
QColor flatBackground(const QString& sheet, const QString& className);

} // namespace SwitchSheet
