#pragma once

#include "support/SimUnit.h"
#include "support/SimUnitImage.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>

#include <memory>
#include <vector>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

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

private:
    struct Endpoint;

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
