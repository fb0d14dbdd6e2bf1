#pragma once

#include <QObject>

class QTimer;
class QWidget;

// Holds a window's repaint while a change it sent is on its way through the GUI thread
// to the transport: the change's request passes the GUI thread once more after the
// device thread has packed it, and a repaint posted by the change would otherwise run
// first and keep it waiting. The repaint runs as soon as the request has been handed on,
// and at the latest HoldMaxMs after the change (a held or dropped request never comes).
class PaintAfterSend : public QObject
{
    Q_OBJECT
public:
    static constexpr int HoldMaxMs = 8;

    explicit PaintAfterSend(QWidget* window);

    bool isHolding() const { return m_holding; }

public slots:
    // A change left the window for the device thread.
    void on_changeSent();
    // A request passed the GUI thread on its way to the transport.
    void on_requestHandedOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();

    QWidget* m_window = nullptr;
    QTimer* m_cap = nullptr;
    bool m_holding = false;
    bool m_paintHeld = false;
};
