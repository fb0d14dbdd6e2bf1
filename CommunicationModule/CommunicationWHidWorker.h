#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QByteArray>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>

class HidConnection;
class QTimer;

// The two semaphores by which the HID worker's send and receive loops hand each
// other the turn: one count of t_sendSem per written report, one of t_recvSem per
// receive window.
extern QSemaphore t_sendSem;
extern QSemaphore t_recvSem;

// Transport worker over USB HID: each frame goes out as one 257-byte output report
// (id 0, the frame, zeros), each reply comes back as one input report (id, a 16-bit
// reply length, the reply). The unit is found by its vendor and product id. Two loops
// on a pool of the worker's own do the blocking report I/O; the queue and the reply
// matching stay in the worker's thread. No transport type selects it.
class CommunicationWHidWorker : public CommunicationWorker
{
    Q_OBJECT
public:
    static constexpr int ReportSize = 257;
    static constexpr int MaxFrameInReport = ReportSize - 1;
    static constexpr int MaxReplyLength = ReportSize - 3;
    static constexpr int LoopSleepMs = 10;
    static constexpr int ReadWindowMs = 100;
    static constexpr int ReadRetryMs = 10;
    static constexpr int ReceivePauseMs = 5;
    // A written request keeps later ones back this long while its reply is due.
    static constexpr int ReplyWaitMs = 250;
    static constexpr int TickMs = 32;
    static constexpr int ReceiveLimit = 1024;

    explicit CommunicationWHidWorker(QObject* parent = nullptr);
    ~CommunicationWHidWorker() override;

    bool getCommunicationInitFlag() override;
    CommunicationStatus getCommunicationStatus() override;

    // Finds the unit's interface (the deviceIndex-th match) and opens it.
    bool scanPorts();
    bool isOpen() const { return m_open; }
    int scanState() const { return m_scanState; } // 0 idle, 1 opened, 3 none found
    bool loopsRunning() const { return !m_sendFinished || !m_recvFinished; }
    // The reply an input report carries; false for a length the report cannot hold.
    static bool replyOf(const uint8_t* report, int received, QByteArray* reply);

public slots:
    void on_startThread() override;
    void on_sendPacket(void* requestData) override;
    void on_changeCommunicationInfo(void* info) override;
    void on_closeCommunication() override;
    void on_clearQueuedData() override;

private:
    void threadFuncSend();
    void threadFuncRecv();
    void readWindow(const std::shared_ptr<HidConnection>& device, int windowMs);
    std::shared_ptr<HidConnection> device() const;
    void trySend();
    void writeAndClose(SystemRequest* request);
    void on_reportWritten(bool ok);
    void on_replyRead(const QByteArray& reply);
    void closeDevice();
    void stopLoops();

    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    int m_deviceIndex = 0;
    int m_scanState = 0;
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_sendRunning { false };
    std::atomic<bool> m_recvRunning { false };
    std::atomic<bool> m_sendFinished { true };
    std::atomic<bool> m_recvFinished { true };
    std::atomic<bool> m_expectReply { false }; // something written waits for its reply

    // Shared with the loops, under m_ioMutex.
    mutable std::mutex m_ioMutex;
    std::shared_ptr<HidConnection> m_device;
    QByteArray m_outbox;
    int m_outboxDelay = 0;
    bool m_outboxFull = false;

    QThreadPool m_pool;
    std::unique_ptr<QTimer> m_tickTimer;
};
