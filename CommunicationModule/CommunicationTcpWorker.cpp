/*
 * Runs a TCP transport on the worker's thread. on_changeCommunicationInfo checks a connection
 * record, replaces the socket and starts connecting. The send tick and on_sendPacket move the
 * queue's head into m_writing, and writePending puts it on the wire WriteDelayMs later, then hands
 * it to markWritten so the base class waits for its reply. Received bytes go to the base class's
 * gather, which assembles and matches replies. m_wanted keeps the tick and reconnect retries alive
 * until on_closeCommunication, and m_holdingBack, set by a queue clear, drops heartbeat frames
 * until its timer fires.
 */
#include "CommunicationModule/CommunicationTcpWorker.h"

#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>

CommunicationTcpWorker::CommunicationTcpWorker(QObject* parent)
    : CommunicationWorker(parent)
{
}

CommunicationTcpWorker::~CommunicationTcpWorker()
{
    // Timers stop first so none of their slots runs during teardown; m_wanted is cleared before
    // releaseSocket so no retry is started.
    for (auto* timer : { m_sendTimer.get(), m_writeTimer.get(), m_holdBackTimer.get(), m_retryTimer.get() }) {
        if (timer)
            timer->stop();
    }
    stopSilenceCheck();
    dropAll();
    m_wanted = false;
    releaseSocket();
}

bool CommunicationTcpWorker::getCommunicationInitFlag()
{
    return sharedInitFlag();
}

CommunicationStatus CommunicationTcpWorker::getCommunicationStatus()
{
    return sharedStatus();
}

QAbstractSocket::SocketState CommunicationTcpWorker::socketState() const
{
    return m_socket ? m_socket->state() : QAbstractSocket::UnconnectedState;
}

bool CommunicationTcpWorker::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool CommunicationTcpWorker::isHeartbeatFrame(const QByteArray& frame)
{
    // Needs at least seven bytes because it reads offsets 3 to 6; anything shorter is never a
    // heartbeat.
    return frame.size() >= 7 && quint8(frame[3]) == 0xB7 && quint8(frame[4]) == 0x0A && quint8(frame[5]) == 0x20
        && quint8(frame[6]) == 0x66;
}

void CommunicationTcpWorker::ensureTimers()
{
    // All helper timers are made together, so an existing write timer means the whole set exists
    // and later calls do nothing.
    if (m_writeTimer)
        return;
    m_writeTimer = std::make_unique<QTimer>();
    m_writeTimer->setSingleShot(true);
    m_writeTimer->setTimerType(Qt::PreciseTimer);
    m_writeTimer->setInterval(WriteDelayMs);
    // Single-shot: each sendAttempt starts it, so writePending runs WriteDelayMs (20 ms) after the
    // head was taken.
    connect(m_writeTimer.get(), &QTimer::timeout, this, &CommunicationTcpWorker::writePending);

    m_holdBackTimer = std::make_unique<QTimer>();
    m_holdBackTimer->setSingleShot(true);
    m_holdBackTimer->setTimerType(Qt::CoarseTimer);
    m_holdBackTimer->setInterval(HoldBackMs);
    // Holding back ends only here, HoldBackMs after the latest clear; a new clear restarts the
    // timer and so extends the pause.
    connect(m_holdBackTimer.get(), &QTimer::timeout, this, [this] { m_holdingBack = false; });

    m_retryTimer = std::make_unique<QTimer>();
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(RetryPauseMs);
    connect(m_retryTimer.get(), &QTimer::timeout, this, &CommunicationTcpWorker::retryConnect);

    createSilenceTimers();
}

bool CommunicationTcpWorker::isTicking() const
{
    return m_sendTimer && m_sendTimer->isActive();
}

void CommunicationTcpWorker::on_startThread()
{
    ensureTimers();
    // Helper timers may already exist from on_changeCommunicationInfo, but the send tick is made
    // only here, once.
    if (m_sendTimer)
        return;
    m_sendTimer = std::make_unique<QTimer>();
    m_sendTimer->setInterval(TickMs);
    connect(m_sendTimer.get(), &QTimer::timeout, this, &CommunicationTcpWorker::on_timeout, Qt::QueuedConnection);
    // Started only if a connect was asked for before the thread started; otherwise
    // on_changeCommunicationInfo starts it.
    if (m_wanted)
        m_sendTimer->start();
}

void CommunicationTcpWorker::on_sendPacket(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    // A request that closes the transport skips the queue: it is written at once and the link is
    // closed behind it.
    if (request && request->closesTransport()) {
        writeAndClose(request);
        return;
    }
    // queueRequest prunes superseded entries only while the socket is not connected; a frame of
    // invalid length is deleted and nothing more happens.
    if (!queueRequest(requestData, isConnected()))
        return;
    // Written at once only when the queue was empty; otherwise it waits behind the head for the
    // next tick or the end of the write in progress.
    if (m_sendQueue.size() == 1 && isConnected())
        sendAttempt();
}

void CommunicationTcpWorker::on_changeCommunicationInfo(void* info)
{
    auto* record = static_cast<ConnectionInfo*>(info);
    if (!record)
        return;
    // This method owns the record: each rejected record is deleted before returning, and a used
    // one once its address and port are copied.
    if (record->kind != ConnectionInfo::Tcp) {
        qWarning() << "TCP 连接信息无效";
        delete record;
        return;
    }
    qDebug() << "ip = " << record->address << " port = " << record->port;
    if (!ConnectionInfo::isValidTcpPort(record->port)) {
        qWarning() << "TCP 端口无效, 不连接:" << record->port;
        delete record;
        return;
    }
    m_host = record->address;
    m_port = static_cast<quint16>(record->port);
    delete record;

    ensureTimers();
    // The old socket, requests waiting for replies and partial input belong to the old link and
    // go; requests still queued are kept for the new one.
    releaseSocket();
    dropWaiting();
    clearGathered();
    stopSilenceCheck();

    m_socket = new QTcpSocket;
    // Qt takes no more from the system than one gathering may hold: a peer that floods
    // the connection is read a chunk at a time, never into memory at once.
    m_socket->setReadBufferSize(ReceiveLimit);
    // Stays false until on_socketStateChange sees ConnectedState.
    setInitFlag(false);
    m_wanted = true;
    // Arms the silence check for the first connection after this call only; reconnects after
    // retries do not set it again.
    m_armSilence = true;
    connect(m_socket, &QTcpSocket::readyRead, this, &CommunicationTcpWorker::on_recvMessage);
    connect(m_socket, &QTcpSocket::stateChanged, this, &CommunicationTcpWorker::on_socketStateChange);
    // Exists only after on_startThread; if that has not run yet, it starts the tick itself because
    // m_wanted is now true.
    if (m_sendTimer && !m_sendTimer->isActive())
        m_sendTimer->start();
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void CommunicationTcpWorker::releaseSocket()
{
    if (m_retryTimer)
        m_retryTimer->stop();
    if (!m_socket)
        return;
    // Signals are cut first, so the state changes caused by this close never reach
    // on_socketStateChange and start a retry.
    disconnect(m_socket, nullptr, this, nullptr);
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        // What was written still leaves (the link-control write before a close); only
        // a socket that cannot finish in time is cut off.
        m_socket->disconnectFromHost();
        // disconnectFromHost finishes at once when nothing is left to write; only otherwise does
        // this block, for up to FlushBeforeCloseMs.
        if (m_socket->state() != QAbstractSocket::UnconnectedState
            && !m_socket->waitForDisconnected(FlushBeforeCloseMs))
            m_socket->abort();
    }
    m_socket->close();
    delete m_socket;
    m_socket = nullptr;
}

void CommunicationTcpWorker::on_closeCommunication()
{
    // m_wanted is cleared before the socket goes, so neither retryConnect nor the tick reopens the
    // link.
    m_wanted = false;
    m_armSilence = false;
    stopSilenceCheck();
    releaseSocket();
    if (m_sendTimer)
        m_sendTimer->stop();
    if (m_writeTimer)
        m_writeTimer->stop();
    dropAll();
    clearGathered();
    setInitFlag(false);
    g_isOnline = false;
}

void CommunicationTcpWorker::on_clearQueuedData()
{
    ensureTimers();
    dropQueued();
    // Also pauses heartbeat writes for HoldBackMs (4.5 s); sendAttempt and writeAndClose drop
    // heartbeat frames until the timer fires.
    m_holdingBack = true;
    m_holdBackTimer->start();
}

void CommunicationTcpWorker::on_timeout()
{
    // Overdue waits are retried or failed first, so a retry is back at the head before the head is
    // tried.
    expireWaiting();
    if (isConnected())
        sendAttempt();
}

// The link-control write before a close: out now, behind a write already taken off the
// queue, and on the wire before the socket closes.
void CommunicationTcpWorker::writeAndClose(SystemRequest* request)
{
    // A request already taken off the queue is written now, without the rest of its delay, so the
    // close frame follows it on the wire.
    if (m_writing) {
        if (m_writeTimer)
            m_writeTimer->stop();
        writePending();
    }
    if (isConnected() && !(m_holdingBack && isHeartbeatFrame(frameOf(request))))
        writeBeforeClose(m_socket, request);
    else
        qDebug() << "TCP 未连接或心跳暂停, 关闭前的链路控制写入未发送, 状态" << socketState();
    // The link closes whether or not the frame went out, and the request is always given back with
    // status closed.
    on_closeCommunication();
    giveBackClosed(request);
}

bool CommunicationTcpWorker::sendAttempt()
{
    if (m_sendQueue.isEmpty() || m_writing || !isConnected())
        return false;
    if (!headIsWritable(ReplyWaitMs))
        return false;
    SystemRequest* request = m_sendQueue.takeFirst();
    const QByteArray frame = frameOf(request);
    // The request's delay is clamped to 0 to 2000 ms and slept on the worker's thread; a delay of
    // 5000 sleeps 2000 ms, and no reads or ticks are handled meanwhile.
    const int delay = std::clamp(request->getDelay(), 0, MaxDelayMs);
    if (delay > 0)
        QThread::msleep(static_cast<unsigned long>(delay));
    // A heartbeat taken during hold-back is deleted, neither written nor given back.
    if (m_holdingBack && isHeartbeatFrame(frame)) {
        delete request;
        return false;
    }
    ensureTimers();
    m_writing = request;
    m_pendingFrame = frame;
    m_writeTimer->start();
    return true;
}

void CommunicationTcpWorker::writePending()
{
    SystemRequest* request = m_writing;
    // Cleared before use: takeAnsweredResend may already have taken m_writing away, and a null
    // here means the request was answered and must not be written.
    m_writing = nullptr;
    if (!request)
        return;
    if (!isConnected()) {
        // Dropped meanwhile: not written, so it keeps its turn.
        m_sendQueue.prepend(request);
        return;
    }
    m_socket->write(m_pendingFrame);
    markWritten(request);
}

void CommunicationTcpWorker::on_recvMessage()
{
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    // A read that starts with EE BB is discarded whole, including any bytes after those two.
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xEE && quint8(bytes[1]) == 0xBB)
        return;
    // gather discards everything gathered so far if this read would take it past ReceiveLimit
    // (1024) bytes.
    gather(bytes, ReceiveLimit);
}

void CommunicationTcpWorker::on_socketStateChange(QAbstractSocket::SocketState socketState)
{
    if (socketState == QAbstractSocket::UnconnectedState) {
        setInitFlag(false);
        // Retries only while a link is wanted and no retry is pending; closes made by
        // releaseSocket never arrive here because its signals are cut first.
        if (m_wanted && m_socket && m_retryTimer && !m_retryTimer->isActive())
            m_retryTimer->start();
    } else if (socketState == QAbstractSocket::ConnectedState) {
        setInitFlag(true);
        // Logs how many queued requests were dropped while the link was down and resets that
        // count.
        noteLinkUp();
        if (m_armSilence) {
            m_armSilence = false;
            armSilenceCheck();
        }
    }
}

void CommunicationTcpWorker::retryConnect()
{
    // Checked again because the socket may have connected during the RetryPauseMs pause.
    if (m_wanted && m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}
