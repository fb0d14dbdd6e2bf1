/*
 * Numeric entry in which every display path goes through showValue. showValue clamps the number,
 * formats it through ValueRules and stores it as m_value. Up/Down keys, the wheel, Enter and
 * focus-out are user paths and emit evt_valueChanged. on_updateUi and setDeviceValue only display.
 * Device values pass through ValueRules with m_factor and m_offset in both directions. init or
 * setAttributes sets the range, step, format and first value.
 */
#include "UI/Widgets/LineEditNum.h"

#include "UI/Kit/SharedSheet.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/ValueRules.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

LineEditNum::LineEditNum(QWidget* parent)
    : LineEdit(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &LineEditNum::on_TextEdit);
    connect(this, &QLineEdit::returnPressed, this, &LineEditNum::on_Enter);
}

void LineEditNum::initGeometry(LineEditNum* edit, int x, int y, int w, int h, QString style)
{
    giveSheet(edit, style);
    edit->resize(w, h);
    edit->move(x, y);
}

void LineEditNum::init(LineEditNum* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes)
{
    initGeometry(edit, x, y, w, h, style);
    edit->setAttributes(attributes);
}

void LineEditNum::setAttributes(ValueAttributes attributes)
{
    m_step = attributes.step;
    m_unit = attributes.unit;
    m_max = attributes.maximum;
    m_min = attributes.minimum;
    m_decimals = attributes.decimals;
    m_maxText = attributes.maxText;
    m_minText = attributes.minText;
    m_offset = attributes.offset;
    m_factor = attributes.factor;
    // Without restriction, the restricted bounds copy the full range. A later setLowerLimit or
    // setUpperLimit therefore starts from the range edges.
    if (attributes.restricted) {
        m_restricted = true;
        m_restrictedMax = attributes.restrictedMax;
        m_restrictedMin = attributes.restrictedMin;
    } else {
        m_restricted = false;
        m_restrictedMax = attributes.maximum;
        m_restrictedMin = attributes.minimum;
    }
    // This only ever sets the flag. A later record with bigWithoutDecimals false leaves it on.
    if (attributes.bigWithoutDecimals)
        m_bigWithoutDecimals = true;
    float v = attributes.defaultValue;
    showValue(v);
}

float LineEditNum::getDeviceValue() const
{
    return ValueRules::toDeviceValue(m_value, m_factor, m_offset);
}

void LineEditNum::setDeviceValue(float x)
{
    float v = 0.0f;
    // A map without factor has no inverse: nothing to show.
    if (!ValueRules::fromDeviceValue(x, m_factor, m_offset, &v))
        return;
    showValue(v);
}

void LineEditNum::setDecimals(int decimals)
{
    m_decimals = decimals;
}

void LineEditNum::setStep(float step)
{
    m_step = step;
}

// Arguments come max first, then min. The restricted bounds are untouched, so while restricted the
// clamp keeps using them. The shown value is not reclamped until the next showValue.
void LineEditNum::setRange(float max, float min)
{
    m_max = max;
    m_min = min;
}

void LineEditNum::clampValue(float& v) const
{
    // Example: restricted to 20..80 inside a range of 0..100, v = 95 becomes 80. Unrestricted, it
    // stays within 0..100.
    const float upper = m_restricted ? m_restrictedMax : m_max;
    const float lower = m_restricted ? m_restrictedMin : m_min;
    if (v > upper)
        v = upper;
    else if (v < lower)
        v = lower;
}

// The formatter gets the full range even when restricted. v is written back clamped, so callers
// emit the clamped number.
void LineEditNum::showValue(float& v)
{
    clampValue(v);
    ValueRules::NumberFormat format;
    format.decimals = m_decimals;
    format.unit = m_unit;
    format.maximum = m_max;
    format.minimum = m_min;
    format.maxText = m_maxText;
    format.minText = m_minText;
    format.bigWithoutDecimals = m_bigWithoutDecimals;
    showText(ValueRules::displayText(v, format));
    m_value = v;
}

// The clamped result is emitted. At the top of the range, stepUp emits the unchanged maximum
// again.
void LineEditNum::stepUp()
{
    float v = m_value + m_step;
    showValue(v);
    emit evt_valueChanged(v);
}

void LineEditNum::stepDown()
{
    float v = m_value - m_step;
    showValue(v);
    emit evt_valueChanged(v);
}

// Only stores the bound. Unlike setLowerLimit, it neither moves the value nor emits.
void LineEditNum::initLowerLimit(float x)
{
    m_restrictedMin = x;
}

// Example: value 3 with a new bound of 5 shows and emits 5. Clamping only uses the bound while
// m_restricted is set, but the value is raised here either way.
void LineEditNum::setLowerLimit(float x)
{
    m_restrictedMin = x;
    if (x > m_value) {
        float v = x;
        showValue(v);
        emit evt_valueChanged(v);
    }
}

void LineEditNum::setUpperLimit(float x)
{
    m_restrictedMax = x;
    if (x < m_value) {
        float v = x;
        showValue(v);
        emit evt_valueChanged(v);
    }
}

void LineEditNum::on_updateUi(float value)
{
    // NaN is dropped before the clamp. Every comparison with NaN is false, so it would otherwise
    // be stored unchanged.
    if (std::isnan(value))
        return;
    showValue(value);
}

void LineEditNum::on_updateUi111(float value)
{
    // Value 0 gives 19.7. Each unit multiplies the result by 10 to the power 0.008361944323999
    // before it is shown.
    float v = static_cast<float>(19.7 * std::pow(10.0, static_cast<double>(value) * 0.008361944323999));
    on_updateUi(v);
}

void LineEditNum::on_updateUi222(float value)
{
    // Truncation is toward zero before scaling: 7.9 gives 1.4 and -7.9 gives -1.4.
    float v = static_cast<float>(std::trunc(value)) * 0.2f;
    on_updateUi(v);
}

void LineEditNum::on_TextEdit(QString str)
{
    Q_UNUSED(str)
}

// Text matching maxText or minText yields the full range edge. showValue later clamps that edge to
// the restricted bound when restricted.
bool LineEditNum::readTypedText(float* value)
{
    switch (ValueRules::matchBoundText(text(), m_unit, m_maxText, m_minText)) {
    case ValueRules::BoundText::Max:
        *value = m_max;
        return true;
    case ValueRules::BoundText::Min:
        *value = m_min;
        return true;
    case ValueRules::BoundText::None:
        break;
    }
    if (ValueRules::parseNumber(text(), m_unit, value))
        return true;
    float shown = m_value;
    showValue(shown);
    return false;
}

// evt_itemActivate(false) follows even rejected text. Unlike focus-out, Enter emits even when the
// value is unchanged.
void LineEditNum::on_Enter()
{
    float v = 0.0f;
    if (readTypedText(&v)) {
        showValue(v);
        emit evt_valueChanged(v);
    }
    emit evt_itemActivate(false);
}

// Ignoring the event first lets it propagate to the parent as well. The vertical delta is used
// when present, else the horizontal one. A zero delta steps up.
void LineEditNum::wheelEvent(QWheelEvent* event)
{
    event->ignore();
    if (!m_handleInput)
        return;
    const QPoint delta = event->angleDelta();
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    if (d < 0)
        stepDown();
    else
        stepUp();
}

void LineEditNum::keyPressEvent(QKeyEvent* event)
{
    LineEdit::keyPressEvent(event);
    if (!m_handleInput)
        return;
    if (event->key() == Qt::Key_Up) {
        stepUp();
        event->accept();
    } else if (event->key() == Qt::Key_Down) {
        stepDown();
        event->accept();
    }
}

// The edit registers itself as the current focus before announcing activation.
void LineEditNum::focusInEvent(QFocusEvent* event)
{
    LineEdit::focusInEvent(event);
    UIFocusGroups::getInstance()->setCurrentFocus(this);
    emit evt_itemActivate(true);
}

void LineEditNum::focusOutEvent(QFocusEvent* event)
{
    LineEdit::focusOutEvent(event);
    if (m_handleInput) {
        // This flag is one-shot: the skipped focus-out clears it.
        if (m_skipNextParse) {
            m_skipNextParse = false;
        } else {
            const ValueRules::BoundText bound = ValueRules::matchBoundText(text(), m_unit, m_maxText, m_minText);
            // A bound text is applied and emitted even when the user has not modified the field.
            if (bound != ValueRules::BoundText::None) {
                float v = bound == ValueRules::BoundText::Max ? m_max : m_min;
                showValue(v);
                emit evt_valueChanged(v);
            } else if (isModified()) {
                // Only text the user typed is read: the shown text may be rounded.
                const float before = m_value;
                float v = 0.0f;
                if (readTypedText(&v)) {
                    showValue(v);
                    // Example: typing 5.0 over a value of 5 shows 5 again but emits nothing.
                    if (v != before)
                        emit evt_valueChanged(v);
                }
            }
        }
    }
    emit evt_itemActivate(false);
}
