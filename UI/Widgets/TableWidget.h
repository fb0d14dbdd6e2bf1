#pragma once

#include "UI/Widgets/KeyboardFocus.h"

#include <QTableWidget>

// The kit's table. Tab goes on to the next control (the arrow keys move within the
// table); reached with the Tab key it carries a focus mark round what it shows.
class TableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    KeyboardFocus m_keyboardFocus;
};
