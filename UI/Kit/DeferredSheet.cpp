/*
 * Sheets are parked in a dynamic property and applied on the widget's first Show event by a single
 * shared event filter, or earlier by applyWithin. A parked sheet is applied once, and then both
 * the property and the filter are gone.
 */
#include "UI/Kit/DeferredSheet.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace DeferredSheet {

namespace {

const char* const kKept = "v9DeferredSheet";

void applyKept(QWidget* widget)
{
    const QVariant sheet = widget->property(kKept);
    if (!sheet.isValid())
        return;
    // The property is cleared before the sheet is set, so a later Show or applyWithin finds
    // nothing to apply.
    widget->setProperty(kKept, QVariant());
    widget->setStyleSheet(sheet.toString());
}

class OnShow : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            // The filter removes itself on the first Show and returns false, so the Show event is
            // still delivered.
            watched->removeEventFilter(this);
            applyKept(static_cast<QWidget*>(watched));
        }
        return false;
    }
};

OnShow* onShow()
{
    // A single parentless filter serves every widget for the life of the program.
    static OnShow* filter = new OnShow;
    return filter;
}

} // namespace

void set(QWidget* widget, const QString& sheet)
{
    widget->setProperty(kKept, sheet);
    widget->installEventFilter(onShow());
}

void applyWithin(QWidget* root)
{
    if (!root)
        return;
    const QList<QWidget*> under = root->findChildren<QWidget*>();
    applyKept(root);
    root->removeEventFilter(onShow());
    for (QWidget* widget : under) {
        // Only children that still hold a parked sheet are touched.
        if (widget->property(kKept).isValid()) {
            widget->removeEventFilter(onShow());
            applyKept(widget);
        }
    }
}

} // namespace DeferredSheet
