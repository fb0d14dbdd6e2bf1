#pragma once

#include "UI/Kit/Widget.h"

class PushButtonTitle;

// The caption bar at the top of the frameless main window: minimise,
// maximise/restore and close, and dragging the window with the left button.
class WidgetTitle_3 : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 55;

    explicit WidgetTitle_3(QWidget* parent = nullptr);

    void updateMaximize();

    bool isPressed() const { return m_pressed; }
    bool isMaximizedByBar() const { return m_maximized; }
    bool recentreOnDrag() const { return m_recentreOnDrag; }
    PushButtonTitle* minimizeButton() const { return m_minimizeButton; }
    PushButtonTitle* maximizeButton() const { return m_maximizeButton; }
    PushButtonTitle* closeButton() const { return m_closeButton; }

    // Maximise button looks: window normal (N) and maximised (M).
    static QString sheetNormal();
    static QString sheetMaximized();

public slots:
    void onClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
    int m_pressPos[2] = { 0, 0 };
    bool m_maximized = false;
    bool m_recentreOnDrag = false;
    PushButtonTitle* m_minimizeButton = nullptr;
    PushButtonTitle* m_maximizeButton = nullptr;
    PushButtonTitle* m_closeButton = nullptr;
};
