/*
 * Drives a BleLink through connect, service discovery, detail discovery and characteristic
 * selection, each step started by the queued event of the step before. The worker is marked ready
 * only once the characteristic is selected and notifications are requested. Requests go through
 * the shared CommunicationWorker queue. The head is written in PieceSize pieces on a lone hand-in
 * to a ready link, on every third 100 ms tick and after each notification. Notifications on
 * CharacteristicUuid feed the gathered reply. Losing, closing or replacing the link clears
 * readiness, the init flag and whatever was waiting or gathered.
 */
#include "CommunicationModule/CommunicationBleWorker.h"

#include "CommunicationModule/BleLink.h"
#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemRequest.h"

#include <QBluetoothDeviceInfo>
#include <QDebug>
#include <QThread>
#include <QTimer>

const QBluetoothUuid CommunicationBleWorker::CharacteristicUuid(
    QStringLiteral("{4f2a9d61-83c5-47b0-b1e2-6c0d95810003}"));

CommunicationBleWorker::CommunicationBleWorker(QObject* parent)
    : CommunicationWorker(parent)
    , m_linkFactory(createQtBleLink)
{
    // Needed so the queued connections to on_serviceDiscovered and on_serviceStateChanged can
    // carry these argument types between threads.
    qRegisterMetaType<QBluetoothUuid>("QBluetoothUuid");
    qRegisterMetaType<QLowEnergyService::ServiceState>("QLowEnergyService::ServiceState");
}

CommunicationBleWorker::~CommunicationBleWorker()
{
    if (m_sendTimer)
        m_sendTimer->stop();
    dropAll();
    releaseLink();
}

void CommunicationBleWorker::setLinkFactory(LinkFactory factory)
{
    m_linkFactory = std::move(factory);
}

bool CommunicationBleWorker::getCommunicationInitFlag()
{
    qDebug() << "CommunicationBleWorker::getCommunicationInitFlag";
    return sharedInitFlag();
}

CommunicationStatus CommunicationBleWorker::getCommunicationStatus()
{
    return sharedStatus();
}

void CommunicationBleWorker::on_startThread()
{
    qDebug() << "******************************com thread = " << QThread::currentThreadId();
    if (m_sendTimer)
        return;
    m_sendTimer = std::make_unique<QTimer>();
    m_sendTimer->setInterval(TickMs);
    connect(m_sendTimer.get(), &QTimer::timeout, this, &CommunicationBleWorker::on_timeout, Qt::QueuedConnection);
    m_sendTimer->start();
}

void CommunicationBleWorker::on_sendPacket(void* requestData)
{
    qDebug() << "CommunicationBleWorker::on_sendPacket";
    auto* request = static_cast<SystemRequest*>(requestData);
    // A request that closes the transport skips the queue: it is written at once if the link is
    // ready, then the link is closed.
    if (request && request->closesTransport()) {
        writeAndClose(request);
        return;
    }
    if (!queueRequest(requestData, m_ready))
        return;
    // Only a request landing alone in the queue on a ready link is sent here; otherwise a tick or
    // the next notification sends it in turn.
    if (m_sendQueue.size() == 1 && m_ready)
        funcSendMessage();
}

void CommunicationBleWorker::releaseLink()
{
    // Readiness drops first, and the link's signals are disconnected before it is told to
    // disconnect, so its own disconnect event does not reach this worker.
    m_ready = false;
    setInitFlag(false);
    if (m_link) {
        disconnect(m_link.get(), nullptr, this, nullptr);
        m_link->disconnectFromDevice();
        m_link.reset();
    }
}

void CommunicationBleWorker::on_changeCommunicationInfo(void* info)
{
    qDebug() << "CommunicationBleWorker::on_changeCommunicationInfo";
    // Ownership of info passes here; the unique_ptr deletes it on every path, the rejected ones
    // included.
    std::unique_ptr<ConnectionInfo> record(static_cast<ConnectionInfo*>(info));
    if (!record)
        return;
    if (record->kind != ConnectionInfo::Ble || !record->bleDevice) {
        qWarning() << "蓝牙连接信息无效";
        return;
    }
    // The old link and any waiting or partly gathered reply are cleared before the new link
    // exists, so nothing from the old one can count for the new one.
    releaseLink();
    dropWaiting();
    clearGathered();
    m_link = m_linkFactory(*record->bleDevice);
    if (!m_link)
        return;
    BleLink* link = m_link.get();
    // All link events are queued, so each handler runs in a later event-loop pass rather than
    // inside the link's own callback.
    connect(link, &BleLink::evt_connected, this, &CommunicationBleWorker::on_connected, Qt::QueuedConnection);
    connect(link, &BleLink::evt_disconnected, this, &CommunicationBleWorker::on_disconnected, Qt::QueuedConnection);
    connect(link, &BleLink::evt_serviceDiscovered, this, &CommunicationBleWorker::on_serviceDiscovered,
        Qt::QueuedConnection);
    connect(link, &BleLink::evt_serviceStateChanged, this, &CommunicationBleWorker::on_serviceStateChanged,
        Qt::QueuedConnection);
    connect(
        link, &BleLink::evt_characteristicChanged, this, &CommunicationBleWorker::on_recvData, Qt::QueuedConnection);
    link->connectToDevice();
}

void CommunicationBleWorker::on_connected()
{
    // The controller finds nothing until it is asked to.
    if (m_link)
        m_link->discoverServices();
}

void CommunicationBleWorker::on_disconnected()
{
    qDebug() << "CommunicationBleWorker: link lost";
    m_ready = false;
    setInitFlag(false);
    dropWaiting();
    clearGathered();
    g_isOnline = false;
}

void CommunicationBleWorker::on_serviceDiscovered(const QBluetoothUuid& uuid)
{
    if (m_link)
        m_link->discoverServiceDetails(uuid);
}

void CommunicationBleWorker::on_serviceStateChanged(QLowEnergyService::ServiceState status)
{
    // Every service reaching ServiceDiscovered retries the selection until one succeeds; once
    // ready, later services are ignored.
    if (status != QLowEnergyService::ServiceDiscovered || m_ready || !m_link)
        return;
    if (!m_link->selectCharacteristic(CharacteristicUuid))
        return;
    // Notifications flow only once the client configuration asks for them.
    m_link->enableNotifications();
    // Ready is set straight after the descriptor write is handed over, without waiting for it to
    // be confirmed, and whatever queued meanwhile is tried at once.
    m_ready = true;
    setInitFlag(true);
    noteLinkUp();
    funcSendMessage();
}

void CommunicationBleWorker::on_closeCommunication()
{
    qDebug() << "CommunicationBleWorker::on_closeCommunication";
    releaseLink();
    dropWaiting();
    clearGathered();
    g_isOnline = false;
}

void CommunicationBleWorker::on_clearQueuedData()
{
    qDebug() << "CommunicationBleWorker::on_clearQueuedData";
    dropQueued();
}

QList<QByteArray> CommunicationBleWorker::pieces(const QByteArray& frame)
{
    QList<QByteArray> list;
    // For example, a 45-byte frame gives pieces of 20, 20 and 5 bytes; an empty frame gives no
    // pieces.
    for (int at = 0; at < frame.size(); at += PieceSize)
        list.append(frame.mid(at, PieceSize));
    return list;
}

bool CommunicationBleWorker::funcSendMessage()
{
    if (!m_ready || !headIsWritable(ReplyWaitMs))
        return false;
    SystemRequest* request = m_sendQueue.takeFirst();
    const QByteArray frame = frameOf(request);
    // The delay blocks the worker's thread before the write and is capped: a delay of 5000 sleeps
    // 2000 ms.
    if (request->getDelay() > 0)
        QThread::msleep(static_cast<unsigned long>(qMin(request->getDelay(), 2000)));
    for (const QByteArray& piece : pieces(frame))
        m_link->writeWithoutResponse(piece);
    markWritten(request);
    return true;
}

// The link-control write before a close: handed to the link now, then the link closes.
void CommunicationBleWorker::writeAndClose(SystemRequest* request)
{
    const QByteArray frame = frameOf(request);
    // When not ready, or the frame is empty, nothing is written, but the link is still closed and
    // the request handed back.
    if (m_ready && m_link && !frame.isEmpty()) {
        for (const QByteArray& piece : pieces(frame))
            m_link->writeWithoutResponse(piece);
        countWrite();
        request->addSendCount();
    }
    on_closeCommunication();
    giveBackClosed(request);
}

void CommunicationBleWorker::on_timeout()
{
    // With a 100 ms tick a send is tried every 300 ms; on_recvData resets the count when gather
    // returns true, so the very next tick tries again.
    if (m_tickCount % 3 == 0)
        funcSendMessage();
    ++m_tickCount;
}

void CommunicationBleWorker::on_recvData(const QBluetoothUuid& characteristic, const QByteArray& data)
{
    if (characteristic != CharacteristicUuid)
        return;
    // A notification equal to this fixed value is dropped before gathering and triggers no send.
    if (data == QByteArray::fromHex("BE702200"))
        return;
    if (gather(data, ReceiveLimit))
        m_tickCount = 0;
    funcSendMessage();
}
