#pragma once

#include "UI/Kit/Dialog.h"

class Label;
class PushButtonSwitchText;

// The noise-mute dialog of the title bar: one on/off switch for the unit's noise
// gate, a hint shown while it is on, and a failure label for the automatic noise
// detection. Each click reports the new state (3 on, 0 off).
class DialogNoise : public Dialog
{
    Q_OBJECT
public:
    DialogNoise(int state, QWidget* parent = nullptr);

    PushButtonSwitchText* noiseSwitch() const { return m_switch; }
    Label* hintLabel() const { return m_hintLabel; }
    Label* failureLabel() const { return m_failureLabel; }

signals:
    void evt_noiseEnable(int value);
    void evt_noiseAuto();

public slots:
    void on_noiseEnableClick();
    void on_noiseAutoClick();

private:
    Label* m_captionLabel = nullptr;
    PushButtonSwitchText* m_switch = nullptr;
    Label* m_hintLabel = nullptr;
    Label* m_failureLabel = nullptr;
};
