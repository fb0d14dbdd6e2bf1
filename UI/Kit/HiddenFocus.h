#pragma once

class QWidget;

// The main window's rule for the keyboard focus: a control out of sight that is given
// the focus hands it straight back to the window, so keys never go where the user
// cannot see.
namespace HiddenFocus {

// Puts the rule on window.
void install(QWidget* window);

// Whether giving target the focus would only bounce back to a window that holds it
// already: target is out of sight, its window keeps the rule and has the focus itself.
// All that stays of such a move is target's own focus going in and out again.
bool wouldBounce(const QWidget* target);

// Gives target the focus (reason: other), unless that would only bounce. For controls
// whose focus coming and going leaves nothing behind, as the skin's buttons.
void giveUnlessBounced(QWidget* target);

} // namespace HiddenFocus
