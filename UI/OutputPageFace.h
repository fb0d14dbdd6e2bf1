#pragma once

#include "UI/Page.h"

#include <QStringList>

class LineEditNum;

// What the main output page and the surround, centre and subwoofer pages answer alike:
// enabling, focus after a work-mode change, view refresh and their band editor; and the
// writes their controls make alike.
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

protected:
    // One write (kind 5, one 16-bit value); a banked id follows the work mode (Sing id, or
    // Sing id + 54 in Disco).
    void send(int id, int value);
    void sendBanked(int singId, int value);
    // A source's level slider moved (dB): its read-out shows the level, its code is written.
    void writeLevel(LineEditNum* readOut, int singId, float dB);
    // A limiter index slider moved: its read-out shows the index's text, the index is written.
    void writeIndex(LineEditNum* readOut, const QStringList& texts, int singId, int index);
};
