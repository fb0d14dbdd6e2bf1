#pragma once

#include "UI/Page.h"

#include <QStringList>

class LineEditNum;

// What the main output page and the surround, centre and subwoofer pages answer alike:
// enabling, focus after a work-mode change, view refresh and their band editor; and the
// writes their controls make alike.
class OutputPageFace : public Page
{
    Q_OBJECT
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

signals:
    // A delay of an output (num 4, 5 main output left/right, 6 centre, 7 subwoofer, 8, 16
    // surround left/right) in 0.1 ms: moved on the page (evt_Sound_Delay), or shown from a
    // record (evt_Delay).
    void evt_Sound_Delay(int num, int val);
    void evt_Delay(int num, int val);
    void evt_EQPass(int num, int val);
    void evt_Tips(int num);

protected:
    // One write (kind 5, one 16-bit value); a banked id follows the work mode (Sing id, or
    // Sing id + 54 in Disco).
    void send(int id, int value);
    void sendBanked(int singId, int value);
    // A source's level slider moved (dB): its read-out shows the level, its code is written.
    void writeLevel(LineEditNum* readOut, int singId, float dB);
    // A delay slider moved (ms): its read-out shows it, the other pages hear of its code
    // (evt_Sound_Delay num) before it is written under id.
    void writeDelay(LineEditNum* readOut, int num, int id, float ms);
    // A limiter index slider moved: its read-out shows the index's text, the index is written.
    void writeIndex(LineEditNum* readOut, const QStringList& texts, int singId, int index);
};
