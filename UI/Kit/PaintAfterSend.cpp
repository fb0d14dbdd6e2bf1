#include "UI/Kit/PaintAfterSend.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

PaintAfterSend::PaintAfterSend(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_cap(new QTimer(this))
{
    m_cap->setSingleShot(true);
    m_cap->setTimerType(Qt::PreciseTimer);
    m_cap->setInterval(HoldMaxMs);
    connect(m_cap, &QTimer::timeout, this, &PaintAfterSend::release);
    window->installEventFilter(this);
}

void PaintAfterSend::on_changeSent()
{
    ++m_untaken;
    if (m_holding)
        return; // a burst of changes is held from its first, at most HoldMaxMs
    m_holding = true;
    m_cap->start();
}

void PaintAfterSend::on_changeTaken()
{
    if (m_untaken > 0)
        --m_untaken;
    releaseWhenDone();
}

void PaintAfterSend::on_requestRelayed()
{
    ++m_inFlight;
}

void PaintAfterSend::on_requestHandedOn()
{
    if (m_inFlight > 0)
        --m_inFlight;
    releaseWhenDone();
}

void PaintAfterSend::releaseWhenDone()
{
    if (m_holding && m_untaken == 0 && m_inFlight == 0)
        release();
}

void PaintAfterSend::release()
{
    m_cap->stop();
    m_holding = false;
    m_untaken = 0; // the cap: what is late no longer holds the next change
    if (!m_paintHeld)
        return;
    m_paintHeld = false;
    // Behind the request's hops through the GUI thread, which are posted at a higher priority.
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool PaintAfterSend::eventFilter(QObject* watched, QEvent* event)
{
    if (m_holding && watched == m_window && event->type() == QEvent::UpdateRequest) {
        // Qt posts no other request until this one has been delivered.
        m_paintHeld = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
