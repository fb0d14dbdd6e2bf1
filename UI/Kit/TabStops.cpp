/*
 * Finds the controls Tab reaches and orders them by place. isStop clips one control's rectangle up
 * through its parents, and inChain keeps the stops of a window's focus chain. readingOrder sorts
 * widgets, grouped into blocks, by readsBefore on each block's rectangle in window coordinates.
 */
#include "UI/Kit/TabStops.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace TabStops {

bool isStop(const QWidget* widget, const QWidget* window)
{
    if (!widget || widget == window || widget->isWindow() || !(widget->focusPolicy() & Qt::TabFocus)
        || !widget->isVisible() || !widget->isEnabled() || widget->window() != window)
        return false;
    QRect shown = widget->rect();
    const QWidget* w = widget;
    // shown stays in w's coordinates: each step moves it into the parent's and cuts it to the
    // parent. A 20x20 control at x = -30 gives an empty rectangle and is no stop. The loop ends at
    // window, which is an ancestor since widget->window() is window.
    while (!shown.isEmpty() && w != window) {
        const QWidget* parent = w->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (area && parent == area->viewport()) {
            // What a scroll area holds is scrolled into view when Tab reaches it.
            shown = parent->rect();
        } else {
            shown.translate(w->pos());
            shown &= parent->rect();
        }
        w = parent;
    }
    return !shown.isEmpty();
}

QList<QWidget*> inChain(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (isStop(w, window))
            stops << w;
    return stops;
}

namespace {

struct Block
{
    QWidget* key = nullptr;
    QRect rect;
    QList<QWidget*> members;
};

} // namespace

bool readsBefore(const QRect& a, const QRect& b)
{
    // QRect's bottom is inclusive, so overlap is one less than the rows shared. Rectangles 20 high
    // at tops 0 and 5 give 14, and 28 > 20 puts them side by side.
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (overlap * 2 > std::min(a.height(), b.height()))
        return a.left() < b.left();
    return a.top() < b.top();
}

QList<QWidget*> readingOrder(
    const QList<QWidget*>& widgets, const QWidget* window, const std::function<QWidget*(QWidget*)>& blockOf)
{
    QList<Block> blocks;
    for (QWidget* w : widgets) {
        QWidget* key = blockOf ? blockOf(w) : w;
        auto it = std::find_if(blocks.begin(), blocks.end(), [key](const Block& b) { return b.key == key; });
        if (it == blocks.end())
            blocks.append({ key, QRect(key->mapTo(window, QPoint(0, 0)), key->size()), { w } });
        else
            it->members << w;
    }
    // Each time the first block that no other one reads before.
    QList<QWidget*> order;
    while (!blocks.isEmpty()) {
        int pick = -1;
        for (int i = 0; i < blocks.size() && pick < 0; ++i) {
            const auto before = [&](const Block& other) {
                return other.key != blocks.at(i).key && readsBefore(other.rect, blocks.at(i).rect);
            };
            if (std::none_of(blocks.cbegin(), blocks.cend(), before))
                pick = i;
        }
        // Reached only when readsBefore goes round in a circle; the topmost block is taken, the
        // leftmost among equals.
        if (pick < 0)
            pick = int(std::min_element(blocks.cbegin(), blocks.cend(), [](const Block& a, const Block& b) {
                return std::make_pair(a.rect.top(), a.rect.left()) < std::make_pair(b.rect.top(), b.rect.left());
            }) - blocks.cbegin());
        order << blocks.at(pick).members;
        blocks.removeAt(pick);
    }
    return order;
}

void bringIntoView(QWidget* widget)
{
    // Each enclosing scroll area is asked in turn, innermost first.
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(widget);
}

} // namespace TabStops
