/*
 * Gives each window a rule on application focus changes: when focus lands on a hidden descendant,
 * the rule hands focus back to the window. wouldBounce predicts this case, so giveUnlessBounced
 * skips a focus move the rule would undo.
 */
#include "UI/Kit/HiddenFocus.h"

#include <QApplication>
#include <QWidget>

namespace {

// Kept by the window it watches.
class Rule final : public QObject
{
    Q_OBJECT
public:
    explicit Rule(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        // The connection's context is the rule, so it ends when the window destroys its child
        // rule.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now != m_window && m_window->isAncestorOf(now) && !now->isVisible())
                m_window->setFocus(Qt::OtherFocusReason);
        });
    }

private:
    QWidget* m_window;
};

} // namespace

namespace HiddenFocus {

void install(QWidget* window)
{
    // Only direct children are searched, which keeps a window to one rule.
    if (window && !window->findChild<Rule*>(QString(), Qt::FindDirectChildrenOnly))
        new Rule(window);
}

bool wouldBounce(const QWidget* target)
{
    if (!target || target->isVisible())
        return false;
    QWidget* window = target->window();
    // The answer is true only for a hidden target that is not its own window, when that window
    // holds focus and has a rule.
    return window != target && QApplication::focusWidget() == window
        && window->findChild<Rule*>(QString(), Qt::FindDirectChildrenOnly);
}

void giveUnlessBounced(QWidget* target)
{
    if (target && !wouldBounce(target))
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace HiddenFocus

#include "HiddenFocus.moc"
