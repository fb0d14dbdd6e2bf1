/*
 * Creates the executor and its device thread once, and wires the manager's signals to the
 * executor's slots and the executor's reports back up. The executor is moved to the started
 * thread, so its queued slots run there. stop() runs on_stop in that thread and joins it, and only
 * then does the destructor delete both. resetDeviceAttributes and afterPosted post work onto the
 * executor's queue, so it runs after everything posted before it.
 */
#include "VirtualDeviceModule/VirtualDeviceManager.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QDebug>
#include <QThread>

namespace {

// Set by the first getInstance call and reset to null when that instance is destroyed.
VirtualDeviceManager* s_instance = nullptr;

} // namespace

VirtualDeviceManager* VirtualDeviceManager::getInstance()
{
    if (!s_instance)
        s_instance = new VirtualDeviceManager;
    return s_instance;
}

VirtualDeviceManager::VirtualDeviceManager()
{
    // Registered so these pointer types can travel over the queued connections below.
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");

    auto* executor = new VirtualDeviceDR41Executor;
    m_executor = executor;
    m_thread = new QThread;

    // Left at the default connection type, so Qt decides at each emission and queues the call into
    // the device thread when it is emitted from another thread.
    connect(this, &VirtualDeviceManager::evt_RealData, m_executor, &VirtualDeviceExecutor::on_RealData);
    connect(this, &VirtualDeviceManager::evt_startThread, m_executor, &VirtualDeviceExecutor::on_startThread,
        Qt::QueuedConnection);
    connect(
        this, &VirtualDeviceManager::evt_recvMsg, m_executor, &VirtualDeviceExecutor::on_recvMsg, Qt::QueuedConnection);
    connect(this, &VirtualDeviceManager::evt_dataChanged, m_executor,
        QOverload<RequestData*>::of(&VirtualDeviceExecutor::on_dataChanged), Qt::QueuedConnection);
    connect(this, &VirtualDeviceManager::evt_systemFunc, m_executor, &VirtualDeviceExecutor::on_systemFunc,
        Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_updateUi, this, &VirtualDeviceManager::evt_updateUi,
        Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_systemResult, this, &VirtualDeviceManager::evt_systemResult,
        Qt::QueuedConnection);
    connect(m_executor, &VirtualDeviceExecutor::evt_sendMsg, this, &VirtualDeviceManager::evt_sendMsg,
        Qt::QueuedConnection);

    // on_startThread runs twice: once directly in the calling thread after the move, and once
    // queued in the device thread through evt_startThread.
    m_thread->start(QThread::InheritPriority);
    m_executor->moveToThread(m_thread);
    m_executor->on_startThread();
    emit evt_startThread();
}

VirtualDeviceManager::~VirtualDeviceManager()
{
    qDebug() << "*****************************";
    // The thread is joined first, so no executor slot is running when the executor is deleted.
    stop();
    delete m_executor;
    m_executor = nullptr;
    delete m_thread;
    m_thread = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

void VirtualDeviceManager::stop()
{
    if (!m_thread || !m_thread->isRunning())
        return;
    auto* executor = static_cast<VirtualDeviceDR41Executor*>(m_executor);
    // Blocks the calling thread until on_stop has run in the device thread; a blocking queued call
    // made from that same thread would deadlock.
    QMetaObject::invokeMethod(executor, &VirtualDeviceDR41Executor::on_stop, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void VirtualDeviceManager::resetDeviceAttributes()
{
    // Never touch the list here: the rebuild runs in the device thread, queued ahead
    // of the change that caused it.
    VirtualDeviceExecutor* executor = m_executor;
    QMetaObject::invokeMethod(
        executor, [executor] { executor->resetDeviceAttributes(); }, Qt::QueuedConnection);
}

void VirtualDeviceManager::afterPosted(std::function<void()> done)
{
    // The manager outlives the device thread (stop() joins it first), so the call back
    // to it is safe from there.
    QMetaObject::invokeMethod(
        m_executor, [this, done = std::move(done)] { QMetaObject::invokeMethod(this, done, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void VirtualDeviceManager::systemFunc(SystemData* data, bool isEmit)
{
    // A direct call, not queued: it runs in the caller's thread, and the executor deletes data
    // before it returns.
    m_executor->on_systemFunc(data, isEmit);
}
