#include "UI/DR43_MainWindow.h"

#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/HiddenFocus.h"
#include "UI/Kit/TabStops.h"
#include "UI/Kit/UserFocus.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTitle_3.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QShortcut>

// The keyboard: the window's own focus, the rule for the focus the program moves, the Tab
// order and the log-window key.

void DR43_MainWindow::setUpKeyboard()
{
    // No value control holds the focus at start, so the first keys change nothing; a
    // click on no control gives the focus back to the window.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    // Focus handed to a control of a hidden page would take keys the user cannot see go
    // anywhere: the window keeps it instead.
    HiddenFocus::install(this);
    // Keys act only where the user put the focus.
    UserFocus::install(this);
    // Control+F1 reaches the window whatever control has the focus.
    auto* logKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this);
    logKey->setContext(Qt::ApplicationShortcut);
    connect(logKey, &QShortcut::activated, this, &DR43_MainWindow::openLogWindow);
}

int DR43_MainWindow::tabSection(const QWidget* control) const
{
    if (m_captionBar->isAncestorOf(control))
        return 0;
    if (m_titleBar->isAncestorOf(control))
        return 1;
    for (int source = 0; source < 3; ++source)
        if (control == volumeEdit(source) || control == volumeSlider(source))
            return 2;
    for (PushButtonSwitch* button : m_pageButtons)
        if (control == button)
            return 3;
    for (int i = 0; i < 6; ++i)
        if (control == modeButton(i))
            return 5;
    return control == m_dspSwitch ? 5 : 4;
}

QList<QWidget*> DR43_MainWindow::tabOrder(QWidget* also)
{
    // The caption bar, the title bar, the volume strip, the page buttons, what the work
    // area shows, then the work-mode and equaliser buttons; each part in reading order,
    // a band's fields together in their own order, what a scroll area holds together.
    QList<QWidget*> stops = TabStops::inChain(this);
    if (also && !stops.contains(also))
        stops << also;
    std::array<QList<QWidget*>, 6> sections;
    for (QWidget* stop : qAsConst(stops))
        sections[size_t(tabSection(stop))] << stop;
    const auto blockOf = [this](QWidget* w) {
        QWidget* block = w;
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget()) {
            const auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            if (qobject_cast<WidgetCurveConfigItem*>(p) || (area && p == area->viewport()))
                block = p;
        }
        return block;
    };
    QList<QWidget*> order;
    for (const QList<QWidget*>& section : sections)
        order << TabStops::readingOrder(section, this, blockOf);
    return order;
}

bool DR43_MainWindow::focusNextPrevChild(bool next)
{
    QWidget* focused = QApplication::focusWidget();
    const bool inside = focused && focused != this && isAncestorOf(focused);
    // A control that is being hidden or disabled passes the focus on: it goes to the
    // window, not to the next control of the chain, which the user never chose.
    if (inside && (!focused->isVisible() || !focused->isEnabled())) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Tab, Backtab (or a focused button's arrow key): the next stop on the screen. A focus
    // the program put on a control counts as none: the walk starts from the window.
    QWidget* from = inside && UserFocus::hasUserFocus(focused) ? focused : nullptr;
    QList<QWidget*> order = tabOrder(from);
    int at = from ? order.indexOf(from) : -1;
    if (at >= 0 && !TabStops::isStop(from, this)) {
        // A control the user clicked that Tab does not reach: the walk goes on from its place.
        order.removeAt(at);
        if (next)
            --at;
    }
    if (order.isEmpty())
        return true;
    const int n = order.size();
    const int to = at < 0 ? (next ? 0 : n - 1) : (next ? (at + 1) % n : (at - 1 + n) % n);
    QWidget* target = order.at(to);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    TabStops::bringIntoView(target);
    return true;
}
