#include "UI/PageWarm.h"

#include "UI/Kit/DeferredSheet.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Widgets/StyleRescale.h"

#include <QPixmap>
#include <QWidget>

namespace PageWarm {

void drawOffScreen(QWidget* page)
{
    if (!page || page->size().isEmpty())
        return;
    DeferredSheet::applyWithin(page);
    SheetPolish::polishNow(page);
    QPixmap sink(page->size());
    // The first drawing delivers the pending resize events, which ask for the rescale.
    page->render(&sink);
    if (!StyleRescale::isPending())
        return;
    StyleRescale::runPendingNow();
    page->render(&sink);
}

} // namespace PageWarm
