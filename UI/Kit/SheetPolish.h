#pragma once

class QWidget;

// A control that takes a sheet before its first polish is restyled twice: its style
// change works out its rules at once (parsing the sheet and decoding its pictures), and
// its first polish throws them away and works them out again. Once installed, a control
// still to be polished has its style changes held and handed to it once, right after its
// polish, so the sheet is parsed and its pictures looked up once. A window's own style
// changes go through as they come.
namespace SheetPolish {

// Installs the hold for the whole application; later calls do nothing.
void install();

// The controls of root (root included) are polished when root is first shown, not with
// the window around them: for a part kept hidden that may never be shown. Call it before
// the window around it is shown.
void polishWhenShown(QWidget* root);

// Polishes now what waits for the first show of root or of a part within it that shows
// with it (for a drawing off screen).
void polishNow(QWidget* root);

} // namespace SheetPolish
