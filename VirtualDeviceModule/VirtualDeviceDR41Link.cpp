#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/RequestData.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QTimer>

void VirtualDeviceDR41Executor::connectToDevice(int value)
{
    Q_UNUSED(value)
    CommunicationManager* manager = CommunicationManager::getInstance();
    // A close still pending belongs to the link before this one: do it first.
    if (m_closeTimer && m_closeTimer->isActive()) {
        m_closeTimer->stop();
        finishLinkDown();
    }
    const QString name = UIGlobalConfig::getInstance()->getPortName();
    qDebug() << "name_com_port " << name;
    qDebug() << "mode : " << manager->getCommunicationMode();

    ConnectionInfo* info = nullptr;
    if (name == QLatin1String("TCP")) {
        const TcpEndpoint endpoint = tcpEndpoint();
        info = ConnectionInfo::tcp(endpoint.address, endpoint.port);
    } else {
        info = ConnectionInfo::serial(name);
    }
    manager->changeCommunicationInfo(QString(), info);

    if (!m_connectTimer) {
        m_connectTimer = new QTimer;
        m_connectTimer->setTimerType(Qt::PreciseTimer);
        m_connectTimer->setInterval(HeartPeriodMs);
        connect(m_connectTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::on_heartTimeOut);
    }
    if (!m_heartStartTimer) {
        m_heartStartTimer = new QTimer(this);
        m_heartStartTimer->setSingleShot(true);
        m_heartStartTimer->setTimerType(Qt::PreciseTimer);
        m_heartStartTimer->setInterval(HeartStartMs);
        connect(m_heartStartTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::startHeartbeat);
    }
    m_isConnected = true;
    m_isFirstHeart = true;
    m_heartStartTimer->start();
}

void VirtualDeviceDR41Executor::startHeartbeat()
{
    if (m_connectTimer && m_isConnected)
        m_connectTimer->start();
}

void VirtualDeviceDR41Executor::stopHeartbeat()
{
    if (m_heartStartTimer)
        m_heartStartTimer->stop();
    if (m_connectTimer)
        m_connectTimer->stop();
}

bool VirtualDeviceDR41Executor::isHeartbeatRunning() const
{
    return (m_connectTimer && m_connectTimer->isActive()) || (m_heartStartTimer && m_heartStartTimer->isActive());
}

void VirtualDeviceDR41Executor::on_heartTimeOut()
{
    m_communicationStatus = CommunicationManager::getInstance()->getCommunicationStatus();
    if (m_communicationStatus != 1)
        return;
    auto* data = RequestData::write(5, 640);
    data->setU16(0, HeartbeatValue);
    on_dataChanged(data, false);
    if (m_isFirstHeart) {
        emitNotice(3, 1);
        m_isFirstHeart = false;
        g_isLinked = true;
    }
}

void VirtualDeviceDR41Executor::disconnectDevice()
{
    linkDown(false);
}

void VirtualDeviceDR41Executor::sendLinkControl(int value)
{
    auto* data = RequestData::write(5, 640);
    data->setU16(0, static_cast<uint16_t>(value));
    on_dataChanged(data, false);
    // Out at once, not after the hold: the close follows it.
    if (m_isHolding)
        releaseHold();
}

// Disconnect (lost false) and lost link (lost true): the heartbeat and everything
// scheduled for this link stop, the link-control write leaves, and the transport is
// closed once that write has had time to reach the wire.
void VirtualDeviceDR41Executor::linkDown(bool lost)
{
    stopHeartbeat();
    cancelSchedule();
    m_isHeartPaused = false;
    m_isConnected = false;
    if (m_awaiting != Awaiting::Nothing)
        on_transferTimeOut();
    sendLinkControl(lost ? LinkLostValue : HeartbeatValue);
    if (!lost)
        emitNotice(3, 0);
    m_isFirstHeart = true;
    g_isLinked = false;
    m_closeLost = m_closeLost || lost;
    if (!m_closeTimer) {
        m_closeTimer = new QTimer(this);
        m_closeTimer->setSingleShot(true);
        m_closeTimer->setTimerType(Qt::PreciseTimer);
        m_closeTimer->setInterval(LinkCloseDelayMs);
        connect(m_closeTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::finishLinkDown);
    }
    m_closeTimer->start();
}

void VirtualDeviceDR41Executor::finishLinkDown()
{
    CommunicationManager::getInstance()->closeCommunication();
    if (m_closeLost) {
        emitNotice(3, 0);
        emitReport(666, 0, nullptr, 0);
    }
    m_closeLost = false;
}
