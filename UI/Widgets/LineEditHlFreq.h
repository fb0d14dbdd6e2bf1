#pragma once

#include "UI/Widgets/LineEditFreq.h"

// Entry of a high-pass or low-pass frequency: position 0 means the filter is off
// and shows "OFF".
class LineEditHLFreq : public LineEditFreq
{
    Q_OBJECT
public:
    explicit LineEditHLFreq(QWidget* parent = nullptr);

    // Style, geometry and set-up record; the record's default is a position.
    static void init(LineEditHLFreq* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes);

    // 19.6 Hz (the crossover's off value) at position 0, else the shown frequency.
    float getFreq() const override;
    // Shows the position of a frequency in Hz, without reporting.
    void setFreq(float hz);

protected:
    QString positionText(int k) const override;
    void focusOutEvent(QFocusEvent* event) override;
};
