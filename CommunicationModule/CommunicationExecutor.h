#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class CommunicationWorkerFactory;
class QThread;
class SystemRequest;
struct ConnectionInfo;

// Holds the worker factories, the active transport worker and the thread it runs in,
// and replaces both at every change of transport. Lives in the GUI thread; the
// status, init flag and mode may be read, and the close, clear and connect requests
// made, from any thread.
class CommunicationExecutor : public QObject
{
    Q_OBJECT
public:
    CommunicationExecutor();
    ~CommunicationExecutor() override;

    // GUI thread. Always true; with no factory for mode only the stored mode changes.
    bool changeCommunicationMode(CommunicationMode mode);
    CommunicationMode getCommunicationMode() const;
    // Hands info to the active worker, which takes it over (deleted here when there is none).
    void changeCommunicationInfo(QString name, ConnectionInfo* info);
    CommunicationStatus getCommunicationStatus() const;
    bool getCommunicationInitFlag() const;
    void closeCommunication();
    void clearQueuedData();

    // GUI thread only (tests and diagnostics).
    CommunicationWorker* worker() const { return m_worker; }
    QThread* workerThread() const { return m_workerThread; }

public slots:
    // Relays a SystemRequest* to the active worker; deletes it when there is none.
    void on_sendPacket(void* requestData);

signals:
    void evt_recvMessage(SystemRequest* request);
    void evt_startWorkThread();
    void evt_sendPacket(void* requestData);
    // A packet sent on has been taken by the worker's thread (or dropped, with no worker).
    // Emitted from that thread.
    void evt_packetTaken();
    void evt_changeCommunicationInfo(void* info);
    void evt_closeCommunication();
    void evt_clearQueuedData();

private:
    // Lets the worker finish what was posted to it, then ends its thread; the worker
    // is torn down and deleted in its own thread as the thread finishes.
    void stopWorker();

    std::atomic<int> m_mode { CommunicationModeNone };
    CommunicationWorker* m_worker = nullptr;
    QThread* m_workerThread = nullptr;
    QList<CommunicationWorkerFactory*> m_factories;
    WorkerStatus m_status;
    // Held while a worker is replaced and by the requests other threads make.
    mutable std::mutex m_switchLock;
};
