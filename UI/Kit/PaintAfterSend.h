#pragma once

#include <QObject>

class QTimer;
class QWidget;

// Holds a window's repaint while a change it sent is on its way to the transport: the
// change's request passes the GUI thread once more after the device thread has packed
// it, and a repaint posted by the change would otherwise run first and keep it waiting.
// The repaint runs once the device thread has taken the change and the transport's thread
// has taken every request relayed meanwhile (a repaint started earlier would also keep
// that thread waiting for the CPU), and at the latest HoldMaxMs after the change.
class PaintAfterSend : public QObject
{
    Q_OBJECT
public:
    static constexpr int HoldMaxMs = 32;

    explicit PaintAfterSend(QWidget* window);

    bool isHolding() const { return m_holding; }

public slots:
    // A change left the window for the device thread (each is taken once).
    void on_changeSent();
    // The device thread has taken the changes sent so far.
    void on_changeTaken();
    // A request from the device thread entered the GUI thread, and the transport's thread
    // has taken it.
    void on_requestRelayed();
    void on_requestHandedOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseWhenDone();
    void release();

    QWidget* m_window = nullptr;
    QTimer* m_cap = nullptr;
    bool m_holding = false;
    bool m_paintHeld = false;
    int m_untaken = 0;
    int m_inFlight = 0;
};
