/*
 * Listens to a VirtualDeviceExecutor's three output signals and turns each emission into a
 * timestamped record of a sent frame, a UI report or a system result. The timestamps are
 * milliseconds on a clock started when the probe is built. The connections are direct, so each
 * record is appended during the emit itself and is in place as soon as the executor call that
 * emitted it returns. Each emitted object is copied and then deleted, except sent requests when
 * keepRequests is set: those stay in requests until a test takes them with takeRequest or the
 * destructor frees them. makeRequest and makeWrite16 build the inputs tests feed the executor.
 */
#pragma once

// Test helper: records what a device executor emits, with times, and owns it.

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/VirtualDeviceExecutor.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <memory>

class ExecutorProbe : public QObject
{
public:
    struct Sent
    {
        qint64 msecs = 0;
        QByteArray frame;
        RequestData data;
    };
    struct Report
    {
        qint64 msecs = 0;
        RequestData data;
    };
    struct Result
    {
        qint64 msecs = 0;
        int code = 0;
        int value = 0;
        int block = 0;
        QByteArray content;
        QString path;
    };

    explicit ExecutorProbe(VirtualDeviceExecutor* executor, bool keepRequests = false)
        : m_keepRequests(keepRequests)
    {
        clock.start();
        connect(
            executor, &VirtualDeviceExecutor::evt_sendMsg, this,
            [this](void* r) {
                // The signal carries a void pointer that is treated as a SystemRequest; its frame
                // bytes and request data are copied before it may be deleted.
                auto* request = static_cast<SystemRequest*>(r);
                Sent s;
                s.msecs = clock.elapsed();
                s.frame = QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength());
                s.data = *request->getRequestData();
                sent.append(s);
                if (m_keepRequests)
                    requests.append(request);
                else
                    delete request;
            },
            Qt::DirectConnection);
        connect(
            executor, &VirtualDeviceExecutor::evt_updateUi, this,
            [this](RequestData* d) {
                reports.append({ clock.elapsed(), *d });
                delete d;
            },
            Qt::DirectConnection);
        connect(
            executor, &VirtualDeviceExecutor::evt_systemResult, this,
            [this](SystemData* d) {
                results.append({ clock.elapsed(), d->functionCode, d->value(), d->byteAt(0), d->content, d->path });
                delete d;
            },
            Qt::DirectConnection);
    }
    // Frees only the kept requests not yet taken; a request returned by takeRequest belongs to its
    // caller.
    ~ExecutorProbe() override { qDeleteAll(requests); }

    QList<QByteArray> frames() const
    {
        QList<QByteArray> f;
        for (const Sent& s : sent)
            f << s.frame;
        return f;
    }
    // Takes the oldest kept request (for handing it back with a reply).
    SystemRequest* takeRequest() { return requests.isEmpty() ? nullptr : requests.takeFirst(); }

    QElapsedTimer clock;
    QList<Sent> sent;
    QList<Report> reports;
    QList<Result> results;
    QList<SystemRequest*> requests;

private:
    bool m_keepRequests = false;
};

inline RequestData* makeRequest(int kind, int id, uint8_t command, const QByteArray& payload = QByteArray())
{
    auto* d = new RequestData(kind, id, command);
    d->setBytes(0, payload.constData(), payload.size());
    // payloadLength follows the payload, so an empty payload gives length 0.
    d->payloadLength = payload.size();
    return d;
}

inline RequestData* makeWrite16(int id, int value)
{
    auto* d = RequestData::write(5, id);
    // The value is cut to 16 bits, so 70000 is stored as 4464.
    d->setU16(0, static_cast<uint16_t>(value));
    return d;
}
