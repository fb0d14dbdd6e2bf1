/*
 * Runs the serial transport. On_changeCommunicationInfo opens the named port, which discards
 * anything queued or gathered, permits sending, arms the silence check and starts the 32 ms tick.
 * FuncSendMessage moves the head into m_writing, sleeps, and arms a single-shot timer whose
 * writePending puts the frame on the wire; m_sendPermitted and m_writing block another take until
 * then. Bytes are gathered on each readyRead. A port error becomes a queued portLost, which
 * returns an unwritten request to the head, closes the port and emits a lost-link report.
 */
#include "CommunicationModule/CommunicationComWorker.h"

#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/SystemRequest.h"
#include "config/Environment.h"

#include <QDebug>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

CommunicationComWorker::CommunicationComWorker(QObject* parent)
    : CommunicationWorker(parent)
{
}

CommunicationComWorker::~CommunicationComWorker()
{
    qDebug() << " CommunicationComWorker::~CommunicationComWorker() ";
    for (auto* timer : { m_sendTimer.get(), m_writeTimer.get(), m_scanTimer.get(), m_heartFlagTimer.get() }) {
        if (timer)
            timer->stop();
    }
    stopSilenceCheck();
    dropAll();
    closePort();
    delete m_serialPort;
    m_serialPort = nullptr;
}

bool CommunicationComWorker::getCommunicationInitFlag()
{
    qDebug() << " CommunicationComWorker::getCommunicationInitFlag ";
    return false;
}

CommunicationStatus CommunicationComWorker::getCommunicationStatus()
{
    return sharedStatus();
}

bool CommunicationComWorker::isTicking() const
{
    return m_sendTimer && m_sendTimer->isActive();
}

bool CommunicationComWorker::isPortOpen() const
{
    return m_serialPort && m_serialPort->isOpen();
}

void CommunicationComWorker::on_startThread()
{
    qDebug() << "******************************com thread = " << QThread::currentThreadId();
    if (m_sendTimer)
        return;
    m_sendTimer = std::make_unique<QTimer>();
    m_sendTimer->setInterval(TickMs);
    connect(m_sendTimer.get(), &QTimer::timeout, this, &CommunicationComWorker::on_timeout);

    m_writeTimer = std::make_unique<QTimer>();
    // PreciseTimer keeps the 3 ms write delay near millisecond accuracy.
    m_writeTimer->setSingleShot(true);
    m_writeTimer->setTimerType(Qt::PreciseTimer);
    m_writeTimer->setInterval(WriteDelayMs);
    connect(m_writeTimer.get(), &QTimer::timeout, this, &CommunicationComWorker::writePending);

    createSilenceTimers();

    // Built but never started.
    m_scanTimer = std::make_unique<QTimer>();
    m_scanTimer->setInterval(10000);
    connect(m_scanTimer.get(), &QTimer::timeout, this, &CommunicationComWorker::on_scanPorts, Qt::QueuedConnection);
    m_heartFlagTimer = std::make_unique<QTimer>();
    m_heartFlagTimer->setInterval(800);
    connect(
        m_heartFlagTimer.get(), &QTimer::timeout, this, &CommunicationComWorker::on_heartFlag, Qt::QueuedConnection);

    // When the port was opened before this start created the timers, the tick starts here;
    // otherwise openPort starts it.
    if (isPortOpen())
        m_sendTimer->start();
}

void CommunicationComWorker::on_sendPacket(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (request && request->closesTransport()) {
        writeAndClose(request);
        return;
    }
    if (!queueRequest(requestData, isPortOpen()))
        return;
    if (m_sendQueue.size() == 1)
        funcSendMessage();
}

// The link-control write before a close: out now, behind a write already taken off the
// queue, and on the wire before the port closes.
void CommunicationComWorker::writeAndClose(SystemRequest* request)
{
    // A frame already taken off the queue is written first, so it reaches the wire ahead of the
    // closing request.
    if (m_writing) {
        if (m_writeTimer)
            m_writeTimer->stop();
        writePending();
    }
    writeBeforeClose(m_serialPort, request);
    on_closeCommunication();
    giveBackClosed(request);
}

void CommunicationComWorker::on_changeCommunicationInfo(void* info)
{
    qDebug() << " CommunicationComWorker::on_changeCommunicationInfo ";
    // The record is deleted on every path once its port name is copied.
    auto* record = static_cast<ConnectionInfo*>(info);
    if (!record)
        return;
    if (record->kind != ConnectionInfo::Serial) {
        qWarning() << "串口连接信息无效";
        delete record;
        return;
    }
    m_portName = record->portName;
    delete record;
    openPort(m_portName);
}

void CommunicationComWorker::closePort()
{
    // The tick stops even with no port, so no send is tried until openPort starts it again.
    if (m_sendTimer)
        m_sendTimer->stop();
    if (!m_serialPort)
        return;
    // From here on nothing the port emits reaches this worker.
    disconnect(m_serialPort, nullptr, this, nullptr);
    if (m_serialPort->isOpen()) {
        // What was written still goes out; only unread input is dropped.
        m_serialPort->clear(QSerialPort::Input);
        m_serialPort->close();
    }
}

// The port failed (the adapter pulled out, the device gone): it is closed in the next
// pass of the event loop, not inside the port's own notification, and the link is
// reported lost at once. A dead port keeps signalling its error until it is closed.
void CommunicationComWorker::on_portError(QSerialPort::SerialPortError error)
{
    // Only these three errors close the port; every other error is ignored here.
    if (error != QSerialPort::ResourceError && error != QSerialPort::WriteError && error != QSerialPort::ReadError)
        return;
    if (m_portFailing || !m_serialPort)
        return;
    // Set before the close is posted, so the repeated errors of a dead port post it only once.
    m_portFailing = true;
    qWarning().noquote() << QStringLiteral("串口错误, 关闭端口: %1 (%2)").arg(m_portName, m_serialPort->errorString());
    // The captured port makes the posted close do nothing if openPort has meanwhile replaced the
    // port, or cleared m_portFailing.
    QSerialPort* port = m_serialPort;
    QMetaObject::invokeMethod(
        this,
        [this, port] {
            if (port == m_serialPort && m_portFailing)
                portLost();
        },
        Qt::QueuedConnection);
}

void CommunicationComWorker::portLost()
{
    if (m_writeTimer)
        m_writeTimer->stop();
    if (m_writing) {
        m_sendQueue.prepend(m_writing); // not written: it keeps its turn
        m_writing = nullptr;
    }
    // With the write timer stopped writePending will not run, so the permission it would restore
    // is restored here.
    m_sendPermitted = true;
    closePort();
    stopSilenceCheck();
    dropWaiting();
    clearGathered();
    g_isOnline = false;
    qDebug() << " CommunicationComWorker::portLost() 链路丢失";
    // The report travels the same path as a received reply, out through the executor's
    // evt_recvMessage.
    emit evt_recvMessage(makeLostLinkReport());
}

void CommunicationComWorker::on_closeCommunication()
{
    qDebug() << " CommunicationComWorker::on_closeCommunication ";
    closePort();
    // Closed on request: no reply can come, and silence is no longer news.
    stopSilenceCheck();
    dropWaiting();
    clearGathered();
    g_isOnline = false;
}

void CommunicationComWorker::on_clearQueuedData()
{
    qDebug() << " CommunicationComWorker::on_clearQueuedData ";
    dropQueued();
    qDebug() << "CommunicationComWorker::  on_clearQueuedData "
             << " size is:" << m_sendQueue.size();
}

bool CommunicationComWorker::openPort(QString name)
{
    if (m_serialPort) {
        closePort();
        delete m_serialPort;
        m_serialPort = nullptr;
    }
    m_serialPort = new QSerialPort;
    m_serialPort->setPortName(name);
    m_serialPort->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setParity(QSerialPort::NoParity);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
    m_serialPort->setReadBufferSize(1024);
    // On failure the unopened port object is kept, isPortOpen stays false, and neither the tick
    // nor the silence check starts.
    if (!m_serialPort->open(QIODevice::ReadWrite)) {
        qWarning().noquote() << name << "打开失败!";
        return false;
    }
    // ReadyRead is queued, so reads run in a later pass, but errorOccurred is direct, so
    // on_portError runs inside the port's notification and only posts the close.
    connect(m_serialPort, &QSerialPort::readyRead, this, &CommunicationComWorker::on_recvMessage, Qt::QueuedConnection);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &CommunicationComWorker::on_portError);
    m_portFailing = false;
    qDebug() << "打开串口成功 CommunicationComWorker::openPort";
    if (m_writeTimer)
        m_writeTimer->stop();
    noteLinkUp();
    if (!m_sendQueue.isEmpty())
        qInfo() << "串口打开, 丢弃未发送的排队请求:" << m_sendQueue.size();
    // Requests queued before the port opened are discarded, not sent on the new line.
    dropAll();
    clearGathered();
    m_sendPermitted = true;
    armSilenceCheck();
    if (m_sendTimer)
        m_sendTimer->start();
    return true;
}

bool CommunicationComWorker::funcSendMessage()
{
    // One frame at most is in flight between being taken and being written.
    if (!isPortOpen() || !m_sendPermitted || m_sendQueue.isEmpty() || m_writing)
        return false;
    if (!headIsWritable(ReplyWaitMs))
        return false;
    m_sendPermitted = false;
    m_writing = m_sendQueue.takeFirst();
    m_pendingFrame = frameOf(m_writing);
    // The sleep blocks this thread, so no tick, read or hand-in is handled during it.
    QThread::msleep(WriteSleepMs);
    // Before on_startThread has created the write timer, the frame is written at once.
    if (!m_writeTimer) {
        writePending();
        return true;
    }
    m_writeTimer->start();
    return true;
}

void CommunicationComWorker::writePending()
{
    m_sendPermitted = true;
    SystemRequest* request = m_writing;
    m_writing = nullptr;
    if (!request)
        return;
    if (!isPortOpen()) {
        // Closed meanwhile: not written, so it keeps its turn.
        m_sendQueue.prepend(request);
        return;
    }
    m_serialPort->write(m_pendingFrame);
    markWritten(request);
}

void CommunicationComWorker::on_timeout()
{
    // ExpireWaiting runs on every 32 ms tick, while sends are tried only every third tick, about
    // every 96 ms.
    expireWaiting();
    if (m_tickCount % 3 == 0)
        funcSendMessage();
    ++m_tickCount;
}

void CommunicationComWorker::on_recvMessage()
{
    if (!isPortOpen())
        return;
    const QByteArray bytes = m_serialPort->readAll();
    if (bytes.isEmpty())
        return;
    // A true result from gather resets the count, so the next tick tries a send at once.
    if (gather(bytes, ReceiveLimit))
        m_tickCount = 0;
}

void CommunicationComWorker::Func_Pack_Check()
{
    completeReplies();
}

void CommunicationComWorker::on_scanPorts()
{
    m_devices = Environment::serialPortNames();
}

void CommunicationComWorker::on_heartFlag()
{
    // Starts the silence check at most once per worker, and only after g_isLinked is set.
    if (g_isLinked && !m_heartFlagUsed) {
        m_heartFlagUsed = true;
        startSilenceCheckNow();
    }
}
