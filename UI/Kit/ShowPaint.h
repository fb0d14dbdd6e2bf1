#pragma once

class QWidget;

namespace ShowPaint {

// Shows a container as one repaint of its area. Qt asks each control it shows for a
// repaint of its own through a posted event, and the window then works out hundreds of
// overlapping dirty regions one by one before drawing what the container's one region
// covers already.
void showAsOneRepaint(QWidget* container);

} // namespace ShowPaint
