#pragma once

#include "UI/Kit/Dialog.h"

#include <QDoubleSpinBox>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class PushButtonSwitch;
class QFrame;
class QLabel;
class QSlider;
struct RequestData;

// Spin box of the accessory dialog: Left and Right walk the dialog's focus ring.
class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    int m_index = 0; // row index in the dialog

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// One parameter row of the accessory dialog: caption, spin box and slider mirror each
// other; each value change of the slider becomes one write.
class WidgetSGC : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetSGC(QWidget* parent = nullptr);

    // min, max and value are in slider steps (tenths of a dB for a "dB" row).
    void init(int id, int kind, int min, int max, int value, QString unit, QString caption);

    DoubleSpinBox* spinBox() const { return m_spinBox; }
    QSlider* slider() const { return m_slider; }
    QLabel* label() const { return m_label; }
    int id() const { return m_id; }
    int kind() const { return m_kind; }

signals:
    void dataChanged(RequestData* data);

public slots:
    void setSpinBoxValue(int val);
    void setSliderValue(double val);

private:
    DoubleSpinBox* m_spinBox = nullptr;
    QLabel* m_label = nullptr;
    QSlider* m_slider = nullptr;
    int m_id = 0;
    int m_kind = 0;
};

// The settings dialog of the karaoke accessory ("唱盒"): echo, reverb and direct-sound
// rows, the echo and reverb switches and the accessory's firmware version.
class DialogSGC : public Dialog
{
    Q_OBJECT
public:
    explicit DialogSGC(QWidget* parent = nullptr);
    // Empties the focus ring when it holds this dialog's spin boxes.
    ~DialogSGC() override;

    WidgetSGC* row(int index) const; // 0..9, else null
    PushButtonSwitch* echoSwitch() const { return m_echoSwitch; }
    PushButtonSwitch* reverbSwitch() const { return m_reverbSwitch; }
    QLabel* versionLabel() const { return m_versionLabel; }

signals:
    void dataChanged(RequestData* data);

public slots:
    void PushButtonSwitchEnable();

private:
    void setRowsEnabled(int first, int last, bool enabled);

    std::array<WidgetSGC*, 10> m_rows {};
    std::array<QFrame*, 2> m_lines {};
    QLabel* m_echoLabel = nullptr;
    PushButtonSwitch* m_echoSwitch = nullptr;
    QLabel* m_reverbLabel = nullptr;
    PushButtonSwitch* m_reverbSwitch = nullptr;
    QLabel* m_directLabel = nullptr;
    QLabel* m_versionCaption = nullptr;
    QLabel* m_versionLabel = nullptr;
};

#pragma pack(push, 1)
// Built-in settings of the accessory, the values the dialog opens with.
struct SGCParams
{
    uint8_t reverbSwitch = 1;
    float reverbVolume = 0.0f; // dB
    uint8_t dryRatio = 0;
    uint16_t wetRatio = 0;
    uint8_t reverbTime = 0;
    uint8_t reverbBrightness = 0;
    uint8_t bassReverb = 0;
    uint8_t echoSwitch = 1;
    float echoVolume = 0.0f; // dB
    uint16_t echoDelay = 0;
    uint8_t repeatRatio = 30;
};
#pragma pack(pop)

extern const SGCParams g_sgcParams;
extern const float g_sgcDirectVolume;
// The spin boxes of the open accessory dialog in Left/Right order.
extern QList<DoubleSpinBox*> g_sgcFocusRing;
