#pragma once

#include "UI/Kit/Widget.h"

#include <QList>

#include <cstdint>
#include <initializer_list>

class WidgetCurveConfig;

// One page of the work area, as the main window sees it. The window reaches every page
// through these calls only; a page keeps its own quirks behind them. A call a page has
// no use for does nothing.
class Page : public Widget
{
    Q_OBJECT
public:
    // Why the window clears the pages' focus.
    enum class FocusReason {
        Any, // a page switch, a channel click, a bank or work-mode change: every page
        WorkMode, // the output pages, after Manual / Auto
        BankSwitch, // the output pages, after Sing / Disco
    };

    explicit Page(QWidget* parent = nullptr);

    // The record blocks the page shows (0 music, 1 microphone, 3 echo, 4 reverb, 5 main
    // output, 6 centre, 7 subwoofer, 8 surround); none for a page without.
    virtual QList<int> recordBlocks() const { return {}; }
    // Fills record (size bytes at most) from the controls; false for a block not its own.
    virtual bool readRecord(int block, uint8_t* record, int size);
    // Shows a record without sending; false for a block not its own.
    virtual bool applyRecord(int block, const uint8_t* record, int length);
    // Language 1 Chinese, 0 English.
    virtual void setLanguage(int language);
    // Enabled in Manual, greyed in Auto (the output pages).
    virtual void setPageEnabled(bool enabled);
    virtual void clearAllFocus();
    virtual void clearFocusFor(FocusReason reason);
    // Redraws its curve and band editor when it is shown.
    virtual void refreshView();
    // Its band editor, or null.
    virtual WidgetCurveConfig* bandEditor() const { return nullptr; }

    // The window follows the page's asking to be maximised or restored: only a change of
    // state, a resize never shows a hidden or restores a minimised window.
    void showWindowMaximized();
    void showWindowNormal();
    void setWindowState(bool maximized);

protected:
    // One caption and its two texts (looked up in the page's translation context).
    struct Caption
    {
        QWidget* widget; // a QLabel
        const char* chinese;
        const char* english;
    };
    // Language 1 gives the Chinese texts, 0 the English ones, any other keeps them.
    void relabelCaptions(int language, std::initializer_list<Caption> captions);
};
