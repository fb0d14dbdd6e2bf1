#pragma once

#include "UI/Page.h"

class PushButtonSystem;
class WidgetRouteInput;

// The input routing page: the matrix over its background picture and the reset button
// that clears the unit's output configuration or restores its defaults.
class WidgetRouteSetting : public Page
{
    Q_OBJECT
public:
    explicit WidgetRouteSetting(QWidget* parent = nullptr);

    void retranslateUi();
    // Its background and its matrix's cells; done at its first show at the latest.
    void ensureBuilt();

    WidgetRouteInput* routeInput() const { return m_routeInput; }
    PushButtonSystem* resetButton() const { return m_resetButton; }

public slots:
    void on_resetClick();
    void on_resetClear();
    void on_resetDefault();

protected:
    bool event(QEvent* event) override;

private:
    void sendReset(int value);
    void applyLook();

    WidgetRouteInput* m_routeInput = nullptr;
    PushButtonSystem* m_resetButton = nullptr;
};
