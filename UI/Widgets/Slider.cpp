/*
 * Runs a value slider whose integer handle position is the value times m_scale (100), optionally
 * kept inside a narrower restricted window. init sets geometry, sheet, range and the default
 * value. The user's moves arrive through on_valueChanged and on_actionTriggered and are reported
 * with evt_valueChanged. Values set from outside (setDeviceValue, on_updateUi) move the handle
 * through moveHandle, which suppresses that report. stepUp and stepDown, used by the wheel and
 * arrow keys, clamp the new position and always report it. A resize schedules a rescale of the
 * design sheet, and painting may add a coloured fill bar and a focus mark.
 */
#include "UI/Widgets/Slider.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SharedSheet.h"
#include "UI/Model/ValueRules.h"
#include "UI/Widgets/StyleRescale.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

using ValueRules::truncToInt;

Slider::Slider(QWidget* parent)
    : QSlider(parent)
{
    connect(this, &QAbstractSlider::valueChanged, this, &Slider::on_valueChanged);
    connect(this, &QAbstractSlider::actionTriggered, this, &Slider::on_actionTriggered);
    connect(this, &QAbstractSlider::sliderPressed, this, &Slider::evt_itemActivate);
}

void Slider::init(
    Slider* slider, int x, int y, int w, int h, QString style, ValueAttributes attributes, QString activeStyle)
{
    slider->move(x, y);
    slider->resize(w, h);
    giveSheet(slider, style);

    slider->m_activeStyle = activeStyle;
    slider->m_normalStyle = style;
    slider->m_step = attributes.step;
    slider->m_offset = attributes.offset;
    slider->m_factor = attributes.factor;

    if (attributes.restricted) {
        slider->m_restricted = true;
        // Limits are kept in positions: a restricted maximum of 2.5 is stored as 250. Without a
        // restriction they mirror the full range.
        slider->m_restrictedMax = attributes.restrictedMax * slider->m_scale;
        slider->m_restrictedMin = attributes.restrictedMin * slider->m_scale;
    } else {
        slider->m_restricted = false;
        slider->m_restrictedMax = attributes.maximum * slider->m_scale;
        slider->m_restrictedMin = attributes.minimum * slider->m_scale;
    }

    if (attributes.hasColour) {
        slider->m_fillColour = attributes.colour;
        slider->m_hasFillColour = true;
    } else {
        slider->m_hasFillColour = false;
    }

    // The span comes from the truncated ends, in positions: minimum 0.5 and maximum 3.7 give 300,
    // not 320.
    slider->m_span = 100.0f * static_cast<float>(truncToInt(attributes.maximum))
        - 100.0f * static_cast<float>(truncToInt(attributes.minimum));

    slider->m_designWidth = w;
    slider->m_designHeight = h;
    slider->m_designStyle = style;
    slider->m_autoScale = true;

    // The range is set before the default position; otherwise setValue would clamp that position
    // to the previous range.
    slider->m_minPosition = ValueRules::valueToPosition(attributes.minimum);
    slider->m_maxPosition = ValueRules::valueToPosition(attributes.maximum);
    slider->setRange(slider->m_minPosition, slider->m_maxPosition);
    slider->m_position = ValueRules::valueToPosition(attributes.defaultValue);
    slider->setValue(slider->m_position);
    emit slider->evt_valueChanged(attributes.defaultValue);
}

float Slider::getValue() const
{
    return ValueRules::positionToValue(m_position);
}

float Slider::minimumValue() const
{
    return ValueRules::positionToValue(m_minPosition);
}

float Slider::maximumValue() const
{
    return ValueRules::positionToValue(m_maxPosition);
}

float Slider::getDeviceValue() const
{
    return ValueRules::toDeviceValue(getValue(), m_factor, m_offset);
}

void Slider::setDeviceValue(float x)
{
    float value = 0.0f;
    // A map without factor has no inverse: nothing to show.
    if (!ValueRules::fromDeviceValue(x, m_factor, m_offset, &value))
        return;
    // A device value that maps outside the full range is ignored: the handle stays where it is and
    // nothing is reported.
    const float p = value * m_scale;
    if (p > static_cast<float>(m_maxPosition) || p < static_cast<float>(m_minPosition))
        return;
    m_position = truncToInt(p);
    moveHandle(m_position);
}

void Slider::setActivateStyle(bool active)
{
    setSheet(this, active ? m_activeStyle : m_normalStyle);
}

void Slider::setAutoScale(bool on)
{
    m_autoScale = on;
}

void Slider::setLowerLimit(float x)
{
    m_restrictedMin = x * m_scale;
    // Only a limit raised above the handle moves it: the handle is pushed up to the limit and the
    // new value is reported. A lower limit leaves the handle alone.
    if (m_restrictedMin > static_cast<float>(m_position)) {
        m_position = truncToInt(m_restrictedMin);
        moveHandle(m_position);
        emit evt_valueChanged(getValue());
    }
}

void Slider::setUpperLimit(float x)
{
    m_restrictedMax = x * m_scale;
    if (static_cast<float>(m_position) > m_restrictedMax) {
        m_position = truncToInt(m_restrictedMax);
        moveHandle(m_position);
        emit evt_valueChanged(getValue());
    }
}

void Slider::initLowerLimit(float x)
{
    // Unlike setLowerLimit, this neither moves nor reports the handle, even when the handle now
    // lies below the new limit.
    m_restrictedMin = x * m_scale;
}

void Slider::stepUp()
{
    // A step of 0.01 at scale 100 adds one position. The sum is truncated, then clamped to the
    // restricted window when one is set, else to the full range.
    m_position = truncToInt(static_cast<float>(m_position) + m_step * m_scale);
    if (m_restricted && static_cast<float>(m_position) > m_restrictedMax)
        m_position = truncToInt(m_restrictedMax);
    else if (!m_restricted && m_position > m_maxPosition)
        m_position = m_maxPosition;
    moveHandle(m_position);
    emit evt_valueChanged(getValue());
}

void Slider::stepDown()
{
    m_position = truncToInt(static_cast<float>(m_position) - m_step * m_scale);
    if (m_restricted && static_cast<float>(m_position) < m_restrictedMin)
        m_position = truncToInt(m_restrictedMin);
    else if (!m_restricted && m_position < m_minPosition)
        m_position = m_minPosition;
    moveHandle(m_position);
    emit evt_valueChanged(getValue());
}

void Slider::rescaleStyleSheet()
{
    StyleRescale::applyRescaled(this, m_designStyle, m_designHeight);
}

void Slider::on_valueChanged(int value)
{
    // The flag belongs to exactly the notification the programmatic move causes.
    if (m_ignoreChange) {
        m_ignoreChange = false;
        return;
    }
    if (value > m_maxPosition || value < m_minPosition)
        return;
    m_position = value;
    emit evt_valueChanged(getValue());
}

void Slider::on_updateUi(float value)
{
    if (std::isnan(value))
        return;
    m_position = ValueRules::valueToPosition(value);
    moveHandle(m_position);
}

void Slider::on_updateUi222(float value)
{
    if (std::isnan(value))
        return;
    m_position = truncToInt(static_cast<double>(value) / 0.2 * 100.0);
    moveHandle(m_position);
}

void Slider::on_actionTriggered(int action)
{
    Q_UNUSED(action)
    emit evt_itemActivate();
    // Only a restricted slider must be held inside its window; e.g. with a restricted maximum of
    // 250, a drag to 300 is set back to 250.
    if (!m_restricted)
        return;
    int p = sliderPosition();
    if (static_cast<float>(p) > m_restrictedMax)
        p = truncToInt(m_restrictedMax);
    else if (static_cast<float>(p) < m_restrictedMin)
        p = truncToInt(m_restrictedMin);
    m_position = p;
    setSliderPosition(p);
}

void Slider::on_sliderMoved(int position)
{
    Q_UNUSED(position)
}

void Slider::moveHandle(int position)
{
    // setValue clamps to QSlider's range, and valueChanged fires only when the clamped value
    // differs from the current one, so only then is the next notification marked to be skipped.
    // Setting the flag every time would swallow the user's next real change.
    if (qBound(minimum(), position, maximum()) != value())
        m_ignoreChange = true;
    setValue(position);
}

void Slider::timerEvent(QTimerEvent* event)
{
    // No repeated page steps while the mouse is held on the groove.
    Q_UNUSED(event)
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // Reports the value where the left button was let go, read from QSlider's value after the base
    // class has handled the release.
    if (event->button() == Qt::LeftButton)
        emit evt_lastValueChanged(ValueRules::positionToValue(value()));
}

void Slider::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // Vertical wheel motion wins, and horizontal motion is used only when there is none; a zero
    // delta counts as a step up.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    if (d < 0)
        stepDown();
    else
        stepUp();
    event->ignore();
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "keyPressEvent";
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
}

void Slider::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusIn(event);
    QSlider::focusInEvent(event);
    emit evt_itemActivate1(true);
}

void Slider::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusOut(event);
    QSlider::focusOutEvent(event);
    emit evt_itemActivate1(false);
}

void Slider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (m_hasFillColour)
        paintFillBar();
    if (m_keyboardFocus.heldBy(this))
        KeyboardFocus::paintMark(this);
}

void Slider::paintFillBar()
{
    // A range narrower than one whole unit has no bar to draw.
    if (m_span <= 0.0f)
        return;
    // Measures from the range start when the handle or the minimum is negative, else uses the raw
    // position; e.g. minimum -1000 and position -500 give 500, which over a span of 2000 is a
    // fraction of 0.25.
    const float o = (m_position < 0 || m_minPosition < 0) ? static_cast<float>(m_position - m_minPosition)
                                                          : static_cast<float>(m_position);
    const int W = width();
    const int H = height();
    const double fraction = static_cast<double>(o / m_span);

    QPainter painter(this);
    if (orientation() == Qt::Horizontal) {
        // Horizontal bar: the pen is 3 units wide, where a unit is the height over 32. The bar is
        // clipped to a band 10 units tall around mid-height and grows to the right in proportion
        // to the fraction.
        const int u = H / 32;
        painter.setPen(QPen(QBrush(m_fillColour), 3 * u, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setClipRect(QRectF(W * 14.0 / 126.0, H * 0.5 - 5 * u, 1000.0, 10.0 * u));
        const double y = H * 0.5 - u;
        painter.drawLine(QPointF(W * 12.0 / 126.0, y), QPointF((W - 30) * fraction + 3 * u, y));
    } else {
        const int u = H / 130;
        painter.setPen(QPen(QBrush(m_fillColour), 3 * u, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setClipRect(QRectF(W * 0.5 - 5.0, H * 18.0 / 130.0, 10.0, H * 97.0 / 130.0));
        const double bottom = H * 112.0 / 130.0;
        // The vertical bar rises from a fixed bottom at 112/130 of the height toward a top that
        // climbs as the fraction grows; nothing is drawn unless that top lies above the bottom.
        const double top = (H - 40) * (1.0 - fraction) + 34.0 * u;
        if (top < bottom)
            painter.drawLine(QPointF(W * 0.5, bottom), QPointF(W * 0.5, top));
    }
}

void Slider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    // The rescale waits for the shared StyleRescale pass, so several resizes in a row restyle
    // once, with the last size.
    if (m_autoScale)
        StyleRescale::schedule(this, [this] { rescaleStyleSheet(); });
}
