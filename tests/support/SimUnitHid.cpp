/*
 * Acts as the HID peer of the simulated unit. outputReport keeps each framed report, answers good
 * frames through a SimUnitImage and queues each answer with a due time. inputReport hands the
 * queued answers out in order, one per report, once they are due. Both hold m_mutex, and the clock
 * started in the constructor supplies the due times.
 */
#include "support/SimUnitHid.h"

#include "CommunicationModule/DeviceFrame.h"

#include <QMutexLocker>

SimUnitHid::SimUnitHid()
{
    m_clock.start();
}

void SimUnitHid::setRegister(quint8 module, quint8 function, const QByteArray& value)
{
    QMutexLocker lock(&m_mutex);
    m_image.setRegister(module, function, value);
}

QList<QByteArray> SimUnitHid::frames() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

QByteArray SimUnitHid::inputReportFor(const QByteArray& reply, int claimedLength)
{
    const int length = claimedLength < 0 ? reply.size() : claimedLength;
    // Layout: byte 0 is id 0, bytes 1–2 hold the length low byte first, and bytes 3..256 hold at
    // most 254 reply bytes. For example, a 9-byte reply gives 09 00 in bytes 1–2.
    QByteArray report(257, '\0');
    report[1] = char(length & 0xFF);
    report[2] = char(length >> 8);
    report.replace(3, qMin(reply.size(), 254), reply.left(254));
    return report.left(257);
}

void SimUnitHid::outputReport(const QByteArray& report)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray data = report.mid(1);
    // Byte 0 of the report is its id. A report without the two start bytes is ignored entirely and
    // not logged.
    if (data.size() < 3 || quint8(data[0]) != DeviceFrame::Start0 || quint8(data[1]) != DeviceFrame::Start1)
        return;
    // The frame is cut at its length byte plus the 3 header bytes, which drops the report's
    // padding.
    const QByteArray frame = data.left(quint8(data[2]) + 3);
    m_frames.append(frame);
    if (silent)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
    const int payload = frame.size() - 7;
    if (payload < 0 || DeviceFrame::checkByte(bytes, payload) != bytes[frame.size() - 1])
        return; // a bad frame gets no answer
    m_pending.append({ m_image.answer(frame), m_clock.elapsed() + replyDelayMs });
}

bool SimUnitHid::inputReport(QByteArray* report)
{
    QMutexLocker lock(&m_mutex);
    // A reply that is not yet due waits. With alwaysReport set, the host still gets a zero-length
    // report.
    if (m_pending.isEmpty() || m_pending.first().dueAt > m_clock.elapsed()) {
        if (!alwaysReport)
            return false;
        *report = inputReportFor(QByteArray());
        return true;
    }
    // exchange(0) makes the claimed length apply to one answer only.
    const int claimed = nextClaimedLength.exchange(0);
    *report = inputReportFor(m_pending.takeFirst().reply, claimed > 0 ? claimed : -1);
    return true;
}
