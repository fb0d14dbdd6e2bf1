#pragma once

#include "UI/Widgets/KeyboardFocus.h"

#include <QSlider>
#include <QString>

// A plain slider whose style sheet follows its size: 10 ms after every resize
// the px widths and heights of the kept style are scaled by the height ratio. Reached
// with the Tab key it carries a focus mark.
class mSlider : public QSlider
{
    Q_OBJECT

public:
    explicit mSlider(QWidget* parent = nullptr);

    // Keeps the style and the present size as the design; applied on the next resize.
    void setScaledStyleSheet(QString style);
    void rescaleStyleSheet();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_designStyle;
    int m_designHeight = 0;
    int m_designWidth = 0;
    bool m_autoScale = false;
    KeyboardFocus m_keyboardFocus;
};
