/*
 * Gives the test thread a handle on a simulated unit whose server lives in its own QThread. Plain
 * knobs and readings go through the shared state under its mutex, while anything that touches the
 * server's pty or sockets is run in the unit thread through inUnit, which blocks the caller until
 * it finishes. inUnit does nothing while no thread exists, so those calls take effect only between
 * start() and stop(). stop() joins the thread before it deletes the server.
 */
#include "support/SimUnit.h"

#include "support/SimUnitServer.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

class SimUnit::Private
{
public:
    // Runs fn in the unit thread and waits for it; nothing when the unit is stopped.
    void inUnit(const std::function<void()>& fn)
    {
        if (!thread)
            return;
        // Calling fn directly when already in the unit thread avoids a BlockingQueuedConnection to
        // the caller's own thread, which would deadlock.
        if (QThread::currentThread() == thread)
            fn();
        else
            QMetaObject::invokeMethod(server, fn, Qt::BlockingQueuedConnection);
    }

    // State shared by the server in the unit thread and the accessors here; each accessor below
    // holds shared.mutex while it reads or writes.
    SimUnitShared shared;
    QThread* thread = nullptr;
    SimUnitServer* server = nullptr;
};

SimUnit::SimUnit(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

SimUnit::~SimUnit()
{
    stop();
}

bool SimUnit::start()
{
    // A second start() changes nothing and reports success.
    if (d->thread)
        return true;
    {
        QMutexLocker lock(&d->shared.mutex);
        // The clock starts before the server exists, so Received::msecs and elapsed() share one
        // origin.
        d->shared.clock.start();
    }
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("SimUnit"));
    d->server = new SimUnitServer(&d->shared, this);
    d->server->moveToThread(d->thread);
    d->thread->start();
    bool ok = false;
    // open() runs in the unit thread. Capturing ok by reference works only because inUnit blocks
    // until the lambda has returned.
    d->inUnit([this, &ok] { ok = d->server->open(); });
    if (!ok) {
        qWarning() << "SimUnit: cannot start";
        // The thread is torn down again, so a failed start leaves no thread behind and a later
        // start() can try once more.
        stop();
    }
    return ok;
}

void SimUnit::stop()
{
    if (!d->thread)
        return;
    // Waiting for its own thread from inside that thread would never return, so a call from a
    // responder is refused.
    if (QThread::currentThread() == d->thread) {
        qWarning() << "SimUnit: stop() from the unit thread is refused";
        return;
    }
    // The server closes its pty and sockets in its own thread before the event loop is asked to
    // quit.
    d->inUnit([this] { d->server->close(); });
    d->thread->quit();
    // wait() returns only after the thread's event loop has ended, so the server can then be
    // deleted from this thread.
    d->thread->wait();
    delete d->server; // holds nothing of the unit thread any more
    delete d->thread;
    d->server = nullptr;
    d->thread = nullptr;
}

QString SimUnit::serialPath() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.serialPath;
}

quint16 SimUnit::tcpPort() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.tcpPort;
}

int SimUnit::tcpClientCount() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.tcpClients;
}

qint64 SimUnit::elapsed() const
{
    QMutexLocker lock(&d->shared.mutex);
    // Before the first start() the clock is invalid, and elapsed() reads 0.
    return d->shared.clock.isValid() ? d->shared.clock.elapsed() : 0;
}

QList<SimUnit::Received> SimUnit::received() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.log;
}

int SimUnit::receivedCount() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.log.size();
}

void SimUnit::clearLog()
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.log.clear();
}

void SimUnit::setRegister(quint8 module, quint8 function, const QByteArray& value)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.image.setRegister(module, function, value);
}

QByteArray SimUnit::registerValue(quint8 module, quint8 function) const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.image.value(module, function);
}

void SimUnit::setBlock(quint8 module, quint8 function, int block, const QByteArray& value)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.image.setBlock(module, function, block, value);
}

QByteArray SimUnit::blockValue(quint8 module, quint8 function, int block) const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.image.value(module, function, block);
}

void SimUnit::setArchiveImage(const QByteArray& image)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.image.setArchive(image);
}

QByteArray SimUnit::archiveImage() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.image.archive();
}

void SimUnit::setSilent(bool silent)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.silent = silent;
}

void SimUnit::setReplyDelay(int ms)
{
    QMutexLocker lock(&d->shared.mutex);
    // A negative delay is clamped to 0.
    d->shared.replyDelayMs = qMax(0, ms);
}

void SimUnit::setSplitReplies(int chunks, int gapMs)
{
    QMutexLocker lock(&d->shared.mutex);
    // A chunk count below 1 becomes 1, so the reply goes out in a single write; a negative gap
    // becomes 0.
    d->shared.splitChunks = qMax(1, chunks);
    d->shared.splitGapMs = qMax(0, gapMs);
}

void SimUnit::setMergeReplies(bool merge)
{
    {
        QMutexLocker lock(&d->shared.mutex);
        d->shared.merge = merge;
    }
    // Turning merging off also sends any reply the server still holds, in the unit thread, so no
    // reply stays back.
    if (!merge)
        d->inUnit([this] { d->server->flushHeld(); });
}

void SimUnit::sendGarbageBeforeNextReply(const QByteArray& bytes)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.garbage = bytes;
}

void SimUnit::setProbeAnswerLength(int bytes)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.probeLength = qMax(0, bytes);
}

void SimUnit::setProbeAnswer(const QByteArray& head, qint64 noiseBytes)
{
    QMutexLocker lock(&d->shared.mutex);
    // probeAnswerSet marks the probe answer as overridden. Even an empty head with no noise
    // therefore changes it, to no answer, until clearProbeAnswer() resets the flag.
    d->shared.probeAnswerSet = true;
    d->shared.probeHead = head;
    d->shared.probeNoise = qMax<qint64>(0, noiseBytes);
}

void SimUnit::clearProbeAnswer()
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.probeAnswerSet = false;
    d->shared.probeHead.clear();
    d->shared.probeNoise = 0;
}

void SimUnit::streamNoise(qint64 bytes, bool viaTcp)
{
    d->inUnit([this, bytes, viaTcp] { d->server->streamNoise(bytes, viaTcp); });
}

qint64 SimUnit::bytesSent() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.bytesSent;
}

void SimUnit::setResponder(Responder responder)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.responder = std::move(responder);
}

void SimUnit::writeRaw(const QByteArray& bytes, bool viaTcp)
{
    // bytes is captured by value, so the lambda carries its own copy into the unit thread.
    d->inUnit([this, bytes, viaTcp] { d->server->writeRaw(bytes, viaTcp); });
}

void SimUnit::dropTcpClients()
{
    d->inUnit([this] { d->server->dropTcpClients(); });
}

void SimUnit::flushSerialInput()
{
    d->inUnit([this] { d->server->flushSerialInput(); });
}

QByteArray SimUnit::makeFrame(quint8 command, quint8 module, quint8 function, const QByteArray& payload)
{
    return SimUnitImage::frame(command, module, function, payload);
}

void SimUnit::addReplyFault(const ReplyFault& fault)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.faults.append(fault);
}

void SimUnit::clearReplyFaults()
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.faults.clear();
    // The applied counter is reset along with the faults, so faultsApplied() counts only answers
    // changed by the new set.
    d->shared.faultsApplied = 0;
}

int SimUnit::faultsApplied() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.faultsApplied;
}

void SimUnit::setTcpTextAnswer(const QByteArray& text)
{
    QMutexLocker lock(&d->shared.mutex);
    d->shared.tcpText = text;
}

int SimUnit::tcpTextAnswers() const
{
    QMutexLocker lock(&d->shared.mutex);
    return d->shared.tcpTextAnswers;
}

void SimUnit::vanishSerial()
{
    d->inUnit([this] { d->server->vanishSerial(); });
}
