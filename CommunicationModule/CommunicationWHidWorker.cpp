/*
 * Drives a HID device from the worker's thread together with two pooled loops. The worker's thread
 * owns the queue: trySend, run by the tick and after each hand-in, write and reply, moves the
 * writable head into m_writing and into a one-frame outbox under m_ioMutex. The send loop takes
 * the outbox, writes one report, posts on_reportWritten back and waits for the receive loop to
 * finish its turn. The receive loop reads for a window after each write, and while a reply is
 * expected, and posts any reply to on_replyRead, which feeds the base class's matching. The device
 * is held by shared_ptr, so a loop inside a report call keeps it alive after closeDevice.
 */
#include "CommunicationModule/CommunicationWHidWorker.h"

#include "CommunicationModule/ConnectionInfo.h"
#include "CommunicationModule/HidBackend.h"
#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/SystemRequest.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstring>

// Global, so counts left by an earlier worker outlive it; on_startThread drains both before its
// loops start.
QSemaphore t_sendSem(0);
QSemaphore t_recvSem(0);

namespace {

constexpr int SemaphoreSliceMs = 50;

} // namespace

CommunicationWHidWorker::CommunicationWHidWorker(QObject* parent)
    : CommunicationWorker(parent)
{
    // Both loops run for the worker's whole life: they get threads of their own.
    m_pool.setMaxThreadCount(2);
    m_pool.setExpiryTimeout(-1);
}

CommunicationWHidWorker::~CommunicationWHidWorker()
{
    stopLoops();
    if (m_tickTimer)
        m_tickTimer->stop();
    dropAll();
    closeDevice();
}

void CommunicationWHidWorker::stopLoops()
{
    // Neither loop is running, or neither ever started: there is nothing to wake or wait for.
    if (m_sendFinished && m_recvFinished)
        return;
    m_sendRunning = false;
    m_recvRunning = false;
    // Without this release the send loop still stops, after at most one SemaphoreSliceMs (50 ms)
    // wait.
    t_recvSem.release(); // a send loop waiting for its turn wakes up
    // Blocks the worker's thread until both loops have returned.
    m_pool.waitForDone();
    qDebug() << "alll thread quit";
}

bool CommunicationWHidWorker::getCommunicationInitFlag()
{
    qDebug() << "CommunicationWHidWorker::getCommunicationInitFlag";
    return m_open;
}

CommunicationStatus CommunicationWHidWorker::getCommunicationStatus()
{
    return sharedStatus();
}

std::shared_ptr<HidConnection> CommunicationWHidWorker::device() const
{
    // Copied under the lock: the caller's reference keeps the connection alive even if closeDevice
    // swaps it out meanwhile.
    std::lock_guard<std::mutex> lock(m_ioMutex);
    return m_device;
}

void CommunicationWHidWorker::on_startThread()
{
    // The tick timer marks that the loops were started; a second call does nothing.
    if (m_tickTimer)
        return;
    // Counts left from a stopped pair of loops are taken away, so the new loops start without a
    // pending turn.
    const int sendHeld = t_sendSem.available();
    t_sendSem.tryAcquire(sendHeld);
    const int recvHeld = t_recvSem.available();
    t_recvSem.tryAcquire(recvHeld);
    qDebug() << "t_sendSem" << sendHeld;
    qDebug() << "t_recvSem" << recvHeld;

    m_tickTimer = std::make_unique<QTimer>();
    m_tickTimer->setInterval(TickMs);
    connect(m_tickTimer.get(), &QTimer::timeout, this, &CommunicationWHidWorker::trySend);
    m_tickTimer->start();

    m_sendRunning = true;
    m_recvRunning = true;
    m_sendFinished = false;
    m_recvFinished = false;
    m_pool.start([this] { threadFuncSend(); });
    m_pool.start([this] { threadFuncRecv(); });
}

void CommunicationWHidWorker::on_sendPacket(void* requestData)
{
    auto* request = static_cast<SystemRequest*>(requestData);
    if (request && request->closesTransport()) {
        writeAndClose(request);
        return;
    }
    // queueRequest prunes superseded entries only while the device is not open.
    if (queueRequest(requestData, m_open))
        trySend();
}

// The link-control write before a close: written now, then the device closes.
void CommunicationWHidWorker::writeAndClose(SystemRequest* request)
{
    const QByteArray frame = frameOf(request);
    const std::shared_ptr<HidConnection> target = device();
    // Written only when the device is open and the frame fits after the report-id byte, at most
    // 256 bytes; the report is always the full 257 bytes, zero-padded.
    if (m_open && target && !frame.isEmpty() && frame.size() <= MaxFrameInReport) {
        uint8_t report[ReportSize] = {};
        std::memcpy(report + 1, frame.constData(), size_t(frame.size()));
        // A short or failed write is only logged; it still counts as a send.
        if (target->writeOutputReport(report, ReportSize) != ReportSize)
            qWarning() << "HID 输出报告写入失败";
        countWrite();
        request->addSendCount();
    }
    on_closeCommunication();
    giveBackClosed(request);
}

void CommunicationWHidWorker::on_changeCommunicationInfo(void* info)
{
    qDebug() << "on_changeCommunicationInfo";
    // The record is owned here and deleted on every return path, including the wrong-kind one.
    std::unique_ptr<ConnectionInfo> record(static_cast<ConnectionInfo*>(info));
    if (!record)
        return;
    if (record->kind != ConnectionInfo::Hid) {
        qWarning() << "HID 连接信息无效";
        return;
    }
    // Closing first puts an unwritten m_writing back at the queue's head, so it is given back with
    // the rest.
    closeDevice();
    // Whatever was queued for the device before is given back discarded.
    const QList<SystemRequest*> queued = m_sendQueue;
    m_sendQueue.clear();
    // Unlike dropQueued, these requests are not deleted; each is emitted with status discarded.
    for (SystemRequest* request : queued) {
        request->setStatus(SystemRequest::StatusDiscarded);
        emit evt_recvMessage(request);
    }
    dropWaiting();
    clearGathered();
    m_vendorId = record->vendorId;
    m_productId = record->productId;
    m_deviceIndex = record->deviceIndex;
    scanPorts();
}

bool CommunicationWHidWorker::scanPorts()
{
    m_scanState = 0;
    // passOver is the number of matches to skip: with deviceIndex 1, the first matching interface
    // that opens is dropped again and the second one is kept.
    int passOver = m_deviceIndex;
    const QList<HidInterfaceInfo> interfaces = HidBackend::instance()->enumerate();
    for (const HidInterfaceInfo& info : interfaces) {
        if (info.vendorId != m_vendorId || info.productId != m_productId)
            continue;
        std::unique_ptr<HidConnection> opened = HidBackend::instance()->open(info.path);
        // An interface that fails to open does not count toward deviceIndex.
        if (!opened) {
            qDebug() << "m_hCom open failed";
            continue;
        }
        qDebug().noquote() << QString::asprintf("find %04X %04X", m_vendorId, m_productId);
        m_scanState = 1;
        qDebug() << "m_index = " << passOver;
        if (passOver == 0) {
            qDebug() << "connect success";
            {
                std::lock_guard<std::mutex> lock(m_ioMutex);
                m_device = std::move(opened);
                // Cleared so that an outbox staged for the old device is never written to this
                // one.
                m_outboxFull = false;
            }
            m_open = true;
            setInitFlag(true);
            noteLinkUp();
            // Requests queued while the device was closed start going out at once.
            trySend();
            return true;
        }
        --passOver;
    }
    qDebug() << "222***222";
    // Set whenever the scan ends without the wanted match, even after passing over interfaces that
    // opened and set the state to 1.
    m_scanState = 3;
    return false;
}

void CommunicationWHidWorker::closeDevice()
{
    m_open = false;
    // Clearing m_expectReply stops the receive loop's late-reply reads.
    m_expectReply = false;
    setInitFlag(false);
    std::shared_ptr<HidConnection> closing;
    {
        std::lock_guard<std::mutex> lock(m_ioMutex);
        // Swapped out under the lock, which is the only way the loops read m_device.
        closing.swap(m_device);
        m_outboxFull = false;
    }
    if (closing)
        qDebug() << "当前HID通讯中，关闭HANDLE";
    // A loop still inside a report call holds its own reference; the handle closes after it.
    if (m_writing) {
        m_sendQueue.prepend(m_writing); // never written: it keeps its turn
        m_writing = nullptr;
    }
}

void CommunicationWHidWorker::on_closeCommunication()
{
    qDebug() << "CommunicationWHidWorker::on_closeCommunication";
    m_scanState = 0;
    closeDevice();
    dropWaiting();
    clearGathered();
    g_isOnline = false;
}

void CommunicationWHidWorker::on_clearQueuedData()
{
    qDebug() << "CommunicationWHidWorker::on_clearQueuedData";
    dropQueued();
}

void CommunicationWHidWorker::trySend()
{
    expireWaiting();
    // Refreshed on each pass, so the receive loop knows whether a late reply may still come
    // between its windows.
    m_expectReply = waitingCount() > 0;
    // One report is in flight at a time: the next is staged only after on_reportWritten clears
    // m_writing.
    if (!m_open || m_writing)
        return;
    while (headIsWritable(ReplyWaitMs)) {
        SystemRequest* request = m_sendQueue.takeFirst();
        const QByteArray frame = frameOf(request);
        // A frame over 256 bytes cannot fit in one report; it is given back discarded and the loop
        // tries the new head.
        if (frame.size() > MaxFrameInReport) {
            qWarning() << "帧长度超过 HID 报告, 丢弃请求:" << frame.size();
            request->setStatus(SystemRequest::StatusDiscarded);
            emit evt_recvMessage(request);
            continue;
        }
        m_writing = request;
        // m_writing is set before the outbox is filled; the send loop, polling every LoopSleepMs,
        // takes the frame and clears m_outboxFull, so each staged frame is written once.
        std::lock_guard<std::mutex> lock(m_ioMutex);
        m_outbox = frame;
        // The delay is clamped to 0 to 2000 ms and slept by the send loop, so the worker's thread
        // is not blocked.
        m_outboxDelay = qBound(0, request->getDelay(), 2000);
        m_outboxFull = true;
        return;
    }
}

void CommunicationWHidWorker::on_reportWritten(bool ok)
{
    SystemRequest* request = m_writing;
    m_writing = nullptr;
    if (!request)
        return;
    if (!ok)
        qWarning() << "HID 输出报告写入失败";
    // A failed write is one that gets no answer.
    markWritten(request);
    // Set even after a failed write, so the receive loop keeps looking for a reply.
    m_expectReply = true;
    trySend();
}

void CommunicationWHidWorker::on_replyRead(const QByteArray& reply)
{
    gather(reply, ReceiveLimit);
    // A reply may free a reply key, so the next head is tried at once.
    trySend();
}

void CommunicationWHidWorker::threadFuncSend()
{
    while (m_sendRunning) {
        QThread::msleep(LoopSleepMs);
        if (!m_open)
            continue;
        QByteArray frame;
        int delay = 0;
        std::shared_ptr<HidConnection> target;
        {
            std::lock_guard<std::mutex> lock(m_ioMutex);
            if (!m_outboxFull)
                continue;
            frame = m_outbox;
            delay = m_outboxDelay;
            // A local copy of the device pointer keeps the connection alive through the write even
            // if closeDevice runs meanwhile.
            target = m_device;
            m_outboxFull = false;
        }
        uint8_t report[ReportSize] = {};
        // Byte 0 stays 0 as the report id and the frame starts at byte 1; trySend has already kept
        // frames to at most 256 bytes.
        std::memcpy(report + 1, frame.constData(), size_t(frame.size()));
        if (delay > 0)
            QThread::msleep(static_cast<unsigned long>(delay));
        const bool ok = target && target->writeOutputReport(report, ReportSize) == ReportSize;
        QMetaObject::invokeMethod(
            this, [this, ok] { on_reportWritten(ok); }, Qt::QueuedConnection);
        // Hands the receive loop its read window, then waits for t_recvSem, released when that
        // window ends, before taking another frame; the wait is sliced so stopLoops can end it.
        t_sendSem.release();
        while (m_sendRunning && !t_recvSem.tryAcquire(1, SemaphoreSliceMs)) { }
    }
    m_sendFinished = true;
}

void CommunicationWHidWorker::threadFuncRecv()
{
    while (m_recvRunning) {
        QThread::msleep(LoopSleepMs);
        // A t_sendSem count means a report was just written: read for up to ReadWindowMs (100 ms),
        // then give the turn back.
        if (m_open && t_sendSem.tryAcquire()) {
            readWindow(device(), ReadWindowMs);
            t_recvSem.release();
        } else if (m_open && m_expectReply) {
            // A reply later than its window is still read.
            readWindow(device(), 0);
        }
        QThread::msleep(ReceivePauseMs);
    }
    m_recvFinished = true;
}

void CommunicationWHidWorker::readWindow(const std::shared_ptr<HidConnection>& target, int windowMs)
{
    if (!target)
        return;
    QElapsedTimer clock;
    clock.start();
    // do-while: a window of 0 makes exactly one read; a positive window retries every ReadRetryMs
    // until a reply arrives or the window ends.
    do {
        uint8_t report[ReportSize] = {};
        const int got = target->getInputReport(report, ReportSize);
        QByteArray reply;
        // A report of fewer than 3 bytes yields an empty reply, which is not posted; reading goes
        // on.
        if (got > 0 && replyOf(report, got, &reply)) {
            if (!reply.isEmpty()) {
                QMetaObject::invokeMethod(
                    this, [this, reply] { on_replyRead(reply); }, Qt::QueuedConnection);
                // Only the first reply in a window is posted; the window ends with it.
                return;
            }
        } else if (got > 0) {
            // A report whose length field is invalid also ends the window.
            qWarning() << "HID 应答长度无效:" << RecordView(report, got).u16(1);
            return;
        }
        if (windowMs > 0)
            QThread::msleep(ReadRetryMs);
    } while (m_recvRunning && clock.elapsed() < windowMs);
}

bool CommunicationWHidWorker::replyOf(const uint8_t* report, int received, QByteArray* reply)
{
    // Too short to hold the length field: true with an empty reply if anything arrived, false if
    // nothing did.
    if (received < 3) {
        reply->clear();
        return received > 0; // nothing in it
    }
    // The 16-bit value at offset 1 is the reply length; a length of 10 with 257 bytes received
    // gives report bytes 3 to 12.
    const int length = RecordView(report, received).u16(1);
    // Rejects a length over MaxReplyLength (254) or longer than the bytes received after the
    // three-byte header.
    if (length > MaxReplyLength || length > received - 3)
        return false;
    *reply = QByteArray(reinterpret_cast<const char*>(report + 3), length);
    return true;
}
