#pragma once

#include "UI/ChannelFace.h"
#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"

#include <QList>

class Dialog;
class WidgetCar;
class WidgetChannel_2;
class WidgetMainValume_2;

// Strip along the bottom of the main window: the master volume, the output channel
// strip and, in a dialog that a channel's delay button opens, the seat-delay page.
// Wires the three to each other and relays their requests to the main window.
class WidgetBottom_2 : public Widget, public ChannelFace
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 240;
    static constexpr int DialogWidth = 590;
    static constexpr int DialogHeight = 400;

    explicit WidgetBottom_2(QWidget* parent = nullptr);

    void setControlsEnabled(bool enabled);
    QList<QWidget*> getFocusWidgets();
    void setLanguage(LANGUAGE_NUM language);

    // Top-left corner of the delay dialog for a parent window of this geometry.
    static QPoint delayDialogPosition(const QRect& parentGeometry);

    // A channel's strip fields of a 210-byte channel record: mute (byte 0), phase (1),
    // gain (float at 2), seat delay (float at 6), frequency type (23).
    void readChannel(int channel, uint8_t* record) override;
    void applyChannel(int channel, const uint8_t* record) override;

    WidgetMainValume_2* mainVolume() const { return m_mainVolume; }
    WidgetChannel_2* channelStrip() const { return m_channelStrip; }
    WidgetCar* carPage() const { return m_carPage; }
    Dialog* delayDialog() const { return m_delayDialog; }

signals:
    void evt_channelChecked(int num);
    void evt_bridgeChanged();
    void evt_freqTypeChanged(int index, int value);

public slots:
    void on_click(int);
    void setInputAndOutput(bool flag);

private:
    void buildDelayDialog();
    // Channel strip and seat-delay page with their wiring.
    void buildChannelStrip();
    void buildCarPage();

    WidgetMainValume_2* m_mainVolume = nullptr;
    WidgetChannel_2* m_channelStrip = nullptr;
    WidgetCar* m_carPage = nullptr;
    Dialog* m_delayDialog = nullptr;
};
