#include "UI/Kit/SheetPolish.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace SheetPolish {

namespace {

class Hold : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange) {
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
        if (event->type() == QEvent::Polish && !m_held.isEmpty() && watched->isWidgetType()) {
            // Made a window of its own since: no parent hears of its polish.
            auto* widget = static_cast<QWidget*>(watched);
            if ((widget->isWindow() || widget->testAttribute(Qt::WA_NoChildEventsForParent)) && m_held.remove(widget))
                QCoreApplication::postEvent(widget, new QEvent(QEvent::StyleChange));
            return false;
        }
        if (event->type() == QEvent::ChildPolished && !m_held.isEmpty()) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (m_held.remove(child)) {
                QEvent change(QEvent::StyleChange);
                QCoreApplication::sendEvent(child, &change);
            }
        }
        return false;
    }

private:
    // Controls whose style change waits for their polish; only compared, never followed.
    QSet<const QObject*> m_held;
};

} // namespace

void install()
{
    static Hold* hold = nullptr;
    if (hold || !QCoreApplication::instance())
        return;
    hold = new Hold(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(hold);
}

} // namespace SheetPolish
