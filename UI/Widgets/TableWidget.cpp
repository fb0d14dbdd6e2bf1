/*
 * Feeds focus changes to KeyboardFocus and, after the table has painted, draws the focus mark on
 * the viewport while this table holds that focus.
 */
#include "UI/Widgets/TableWidget.h"

TableWidget::TableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    setTabKeyNavigation(false);
}

void TableWidget::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusIn(event);
    QTableWidget::focusInEvent(event);
    // Repaints the viewport so the mark shows or clears at once.
    viewport()->update();
}

void TableWidget::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusOut(event);
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void TableWidget::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (m_keyboardFocus.heldBy(this))
        KeyboardFocus::paintMark(viewport());
}
