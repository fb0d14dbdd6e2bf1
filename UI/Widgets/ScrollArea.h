#pragma once

#include <QRect>
#include <QScrollArea>
#include <QString>

class PushButtonSystem;
class mSlider;

// Horizontally scrolled container whose own scroll bars stay hidden: the user
// scrolls it with a slim slider and two arrow buttons that the host places, or
// by dragging the content sideways with the left button. The wheel does nothing.
class ScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollArea(QWidget* parent = nullptr);

    void setLeftButton(int x, int y, int w, int h, QString style);
    void setRightButton(int x, int y, int w, int h, QString style);
    // Set the content with setWidget() first: the slider takes the scroll bar's value.
    void setSlider(int x, int y, int w, int h, QString style);
    // Records the present rectangles as the design and turns proportional rescaling on.
    void recordGeometry();

    mSlider* slider() const { return m_slider; }
    PushButtonSystem* leftButton() const { return m_leftButton; }
    PushButtonSystem* rightButton() const { return m_rightButton; }

public slots:
    void on_btn_Switch_L_R();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hideScrollBars();
    void connectSlider();

    QRect m_designRect;
    QRect m_designLeftRect;
    QRect m_designRightRect;
    QRect m_designSliderRect;
    bool m_rescale = false;
    mSlider* m_slider = nullptr;
    PushButtonSystem* m_leftButton = nullptr;
    PushButtonSystem* m_rightButton = nullptr;
    bool m_dragging = false;
    bool m_moved = false;
    int m_lastX = 0;
    int m_lastY = 0;
};
