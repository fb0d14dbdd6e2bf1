/*
 * Holds the state every transport worker shares: the send queue, the requests written and waiting
 * for a reply, the owed-reply counts for writes that may still be answered late, and the byte
 * assembler for incoming data. A subclass queues with queueRequest, asks headIsWritable before
 * taking the head, calls markWritten after writing and feeds received bytes to gather. gather
 * splits frames, checks each and matches it by the three-byte key at offsets 3 to 5 to a waiting
 * request, which is then emitted through evt_recvMessage. expireWaiting resends or fails requests
 * whose reply is overdue. A separate silence check emits a lost-link report when two checks in a
 * row pass with no good frame.
 */
#include "CommunicationModule/CommunicationWorker.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/RequestMerge.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>
#include <QIODevice>
#include <QTimer>

#include <cstring>
#include <utility>

CommunicationWorker::CommunicationWorker(QObject* parent)
    : QObject(parent)
{
    // m_clock is the time base for every writtenAt and lastWrite value, so it starts with the
    // worker.
    m_clock.start();
}

CommunicationWorker::~CommunicationWorker()
{
    stopSilenceCheck();
    dropAll();
}

void CommunicationWorker::setSharedStatus(WorkerStatus* shared)
{
    // A null falls back to the worker's own status, so m_status is never null.
    m_status = shared ? shared : &m_ownStatus;
}

QList<QByteArray> CommunicationWorker::queuedFrames() const
{
    QList<QByteArray> frames;
    for (const SystemRequest* request : m_sendQueue)
        frames << frameOf(request);
    return frames;
}

bool CommunicationWorker::isSilenceCheckRunning() const
{
    return m_heartCheckTimer && m_heartCheckTimer->isActive();
}

SystemRequest* CommunicationWorker::makeLostLinkReport()
{
    // Builds a request that is already marked replied, so listeners of evt_recvMessage handle it
    // like any answer; it is never written.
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

bool CommunicationWorker::queueRequest(void* requestData, bool linkUp)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (!request)
        return false;
    const int length = request->sendLength();
    // A frame under 7 bytes or over MaxFrameSize is deleted here, not given back, and the caller
    // sees false.
    if (length < 7 || length > MaxFrameSize) {
        qWarning() << "帧长度无效, 丢弃请求:" << length;
        delete request;
        return false;
    }
    // While the link is up the queue drains, so pruning happens only while it is down.
    if (!linkUp)
        pruneSuperseded(request);
    m_sendQueue.append(request);
    return true;
}

void CommunicationWorker::pruneSuperseded(const SystemRequest* newer)
{
    const RequestData* n = newer->getRequestData();
    const QByteArray frame = frameOf(newer);
    for (auto it = m_sendQueue.begin(); it != m_sendQueue.end();) {
        SystemRequest* old = *it;
        const RequestData* o = old->getRequestData();
        // An older request goes if its bytes are identical, or if it has the same module and
        // function and RequestMerge::supersedes says the newer one replaces it.
        const bool superseded = frameOf(old) == frame
            || (o && n && o->module == n->module && o->function == n->function && RequestMerge::supersedes(*o, *n));
        if (!superseded) {
            ++it;
            continue;
        }
        // Each of the first few is named; then only counted (a slider dragged while the
        // link is down would otherwise flood the log), the count said at the next link.
        if (++m_supersededWhileDown <= SupersededNamedInLog) {
            qInfo().noquote() << QStringLiteral("链路未连接, 丢弃被新请求取代的排队请求: id %1 kind %2 帧 %3")
                                     .arg(o ? o->id : -1)
                                     .arg(o ? o->kind : -1)
                                     .arg(QString::fromLatin1(frameOf(old).left(DeviceFrame::HeaderSize).toHex(' ')));
        }
        delete old;
        // erase returns the next position, so the walk continues without skipping.
        it = m_sendQueue.erase(it);
    }
}

void CommunicationWorker::noteLinkUp()
{
    if (m_supersededWhileDown > SupersededNamedInLog)
        qInfo() << "链路未连接期间共丢弃被取代的排队请求:" << m_supersededWhileDown;
    // Reset so that the next outage counts from zero.
    m_supersededWhileDown = 0;
}

void CommunicationWorker::dropQueued()
{
    // Deleted, not given back: no evt_recvMessage is emitted for these.
    qDeleteAll(m_sendQueue);
    m_sendQueue.clear();
}

void CommunicationWorker::dropWaiting()
{
    for (const Waiting& w : qAsConst(m_waitingReply))
        delete w.request;
    m_waitingReply.clear();
    // Owed counts go too, so every reply key is free again at once.
    m_owed.clear();
}

void CommunicationWorker::dropAll()
{
    dropQueued();
    dropWaiting();
    // m_writing is owned here as well: a request taken for writing but not yet written is deleted
    // with the rest.
    delete m_writing;
    m_writing = nullptr;
}

bool CommunicationWorker::isWaitingForReply(int waitMs) const
{
    const qint64 now = m_clock.elapsed();
    for (const Waiting& w : m_waitingReply) {
        // True while any write is younger than waitMs; with waitMs 250, a write 100 ms ago holds
        // the head back another 150 ms.
        if (now - w.writtenAt < waitMs)
            return true;
    }
    return false;
}

void CommunicationWorker::expireWaiting()
{
    const qint64 now = m_clock.elapsed();
    const int timeoutMs = ReplyPolicy::replyTimeoutMs();
    QList<SystemRequest*> again;
    QList<SystemRequest*> failed;
    for (auto it = m_waitingReply.begin(); it != m_waitingReply.end();) {
        // A request waiting at most replyTimeoutMs is left alone.
        if (now - it->writtenAt <= timeoutMs) {
            ++it;
            continue;
        }
        SystemRequest* request = it->request;
        const qint64 writtenAt = it->writtenAt;
        it = m_waitingReply.erase(it);
        const QString head = QString::fromLatin1(frameOf(request).left(DeviceFrame::HeaderSize).toHex(' '));
        // Resent while it has sends left; maxSends bounds how many times one request is written.
        if (request->getSendCount() < request->maxSends()) {
            qWarning().noquote()
                << QStringLiteral("无应答, 重发: %1 (第 %2 次)").arg(head).arg(request->getSendCount());
            again.append(request);
        } else {
            qWarning().noquote()
                << QStringLiteral("无应答, 放弃: %1 (已发 %2 次)").arg(head).arg(request->getSendCount());
            // Each of its writes may still be answered late.
            addOwed(request, request->getSendCount(), writtenAt);
            failed.append(request);
        }
    }
    // Written again before anything newer, in their own order.
    for (int i = again.size() - 1; i >= 0; --i)
        m_sendQueue.prepend(again.at(i));
    // Failures are emitted only after the walk, so no listener runs while m_waitingReply is being
    // changed.
    for (SystemRequest* request : qAsConst(failed)) {
        request->setStatus(SystemRequest::COMMUNICATION_ERROR_TIMEOUT);
        emit evt_recvMessage(request);
    }
}

quint32 CommunicationWorker::replyKey(const uint8_t* frame)
{
    // Bytes 3, 4 and 5 form the key; a request and its reply match when these agree.
    return quint32(frame[3]) << 16 | quint32(frame[4]) << 8 | quint32(frame[5]);
}

bool CommunicationWorker::keyIsFree(quint32 key)
{
    // A key is busy while a waiting request uses it or while owed late replies may still come; an
    // owed entry past its window is removed here.
    if (matchWaiting(key) >= 0)
        return false;
    const auto owed = m_owed.find(key);
    if (owed == m_owed.end())
        return true;
    if (owedMayStillCome(*owed, m_clock.elapsed()))
        return false;
    m_owed.erase(owed);
    return true;
}

bool CommunicationWorker::owedMayStillCome(const Owed& owed, qint64 now) const
{
    const qint64 timeoutMs = ReplyPolicy::replyTimeoutMs();
    // The window after the last write is the timeout plus the larger of the timeout and the
    // slowest answer seen; with a 1000 ms timeout and a slowest answer of 1500 ms, late replies
    // are expected for 2500 ms.
    return owed.count > 0 && now < owed.lastWrite + timeoutMs + qMax(timeoutMs, m_slowestAnswerMs);
}

void CommunicationWorker::addOwed(const SystemRequest* request, int count, qint64 lastWrite)
{
    // Nothing is owed for a request written once and answered: its count is 1 - 1 = 0.
    if (count <= 0)
        return;
    Owed& owed = m_owed[replyKey(request->sendBuffer())];
    owed.count += count;
    // Counts for the same key add up, and the window runs from the latest write.
    owed.lastWrite = qMax(owed.lastWrite, lastWrite);
}

bool CommunicationWorker::takeOwed(quint32 key)
{
    const auto owed = m_owed.find(key);
    if (owed == m_owed.end())
        return false;
    const qint64 now = m_clock.elapsed();
    if (!owedMayStillCome(*owed, now)) {
        m_owed.erase(owed);
        return false;
    }
    // A late answer lengthens the window later owed replies are given.
    m_slowestAnswerMs = qMax(m_slowestAnswerMs, now - owed->lastWrite);
    // Each late reply uses up one owed count; the entry goes at zero.
    if (--owed->count <= 0)
        m_owed.erase(owed);
    return true;
}

bool CommunicationWorker::headIsWritable(int waitMs)
{
    // Overdue requests go back to the queue's head first, so a resend is the head checked here.
    expireWaiting();
    if (m_sendQueue.isEmpty() || isWaitingForReply(waitMs))
        return false;
    // The head waits while its key is in use, so each reply can match only one request.
    return keyIsFree(replyKey(m_sendQueue.first()->sendBuffer()));
}

QByteArray CommunicationWorker::frameOf(const SystemRequest* request)
{
    const int length = request->sendLength();
    // An invalid length gives an empty frame rather than a read past the buffer.
    if (length <= 0 || length > MaxFrameSize)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(request->sendBuffer()), length);
}

bool CommunicationWorker::partialIsStale() const
{
    // A partial frame older than StalePartialMs is treated as broken; gather discards it before
    // adding new bytes.
    return m_lastBytes.isValid() && m_lastBytes.elapsed() > StalePartialMs;
}

void CommunicationWorker::markWritten(SystemRequest* request)
{
    countWrite();
    request->addSendCount();
    request->noteWritten();
    // The reply wait counts from here, after the write.
    m_waitingReply.append({ request, m_clock.elapsed() });
}

void CommunicationWorker::writeBeforeClose(QIODevice* device, SystemRequest* request)
{
    const QByteArray frame = frameOf(request);
    if (!device || !device->isOpen() || frame.isEmpty())
        return;
    device->write(frame);
    countWrite();
    request->addSendCount();
    request->noteWritten();
    // Each wait returns once some bytes have left; wait until all have.
    QElapsedTimer waited;
    waited.start();
    // The total wait is bounded by FlushBeforeCloseMs; each wait gets only what remains of it.
    while (device->bytesToWrite() > 0 && waited.elapsed() < FlushBeforeCloseMs) {
        if (!device->waitForBytesWritten(FlushBeforeCloseMs - int(waited.elapsed())))
            break;
    }
}

void CommunicationWorker::giveBackClosed(SystemRequest* request)
{
    request->setStatus(SystemRequest::StatusClosed);
    emit evt_recvMessage(request);
}

bool CommunicationWorker::gather(const QByteArray& bytes, int limit)
{
    m_largestRead = qMax(m_largestRead, int(bytes.size()));
    if (partialIsStale())
        m_assembler.clear();
    const int gathered = m_assembler.pendingBytes();
    // An overflow discards the partial input and the new bytes: 900 gathered plus a 200-byte read
    // against a limit of 1024 drops all 1100.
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

bool CommunicationWorker::fits(const SystemRequest* request, quint32 key, int frameLength)
{
    if (replyKey(request->sendBuffer()) != key)
        return false;
    const int expected = request->expectedReplyLength();
    // A length mismatch rules a request out only when both the frame length and its expected reply
    // length are above 0.
    return frameLength <= 0 || expected <= 0 || expected == frameLength;
}

int CommunicationWorker::matchWaiting(quint32 key, int frameLength) const
{
    for (int i = 0; i < m_waitingReply.size(); ++i) {
        if (fits(m_waitingReply.at(i).request, key, frameLength))
            return i;
    }
    return -1;
}

SystemRequest* CommunicationWorker::takeAnsweredResend(quint32 key, int frameLength)
{
    // The head of the queue first: it may be on its way out already.
    if (m_writing && m_writing->getSendCount() > 0 && fits(m_writing, key, frameLength) && canCallOffWrite())
        return std::exchange(m_writing, nullptr);
    for (int i = 0; i < m_sendQueue.size(); ++i) {
        const SystemRequest* request = m_sendQueue.at(i);
        if (request->getSendCount() > 0 && fits(request, key, frameLength))
            return m_sendQueue.takeAt(i);
    }
    return nullptr;
}

void CommunicationWorker::completeReplies()
{
    expireWaiting();
    QByteArray frame;
    while (m_assembler.takeFrame(&frame))
        takeFrame(frame);
}

void CommunicationWorker::takeFrame(const QByteArray& frame)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
    if (!isCompleteFrame(bytes, frame.size()))
        return;
    // The last byte is checked against DeviceFrame::checkByte with payload = size - 7; a 12-byte
    // frame gives a payload of 5.
    const int payload = frame.size() - 7;
    if (bytes[frame.size() - 1] != DeviceFrame::checkByte(bytes, payload)) {
        // The payload may carry a password: only the header and the length are logged.
        qWarning().noquote() << QStringLiteral("校验字节错误, 丢弃帧: %1 (%2 字节)")
                                    .arg(QString::fromLatin1(frame.left(DeviceFrame::HeaderSize).toHex(' ')))
                                    .arg(frame.size());
        return;
    }
    // Any frame that passes the check counts as heard, for the status and the silence check,
    // whether or not it matches a request.
    setReceived();
    const quint32 key = replyKey(bytes);
    const int index = matchWaiting(key, frame.size());
    // With no waiting match, a queued or in-progress resend with the same key takes the answer and
    // leaves the queue.
    if (SystemRequest* request = index < 0 ? takeAnsweredResend(key, frame.size()) : nullptr) {
        // Answered late, after its time-out and before it went out again: it is answered,
        // and its last write (about a reply wait ago) may still be answered too.
        addOwed(request, request->getSendCount() - 1, m_clock.elapsed() - ReplyPolicy::replyTimeoutMs());
        request->setRecvData(bytes, frame.size());
        request->setStatus(SystemRequest::StatusReplied);
        emit evt_recvMessage(request);
        return;
    }
    if (index < 0) {
        const QString head = QString::fromLatin1(frame.left(DeviceFrame::HeaderSize).toHex(' '));
        // A reply owed to an earlier write is used up and dropped, so it is never taken as a newer
        // request's answer.
        if (takeOwed(key)) {
            qDebug().noquote() << QStringLiteral("迟到的应答, 丢弃: %1 (%2 字节)").arg(head).arg(frame.size());
            return;
        }
        qDebug() << " m_requestData == nullptr";
        qDebug().noquote() << QStringLiteral("无请求等待此帧, 丢弃: %1 (%2 字节)").arg(head).arg(frame.size());
        return;
    }
    const Waiting answered = m_waitingReply.takeAt(index);
    SystemRequest* request = answered.request;
    // The slowest answer seen so far lengthens how long owed replies are expected.
    m_slowestAnswerMs = qMax(m_slowestAnswerMs, m_clock.elapsed() - answered.writtenAt);
    // Which write this answers is unknown: the other writes may still be answered.
    addOwed(request, request->getSendCount() - 1, answered.writtenAt);
    request->setRecvData(bytes, frame.size());
    request->setStatus(SystemRequest::StatusReplied);
    emit evt_recvMessage(request);
}

void CommunicationWorker::setReceived()
{
    m_status->status = CommunicationStatusReceived;
    g_isOnline = true;
    // State 1 tells on_Listen_Heart that a good frame arrived since its last check.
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
    m_heartCheckTimer->setInterval(LinkTiming::ms(SilenceCheckMs));
    connect(
        m_heartCheckTimer.get(), &QTimer::timeout, this, &CommunicationWorker::on_Listen_Heart, Qt::QueuedConnection);
    m_heartStartTimer = std::make_unique<QTimer>();
    m_heartStartTimer->setSingleShot(true);
    m_heartStartTimer->setTimerType(Qt::CoarseTimer);
    m_heartStartTimer->setInterval(LinkTiming::ms(SilenceStartMs));
    connect(m_heartStartTimer.get(), &QTimer::timeout, this, &CommunicationWorker::startSilenceCheckNow);
}

void CommunicationWorker::armSilenceCheck()
{
    createSilenceTimers();
    m_heardState = 1;
    // Starts fresh: the first check after SilenceStartMs sees state 1, so it cannot report a loss.
    m_silentCount = 0;
    m_heartStartTimer->start(LinkTiming::ms(SilenceStartMs));
}

void CommunicationWorker::startSilenceCheckNow()
{
    createSilenceTimers();
    m_heartCheckTimer->start(LinkTiming::ms(SilenceCheckMs));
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
    // Each check sets the state to 2 and a good frame sets it back to 1; two checks in a row that
    // find 2 report the link lost, the first raising m_silentCount to 1 and the second to 2.
    if (m_heardState != 2) {
        m_silentCount = 0;
    } else if (++m_silentCount >= 2) {
        m_silentCount = 0;
        SystemRequest* report = makeLostLinkReport();
        qDebug().noquote() << QStringLiteral(" %1::on_Listen_Heart() TimeOut >= 2").arg(metaObject()->className());
        emit evt_recvMessage(report);
        g_isOnline = false;
        // The check stops after reporting; only armSilenceCheck or startSilenceCheckNow starts it
        // again.
        m_heartCheckTimer->stop();
    }
    m_heardState = 2;
}
