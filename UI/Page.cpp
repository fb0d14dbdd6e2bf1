/*
 * Gives Page's virtual calls bodies that do nothing or refuse (false), so a page overrides only
 * the calls it uses. It also holds the window-state and caption helpers that pages share.
 */
#include "UI/Page.h"

#include <QCoreApplication>
#include <QLabel>

Page::Page(QWidget* parent)
    : Widget(parent)
{
}

bool Page::readRecord(int, uint8_t*, int)
{
    return false;
}

bool Page::applyRecord(int, const uint8_t*, int)
{
    return false;
}

void Page::setLanguage(int) { }

void Page::setPageEnabled(bool) { }

void Page::clearAllFocus() { }

void Page::clearFocusFor(FocusReason reason)
{
    // By default only Any clears focus. WorkMode and BankSwitch reach only the pages that override
    // this.
    if (reason == FocusReason::Any)
        clearAllFocus();
}

void Page::refreshView() { }

void Page::showWindowMaximized()
{
    QWidget* top = window();
    // A page that is itself the top window is never touched. A hidden window is not shown, and a
    // window that is already maximised is left alone.
    if (top != this && top->isVisible() && !top->isMaximized())
        top->showMaximized();
}

void Page::showWindowNormal()
{
    QWidget* top = window();
    // Restores only a maximised or minimised window that is visible, so a window already in normal
    // state gets no extra call.
    if (top != this && top->isVisible() && (top->isMaximized() || top->isMinimized()))
        top->showNormal();
}

void Page::setWindowState(bool maximized)
{
    if (maximized)
        showWindowMaximized();
    else
        showWindowNormal();
}

void Page::relabelCaptions(int language, std::initializer_list<Caption> captions)
{
    // Any other language value leaves every caption as it is.
    if (language != 1 && language != 0)
        return;
    // Widgets that are not QLabels, null ones included, are skipped. The translation context is
    // the runtime class name, so each subclass looks up its own texts.
    for (const Caption& c : captions)
        if (auto* label = qobject_cast<QLabel*>(c.widget))
            label->setText(
                QCoreApplication::translate(metaObject()->className(), language == 1 ? c.chinese : c.english));
}
