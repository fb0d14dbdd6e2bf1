#pragma once

#include "UI/Widgets/PushButton.h"

#include <QPoint>
#include <QString>

class EQPointInfo;
class QMouseEvent;
class QResizeEvent;

// Draggable handle of one EQ point on the curve canvas: a press selects the point, a
// left drag moves the handle within its moving range, a right drag asks for Q steps.
class PushButtonEQ : public PushButton
{
    Q_OBJECT
public:
    PushButtonEQ(int pointId, int channel, EQPointInfo* pointInfo, QWidget* parent = nullptr);

    static void init(PushButtonEQ* button, const QString& text, int x, int y, int w, int h, const QString& normalStyle,
        const QString& onStyle);
    static void setEQButtonStyleSheets(PushButtonEQ* button, const QString& normalStyle, const QString& onStyle);

    void setHighlighted(bool on);
    bool isHighlighted() const;
    void setStyleText(const QString& style);

    void setMovingRange(int minX, int maxX, int minY, int maxY);
    void setMovingMinX(int minX) { m_minX = minX; }
    void setMovingMaxX(int maxX) { m_maxX = maxX; }
    int movingMinX() const { return m_minX; }
    int movingMaxX() const { return m_maxX; }
    int movingMinY() const { return m_minY; }
    int movingMaxY() const { return m_maxY; }

    void setFreqLocked(bool locked) { m_freqLocked = locked; }
    bool isFreqLocked() const { return m_freqLocked; }

    int getPointId() const { return m_pointId; }
    int getChannel() const { return m_channel; }
    EQPointInfo* getPointInfo() const { return m_pointInfo; }
    bool isCrossover() const;

    void emitClicked();

signals:
    void evt_buttonQMoved(int data);
    void evt_buttonMoved(int x, int y);
    void evt_buttonClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_freqLocked = false;
    int m_pointId = 0;
    int m_channel = 0;
    int m_minX = 0;
    int m_maxX = 0;
    int m_minY = 0;
    int m_maxY = 0;
    EQPointInfo* m_pointInfo = nullptr;
    QString m_normalStyle;
    QString m_onStyle;
    QPoint m_pressOffset;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_rightDragging = false;
    QPoint m_lastRightDrag;
};

// The global cursor position of a mouse event, each coordinate rounded half up.
QPoint roundedGlobalPos(const QMouseEvent* event);
