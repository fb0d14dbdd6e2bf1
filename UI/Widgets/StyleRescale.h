#pragma once

#include <QString>

// Rescales the px numbers of a style sheet's width and height lines (and, for
// combo boxes, its font-size lines) by present height over designed height.
// The text is split into one piece per declaration and brace; a piece holding
// "width:" becomes "width:<n>px;", one holding "height:" "height:<n>px;".
namespace StyleRescale {

// n unchanged when the heights are equal (or the designed height is not
// positive), else trunc(n x presentHeight / designHeight).
int scaleNumber(int n, int presentHeight, int designHeight);

QString rescale(const QString& designStyle, int presentHeight, int designHeight, bool withFontSize = false);

} // namespace StyleRescale
