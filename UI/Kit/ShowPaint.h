#pragma once

class QWidget;

namespace ShowPaint {

// Shows a container as one repaint of its area. Qt asks each control it shows for a
// repaint of its own through a posted event, and the window then works out hundreds of
// overlapping dirty regions one by one before drawing what the container's one region
// covers already.
void showAsOneRepaint(QWidget* container);

// Keeps a widget's repaint region off a sibling that stands over part of it where the
// widget draws nothing (a page's foot under the title bar), as both move and resize.
// Showing, hiding or repainting the widget then leaves the sibling's controls as they
// were drawn, not drawn again cut at the widget's edge, which can differ in the last bit
// of a colour from the whole control.
void keepClearOf(QWidget* widget, QWidget* over);

// Stacks a widget under another. Qt repaints the widget's area for a restack even while
// the widget is hidden, where nothing on screen changes; a hidden widget is restacked
// without that repaint.
void stackUnder(QWidget* widget, QWidget* above);

} // namespace ShowPaint
