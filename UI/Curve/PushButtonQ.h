/*
 * Declares the Q handle. Press, move and release drive its drag, init places and styles it in one
 * call, and setMovingRange sets the bounds each move is clamped to.
 */
#pragma once

#include "UI/Widgets/PushButton.h"

#include <QPoint>

class QMouseEvent;

// Q handle of the point information box; reports its top-left corner while dragged.
class PushButtonQ : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonQ(QWidget* parent = nullptr);

    static void init(PushButtonQ* button, int x, int y, int w, int h, const QString& style);
    void setMovingRange(int minX, int maxX, int minY, int maxY);
    // True from a press until the next release.
    bool isPressed() const { return m_pressed; }

signals:
    void evt_buttonMoved(int x, int y);
    void evt_buttonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressOffset;
    bool m_pressed = false;
    int m_minX = 0;
    int m_maxX = 0;
    int m_minY = 0;
    int m_maxY = 0;
};
