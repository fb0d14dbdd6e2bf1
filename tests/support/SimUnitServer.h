#pragma once

#include "CommunicationModule/DeviceFrame.h"
#include "support/SimUnit.h"
#include "support/SimUnitImage.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

// What the test thread and the unit thread share; one mutex, held only for copies.
struct SimUnitShared
{
    mutable QMutex mutex;
    QElapsedTimer clock;
    QList<SimUnit::Received> log;
    SimUnitImage image;
    QString serialPath;
    quint16 tcpPort = 0;
    int tcpClients = 0;

    bool silent = false;
    int replyDelayMs = 0;
    int splitChunks = 1;
    int splitGapMs = 0;
    bool merge = false;
    QByteArray garbage;
    int probeLength = 2;
    bool probeAnswerSet = false;
    QByteArray probeHead;
    qint64 probeNoise = 0;
    qint64 bytesSent = 0;
    SimUnit::Responder responder;
    QList<SimUnit::ReplyFault> faults;
    int faultsApplied = 0;
    QByteArray tcpText;
    int tcpTextAnswers = 0;
};

// The unit's thread side: the pty master, the TCP server and their output queues.
// Lives in the unit thread; every function runs there.
class SimUnitServer : public QObject
{
public:
    SimUnitServer(SimUnitShared* shared, SimUnit* owner);
    ~SimUnitServer() override;

    bool open();
    void close();
    void writeRaw(const QByteArray& bytes, bool viaTcp);
    void dropTcpClients();
    void flushHeld();
    void flushSerialInput();
    void vanishSerial();
    void streamNoise(qint64 bytes, bool viaTcp);

    // Noise is made and handed out this many bytes at a time (SimUnitNoise.cpp).
    static constexpr int NoiseChunk = 64 * 1024;

private:
    struct Endpoint
    {
        QTcpSocket* socket = nullptr; // null: the pty
        FrameAssembler assembler;
        QByteArray held; // a reply kept back to go out with the next one
        std::deque<std::pair<qint64, QByteArray>> queue; // (due, bytes), in order
        qint64 lastDue = 0;
        QTimer* timer = nullptr;
        bool dead = false;
        qint64 noiseLeft = 0; // noise still to be handed out
        int noiseAt = 0; // where the next noise byte is taken from the noise block
    };

    bool openPty();
    void closePty();
    bool openTcp();
    Endpoint* addEndpoint(QTcpSocket* socket);
    void removeEndpoint(Endpoint* ep);
    void countTcpClients();
    void readPty();
    void readSocket(Endpoint* ep);
    void takeChunk(Endpoint* ep, const QByteArray& chunk);
    void takeFrame(Endpoint* ep, const QByteArray& frame);
    void log(const QByteArray& bytes, bool viaTcp, bool checkOk);
    // The faults that apply to frame, counted off; the caller holds the mutex.
    QList<SimUnit::ReplyFault> takeFaults(const QByteArray& frame);
    // One fault applied to an answer; an extra delay is added to *delayMs.
    static QByteArray applyFault(const SimUnit::ReplyFault& fault, QByteArray answer, int* delayMs);
    void reply(Endpoint* ep, QByteArray bytes, int extraDelayMs = 0);
    void schedule(Endpoint* ep, const QByteArray& bytes, int delayMs, int chunks, int gapMs);
    void pump(Endpoint* ep);
    void send(Endpoint* ep, const QByteArray& bytes);
    void writePty(const QByteArray& bytes);
    void drainPtyBacklog();
    void countSent(qint64 bytes);

    // Noise streamed a chunk at a time (SimUnitNoise.cpp).
    void answerProbe(Endpoint* ep, const QByteArray& head, qint64 noiseBytes);
    void startNoise(Endpoint* ep, qint64 bytes);
    // More noise for a TCP client while its socket holds less than a chunk.
    void feedNoise(Endpoint* ep);
    // Tops *backlog up to a chunk with the pty's noise still owed.
    void topUpNoise(Endpoint* ep, QByteArray* backlog);
    Endpoint* ptyEndpoint() const;

    SimUnitShared* m_shared = nullptr;
    SimUnit* m_owner = nullptr;
    QElapsedTimer m_clock;
    int m_master = -1;
    int m_slave = -1;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_ptyBacklog;
    QTcpServer* m_tcpServer = nullptr;
    std::vector<std::unique_ptr<Endpoint>> m_endpoints; // the pty first, then TCP clients
};
