#include "UI/Kit/ShowPaint.h"

#include <QCoreApplication>
#include <QEvent>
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
    container->update();
}

} // namespace ShowPaint
