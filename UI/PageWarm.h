#pragma once

class QWidget;

namespace PageWarm {

// Draws a hidden page off screen as its first show will draw it: laid out, its controls'
// sheets rescaled as their first resize asks (the pass that would otherwise run just
// after this drawing and reparse them), polished, its pictures decoded.
void drawOffScreen(QWidget* page);

} // namespace PageWarm
