#pragma once

#include "support/FakeHid.h"
#include "support/SimUnitImage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>

#include <atomic>

// The simulated unit behind a fake HID interface: each output report carries one
// frame (after the report id), each answer is handed out as one input report (id 0,
// the 16-bit reply length, the reply), once its delay has passed. Runs under the fake
// backend's lock; the knobs may be set from any thread.
class SimUnitHid : public FakeHidBackend::Peer
{
public:
    SimUnitHid();

    void outputReport(const QByteArray& report) override;
    bool inputReport(QByteArray* report) override;

    // Knobs.
    std::atomic<bool> silent { false };
    std::atomic<int> replyDelayMs { 0 };
    // Answers every input request, with length 0 while no reply is ready (a device
    // that always has a report), instead of failing it.
    std::atomic<bool> alwaysReport { false };
    // The next answer claims this length instead of its own (0: its own).
    std::atomic<int> nextClaimedLength { 0 };

    void setRegister(quint8 module, quint8 function, const QByteArray& value);
    QList<QByteArray> frames() const; // the frames received, in order

    static QByteArray inputReportFor(const QByteArray& reply, int claimedLength = -1);

private:
    struct Pending
    {
        QByteArray reply;
        qint64 dueAt = 0;
    };

    mutable QMutex m_mutex;
    SimUnitImage m_image;
    QList<QByteArray> m_frames;
    QList<Pending> m_pending;
    QElapsedTimer m_clock;
};
