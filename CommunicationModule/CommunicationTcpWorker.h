#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

#include <memory>

class QTcpSocket;
class QTimer;

// Transport worker for mode 5: the unit over TCP. Writes the queue's head on every
// 300 ms tick (20 ms after hand-in when idle), gathers replies, holds back heartbeat
// writes for 4.5 s after a queue clear, retries a dropped connection after a pause
// while the connection is wanted, and reports a link on which no good frame arrives
// as lost, whatever the connection does meanwhile (reconnects, text, resets).
class CommunicationTcpWorker : public CommunicationWorker
{
    Q_OBJECT
public:
    static constexpr int TickMs = 300;
    static constexpr int WriteDelayMs = 20;
    static constexpr int ReplyWaitMs = 250;
    static constexpr int HoldBackMs = 4500;
    static constexpr int RetryPauseMs = 1000;
    static constexpr int MaxDelayMs = 2000;
    static constexpr int ReceiveLimit = 1024;

    explicit CommunicationTcpWorker(QObject* parent = nullptr);
    ~CommunicationTcpWorker() override;

    bool getCommunicationInitFlag() override;
    // The send tick runs only while a connection is wanted.
    bool isTicking() const;
    CommunicationStatus getCommunicationStatus() override;

    // Worker thread only (tests and diagnostics).
    bool isHoldingBackHeartbeats() const { return m_holdingBack; }
    bool isConnectionWanted() const { return m_wanted; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    QAbstractSocket::SocketState socketState() const;
    // The heartbeat write 640 = 102: B7 0A 20 at offsets 3 to 5, 0x66 at offset 6.
    static bool isHeartbeatFrame(const QByteArray& frame);

public slots:
    void on_startThread() override;
    void on_sendPacket(void* requestData) override;
    void on_changeCommunicationInfo(void* info) override;
    void on_closeCommunication() override;
    void on_clearQueuedData() override;
    void on_timeout();
    void on_recvMessage();
    void on_socketStateChange(QAbstractSocket::SocketState socketState);

private:
    bool sendAttempt();
    // writePending skips a request that is no longer m_writing.
    bool canCallOffWrite() const override { return true; }
    void writePending();
    void writeAndClose(SystemRequest* request);
    void retryConnect();
    void releaseSocket();
    bool isConnected() const;
    void ensureTimers();

    QTcpSocket* m_socket = nullptr;
    QString m_host;
    quint16 m_port = 0;
    bool m_wanted = false; // a connect asked for the link and no close came since
    bool m_armSilence = false; // the next connection starts the silence check
    bool m_holdingBack = false;
    QByteArray m_pendingFrame;
    std::unique_ptr<QTimer> m_sendTimer;
    std::unique_ptr<QTimer> m_writeTimer;
    std::unique_ptr<QTimer> m_holdBackTimer;
    std::unique_ptr<QTimer> m_retryTimer;
};
