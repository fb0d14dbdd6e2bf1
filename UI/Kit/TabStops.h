#pragma once

#include <QList>
#include <QRect>

#include <functional>

class QWidget;

// The controls the Tab key reaches in a window, and their order on the screen.
namespace TabStops {

// A control Tab may reach: it takes Tab focus, is enabled and shown, is no window of its
// own, and some of it lies inside every widget around it up to window (a control placed
// outside its parent is drawn nowhere); what a scroll area holds counts as in view.
bool isStop(const QWidget* widget, const QWidget* window);

// window's stops, in its focus chain's order.
QList<QWidget*> inChain(QWidget* window);

// Reading order of two places: side by side (they share more than half of the lower
// one's height) the left one first, else the upper one first.
bool readsBefore(const QRect& a, const QRect& b);

// The widgets in reading order (readsBefore, by their place in window; where that order
// goes round in a circle, the topmost first). Widgets of one block (blockOf gives them the
// same widget) stay together in the order they came, where the block widget stands.
QList<QWidget*> readingOrder(
    const QList<QWidget*>& widgets, const QWidget* window, const std::function<QWidget*(QWidget*)>& blockOf);

// Scrolls every scroll area around widget so that widget is in view.
void bringIntoView(QWidget* widget);

} // namespace TabStops
