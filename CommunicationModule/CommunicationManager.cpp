/*
 * Keeps one lazily created CommunicationManager that owns a CommunicationExecutor and passes each
 * mode, info, status, close and clear call straight to it. The constructor makes three queued
 * connections. Received messages and taken-packet notices come up from the executor, and
 * evt_sendPacket carries request data down to it. Each signal therefore crosses threads through
 * the receiver's event queue rather than as a direct call. The destructor deletes the executor and
 * clears the global only when the global still names this object.
 */
#include "CommunicationModule/CommunicationManager.h"

#include "CommunicationModule/CommunicationExecutor.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>

CommunicationManager* g_communicationManager = nullptr;

CommunicationManager::CommunicationManager()
    : QObject(nullptr)
    , m_executor(new CommunicationExecutor)
{
    // Queued: a message the executor emits reaches this object's listeners through this object's
    // event loop, never inside the executor's call.
    connect(m_executor, &CommunicationExecutor::evt_recvMessage, this, &CommunicationManager::evt_recvMessage,
        Qt::QueuedConnection);
    connect(this, &CommunicationManager::evt_sendPacket, m_executor, &CommunicationExecutor::on_sendPacket,
        Qt::QueuedConnection);
    connect(m_executor, &CommunicationExecutor::evt_packetTaken, this, &CommunicationManager::evt_packetTaken,
        Qt::QueuedConnection);
}

CommunicationManager::~CommunicationManager()
{
    qDebug() << "CommunicationManager~";
    delete m_executor;
    m_executor = nullptr;
    // An instance made directly with new does not touch the global; only the one getInstance
    // handed out resets it, so the next getInstance call builds a fresh manager.
    if (g_communicationManager == this)
        g_communicationManager = nullptr;
}

CommunicationManager* CommunicationManager::getInstance()
{
    if (!g_communicationManager)
        g_communicationManager = new CommunicationManager;
    return g_communicationManager;
}

CommunicationMode CommunicationManager::getCommunicationMode()
{
    return m_executor->getCommunicationMode();
}

bool CommunicationManager::changeCommunicationMode(CommunicationMode mode)
{
    return m_executor->changeCommunicationMode(mode);
}

void CommunicationManager::changeCommunicationMode1(CommunicationMode mode)
{
    changeCommunicationMode(mode);
}

void CommunicationManager::changeCommunicationInfo(QString name, ConnectionInfo* info)
{
    m_executor->changeCommunicationInfo(name, info);
}

CommunicationStatus CommunicationManager::getCommunicationStatus()
{
    return m_executor->getCommunicationStatus();
}

bool CommunicationManager::getCommunicationInitFlag()
{
    return m_executor->getCommunicationInitFlag();
}

void CommunicationManager::closeCommunication()
{
    m_executor->closeCommunication();
}

void CommunicationManager::clearQueuedData()
{
    m_executor->clearQueuedData();
}
