#pragma once

#include <QSlider>
#include <QString>

// A plain slider whose style sheet follows its size: 10 ms after every resize
// the px widths and heights of the kept style are scaled by the height ratio.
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

private:
    QString m_designStyle;
    int m_designHeight = 0;
    int m_designWidth = 0;
    bool m_autoScale = false;
};
