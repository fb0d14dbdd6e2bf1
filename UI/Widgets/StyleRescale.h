#pragma once

#include <QString>

#include <functional>

class QWidget;

// Rescales the px numbers of a style sheet's width and height lines (and, for
// combo boxes, its font-size lines) by present height over designed height.
// The text is split into one piece per declaration and brace; a piece holding
// "width:" becomes "width:<n>px;", one holding "height:" "height:<n>px;".
namespace StyleRescale {

// n unchanged when the heights are equal (or the designed height is not
// positive), else trunc(n x presentHeight / designHeight).
int scaleNumber(int n, int presentHeight, int designHeight);

QString rescale(const QString& designStyle, int presentHeight, int designHeight, bool withFontSize = false);

// Runs run(widget) in one pass for every control that asked since the last pass, 10 ms
// after the first ask: a window resize rescales all its controls together, and a control
// resized several times before the pass runs once, with its last size. Nothing runs for a
// control destroyed meanwhile.
void schedule(QWidget* widget, std::function<void()> run);
// Whether a pass is waiting to run.
bool isPending();
// Runs a waiting pass now.
void runPendingNow();

// Gives widget its sheet rescaled to its present height; equal inputs share one text,
// and the sheet is set only when it changes.
void applyRescaled(QWidget* widget, const QString& designStyle, int designHeight, bool withFontSize = false);

} // namespace StyleRescale
