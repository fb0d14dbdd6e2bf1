#pragma once

#include "UI/Widgets/PushButton.h"

#include <cstdint>

#pragma pack(push, 1)
// Set-up of a two-state button: initial state (0 off, else on), parameter id, request kind.
struct SwitchParamInfo
{
    uint8_t state = 0;
    uint16_t id = 0;
    uint32_t kind = 0;
};
#pragma pack(pop)

// Two-state button: a click flips state and look and emits evt_valueChanged;
// the owning panel reads value, id and kind back and builds the write.
class PushButtonSwitch : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonSwitch(QWidget* parent = nullptr);

    static void init(PushButtonSwitch* button, const QString& text, int x, int y, int w, int h, const QString& onStyle,
        const QString& offStyle, int onValue, int offValue, SwitchParamInfo info);

    int getValue() const;
    // Shows the state of value (on value tested first) without a signal; other values are ignored.
    void setValue(uint8_t value);
    uint16_t getId() const { return m_id; }
    uint32_t getKind() const { return m_kind; }
    void setOnStyle();
    void setOffStyle();
    // The look on show: the on or the off style text.
    const QString& currentStyle() const { return m_lookOn ? m_onStyle : m_offStyle; }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_valueChanged();

private slots:
    void on_click();

private:
    void applyState(bool on);
    void showLook(bool on);

    uint8_t m_state = 0;
    QString m_onStyle;
    QString m_offStyle;
    QString m_sheet; // both looks in one sheet (SwitchSheet); empty: set one by one
    bool m_lookOn = false;
    int m_onValue = 0;
    int m_offValue = 0;
    uint16_t m_id = 0;
    uint32_t m_kind = 0;
};

// Two-state button with a text per state, each shown through the translation
// lookup of this class at every change of look.
class PushButtonSwitchText : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonSwitchText(QWidget* parent = nullptr);

    static void init(PushButtonSwitchText* button, const QString& offText, const QString& onText, int x, int y, int w,
        int h, const QString& onStyle, const QString& offStyle, int onValue, int offValue, SwitchParamInfo info);

    int getValue() const;
    void setValue(uint8_t value);
    uint16_t getId() const { return m_id; }
    uint32_t getKind() const { return m_kind; }
    const QString& currentStyle() const { return m_lookOn ? m_onStyle : m_offStyle; }

signals:
    void evt_dataChanged(RequestData* data);
    void evt_valueChanged();

private slots:
    void on_click();

private:
    void applyState(bool on);

    uint8_t m_state = 0;
    QString m_onStyle;
    QString m_offStyle;
    QString m_sheet;
    bool m_lookOn = false;
    int m_onValue = 0;
    int m_offValue = 0;
    QString m_offText;
    QString m_onText;
    uint16_t m_id = 0;
    uint32_t m_kind = 0;
};
