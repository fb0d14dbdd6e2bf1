/*
 * Keeps a position on a frequency scale and shows it as text through displayFreq; showPosition is
 * the one path that clamps, stores and draws a position. Set-up comes as a ValueAttributes record,
 * whose restricted bounds replace the full range while m_restricted is set. Text the user types is
 * read back through freqToPosition on Return or loss of focus, and Up/Down keys and the wheel step
 * by m_step. Each user path emits evt_valueChanged, and focus changes also report through
 * evt_itemActivate.
 */
#include "UI/Widgets/LineEditFreq.h"

#include "UI/Kit/SharedSheet.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/ValueRules.h"

#include <QDebug>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cmath>

LineEditFreq::LineEditFreq(QWidget* parent)
    : LineEdit(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &LineEditFreq::on_TextEdit);
    connect(this, &QLineEdit::returnPressed, this, &LineEditFreq::on_Enter);
}

void LineEditFreq::initGeometry(LineEditFreq* edit, int x, int y, int w, int h, const QString& style)
{
    if (!edit)
        return;
    giveSheet(edit, style);
    edit->resize(w, h);
    edit->move(x, y);
}

void LineEditFreq::copyAttributes(const ValueAttributes& a)
{
    m_step = a.step;
    m_unit = a.unit;
    m_max = a.maximum;
    m_min = a.minimum;
    m_id = a.id;
    m_kind = a.kind;
    m_decimals = a.decimals;
    m_spareFlag = a.spareFlag;
    m_maxText = a.maxText;
    m_minText = a.minText;
    m_offset = a.offset;
    m_factor = a.factor;
    m_restricted = a.restricted != 0;
    // Without restriction the restricted bounds copy the full range, so setLowerLimit and
    // setUpperLimit start from it.
    m_restrictedMax = m_restricted ? a.restrictedMax : a.maximum;
    m_restrictedMin = m_restricted ? a.restrictedMin : a.minimum;
    // The flag is only ever set here, never cleared.
    if (a.bigWithoutDecimals)
        m_bigWithoutDecimals = true;
}

void LineEditFreq::setAttributes(const ValueAttributes& attributes)
{
    copyAttributes(attributes);
    showPosition(attributes.defaultValue);
}

void LineEditFreq::setRange(float max, float min)
{
    m_max = max;
    m_min = min;
}

void LineEditFreq::setLowerLimit(float x)
{
    m_restrictedMin = x;
    // The limit is stored even while m_restricted is off, but showPosition clamps to it only while
    // it is on; a value below the new limit is moved up and reported.
    if (x > m_value) {
        showPosition(x);
        emit evt_valueChanged(m_value);
    }
}

void LineEditFreq::setUpperLimit(float x)
{
    m_restrictedMax = x;
    if (x < m_value) {
        showPosition(x);
        emit evt_valueChanged(m_value);
    }
}

float LineEditFreq::getDeviceValue() const
{
    return ValueRules::toDeviceValue(m_value, m_factor, m_offset);
}

void LineEditFreq::setDeviceValue(float x)
{
    float v = 0.0f;
    // Shows nothing when the conversion fails.
    if (ValueRules::fromDeviceValue(x, m_factor, m_offset, &v))
        showPosition(v);
}

QString LineEditFreq::positionText(int k) const
{
    const float f = displayFreq(float(k));
    // Above 100 the frequency shows as a whole number, otherwise with one decimal: 1000 gives
    // "1000", 99.2 gives "99.2", each followed by the unit.
    if (f > 100.0f)
        return QString::number(int(f)) + m_unit;
    return QString::number(double(f), 'f', 1) + m_unit;
}

void LineEditFreq::showPosition(float v)
{
    if (std::isnan(v))
        return;
    const float upper = m_restricted ? m_restrictedMax : m_max;
    const float lower = m_restricted ? m_restrictedMin : m_min;
    // Upper is applied before lower, so with inverted bounds the lower wins: upper 10 and lower 20
    // turn 15 into 20.
    if (v > upper)
        v = upper;
    if (v < lower)
        v = lower;
    m_value = v;
    // The text rounds to the nearest whole position while m_value keeps the fraction: 12.6 is
    // stored but shown as position 13.
    m_shownText = positionText(int(v + 0.5f));
    showText(m_shownText);
}

float LineEditFreq::getFreq() const
{
    return displayFreq(m_value);
}

bool LineEditFreq::typedPosition(int* position) const
{
    float hz = 0.0f;
    if (!ValueRules::parseNumber(text(), m_unit, &hz) || hz < 0.0f) {
        if (m_refusesNoNumber)
            return false;
        hz = 0.0f;
    }
    *position = freqToPosition(hz);
    return true;
}

void LineEditFreq::on_updateUi(float value)
{
    showPosition(value);
}

void LineEditFreq::on_updateUi111(float value)
{
    showPosition(float(19.7 * std::pow(10.0, double(value) * 0.008361944323999)));
}

void LineEditFreq::on_updateUi222(float value)
{
    // Truncates and then scales: 7.9 becomes 7, then position 1.4.
    showPosition(float(std::trunc(value)) * 0.2f);
}

void LineEditFreq::on_TextEdit(QString) { }

void LineEditFreq::on_Enter()
{
    // An unedited field keeps its position: its text may be a rounded frequency.
    if (text() != m_shownText) {
        int position = 0;
        if (typedPosition(&position)) {
            showPosition(float(position));
            emit evt_valueChanged(m_value);
        } else {
            // No frequency: refused, the old one is shown again.
            showPosition(m_value);
        }
    }
    // Sent on every Return, edited or not.
    emit evt_itemActivate(false);
}

void LineEditFreq::stepBy(float delta)
{
    showPosition(m_value + delta);
    emit evt_valueChanged(m_value);
}

void LineEditFreq::keyPressEvent(QKeyEvent* event)
{
    // Base key handling runs first; Up and Down then step only while input is handled.
    LineEdit::keyPressEvent(event);
    if (!m_handleInput)
        return;
    if (event->key() == Qt::Key_Up) {
        stepBy(m_step);
        event->accept();
    } else if (event->key() == Qt::Key_Down) {
        stepBy(-m_step);
        event->accept();
    }
}

void LineEditFreq::wheelEvent(QWheelEvent* event)
{
    // With input off, the wheel event is swallowed without stepping.
    if (!m_handleInput) {
        event->accept();
        return;
    }
    event->ignore();
    const QPoint delta = event->angleDelta();
    // Only the sign counts: any downward delta steps down once, and any other delta, zero
    // included, steps up once.
    const int d = delta.y() != 0 ? delta.y() : delta.x();
    stepBy(d < 0 ? -m_step : m_step);
}

void LineEditFreq::focusInEvent(QFocusEvent* event)
{
    LineEdit::focusInEvent(event);
    // Makes this field the focus group's current one.
    UIFocusGroups::getInstance()->setCurrentFocus(this);
    emit evt_itemActivate(true);
}

void LineEditFreq::focusOutEvent(QFocusEvent* event)
{
    LineEdit::focusOutEvent(event);
    if (m_handleInput) {
        if (m_skipNextParse) {
            m_skipNextParse = false;
        } else if (text() != m_shownText) {
            // Text equal to the max or min text jumps to the full bound, which showPosition still
            // clamps to the restricted range.
            switch (ValueRules::matchBoundText(text(), m_unit, m_maxText, m_minText)) {
            case ValueRules::BoundText::Max:
                showPosition(m_max);
                emit evt_valueChanged(m_value);
                break;
            case ValueRules::BoundText::Min:
                showPosition(m_min);
                emit evt_valueChanged(m_value);
                break;
            case ValueRules::BoundText::None: {
                const float before = m_value;
                int position = 0;
                if (!typedPosition(&position)) {
                    showPosition(before);
                    break;
                }
                showPosition(float(position));
                // Unlike Return, loss of focus reports only when the position actually changed.
                if (float(position) != before)
                    emit evt_valueChanged(m_value);
                break;
            }
            }
        }
    }
    emit evt_itemActivate(false);
}
