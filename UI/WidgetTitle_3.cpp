/*
 * Runs the caption bar of a frameless window: its three buttons act on the top-level window
 * through onClicked, and a left-button drag moves the parent widget. m_maximized records only
 * maximising done by the bar. The first drag while it is set restores the window instead of moving
 * it, and the next drag step re-centres the parent under the cursor at y 0.
 */
#include "UI/WidgetTitle_3.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/PushButton.h"

#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QVariant>

#include <cmath>

namespace {

// Global cursor position, each axis rounded to the nearest integer, halves upward.
void cursorOf(const QMouseEvent* event, int* x, int* y)
{
    const QPointF p = event->screenPos();
    *x = static_cast<int>(std::floor(p.x() + 0.5));
    *y = static_cast<int>(std::floor(p.y() + 0.5));
}

} // namespace

QString WidgetTitle_3::sheetNormal()
{
    return QStringLiteral(
        " PushButtonTitle {border-image:url(:/res/img/T450_PC/top_big_but.png);   }PushButtonTitle:hover "
        "{border-image:url(:/res/img/T450_PC/top_big_but_click.png);}PushButtonTitle:disabled "
        "{border-image:url(:/res/img/T450_PC/top_big_but.png);}PushButtonTitle:pressed "
        "{border-image:url(:/res/img/T450_PC/top_big_but_click.png); }");
}

QString WidgetTitle_3::sheetMaximized()
{
    return QStringLiteral("PushButtonTitle { border-image:url(:/res/img/T450_PC/narrow.png);} PushButtonTitle:hover { "
                          "border-image:url(:/res/img/T450_PC/narrow_click.png); }PushButtonTitle:disabled { "
                          "border-image:url(:/res/img/T450_PC/narrow.png);}PushButtonTitle:pressed "
                          "{border-image:url(:/res/img/T450_PC/narrow_click.png); } ");
}

WidgetTitle_3::WidgetTitle_3(QWidget* parent)
    : Widget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    m_minimizeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_minimizeButton, tr(""), 1101, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleSmall")));
    m_maximizeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_maximizeButton, tr(""), 1131, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleBig")));
    m_closeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_closeButton, tr(""), 1161, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleClose")));
    // All three buttons report to onClicked, which tells them apart by sender.
    connect(m_minimizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    connect(m_maximizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    connect(m_closeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    resize(DesignWidth, DesignHeight);
}

void WidgetTitle_3::onClicked()
{
    // A direct call has no PushButtonTitle sender and returns here.
    auto* button = qobject_cast<PushButtonTitle*>(sender());
    QWidget* window = this->window();
    if (!button || !window || !window->isWindow())
        return;
    if (button == m_minimizeButton) {
        window->showMinimized();
        qDebug() << "pWindow->showMinimized";
    } else if (button == m_maximizeButton) {
        // The window's real state decides the branch, and m_maximized is then brought into line
        // with it.
        if (window->isMaximized()) {
            window->showNormal();
            m_maximizeButton->setStyleSheet(sheetNormal());
            qDebug() << "pWindow->showNormal";
            m_maximized = false;
        } else {
            window->showMaximized();
            m_maximizeButton->setStyleSheet(sheetMaximized());
            qDebug() << "pWindow->showMaximized";
            m_maximized = true;
        }
    } else if (button == m_closeButton) {
        window->close();
    }
}

// Passes the window's actual state to the button; m_maximized is left unchanged.
void WidgetTitle_3::updateMaximize()
{
    QWidget* window = this->window();
    if (!window || !window->isWindow())
        return;
    PushButtonTitle::showWindowState(m_maximizeButton, window->isMaximized());
}

bool WidgetTitle_3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
        updateMaximize();
        // Returning true stops resize and state-change events at this filter, so the watched
        // object does not receive them.
        return true;
    }
    return Widget::eventFilter(watched, event);
}

void WidgetTitle_3::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag starts from the global position, which later moves compare against.
    m_pressed = true;
    cursorOf(event, &m_pressPos[0], &m_pressPos[1]);
}

void WidgetTitle_3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

// A double click neither maximises nor restores.
void WidgetTitle_3::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
}

void WidgetTitle_3::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    int x = 0;
    int y = 0;
    cursorOf(event, &x, &y);
    QWidget* target = parentWidget();
    // The first move after a bar maximise only restores the window and returns; the parent moves
    // from the next event on.
    if (m_maximized) {
        QWidget* window = this->window();
        if (window && window->isWindow()) {
            window->showNormal();
            m_maximizeButton->setStyleSheet(sheetNormal());
            m_maximized = false;
            m_recentreOnDrag = true;
        }
        return;
    }
    if (!target)
        return;
    if (m_recentreOnDrag) {
        // Puts the parent's left edge at cursor x minus half the window width, at y 0: with a
        // 1200-wide window and the cursor at x 900, it goes to (300, 0).
        target->move(x - window()->width() / 2, 0);
        m_recentreOnDrag = false;
    } else {
        // Moves by the change since the last event: pressed at (100, 10) and moved to (130, 15),
        // the parent shifts by (30, 5).
        target->move(target->pos() + QPoint(x - m_pressPos[0], y - m_pressPos[1]));
    }
    // Stored after every move so that each step adds only its own change.
    m_pressPos[0] = x;
    m_pressPos[1] = y;
}
