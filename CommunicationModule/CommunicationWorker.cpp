#include "CommunicationModule/CommunicationWorker.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>
#include <QTimer>

#include <cstring>

CommunicationWorker::CommunicationWorker(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

CommunicationWorker::~CommunicationWorker()
{
    stopSilenceCheck();
    dropAll();
}

void CommunicationWorker::setSharedStatus(WorkerStatus* shared)
{
    m_status = shared ? shared : &m_ownStatus;
}

bool CommunicationWorker::isSilenceCheckRunning() const
{
    return m_heartCheckTimer && m_heartCheckTimer->isActive();
}

SystemRequest* CommunicationWorker::makeLostLinkReport()
{
    auto* data = new RequestData(5, 649, RequestData::Write);
    data->setI16(0, 2);
    auto* report = new SystemRequest;
    report->setRequestData(data);
    report->setDelay(0);
    report->setStatus(SystemRequest::StatusReplied);
    const uint8_t reply[2] = { 0x11, 0x11 };
    report->setRecvData(reply, 2);
    return report;
}

bool CommunicationWorker::queueRequest(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (!request)
        return false;
    const int length = request->sendLength();
    if (length < 7 || length > MaxFrameSize) {
        qWarning() << "帧长度无效, 丢弃请求:" << length;
        delete request;
        return false;
    }
    m_sendQueue.append(request);
    return true;
}

void CommunicationWorker::dropQueued()
{
    qDeleteAll(m_sendQueue);
    m_sendQueue.clear();
}

void CommunicationWorker::dropWaiting()
{
    for (const Waiting& w : qAsConst(m_waitingReply))
        delete w.request;
    m_waitingReply.clear();
}

void CommunicationWorker::dropAll()
{
    dropQueued();
    dropWaiting();
    delete m_writing;
    m_writing = nullptr;
}

bool CommunicationWorker::isWaitingForReply(int waitMs) const
{
    const qint64 now = m_clock.elapsed();
    for (const Waiting& w : m_waitingReply) {
        if (now - w.writtenAt < waitMs)
            return true;
    }
    return false;
}

void CommunicationWorker::expireWaiting()
{
    const qint64 now = m_clock.elapsed();
    while (!m_waitingReply.isEmpty() && now - m_waitingReply.first().writtenAt > ReplyTimeoutMs)
        delete m_waitingReply.takeFirst().request;
}

QByteArray CommunicationWorker::frameOf(const SystemRequest* request)
{
    const int length = request->sendLength();
    if (length <= 0 || length > MaxFrameSize)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), length);
}

bool CommunicationWorker::partialIsStale() const
{
    return m_lastBytes.isValid() && m_lastBytes.elapsed() > StalePartialMs;
}

void CommunicationWorker::markWritten(SystemRequest* request)
{
    expireWaiting();
    request->addSendCount();
    m_waitingReply.append({ request, m_clock.elapsed() });
}

bool CommunicationWorker::gather(const QByteArray& bytes, int limit)
{
    if (partialIsStale())
        m_assembler.clear();
    const int gathered = m_assembler.pendingBytes();
    if (gathered + bytes.size() > limit) {
        qWarning() << "接收缓冲区将溢出, 丢弃数据";
        qWarning() << "m_BufferSize size--------" << gathered;
        qWarning() << "array size--------" << bytes.size();
        m_assembler.clear();
        m_lastBytes.start();
        return false;
    }
    m_assembler.append(bytes);
    m_lastBytes.start();
    completeReplies();
    return true;
}

int CommunicationWorker::matchWaiting(const QByteArray& frame) const
{
    for (int i = 0; i < m_waitingReply.size(); ++i) {
        const uint8_t* sent = m_waitingReply.at(i).request->sendBuffer();
        if (std::memcmp(sent + 3, frame.constData() + 3, 3) == 0)
            return i;
    }
    return 0;
}

void CommunicationWorker::completeReplies()
{
    expireWaiting();
    QByteArray frame;
    while (m_assembler.takeFrame(&frame)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
        if (!isCompleteFrame(bytes, frame.size()))
            continue;
        if (m_waitingReply.isEmpty()) {
            qDebug() << " m_requestData == nullptr";
            continue;
        }
        // Units answer in order: the requests before the one answered lost their replies.
        const int index = matchWaiting(frame);
        for (int i = 0; i < index; ++i)
            delete m_waitingReply.takeFirst().request;
        SystemRequest* request = m_waitingReply.takeFirst().request;
        request->setRecvData(bytes, frame.size());
        request->setStatus(SystemRequest::StatusReplied);
        emit evt_recvMessage(request);
    }
}

void CommunicationWorker::setReceived()
{
    m_status->status = CommunicationStatusReceived;
    g_isOnline = true;
    m_heardState = 1;
}

void CommunicationWorker::setInitFlag(bool open)
{
    m_status->initFlag = open;
}

CommunicationStatus CommunicationWorker::sharedStatus() const
{
    return static_cast<CommunicationStatus>(m_status->status.load());
}

bool CommunicationWorker::sharedInitFlag() const
{
    return m_status->initFlag.load();
}

void CommunicationWorker::createSilenceTimers()
{
    if (m_heartCheckTimer)
        return;
    m_heartCheckTimer = std::make_unique<QTimer>();
    m_heartCheckTimer->setInterval(SilenceCheckMs);
    connect(
        m_heartCheckTimer.get(), &QTimer::timeout, this, &CommunicationWorker::on_Listen_Heart, Qt::QueuedConnection);
    m_heartStartTimer = std::make_unique<QTimer>();
    m_heartStartTimer->setSingleShot(true);
    m_heartStartTimer->setTimerType(Qt::CoarseTimer);
    m_heartStartTimer->setInterval(SilenceStartMs);
    connect(m_heartStartTimer.get(), &QTimer::timeout, this, &CommunicationWorker::startSilenceCheckNow);
}

void CommunicationWorker::armSilenceCheck()
{
    createSilenceTimers();
    m_heardState = 1;
    m_silentCount = 0;
    m_heartStartTimer->start();
}

void CommunicationWorker::startSilenceCheckNow()
{
    createSilenceTimers();
    m_heartCheckTimer->start();
    on_Listen_Heart(); // the first check runs at the start
}

void CommunicationWorker::stopSilenceCheck()
{
    if (m_heartStartTimer)
        m_heartStartTimer->stop();
    if (m_heartCheckTimer)
        m_heartCheckTimer->stop();
}

void CommunicationWorker::on_Listen_Heart()
{
    if (!isSilenceCheckRunning())
        return; // a check posted before the timer was stopped
    if (m_heardState != 2) {
        m_silentCount = 0;
    } else if (++m_silentCount >= 2) {
        m_silentCount = 0;
        SystemRequest* report = makeLostLinkReport();
        qDebug().noquote() << QStringLiteral(" %1::on_Listen_Heart() TimeOut >= 2").arg(metaObject()->className());
        emit evt_recvMessage(report);
        g_isOnline = false;
        m_heartCheckTimer->stop();
    }
    m_heardState = 2;
}
