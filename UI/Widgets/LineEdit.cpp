/*
 * Kit base edit: init applies sheet, size and position. showText avoids redundant setText calls,
 * and the text-edit and value slots do nothing here.
 */
#include "UI/Widgets/LineEdit.h"

#include "UI/Kit/SharedSheet.h"

#include <QTimer>

LineEdit::LineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &LineEdit::on_textEdit);
}

void LineEdit::init(QLineEdit* edit, int x, int y, int w, int h, QString style)
{
    giveSheet(edit, style);
    edit->resize(w, h);
    edit->move(x, y);
}

void LineEdit::showText(const QString& shown)
{
    if (shown == text() && !hasFocus() && !isModified() && !hasSelectedText() && cursorPosition() == shown.size()
        && !isUndoAvailable() && !isRedoAvailable())
        return;
    setText(shown);
}

void LineEdit::on_textEdit(QString str)
{
    Q_UNUSED(str)
}

void LineEdit::on_updateUi(float value)
{
    Q_UNUSED(value)
}

void LineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Queued until the current event is done, so handling that follows the focus-in, such as the
    // press that gave it, does not undo the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
