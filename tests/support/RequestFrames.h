#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class CommunicationWorker;
class SystemRequest;

// Requests as the device executor hands them to a transport, for the transport tests.
namespace RequestFrames {

// A kind-7 request carrying payload, with its frame encoded and the given send delay.
SystemRequest* makeRequest(
    uint8_t command, uint8_t module, uint8_t function, const QByteArray& payload = {}, int delay = 0);
QByteArray frameOf(const SystemRequest* request);
QByteArray replyOf(const SystemRequest* request);
qint64 median(QList<qint64> values);
// How often other had been written when worker gave answered back (-1 until then).
std::shared_ptr<int> sendCountWhenGivenBack(
    CommunicationWorker* worker, const SystemRequest* answered, const SystemRequest* other);

// What is wrong (empty when nothing) with a request a transport never got an answer
// for: it alone is given back, timed out, written maxSends times, and every frame the
// unit saw is its frame.
QString timedOutProblem(const QList<SystemRequest*>& returned, const SystemRequest* request, int maxSends,
    const QList<QByteArray>& seenFrames);
// The same for a link-control write: it alone is given back, closed, and written once
// when the link was up (the unit saw its frame), never when it was down.
QString closedProblem(const QList<SystemRequest*>& returned, const SystemRequest* request, bool linkUp,
    const QList<QByteArray>& seenFrames);

} // namespace RequestFrames
