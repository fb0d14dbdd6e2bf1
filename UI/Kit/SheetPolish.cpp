#include "UI/Kit/SheetPolish.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <algorithm>

namespace SheetPolish {

namespace {

class Hold : public QObject
{
public:
    using QObject::QObject;

    void waitForShow(QWidget* root)
    {
        if (m_waiting.contains(root))
            return;
        m_waiting.insert(root, {});
        connect(root, &QObject::destroyed, this, [this, root] { m_waiting.remove(root); });
    }

    void polishNow(QObject* root)
    {
        // Root's own wait and those of the parts within it that show with it (a part
        // kept hidden inside stays as it is), outer ones first.
        QVector<const QObject*> within;
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it)
            if (showsWith(it.key(), root))
                within.append(it.key());
        std::sort(within.begin(), within.end(), [](const QObject* a, const QObject* b) { return depth(a) < depth(b); });
        for (const QObject* part : within)
            if (m_waiting.contains(part))
                polishWaiting(part);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
            return holdStyleChange(watched);
        case QEvent::Polish:
            return holdPolish(watched);
        case QEvent::ChildPolished:
            handOn(static_cast<QChildEvent*>(event)->child());
            return false;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            // A hidden part hears of its place first when it is shown or drawn, before
            // its controls do: polished then, it is polished before anything is laid out.
            if (!m_waiting.isEmpty() && m_waiting.contains(watched))
                polishWaiting(watched);
            return false;
        default:
            return false;
        }
    }

private:
    bool holdStyleChange(QObject* watched)
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Its parent hears of its polish (ChildPolished), when the change is handed on.
        if (widget->testAttribute(Qt::WA_WState_Polished) || widget->isWindow()
            || widget->testAttribute(Qt::WA_NoChildEventsForParent))
            return false;
        m_held.insert(widget);
        return true;
    }

    bool holdPolish(QObject* watched)
    {
        if (m_waiting.isEmpty() || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        for (QObject* o = widget; o; o = o->parent()) {
            const auto it = m_waiting.find(o);
            if (it != m_waiting.end()) {
                it->append(widget);
                return true;
            }
        }
        // Made a window of its own since a style change was held: no parent hears of its polish.
        if ((widget->isWindow() || widget->testAttribute(Qt::WA_NoChildEventsForParent)) && m_held.remove(widget))
            QCoreApplication::postEvent(widget, new QEvent(QEvent::StyleChange));
        return false;
    }

    void handOn(QObject* child)
    {
        if (m_held.isEmpty() || !child || !child->isWidgetType())
            return;
        if (!static_cast<QWidget*>(child)->testAttribute(Qt::WA_WState_Polished) || !m_held.remove(child))
            return;
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(child, &change);
    }

    static bool showsWith(const QObject* part, const QObject* root)
    {
        for (const QObject* o = part; o; o = o->parent()) {
            if (o == root)
                return true;
            if (o->isWidgetType() && static_cast<const QWidget*>(o)->isHidden())
                return false;
        }
        return false;
    }

    static int depth(const QObject* o)
    {
        int n = 0;
        for (; o; o = o->parent())
            ++n;
        return n;
    }

    void polishWaiting(const QObject* root)
    {
        const QVector<QPointer<QWidget>> waiting = m_waiting.take(root);
        // In the order the window's polish reached them: each before its children.
        for (const QPointer<QWidget>& widget : waiting) {
            if (!widget)
                continue;
            QEvent polish(QEvent::Polish);
            QCoreApplication::sendEvent(widget, &polish);
        }
        for (const QPointer<QWidget>& widget : waiting)
            if (widget)
                handOn(widget);
    }

    // Controls whose style change waits for their polish; only compared, never followed.
    QSet<const QObject*> m_held;
    // Parts polished at their first show, with the controls whose polish waits for it.
    QHash<const QObject*, QVector<QPointer<QWidget>>> m_waiting;
};

Hold* g_hold = nullptr;

} // namespace

void install()
{
    if (g_hold || !QCoreApplication::instance())
        return;
    g_hold = new Hold(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_hold);
}

void polishWhenShown(QWidget* root)
{
    install();
    if (g_hold && root)
        g_hold->waitForShow(root);
}

void polishNow(QWidget* root)
{
    if (g_hold && root)
        g_hold->polishNow(root);
}

} // namespace SheetPolish
