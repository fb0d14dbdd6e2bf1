#pragma once

#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QString>

#include <limits>

// The kit's number entry: shows a value with its decimals and unit (or the
// range's bound texts), clamps to its range or restricted range, steps with
// Up/Down and the wheel, reads typed text on Enter and when focus leaves, and
// maps its value to the device value linearly. Programmatic display never
// reports; user changes leave as LineEdit::evt_valueChanged.
class LineEditNum : public LineEdit
{
    Q_OBJECT

public:
    explicit LineEditNum(QWidget* parent = nullptr);

    static void initGeometry(LineEditNum* edit, int x, int y, int w, int h, QString style);
    static void init(LineEditNum* edit, int x, int y, int w, int h, QString style, ValueAttributes attributes);
    void setAttributes(ValueAttributes attributes);

    float getValue() const { return m_value; }
    float getDeviceValue() const;
    void setDeviceValue(float x);

    void setDecimals(int decimals);
    void setStep(float step);
    void setRange(float max, float min);

    // Clamps v in place, shows it and keeps it as the value.
    void showValue(float& v);
    void clampValue(float& v) const;

    void stepUp();
    void stepDown();

    void initLowerLimit(float x);
    void setLowerLimit(float x);
    void setUpperLimit(float x);

    // Set by the owner: the next focus-out does not read the text.
    bool m_skipNextParse = false;
    // Up/Down keys, wheel and the focus-out reading are active.
    bool m_handleInput = true;

signals:
    void evt_itemActivate(bool flag);

public slots:
    void on_updateUi(float value);
    void on_updateUi111(float value);
    void on_updateUi222(float value);
    void on_TextEdit(QString str);
    void on_Enter();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reads the typed text as the user's new value; false when it is no number
    // (the shown value is then restored and nothing is reported).
    bool readTypedText(float* value);

    int m_decimals = 0;
    float m_step = 0.1f;
    QString m_unit;
    float m_value = 0.0f;
    float m_max = std::numeric_limits<float>::max();
    float m_min = std::numeric_limits<float>::lowest();
    float m_offset = 0.0f;
    float m_factor = 1.0f;
    bool m_bigWithoutDecimals = false;
    bool m_restricted = false;
    float m_restrictedMax = std::numeric_limits<float>::max();
    float m_restrictedMin = std::numeric_limits<float>::lowest();
    QString m_maxText;
    QString m_minText;
};
