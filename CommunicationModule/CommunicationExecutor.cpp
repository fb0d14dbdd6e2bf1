/*
 * Runs one transport worker at a time in its own QThread, picked by matching the requested mode
 * against the factories' types. A mode change, under m_switchLock, stops the old worker, resets
 * the shared status, creates the new worker and wires the executor's signals to it as queued
 * connections. It then moves the worker to a fresh thread and emits evt_startWorkThread, so the
 * worker's setup runs there. Requests from any thread reach the worker only as queued signals;
 * replies come back through evt_recvMessage.
 */
#include "CommunicationModule/CommunicationExecutor.h"

#include "CommunicationModule/CommunicationWorkerFactory.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

CommunicationExecutor::CommunicationExecutor()
    : QObject(nullptr)
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    m_factories << new CommunicationComFactory << new CommunicationTcpFactory;
}

CommunicationExecutor::~CommunicationExecutor()
{
    {
        // Stopping under the lock keeps a concurrent close, clear or connect request from emitting
        // to a worker being torn down.
        std::lock_guard<std::mutex> lock(m_switchLock);
        stopWorker();
    }
    qDeleteAll(m_factories);
    m_factories.clear();
}

bool CommunicationExecutor::changeCommunicationMode(CommunicationMode mode)
{
    m_mode = mode;
    for (CommunicationWorkerFactory* factory : qAsConst(m_factories)) {
        if (factory->type() != mode)
            continue;
        std::lock_guard<std::mutex> lock(m_switchLock);
        stopWorker();
        // This reset also covers the first start, when stopWorker returns early.
        m_status.reset();

        CommunicationWorker* worker = factory->create();
        worker->setSharedStatus(&m_status);
        auto* thread = new QThread;
        // The thread runs before the worker moves to it, so the queued evt_startWorkThread runs
        // on_startThread in that thread.
        thread->start(QThread::InheritPriority);

        connect(this, &CommunicationExecutor::evt_startWorkThread, worker, &CommunicationWorker::on_startThread,
            Qt::QueuedConnection);
        connect(this, &CommunicationExecutor::evt_sendPacket, worker, &CommunicationWorker::on_sendPacket,
            Qt::QueuedConnection);
        // Runs in the worker's thread right after its on_sendPacket.
        connect(
            this, &CommunicationExecutor::evt_sendPacket, worker, [this] { emit evt_packetTaken(); },
            Qt::QueuedConnection);
        connect(this, &CommunicationExecutor::evt_changeCommunicationInfo, worker,
            &CommunicationWorker::on_changeCommunicationInfo, Qt::QueuedConnection);
        connect(this, &CommunicationExecutor::evt_closeCommunication, worker,
            &CommunicationWorker::on_closeCommunication, Qt::QueuedConnection);
        connect(this, &CommunicationExecutor::evt_clearQueuedData, worker, &CommunicationWorker::on_clearQueuedData,
            Qt::QueuedConnection);
        connect(worker, &CommunicationWorker::evt_recvMessage, this, &CommunicationExecutor::evt_recvMessage,
            Qt::QueuedConnection);

        // The connections made before the move are queued, so they deliver in whichever thread the
        // worker lives in by then.
        worker->moveToThread(thread);
        m_worker = worker;
        m_workerThread = thread;
        emit evt_startWorkThread();
    }
    return true;
}

void CommunicationExecutor::stopWorker()
{
    if (!m_worker)
        return;
    CommunicationWorker* worker = m_worker;
    QThread* thread = m_workerThread;
    m_worker = nullptr;
    m_workerThread = nullptr;

    // After this, further emits of the executor's signals reach no old worker.
    disconnect(this, nullptr, worker, nullptr);
    // Deleted in its own thread as the thread finishes: its timers, port or socket
    // and the requests it holds go with it there.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    // Posted behind everything already sent to the worker, so each of those requests
    // is queued there first and deleted exactly once with the worker.
    QMetaObject::invokeMethod(
        worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    // Blocks the calling thread until the worker's thread has run everything posted before the
    // quit and has finished.
    thread->wait();
    delete thread;
    m_status.reset();
}

CommunicationMode CommunicationExecutor::getCommunicationMode() const
{
    return static_cast<CommunicationMode>(m_mode.load());
}

void CommunicationExecutor::changeCommunicationInfo(QString name, ConnectionInfo* info)
{
    Q_UNUSED(name)
    std::lock_guard<std::mutex> lock(m_switchLock);
    // Checked under the lock so the worker cannot be replaced between the check and the emit.
    if (!m_worker) {
        qWarning() << "没有通信线程, 连接信息被丢弃";
        delete info;
        return;
    }
    emit evt_changeCommunicationInfo(info);
}

CommunicationStatus CommunicationExecutor::getCommunicationStatus() const
{
    return static_cast<CommunicationStatus>(m_status.status.load());
}

bool CommunicationExecutor::getCommunicationInitFlag() const
{
    return m_status.initFlag.load();
}

void CommunicationExecutor::closeCommunication()
{
    std::lock_guard<std::mutex> lock(m_switchLock);
    emit evt_closeCommunication();
}

void CommunicationExecutor::clearQueuedData()
{
    std::lock_guard<std::mutex> lock(m_switchLock);
    emit evt_clearQueuedData();
}

void CommunicationExecutor::on_sendPacket(void* requestData)
{
    // Each path answers with exactly one evt_packetTaken; with a worker it comes from the lambda
    // connected to evt_sendPacket.
    if (!requestData) {
        emit evt_packetTaken();
        return;
    }
    if (!m_worker) {
        qWarning() << "没有通信线程, 请求被丢弃";
        delete static_cast<SystemRequest*>(requestData);
        emit evt_packetTaken();
        return;
    }
    emit evt_sendPacket(requestData);
}
