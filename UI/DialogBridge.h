#pragma once

#include "UI/Kit/Dialog.h"

#include <QString>

#include <array>

class PushButtonSwitch;

// Bridging of the output channel pairs CH1/CH2 .. CH7/CH8: at most one pair on,
// and only a pair whose two channels have the same type. Sends nothing itself;
// the title bar stores the flags when the dialog is accepted.
class DialogBridge : public Dialog
{
    Q_OBJECT
public:
    explicit DialogBridge(QWidget* parent = nullptr);

    // x and y are not used.
    void init(QString title, int x, int y, int w, int h);
    int pairFlag(int pair) const; // pair 0..3; 0 outside
    PushButtonSwitch* pairSwitch(int pair) const; // pair 0..3; null outside

public slots:
    void on_Ch1SwitchChanged();
    void on_Ch3SwitchChanged();
    void on_Ch5SwitchChanged();
    void on_Ch7SwitchChanged();

private:
    void pairChanged(int pair);

    std::array<PushButtonSwitch*, 4> m_pairSwitches {};
    std::array<int, 4> m_pairFlags { { 0, 0, 0, 0 } };
};
