/*
 * Frameless dialogs whose title label shows the title and also acts as the drag handle through the
 * dialog's eventFilter; the close button hides the dialog. initTitleBar reads the width once, so
 * DialogReset::init resizes before building the title bar.
 */
#include "UI/Kit/Dialog.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"

#include <QCursor>
#include <QEvent>

Dialog::Dialog(QWidget* parent)
    : QDialog(parent)
{
    setStyleSheet(globalStyle(QStringLiteral("WidgetDlgMain")));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

void Dialog::initTitleBar()
{
    // For a 400-wide dialog the close button sits at x = 364 and stays there if the dialog is
    // resized later.
    const int w = width();
    m_titleLabel = new Label(this);
    Label::init(m_titleLabel, QString(), 0, 0, w, TitleHeight, globalStyle(QStringLiteral("WidgetDlgTitle")));
    m_closeButton = new PushButtonTitle(this);
    PushButtonTitle::init(
        m_closeButton, QString(), w - 36, 9, CloseSize, CloseSize, globalStyle(QStringLiteral("WidgetDlgClose")));
    // Escape closes a dialog; an opened dialog's focus never starts on its close button.
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
    m_titleLabel->installEventFilter(this);
}

void Dialog::setTitle(const QString& title)
{
    if (m_titleLabel)
        m_titleLabel->setText(title);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the title label. Any mouse button starts a drag. Global cursor
    // positions are used, so moving the window does not disturb the next step.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        m_dragPos = QCursor::pos();
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            const QPoint now = QCursor::pos();
            move(pos() + (now - m_dragPos));
            m_dragPos = now;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

DialogReset::DialogReset(QWidget* parent)
    : Dialog(parent)
{
}

void DialogReset::init(QDialog* dialog, const QString& title, int, int, int w, int h)
{
    dialog->resize(w, h);
    // A dialog that is not a Dialog is only resized.
    if (auto* frame = qobject_cast<Dialog*>(dialog)) {
        frame->initTitleBar();
        frame->setTitle(title);
    }
}
