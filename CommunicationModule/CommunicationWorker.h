#pragma once

#include "CommunicationModule/DeviceFrame.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

class QIODevice;
class QTimer;
class SystemRequest;

// The transport type number.
enum CommunicationMode : int {
    CommunicationModeNone = 0,
    CommunicationModeCom = 4, // serial port
    CommunicationModeTcp = 5, // TCP connection
};

// What a worker has received: 0 nothing since it was created, 1 data at least once.
enum CommunicationStatus : int {
    CommunicationStatusNone = 0,
    CommunicationStatusReceived = 1,
};

// The values of a worker that other threads read. The communication executor owns
// one and lends it to each worker it creates, so a reader never touches a worker
// that its thread may be deleting.
struct WorkerStatus
{
    std::atomic<int> status { CommunicationStatusNone };
    std::atomic<bool> initFlag { false };

    void reset()
    {
        status = CommunicationStatusNone;
        initFlag = false;
    }
};

// Base of the transport workers. A worker lives in its own thread; everything below
// runs there. It owns each SystemRequest from on_sendPacket until it gives it back
// through evt_recvMessage, and deletes those it drops.
//
// Reply matching: a request taken off the queue is written and then waits for its
// reply. A received frame whose check byte is wrong is dropped. A good frame goes to
// the waiting request with the same command and register address (and the length the
// request expects, when it names one), and to no other: a frame nobody waits for is
// dropped. So that this match is never ambiguous, a request is written only while no
// request with the same command and address waits (the queue keeps its order: a request
// that must wait holds back those behind it). A request whose reply has not come within
// the reply time-out, counted from its write, is written again, up to its maxSends(),
// and then given back with COMMUNICATION_ERROR_TIMEOUT. An answer that comes after the
// time-out, before the request went out again, is its answer: the request leaves the
// queue, or the write it was taken off the queue for is called off. Every write of a
// request that got no answer of its own (the resent ones, the unanswered ones) may
// still be answered late: its address stays quiet until each such answer came and was
// dropped, or until one can no longer come (the time-out and then the longer of the
// time-out and the slowest answer seen, after the last write).
//
// Only good frames count as hearing the unit: they set the status, g_isOnline and the
// silence check's heard state.
class CommunicationWorker : public QObject
{
    Q_OBJECT
public:
    explicit CommunicationWorker(QObject* parent = nullptr);
    ~CommunicationWorker() override;

    virtual bool getCommunicationInitFlag() = 0;
    virtual CommunicationStatus getCommunicationStatus() = 0;

    // Called before the worker moves to its thread; the block outlives the worker.
    void setSharedStatus(WorkerStatus* shared);

    // Worker thread only (tests and diagnostics).
    int queuedCount() const { return m_sendQueue.size(); }
    QList<QByteArray> queuedFrames() const;
    int waitingCount() const { return m_waitingReply.size(); }
    int bufferSize() const { return m_assembler.pendingBytes(); }
    int largestRead() const { return m_largestRead; } // the most bytes taken in at once
    qint64 writeCount() const { return m_writeCount; } // frames handed to the port or socket
    bool isSilenceCheckRunning() const;

    // The lost-link report: id 649 = 2 with the reply bytes 11 11, status 0.
    static SystemRequest* makeLostLinkReport();

public slots:
    virtual void on_startThread() = 0;
    virtual void on_sendPacket(void* requestData) = 0;
    virtual void on_changeCommunicationInfo(void* info) = 0;
    virtual void on_closeCommunication() = 0;
    virtual void on_clearQueuedData() = 0;

signals:
    void evt_recvMessage(SystemRequest* request);

protected slots:
    // Every 3200 ms once started: the second silent check in a row reports a lost link.
    void on_Listen_Heart();

protected:
    // A frame longer than this or shorter than an empty frame is never written.
    static constexpr int MaxFrameSize = DeviceFrame::MaxFrameSize;
    // A partial frame that got no byte for this long is a remnant, not a reply.
    static constexpr int StalePartialMs = 250;
    static constexpr int SilenceCheckMs = 3200;
    static constexpr int SilenceStartMs = 4500;
    // How long writing a link-control frame before a close may block the thread.
    static constexpr int FlushBeforeCloseMs = 500;

    // Checks and queues a handed-in request; false when it was refused (and deleted).
    // While the link is down a new write replaces the queued ones it supersedes, so the
    // queue keeps at most the newest write per register and kind.
    bool queueRequest(void* requestData, bool linkUp);
    // The port or connection is up: the count of what was replaced meanwhile is logged.
    void noteLinkUp();
    void dropQueued();
    void dropWaiting();
    void dropAll();
    // A request written less than waitMs ago still waits for its reply.
    bool isWaitingForReply(int waitMs) const;
    // Overdue requests go back to the head of the queue to be written again, or are
    // given back timed out when they have been written as often as they may.
    void expireWaiting();
    // The head of the queue may be written now: nothing written in the last waitMs
    // still waits, and its command and address are free.
    bool headIsWritable(int waitMs);
    // The frame of request, by its real length.
    static QByteArray frameOf(const SystemRequest* request);
    // After request's frame went out: it waits for its reply from now on.
    void markWritten(SystemRequest* request);
    // True when the write of m_writing is still to be made in this thread and is skipped
    // once m_writing is gone, so that an answer arriving meanwhile may call it off.
    virtual bool canCallOffWrite() const { return false; }
    void countWrite() { ++m_writeCount; }
    // Writes the frame of request to device now and waits (at most FlushBeforeCloseMs)
    // until it has left, for a write that a close follows.
    void writeBeforeClose(QIODevice* device, SystemRequest* request);
    // Gives back a link-control request after the transport closed.
    void giveBackClosed(SystemRequest* request);
    // Gathers a chunk; false when it would pass limit (then the gathered bytes and
    // the chunk are dropped). Complete frames are given back at once.
    bool gather(const QByteArray& bytes, int limit);
    void completeReplies();
    void clearGathered() { m_assembler.clear(); }

    void setInitFlag(bool open);
    CommunicationStatus sharedStatus() const;
    bool sharedInitFlag() const;

    // Silence check; timers are created in the worker thread.
    void createSilenceTimers();
    // Heard, count 0; the checks run SilenceStartMs later and every SilenceCheckMs after.
    void armSilenceCheck();
    void startSilenceCheckNow();
    void stopSilenceCheck(); // also cancels a pending start
    void noteHeard() { m_heardState = 1; }

    QList<SystemRequest*> m_sendQueue; // not yet written, oldest first
    SystemRequest* m_writing = nullptr; // taken off the queue, write pending

private:
    struct Waiting
    {
        SystemRequest* request = nullptr;
        qint64 writtenAt = 0;
    };
    // Answers still owed to earlier writes of an address.
    struct Owed
    {
        int count = 0;
        qint64 lastWrite = 0;
    };

    bool partialIsStale() const;
    int matchWaiting(quint32 key, int frameLength = 0) const;
    // A request due to be written again whose answer came meanwhile, taken over: still
    // queued, or taken off the queue for a write that is then called off.
    SystemRequest* takeAnsweredResend(quint32 key, int frameLength);
    static bool fits(const SystemRequest* request, quint32 key, int frameLength);
    void addOwed(const SystemRequest* request, int count, qint64 lastWrite);
    // True when an owed late answer of key was taken (and dropped).
    bool takeOwed(quint32 key);
    bool owedMayStillCome(const Owed& owed, qint64 now) const;
    bool keyIsFree(quint32 key);
    void takeFrame(const QByteArray& frame);
    void pruneSuperseded(const SystemRequest* newer);
    void setReceived();
    static quint32 replyKey(const uint8_t* frame);

    QList<Waiting> m_waitingReply; // written, waiting for a reply, oldest first
    QHash<quint32, Owed> m_owed; // address -> late answers that may still come
    qint64 m_slowestAnswerMs = 0;
    qint64 m_writeCount = 0;
    int m_largestRead = 0;
    static constexpr int SupersededNamedInLog = 20;
    int m_supersededWhileDown = 0;
    FrameAssembler m_assembler;
    QElapsedTimer m_clock;
    QElapsedTimer m_lastBytes;
    WorkerStatus m_ownStatus;
    WorkerStatus* m_status = &m_ownStatus;
    int m_heardState = 0; // 1 heard since the last check, 2 not
    int m_silentCount = 0;
    std::unique_ptr<QTimer> m_heartCheckTimer;
    std::unique_ptr<QTimer> m_heartStartTimer;
};
