#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// A simulated unit for the tests: serves the frame protocol on the master side of
// a pseudo-terminal it opens itself and on a TCP server on 127.0.0.1. It runs in its
// own thread; every public function is safe to call from the test thread.
class SimUnit : public QObject
{
    Q_OBJECT
public:
    struct Received {
        qint64 msecs = 0;       // monotonic time stamp (QElapsedTimer since start())
        QByteArray bytes;       // one complete frame (or the raw chunk when it never formed one)
        bool viaTcp = false;
        bool checkOk = true;    // the frame's check byte was right
    };

    explicit SimUnit(QObject* parent = nullptr);
    ~SimUnit() override;

    // Opens the pty and the TCP server. False (with a warning) when either fails;
    // a test must then fail, not skip.
    bool start();
    void stop();

    QString serialPath() const;   // the slave side, e.g. "/dev/pts/7"
    quint16 tcpPort() const;
    qint64 elapsed() const;       // msecs on the same clock as Received::msecs

    QList<Received> received() const;
    int receivedCount() const;
    void clearLog();

    // Register image: a write stores its payload, a read is answered with it.
    void setRegister(quint8 module, quint8 function, const QByteArray& value);
    QByteArray registerValue(quint8 module, quint8 function) const;

    // Behaviour knobs.
    void setSilent(bool silent);                 // read everything, answer nothing
    void setReplyDelay(int ms);                  // answer this late
    void setSplitReplies(int chunks, int gapMs); // write each reply in n chunks, gapMs apart
    void setMergeReplies(bool merge);            // hold one reply and send it with the next in one chunk
    void sendGarbageBeforeNextReply(const QByteArray& bytes);
    void setProbeAnswerLength(int bytes);        // serial probe answer length (default 2)
    void writeRaw(const QByteArray& bytes, bool viaTcp); // push unsolicited bytes
    void dropTcpClients();                        // close the accepted TCP connections

signals:
    void frameReceived(const QByteArray& frame, bool viaTcp);

private:
    class Private;
    std::unique_ptr<Private> d;
};
