#pragma once

#include "UI/Page.h"

// What the main output page and the surround, centre and subwoofer pages answer alike:
// enabling, focus after a work-mode change, view refresh and their band editor.
class OutputPageFace : public Page
{
public:
    using Page::Page;

    virtual WidgetCurveConfig* curveConfig() const = 0;
    virtual void setAllEnable(bool enable) = 0;
    virtual void refreshPEQView() = 0;
    virtual void on_ClearFocus() = 0;

    void setPageEnabled(bool enabled) override { setAllEnable(enabled); }
    // After a work-mode change the page's own focus clearing; the rest as every page.
    void clearFocusFor(FocusReason reason) override;
    void refreshView() override { refreshPEQView(); }
    WidgetCurveConfig* bandEditor() const override { return curveConfig(); }
};
