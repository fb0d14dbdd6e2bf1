/*
 * Runs a horizontally scrolled area whose own bars stay hidden; a child slider, two arrow buttons
 * and left-button drags move it instead. The slider drives the horizontal scroll bar through one
 * connection, and the bar's valueChanged writes back to the slider, so the two stay in step. The
 * host places the controls with the set methods. recordGeometry then fixes those rectangles as the
 * design, and each later resize scales them by the area's new size over that design.
 */
#include "UI/Widgets/ScrollArea.h"

#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/mSlider.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// How far, in pixels on either axis, a held pointer may move from its recorded point before a drag
// starts scrolling.
constexpr int DragDeadZone = 9;

// Multiplies position and size by the ratios and truncates each; e.g. (10,20,100,8) at sx 1.5 and
// sy 0.5 gives (15,10,150,4).
QRect scaledRect(const QRect& r, double sx, double sy)
{
    return QRect(static_cast<int>(sx * r.x()), static_cast<int>(sy * r.y()), static_cast<int>(sx * r.width()),
        static_cast<int>(sy * r.height()));
}

} // namespace

ScrollArea::ScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    installEventFilter(this);
    // Scrolled by its slider and arrows, or by Tab going through what it holds; it takes
    // no focus of its own.
    setFocusPolicy(Qt::NoFocus);
    hideScrollBars();
    m_slider = new mSlider(this);
    m_leftButton = new PushButtonSystem(this);
    m_rightButton = new PushButtonSystem(this);
    connectSlider();
    // The slider shows where the area stands when something else scrolled it (Tab brings a
    // control into view); a slider beyond the bar's end, which the bar only clamps, stays.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (value != qMin(m_slider->value(), horizontalScrollBar()->maximum()))
            m_slider->setValue(value);
    });
    setStyleSheet(QStringLiteral("ScrollArea{border-image:url(:/res/img/T450_PC/mic_tran1.png);}"));
    connect(m_leftButton, &QPushButton::clicked, this, &ScrollArea::on_btn_Switch_L_R);
    connect(m_rightButton, &QPushButton::clicked, this, &ScrollArea::on_btn_Switch_L_R);
}

void ScrollArea::hideScrollBars()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ScrollArea::connectSlider()
{
    connect(m_slider, &QAbstractSlider::valueChanged, horizontalScrollBar(), &QAbstractSlider::setValue);
}

void ScrollArea::setLeftButton(int x, int y, int w, int h, QString style)
{
    m_leftButton->setGeometry(x, y, w, h);
    m_leftButton->setStyleSheet(style);
}

void ScrollArea::setRightButton(int x, int y, int w, int h, QString style)
{
    m_rightButton->setGeometry(x, y, w, h);
    m_rightButton->setStyleSheet(style);
}

void ScrollArea::setSlider(int x, int y, int w, int h, QString style)
{
    m_slider->setGeometry(x, y, w, h);
    // The range runs to the area's own width, not the content's width; the scroll bar clamps any
    // slider value past its own maximum.
    m_slider->setRange(0, width());
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setValue(horizontalScrollBar()->value());
    m_slider->setStyleSheet(style);
    m_slider->setOrientation(Qt::Horizontal);
}

void ScrollArea::recordGeometry()
{
    m_designRect = geometry();
    m_designLeftRect = m_leftButton->geometry();
    m_designRightRect = m_rightButton->geometry();
    m_designSliderRect = m_slider->geometry();
    m_rescale = true;
}

void ScrollArea::on_btn_Switch_L_R()
{
    // Each click moves a hundredth of the slider's range, truncated: a maximum of 800 gives steps
    // of 8, and a maximum under 100 gives 0, so the clicks change nothing.
    const int step = m_slider->maximum() / 100;
    int value = m_slider->value();
    if (sender() == m_leftButton)
        value = qMax(value - step, 0);
    else if (sender() == m_rightButton)
        value = qMin(value + step, m_slider->maximum());
    else
        return;
    if (value != m_slider->value())
        m_slider->setValue(value);
}

bool ScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseMove) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->buttons() & Qt::LeftButton) {
            const QPoint pos = e->screenPos().toPoint();
            // The first move with the button held only records the start point and is swallowed;
            // scrolling begins with later moves.
            if (!m_dragging) {
                m_dragging = true;
                m_moved = false;
                m_lastX = pos.x();
                m_lastY = pos.y();
                return true;
            }
            hideScrollBars();
            const int dx = pos.x() - m_lastX;
            const int dy = pos.y() - m_lastY;
            // Until the pointer leaves the box around the start point, the event is not filtered,
            // so small jitter during a click does not scroll.
            if (!m_moved && std::abs(dx) <= DragDeadZone && std::abs(dy) <= DragDeadZone)
                return false;
            m_moved = true;
            QScrollBar* bar = horizontalScrollBar();
            // Dragging right (positive dx) lowers the bar value, so the content follows the
            // pointer; the slider then takes the bar's value after the bar has clamped it.
            bar->setValue(bar->value() - dx);
            m_slider->setValue(bar->value());
            m_lastX = pos.x();
            m_lastY = pos.y();
            return true;
        }
    } else if (watched == this && event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
        hideScrollBars();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollArea::wheelEvent(QWheelEvent* event)
{
    // Accepting the event without scrolling keeps the wheel from moving this area or reaching its
    // parent.
    event->accept();
}

void ScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A design rectangle without extent gives no ratio to scale by.
    if (!m_rescale || m_designRect.width() <= 0 || m_designRect.height() <= 0)
        return;
    const double sx = static_cast<double>(width()) / m_designRect.width();
    const double sy = static_cast<double>(height()) / m_designRect.height();
    m_leftButton->setGeometry(scaledRect(m_designLeftRect, sx, sy));
    m_rightButton->setGeometry(scaledRect(m_designRightRect, sx, sy));
    m_slider->setGeometry(scaledRect(m_designSliderRect, sx, sy));

    // The slider is cut off from the bar while its range and value are reset, so those changes do
    // not push a value into the scroll bar.
    disconnect(m_slider, &QAbstractSlider::valueChanged, horizontalScrollBar(), &QAbstractSlider::setValue);
    m_slider->setRange(0, width());
    m_slider->setValue(horizontalScrollBar()->value());
    connectSlider();
}
