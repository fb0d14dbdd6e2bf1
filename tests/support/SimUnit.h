#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A simulated unit for the tests: serves the frame protocol on the master side of
// a pseudo-terminal it opens itself and on a TCP server on 127.0.0.1. It runs in its
// own thread; every public function is safe to call from the test thread.
//
// Answers (one frame per good frame received, after the knobs below):
// - write (B7): the frame is echoed unchanged; its payload becomes the register value.
//   A mode store (621: slot 0..15, 0, 20 name bytes) also becomes that slot's 620 name.
// - read (B0): E0 A2 LEN B0 MOD FUNC <value> CHECK, the value being the last one written
//   or set, else a default (see SimUnitImage). A read carrying one or two payload bytes
//   names a block (636 page records, 620 slots, ...): a value set with setBlock wins.
// - register 44 (01 01) reads of the archive answer 00, the six request bytes and the chunk.
// - the port probe E0 A2 06 B7 0A 20 11 00 D2 on the pty: the bytes 11 00 (probe length 2).
//   Over TCP it is an ordinary write and is echoed.
// - a frame whose check byte is wrong is logged with checkOk false and not answered.
// Faults (addReplyFault) then change single answers: lost, damaged, late, or with an
// unsolicited frame before or after them.
class SimUnit : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        qint64 msecs = 0; // monotonic time stamp (QElapsedTimer since start())
        QByteArray bytes; // one complete frame (or the raw chunk when it never formed one)
        bool viaTcp = false;
        bool checkOk = true; // the frame's check byte was right
    };

    // A change to the answers of the good frames that start with match: after skip such
    // frames have passed, the next count answers (-1: every one from then on) are
    // dropped, damaged (one byte flipped, so the check byte no longer fits), delayed by
    // delayMs, or sent with bytes before or after them in the same write.
    struct ReplyFault
    {
        enum Kind { Drop, Damage, Delay, InjectBefore, InjectAfter };
        Kind kind = Drop;
        QByteArray match; // empty: every good frame
        int skip = 0;
        int count = 1;
        int delayMs = 0;
        QByteArray bytes;
    };

    // Answers a good frame in place of the built-in rules; runs in the unit thread.
    // Return false to leave the frame to the built-in rules; an empty reply answers nothing.
    using Responder = std::function<bool(const QByteArray& frame, bool viaTcp, QByteArray* reply)>;

    explicit SimUnit(QObject* parent = nullptr);
    ~SimUnit() override;

    // Opens the pty and the TCP server. False (with a warning) when either fails;
    // a test must then fail, not skip. stop() closes both and joins the thread; the log,
    // the registers and the knobs are kept. Neither may be called from a responder.
    bool start();
    void stop();

    QString serialPath() const; // the slave side, e.g. "/dev/pts/7"
    quint16 tcpPort() const;
    int tcpClientCount() const; // TCP connections the unit has accepted and not lost
    qint64 elapsed() const; // msecs on the same clock as Received::msecs

    QList<Received> received() const;
    int receivedCount() const;
    void clearLog();

    // Register image: a write stores its payload, a read is answered with it.
    void setRegister(quint8 module, quint8 function, const QByteArray& value);
    QByteArray registerValue(quint8 module, quint8 function) const;
    // The value of one block of a register (a read that carries the block number).
    void setBlock(quint8 module, quint8 function, int block, const QByteArray& value);
    QByteArray blockValue(quint8 module, quint8 function, int block) const;
    // The six 8762-byte mode memories behind register 44 (export reads, import writes).
    void setArchiveImage(const QByteArray& image);
    QByteArray archiveImage() const;

    // Behaviour knobs.
    void setSilent(bool silent); // log everything, answer and store nothing
    void setReplyDelay(int ms); // answer this many ms after the frame came
    void setSplitReplies(int chunks, int gapMs); // write each reply in n chunks, gapMs apart
    void setMergeReplies(bool merge); // hold one reply, send it with the next in one chunk; off sends a held one
    void sendGarbageBeforeNextReply(const QByteArray& bytes); // once, in the same write
    void setProbeAnswerLength(int bytes); // serial probe answer length (default 2, 0 none)
    // The port probe, on the pty and over TCP, is answered with head and then noiseBytes
    // of pseudo-random bytes (head empty and no noise: no answer). The noise is made a
    // chunk at a time and handed out only as fast as the reader's side takes it, so a
    // peer of any size costs no more than a chunk here. clearProbeAnswer() goes back to
    // the rules above.
    void setProbeAnswer(const QByteArray& head, qint64 noiseBytes);
    void clearProbeAnswer();
    // Streams bytes of pseudo-random noise to the pty or to every TCP client, as above.
    void streamNoise(qint64 bytes, bool viaTcp);
    // Bytes the unit has handed to the pty and to its TCP connections so far (what left
    // its own buffers: the reader took them or the system holds them for it).
    qint64 bytesSent() const;
    void setResponder(Responder responder); // empty function: built-in rules only
    void writeRaw(const QByteArray& bytes, bool viaTcp); // push unsolicited bytes (to every TCP client)
    void dropTcpClients(); // close the accepted TCP connections
    void flushSerialInput(); // drop pty bytes no reader has taken yet
    void addReplyFault(const ReplyFault& fault);
    void clearReplyFaults();
    int faultsApplied() const; // answers a fault has changed so far
    // Every TCP connection from now on gets text and is closed at once (a peer that is
    // no unit); empty turns it off. Counts the connections so answered.
    void setTcpTextAnswer(const QByteArray& text);
    int tcpTextAnswers() const;
    // The pseudo-terminal goes away for good, as a pulled-out adapter does: the program's
    // side of it fails. The TCP side keeps working.
    void vanishSerial();

    // One frame with a correct check byte (the library's encoder).
    static QByteArray makeFrame(quint8 command, quint8 module, quint8 function, const QByteArray& payload);

signals:
    // Every complete frame, good or bad; emitted (queued) in the thread that owns the unit.
    void frameReceived(const QByteArray& frame, bool viaTcp);

private:
    class Private;
    std::unique_ptr<Private> d;
};
