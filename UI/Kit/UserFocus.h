#pragma once

class QWidget;

// The main window's rule for the keyboard focus: keys act only where the user put it.
//
// The user puts the focus on a control with the mouse, with Tab or Backtab (a focused
// button's arrow keys move it the same way), or through a control that passes it on while
// the user works it (passOn: a slider to its edit, a combo box along its focus group).
// Any other focus a control gets is the program's: such a control takes no key but Tab
// and Backtab, which start from the window. The moves the window makes itself (it is
// activated again, a dialog, notice or popup closes, a control is cleared, hidden or
// disabled) never land on a control: the focus goes back to the control the user chose,
// while it can take it, or to the window. While a modal dialog or a notice is open, the
// window handed the activation (a click on it) gives it back to the dialog or notice, so
// that keeps the keyboard and Escape closes it. GUI thread only.
namespace UserFocus {

// Puts the rule on window (once).
void install(QWidget* window);

// widget's window keeps the rule.
bool isRuled(const QWidget* widget);

// widget holds the focus, and the user gave it (without the rule: it holds the focus).
bool hasUserFocus(const QWidget* widget);

// Gives target the focus (reason: other) on the user's behalf. Under the rule it counts as
// the user's only while one of the user's key or mouse events is being handled; otherwise
// it is the program's own move (giveByProgram). Without the rule target takes the focus,
// unless it would only bounce off the window (HiddenFocus).
void passOn(QWidget* target);

// notice keeps the keyboard while it is shown, as a modal dialog does (it need not be
// modal: clicks still reach the window).
void markNotice(QWidget* notice);

// The program's own move of the focus to target. Under the rule the focus stays where it
// is; without it target takes the focus, unless it would only bounce (HiddenFocus).
void giveByProgram(QWidget* target);

} // namespace UserFocus
