#pragma once

#include "UI/Widgets/KeyboardFocus.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QColor>
#include <QSlider>
#include <QString>

struct RequestData;

// The kit's value slider: the handle position is the value x 100. Shows values
// from the unit without reporting them; reports only what the user changes. Reached with
// the Tab key it carries a focus mark.
class Slider : public QSlider
{
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    static void init(
        Slider* slider, int x, int y, int w, int h, QString style, ValueAttributes attributes, QString activeStyle);

    float getValue() const;
    // The ends of the slider's range, in values.
    float minimumValue() const;
    float maximumValue() const;
    float getDeviceValue() const;
    void setDeviceValue(float x);

    void setActivateStyle(bool active);
    void setAutoScale(bool on);

    void setLowerLimit(float x);
    void setUpperLimit(float x);
    void initLowerLimit(float x);

    void stepUp();
    void stepDown();
    void rescaleStyleSheet();

signals:
    void evt_dataChanged(RequestData* data);
    void evt_valueChanged(float value);
    void evt_lastValueChanged(float value);
    void evt_itemActivate1(bool flag);
    void evt_itemActivate();

public slots:
    void on_valueChanged(int value);
    void on_updateUi(float value);
    void on_updateUi222(float value);
    void on_actionTriggered(int action);
    void on_sliderMoved(int position);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Moves the handle without a report from the change handler.
    void moveHandle(int position);
    void paintFillBar();

    float m_scale = 100.0f;
    QString m_designStyle;
    int m_designWidth = 0;
    int m_designHeight = 0;
    int m_position = 0;
    int m_maxPosition = 0;
    int m_minPosition = 0;
    bool m_ignoreChange = false;
    float m_offset = 0.0f;
    float m_factor = 1.0f;
    bool m_restricted = false;
    float m_restrictedMax = 0.0f;
    float m_restrictedMin = 0.0f;
    float m_step = 0.01f;
    bool m_autoScale = false;
    float m_span = 0.0f;
    bool m_hasFillColour = false;
    QColor m_fillColour;
    QString m_activeStyle;
    QString m_normalStyle;
    KeyboardFocus m_keyboardFocus;
};
