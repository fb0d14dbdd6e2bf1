#pragma once

#include "UI/Widgets/LineEditFreq.h"

// Entry of a band's centre frequency.
class LineEditPQEFreq : public LineEditFreq
{
    Q_OBJECT
public:
    explicit LineEditPQEFreq(QWidget* parent = nullptr);

    // Style, geometry and set-up record; the record's default is a frequency in Hz.
    static void init(LineEditPQEFreq* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes);

public slots:
    // Shows the position of a frequency in Hz, without reporting.
    void on_updateUiFreq(float value);
    void on_updateUi111(float value);
    void on_updateUi222(float value);
};
