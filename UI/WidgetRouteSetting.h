#pragma once

#include "UI/ChannelFace.h"
#include "UI/Page.h"

class PushButtonSystem;
class WidgetRouteInput;

// The input routing page: the matrix over its background picture and the reset button
// that clears the unit's output configuration or restores its defaults.
class WidgetRouteSetting : public Page, public ChannelFace
{
    Q_OBJECT
public:
    explicit WidgetRouteSetting(QWidget* parent = nullptr);

    void retranslateUi();
    // Its background and its matrix's cells; done at its first show at the latest.
    void ensureBuilt();

    // A channel's 28-byte route row (g_routeTable row channel - 1); its table shows it.
    void readChannel(int channel, uint8_t* row) override;
    void applyChannel(int channel, const uint8_t* row) override;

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
