#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QObject>
#include <QString>

class CommunicationExecutor;
class SystemRequest;
struct ConnectionInfo;

// The communication layer's facade in the GUI thread: the device layer and the
// title bar call it; it forwards to its executor. Requests travel down through
// evt_sendPacket and come back through evt_recvMessage (queued).
class CommunicationManager : public QObject
{
    Q_OBJECT
public:
    CommunicationManager();
    ~CommunicationManager() override;

    // The one instance, created on the first call (from start-up, before other threads exist).
    static CommunicationManager* getInstance();

    CommunicationMode getCommunicationMode();
    // GUI thread. Replaces the worker and its thread (also for the mode in force);
    // a mode without a factory is stored and keeps the old worker. Always true.
    bool changeCommunicationMode(CommunicationMode mode);
    // Any thread. The active worker takes info over and opens its port or connection;
    // name is not used.
    void changeCommunicationInfo(QString name, ConnectionInfo* info);
    // Any thread; 0 and false while there is no worker.
    CommunicationStatus getCommunicationStatus();
    bool getCommunicationInitFlag();
    // Any thread: close the transport; drop the requests waiting in its queue.
    void closeCommunication();
    void clearQueuedData();

    CommunicationExecutor* executor() const { return m_executor; }

public slots:
    void changeCommunicationMode1(CommunicationMode mode);

signals:
    void evt_recvMessage(SystemRequest* request);
    void evt_sendPacket(void* requestData);
    // The transport's thread has taken a packet (CommunicationExecutor::evt_packetTaken).
    void evt_packetTaken();

private:
    CommunicationExecutor* m_executor = nullptr;
};

extern CommunicationManager* g_communicationManager;
