#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/RequestData.h"
#include "VirtualDeviceModule/ZWDeviceAttribute.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QTimer>

void VirtualDeviceDR41Executor::connectToDevice(int value)
{
    Q_UNUSED(value)
    CommunicationManager* manager = CommunicationManager::getInstance();
    // The link before this one is still closing: connect once its close is done, so
    // the close cannot reach the transport after the new connection.
    if (m_closing) {
        qDebug() << "上一个连接正在关闭, 关闭后再连接";
        m_connectPending = true;
        return;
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
        connect(m_connectTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::on_heartTimeOut);
    }
    if (!m_heartStartTimer) {
        m_heartStartTimer = new QTimer(this);
        m_heartStartTimer->setSingleShot(true);
        m_heartStartTimer->setTimerType(Qt::PreciseTimer);
        connect(m_heartStartTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::startHeartbeat);
    }
    m_connectTimer->setInterval(LinkTiming::ms(HeartPeriodMs));
    m_isConnected = true;
    m_isFirstHeart = true;
    m_heartStartTimer->start(LinkTiming::ms(HeartStartMs));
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
    // A slow unit: the last heartbeat has not even left the transport yet.
    if (m_heartStamp && *m_heartStamp == 0)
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

// The link-control write 640 leaves at once (what the hold keeps goes first), and the
// transport closes once it has written it, then gives it back (StatusClosed).
void VirtualDeviceDR41Executor::sendLinkControlAndClose(int value)
{
    if (m_isHolding)
        releaseHold();
    auto* data = RequestData::write(5, 640);
    data->setU16(0, static_cast<uint16_t>(value));
    ZWDeviceAttribute* attribute = findDeviceAttribute(640);
    if (attribute) {
        data->module = attribute->getModule();
        data->function = attribute->getFunction();
        m_lastModule = data->module;
        m_lastFunction = data->function;
    }
    emitRequest(data, 0, true);
}

// Disconnect (lost false) and lost link (lost true): the heartbeat and everything
// scheduled for this link stop, and the link-control write leaves; the transport closes
// once that write is on the wire, and the lost link is reported after the close.
void VirtualDeviceDR41Executor::linkDown(bool lost)
{
    stopHeartbeat();
    cancelSchedule();
    m_readAllPending.clear();
    m_isHeartPaused = false;
    m_isConnected = false;
    m_connectPending = false;
    if (m_awaiting != Awaiting::Nothing)
        on_transferTimeOut();
    if (!lost)
        emitNotice(3, 0);
    m_isFirstHeart = true;
    g_isLinked = false;
    m_closeLost = m_closeLost || lost;
    if (m_closing)
        return; // a close is on its way already
    m_closing = true;
    sendLinkControlAndClose(lost ? LinkLostValue : HeartbeatValue);
    if (!m_closeTimer) {
        m_closeTimer = new QTimer(this);
        m_closeTimer->setSingleShot(true);
        connect(m_closeTimer, &QTimer::timeout, this, [this] {
            qWarning() << "链路控制写入未返回, 直接关闭";
            finishLinkDown(true);
        });
    }
    m_closeTimer->start(LinkTiming::ms(CloseBackstopMs));
}

void VirtualDeviceDR41Executor::finishLinkDown(bool closeHere)
{
    if (m_closeTimer)
        m_closeTimer->stop();
    if (!m_closing)
        return;
    m_closing = false;
    if (closeHere)
        CommunicationManager::getInstance()->closeCommunication();
    if (m_closeLost) {
        emitNotice(3, 0);
        emitReport(666, 0, nullptr, 0);
    }
    m_closeLost = false;
    if (m_connectPending) {
        m_connectPending = false;
        connectToDevice(0);
    }
}
