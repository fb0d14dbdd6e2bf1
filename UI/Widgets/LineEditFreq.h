#pragma once

#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QString>

#include <cstdint>

// Shared part of the frequency entries: the value is a position on the 1/36-octave
// scale, the text a frequency in Hz. Programmatic changes never report; Return, loss
// of focus, Up/Down and the wheel report the position with evt_valueChanged.
class LineEditFreq : public LineEdit
{
    Q_OBJECT
public:
    explicit LineEditFreq(QWidget* parent = nullptr);

    float getValue() const { return m_value; }
    // The shown frequency as a number (display rounding of the scale).
    virtual float getFreq() const;

    // Clamps the position, keeps it and shows it.
    void showPosition(float position);
    // Reads the text as a frequency into its position. Text that is no frequency
    // (empty, not a number, negative, "nan", "inf") is refused (false) where the entry
    // refuses it, else it reads as 0 Hz, below every range.
    bool typedPosition(int* position) const;
    // The text the field showed last; while the text still equals it, nothing was edited.
    const QString& shownText() const { return m_shownText; }

    static void initGeometry(LineEditFreq* edit, int x, int y, int w, int h, const QString& style);
    void setAttributes(const ValueAttributes& attributes);
    void setDecimals(int decimals) { m_decimals = decimals; }
    void setStep(float step) { m_step = step; }
    void setRange(float max, float min);
    void setRestricted(bool restricted) { m_restricted = restricted; }
    void initLowerLimit(float x) { m_restrictedMin = x; }
    void setLowerLimit(float x);
    void setUpperLimit(float x);
    float getDeviceValue() const;
    void setDeviceValue(float x);

    // Set by a host just before it gives the field focus by program: the next loss
    // of focus only clears it.
    bool m_skipNextParse = false;
    // Up/Down keys, the wheel and the reading of the text on loss of focus.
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
    // Copies the set-up record; the start value is shown by the subclass.
    void copyAttributes(const ValueAttributes& attributes);
    // Text for the whole position k.
    virtual QString positionText(int k) const;
    void stepBy(float delta);

    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    int32_t m_decimals = 0;
    float m_step = 0.1f;
    QString m_unit;
    float m_value = 0.0f;
    float m_max = 0.0f;
    float m_min = 0.0f;
    float m_offset = 0.0f;
    float m_factor = 0.0f;
    bool m_bigWithoutDecimals = false;
    bool m_restricted = false;
    float m_restrictedMax = 0.0f;
    float m_restrictedMin = 0.0f;
    uint8_t m_spareFlag = 0;
    QString m_maxText;
    QString m_minText;
    uint16_t m_id = 0;
    uint32_t m_kind = 0;
    QString m_shownText;
    // Text that is no frequency is refused rather than read as 0 Hz.
    bool m_refusesNoNumber = false;
};
