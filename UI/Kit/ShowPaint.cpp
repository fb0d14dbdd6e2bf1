#include "UI/Kit/ShowPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace ShowPaint {

void showAsOneRepaint(QWidget* container)
{
    if (container->isVisible())
        return;
    // Repaints asked for earlier, elsewhere, are delivered as they are; only those the
    // show asks for are folded into the container's own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    container->show();
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    const QRegion mask = container->mask();
    container->update(mask.isEmpty() ? QRegion(container->rect()) : mask);
}

namespace {

// Sets the widget's mask to its rectangle less the sibling's whenever either moves or
// resizes; it lives and dies with the widget.
class ClearOf : public QObject
{
public:
    ClearOf(QWidget* widget, QWidget* over)
        : QObject(widget)
        , m_widget(widget)
        , m_over(over)
    {
        widget->installEventFilter(this);
        over->installEventFilter(this);
        apply();
    }

    ~ClearOf() override
    {
        if (m_over)
            m_over->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    void apply()
    {
        if (!m_over)
            return;
        const QRect under = m_over->geometry().translated(-m_widget->pos()) & m_widget->rect();
        if (under.isEmpty())
            m_widget->clearMask();
        else
            m_widget->setMask(QRegion(m_widget->rect()) - under);
    }

    QWidget* m_widget;
    QPointer<QWidget> m_over;
};

} // namespace

void keepClearOf(QWidget* widget, QWidget* over)
{
    new ClearOf(widget, over);
}

void stackUnder(QWidget* widget, QWidget* above)
{
    if (widget->isVisible()) {
        widget->stackUnder(above);
        return;
    }
    // Qt repaints the widget's rectangle: an empty one while it is restacked. The events
    // a hidden widget's move and resize leave for its show stay as they were.
    const QRect geometry = widget->geometry();
    const bool moveDue = widget->testAttribute(Qt::WA_PendingMoveEvent);
    const bool resizeDue = widget->testAttribute(Qt::WA_PendingResizeEvent);
    widget->setGeometry(QRect(geometry.topLeft(), QSize(0, 0)));
    widget->stackUnder(above);
    widget->setGeometry(geometry);
    widget->setAttribute(Qt::WA_PendingMoveEvent, moveDue);
    widget->setAttribute(Qt::WA_PendingResizeEvent, resizeDue);
}

} // namespace ShowPaint
