/*
 * Helpers for tests of the communication worker. They build a SystemRequest whose frame is already
 * packed, copy out its sent and received bytes, take a median, and judge how a timed-out or closed
 * request came back. The judging functions return an empty string when everything matches, and
 * otherwise a short description of the first mismatch, so a test can compare the result with
 * QString() and print the reason on failure.
 */
#include "support/RequestFrames.h"

#include "CommunicationModule/CommunicationWorker.h"
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"

#include <algorithm>

namespace RequestFrames {

SystemRequest* makeRequest(uint8_t command, uint8_t module, uint8_t function, const QByteArray& payload, int delay)
{
    auto* data = new RequestData(7, 1, command);
    data->module = module;
    data->function = function;
    data->payloadLength = payload.size();
    // The payload is copied in at offset 0 and its size set as payloadLength before packing, so
    // the packed frame carries it.
    data->setBytes(0, payload.constData(), payload.size());
    auto* request = new SystemRequest;
    request->setRequestData(data);
    // packRequest writes the frame into the send buffer; its return value becomes the send length
    // that frameOf later relies on.
    request->setSendLength(packRequest(request->sendBuffer(), data));
    request->setDelay(delay);
    return request;
}

QByteArray frameOf(const SystemRequest* request)
{
    return QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength());
}

QByteArray replyOf(const SystemRequest* request)
{
    return QByteArray(reinterpret_cast<const char*>(request->recvBuffer()), request->recvLength());
}

// Taken by value, so sorting leaves the caller's list alone. An even count gives the upper middle:
// {5,1,9,3} sorts to 1,3,5,9 and gives 5. An empty list gives 0.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The counter stays -1 until the worker gives back answered, and then holds other's send count at
// that moment. worker is the connection's context, so the connection lasts as long as the worker.
std::shared_ptr<int> sendCountWhenGivenBack(
    CommunicationWorker* worker, const SystemRequest* answered, const SystemRequest* other)
{
    auto count = std::make_shared<int>(-1);
    QObject::connect(worker, &CommunicationWorker::evt_recvMessage, worker, [=](SystemRequest* r) {
        if (r == answered)
            *count = other->getSendCount();
    });
    return count;
}

QString timedOutProblem(const QList<SystemRequest*>& returned, const SystemRequest* request, int maxSends,
    const QList<QByteArray>& seenFrames)
{
    // Exactly one request, this one, must have been given back.
    if (returned != QList<SystemRequest*> { const_cast<SystemRequest*>(request) })
        return QStringLiteral("%1 requests given back").arg(returned.size());
    if (request->getStatus() != SystemRequest::COMMUNICATION_ERROR_TIMEOUT)
        return QStringLiteral("status %1").arg(request->getStatus());
    // A timeout is expected only after exactly maxSends writes, with the link seeing that many
    // frames, each identical to the request's own frame.
    if (request->getSendCount() != maxSends || seenFrames.size() != maxSends)
        return QStringLiteral("written %1 times, %2 frames seen").arg(request->getSendCount()).arg(seenFrames.size());
    for (const QByteArray& frame : seenFrames)
        if (frame != frameOf(request))
            return QStringLiteral("another frame: ") + QString::fromLatin1(frame.toHex(' '));
    return QString();
}

QString closedProblem(const QList<SystemRequest*>& returned, const SystemRequest* request, bool linkUp,
    const QList<QByteArray>& seenFrames)
{
    if (returned != QList<SystemRequest*> { const_cast<SystemRequest*>(request) })
        return QStringLiteral("%1 requests given back").arg(returned.size());
    if (request->getStatus() != SystemRequest::StatusClosed)
        return QStringLiteral("status %1").arg(request->getStatus());
    // A closed request should have been written once if the link was up, and never otherwise.
    const QList<QByteArray> expected = linkUp ? QList<QByteArray> { frameOf(request) } : QList<QByteArray> {};
    if (request->getSendCount() != expected.size() || seenFrames != expected)
        return QStringLiteral("written %1 times, %2 frames seen").arg(request->getSendCount()).arg(seenFrames.size());
    return QString();
}

} // namespace RequestFrames
