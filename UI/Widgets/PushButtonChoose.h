#pragma once

#include "UI/Widgets/PushButton.h"

#include <cstdint>

// Selectable button with an id; a click toggles the selection and emits
// evt_click. An owner that wants one selected button of a group calls
// select()/unselect() in its slot.
class PushButtonChoose : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonChoose(QWidget* parent = nullptr);

    static void init(PushButtonChoose* button, const QString& text, int x, int y, int w, int h,
        const QString& selectedStyle, const QString& normalStyle, int id);

    void select();
    void unselect();
    int getId() const { return m_id; }
    bool isSelected() const { return m_selected != 0; }

signals:
    void evt_click();

private slots:
    void on_click();

private:
    uint8_t m_selected = 0;
    QString m_selectedStyle;
    QString m_normalStyle;
    int m_id = 0;
};
