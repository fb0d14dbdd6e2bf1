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
    data->setBytes(0, payload.constData(), payload.size());
    auto* request = new SystemRequest;
    request->setRequestData(data);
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

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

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

} // namespace RequestFrames
