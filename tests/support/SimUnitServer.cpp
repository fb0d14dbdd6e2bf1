/*
 * Simulates a unit's link side with a pseudo-terminal and a localhost TCP server, each feeding
 * received bytes into a per-endpoint frame assembler whose complete frames are logged, checked and
 * answered. An answer comes from a test-set responder, a probe reply or the shared image; matching
 * faults then alter it, and it goes into a queue of timed chunks. A single-shot timer pumps those
 * chunks out to the pty backlog or to the socket. Settings and the log live in a shared struct
 * whose mutex is held only for short copies. open() must succeed before any traffic, and close()
 * tears down endpoints, server and pty and clears the published path and port.
 */
#include "support/SimUnitServer.h"

#include "CommunicationModule/DeviceFrame.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QByteArray& probeFrame()
{
    // The fixed request that selects the probe answers in takeFrame; built once, on first use.
    static const QByteArray probe = QByteArray::fromHex("E0A206B70A201100D2");
    return probe;
}

// Adds close-on-exec and, when asked, O_NONBLOCK to the flags already set, so other flags keep
// their values; the && chain stops at the first failing fcntl and returns false.
bool setFdFlags(int fd, bool nonBlocking)
{
    const int fl = ::fcntl(fd, F_GETFL);
    const int fd_fl = ::fcntl(fd, F_GETFD);
    return fl >= 0 && fd_fl >= 0 && ::fcntl(fd, F_SETFD, fd_fl | FD_CLOEXEC) == 0
        && (!nonBlocking || ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) == 0);
}

} // namespace

SimUnitServer::SimUnitServer(SimUnitShared* shared, SimUnit* owner)
    : m_shared(shared)
    , m_owner(owner)
{
}

SimUnitServer::~SimUnitServer()
{
    // Releasing endpoints, server and pty here means a destroyed server leaves no pty open and no
    // path or port published.
    close();
}

bool SimUnitServer::open()
{
    {
        QMutexLocker lock(&m_shared->mutex);
        // Copying the shared clock keeps its start, so times logged here and by the test side
        // share one origin.
        m_clock = m_shared->clock;
    }
    // The pty is opened first so its endpoint is the front one that readPty feeds; on any failure
    // close() undoes whatever did open.
    if (openPty() && openTcp())
        return true;
    close();
    return false;
}

bool SimUnitServer::openPty()
{
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        qWarning() << "SimUnit: openpty failed:" << std::strerror(errno);
        // Both descriptors at -1 make closePty and writePty treat the pty as absent.
        m_master = m_slave = -1;
        return false;
    }
    // Raw on the slave so bytes pass unchanged; the slave stays open for our
    // lifetime so the pty does not hang up while a reader closes and reopens it.
    termios tio {};
    char name[128] = {};
    // The master is made non-blocking so readPty and drainPtyBacklog can loop until EAGAIN, while
    // the slave stays blocking; on failure both descriptors stay open until open() calls close().
    if (::tcgetattr(m_slave, &tio) != 0 || (::cfmakeraw(&tio), ::tcsetattr(m_slave, TCSANOW, &tio)) != 0
        || !setFdFlags(m_master, true) || !setFdFlags(m_slave, false)
        || ::ptsname_r(m_master, name, sizeof name) != 0) {
        qWarning() << "SimUnit: pty set-up failed:" << std::strerror(errno);
        return false;
    }
    {
        QMutexLocker lock(&m_shared->mutex);
        // Published under the mutex so the test thread can read where the serial side is.
        m_shared->serialPath = QString::fromLocal8Bit(name);
    }
    // The write notifier starts disabled and is enabled by drainPtyBacklog only while bytes wait,
    // since an idle pty master is writable and would wake the loop constantly.
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readPty(); });
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { drainPtyBacklog(); });
    // The pty endpoint has a null socket and is added before any TCP client, so it stays first in
    // m_endpoints.
    addEndpoint(nullptr);
    return true;
}

bool SimUnitServer::openTcp()
{
    m_tcpServer = new QTcpServer(this);
    // Port 0 lets the system pick a free port, read back below into the shared state.
    if (!m_tcpServer->listen(QHostAddress::LocalHost, 0)) {
        qWarning() << "SimUnit: TCP listen failed:" << m_tcpServer->errorString();
        return false;
    }
    connect(m_tcpServer, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection in one signal, since several may queue before the slot
        // runs.
        while (QTcpSocket* socket = m_tcpServer->nextPendingConnection()) {
            QByteArray text;
            {
                QMutexLocker lock(&m_shared->mutex);
                // A non-empty tcpText makes each new connection get that text and a close instead
                // of becoming an endpoint; tcpTextAnswers counts those answers.
                text = m_shared->tcpText;
                if (!text.isEmpty())
                    ++m_shared->tcpTextAnswers;
            }
            if (text.isEmpty()) {
                addEndpoint(socket);
                continue;
            }
            // Not a unit: a line of text, then the connection is closed.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(text);
            socket->disconnectFromHost();
        }
    });
    QMutexLocker lock(&m_shared->mutex);
    m_shared->tcpPort = m_tcpServer->serverPort();
    return true;
}

void SimUnitServer::close()
{
    // Live sockets are detached from this object before abort(), so no handler of an endpoint
    // being freed runs afterwards.
    for (auto& ep : m_endpoints) {
        delete ep->timer;
        if (ep->socket && !ep->dead) {
            ep->socket->disconnect(this);
            ep->socket->abort();
        }
    }
    m_endpoints.clear();
    // Recounting after the clear publishes zero clients.
    countTcpClients();
    delete m_tcpServer; // with the sockets it accepted
    m_tcpServer = nullptr;
    closePty();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->serialPath.clear();
    m_shared->tcpPort = 0;
}

SimUnitServer::Endpoint* SimUnitServer::addEndpoint(QTcpSocket* socket)
{
    // The lambdas capture the raw pointer p, which stays valid because only the unique_ptr moves
    // into the vector, not the Endpoint.
    auto ep = std::make_unique<Endpoint>();
    Endpoint* p = ep.get();
    p->socket = socket;
    p->timer = new QTimer(this);
    p->timer->setSingleShot(true);
    p->timer->setTimerType(Qt::PreciseTimer);
    connect(p->timer, &QTimer::timeout, this, [this, p] { pump(p); });
    if (socket) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, p] { readSocket(p); });
        // Each written batch is counted, then this client may be given more noise.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, p](qint64 bytes) {
            countSent(bytes);
            feedNoise(p);
        });
        // Bytes still unread at disconnect are taken first so a final frame is not lost, then the
        // endpoint is retired.
        connect(socket, &QTcpSocket::disconnected, this, [this, p] {
            readSocket(p);
            removeEndpoint(p);
        });
    }
    m_endpoints.push_back(std::move(ep));
    if (socket)
        countTcpClients();
    return p;
}

void SimUnitServer::removeEndpoint(Endpoint* ep)
{
    // Marked now, freed from the event loop: the caller may be inside its handlers.
    if (ep->dead)
        return;
    ep->dead = true;
    ep->timer->stop();
    if (ep->socket) {
        ep->socket->disconnect(this);
        ep->socket->abort();
        ep->socket->deleteLater();
        countTcpClients();
    }
    // One queued sweep erases every endpoint marked by then, deleting its timer; sweeps queued by
    // later removals may find nothing left.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (auto it = m_endpoints.begin(); it != m_endpoints.end();) {
                if ((*it)->dead) {
                    delete (*it)->timer;
                    it = m_endpoints.erase(it);
                } else {
                    ++it;
                }
            }
        },
        Qt::QueuedConnection);
}

void SimUnitServer::countTcpClients()
{
    // Only live TCP endpoints count: the pty endpoint has no socket, and dead ones await erasure.
    const auto n = std::count_if(m_endpoints.begin(), m_endpoints.end(),
        [](const std::unique_ptr<Endpoint>& ep) { return ep->socket && !ep->dead; });
    QMutexLocker lock(&m_shared->mutex);
    m_shared->tcpClients = int(n);
}

void SimUnitServer::readPty()
{
    QByteArray chunk;
    char buffer[4096];
    // Reads until the master reports EAGAIN, so one wakeup takes everything buffered; a zero read
    // or any other error disables the notifier so a failing descriptor does not wake the loop
    // repeatedly.
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            chunk.append(buffer, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            qWarning() << "SimUnit: pty read failed:" << std::strerror(errno);
            m_readNotifier->setEnabled(false);
        }
        break;
    }
    // All pty input goes to the front endpoint, which is the pty's while the pty is open.
    if (!chunk.isEmpty() && !m_endpoints.empty())
        takeChunk(m_endpoints.front().get(), chunk);
}

void SimUnitServer::readSocket(Endpoint* ep)
{
    // The dead check matters because the disconnected handler calls this even after removeEndpoint
    // has already run.
    if (!ep->dead && ep->socket && ep->socket->bytesAvailable() > 0)
        takeChunk(ep, ep->socket->readAll());
}

void SimUnitServer::takeChunk(Endpoint* ep, const QByteArray& chunk)
{
    // Bytes the assembler skips are logged as garbage, between the frames it yields.
    const QByteArray all = ep->assembler.buffer() + chunk;
    ep->assembler.append(chunk);
    int pos = 0;
    QByteArray frame;
    while (!ep->dead && ep->assembler.takeFrame(&frame)) {
        // If the frame is not found from pos on, indexOf gives -1 and qMax keeps at at pos, so no
        // garbage entry is made.
        const int at = qMax(pos, int(all.indexOf(frame, pos)));
        if (at > pos)
            log(all.mid(pos, at - pos), ep->socket, false);
        pos = at + frame.size();
        takeFrame(ep, frame);
    }
    // kept is where the assembler's still-pending tail begins; e.g. 20 bytes in all with 5 pending
    // gives 15, and bytes from pos up to 15 were discarded.
    const int kept = all.size() - ep->assembler.pendingBytes();
    if (kept > pos)
        log(all.mid(pos, kept - pos), ep->socket, false);
}

void SimUnitServer::takeFrame(Endpoint* ep, const QByteArray& frame)
{
    const bool viaTcp = ep->socket;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
    // The last byte is compared with DeviceFrame::checkByte of the frame; the result is logged and
    // decides whether any answer is made.
    const bool checkOk = bytes[frame.size() - 1] == DeviceFrame::checkByte(bytes, frame.size() - 7);
    // The knobs are read as the frame is logged: a test that sees the frame in the log
    // and then turns a knob changes only later frames.
    SimUnit::Responder responder;
    int probeLength = 0;
    bool probeAnswerSet = false;
    QByteArray probeHead;
    qint64 probeNoise = 0;
    bool silent = false;
    QList<SimUnit::ReplyFault> faults;
    {
        // Logging and copying every setting under one lock ties each frame to the settings that
        // answer it. Faults are counted off only for frames that will be answered, so a silent
        // unit or a damaged frame never uses up a fault's skip or count.
        QMutexLocker lock(&m_shared->mutex);
        SimUnit::Received r;
        r.msecs = m_clock.elapsed();
        r.bytes = frame;
        r.viaTcp = viaTcp;
        r.checkOk = checkOk;
        m_shared->log.append(r);
        silent = m_shared->silent;
        responder = m_shared->responder;
        probeLength = m_shared->probeLength;
        probeAnswerSet = m_shared->probeAnswerSet;
        probeHead = m_shared->probeHead;
        probeNoise = m_shared->probeNoise;
        if (checkOk && !silent)
            faults = takeFaults(frame);
    }
    SimUnit* owner = m_owner;
    // The signal is emitted through a queued call on the owner, so listeners run in the owner's
    // thread after this handler has returned.
    QMetaObject::invokeMethod(
        owner, [owner, frame, viaTcp] { emit owner->frameReceived(frame, viaTcp); }, Qt::QueuedConnection);
    if (!checkOk || silent)
        return; // a unit ignores a damaged frame
    QByteArray answer;
    // Sources are tried in order: a responder returning true, then a set probe answer (streamed by
    // answerProbe, bypassing faults), then the serial-only default probe reply, then the image; a
    // responder returning false falls through.
    if (responder && responder(frame, viaTcp, &answer)) {
        // the responder's answer
    } else if (probeAnswerSet && frame == probeFrame()) {
        answerProbe(ep, probeHead, probeNoise);
        return;
    } else if (!viaTcp && frame == probeFrame()) {
        if (probeLength > 0)
            answer = QByteArray::fromHex("1100").leftJustified(probeLength, '\0', true);
    } else {
        QMutexLocker lock(&m_shared->mutex);
        // The image is read under the mutex since the test thread may change it.
        answer = m_shared->image.answer(frame);
    }
    int delayMs = 0;
    // Faults apply in list order and delays add up; e.g. Delay faults of 100 and 50 give 150 ms on
    // top of replyDelayMs.
    for (const SimUnit::ReplyFault& f : qAsConst(faults))
        answer = applyFault(f, answer, &delayMs);
    reply(ep, answer, delayMs);
}

QList<SimUnit::ReplyFault> SimUnitServer::takeFaults(const QByteArray& frame)
{
    QList<SimUnit::ReplyFault> taken;
    // Every matching fault applies, not just the first. A negative count never runs out; zero
    // means spent. Example: skip 1 with count 2 leaves the first matching frame alone and alters
    // the next two.
    for (SimUnit::ReplyFault& f : m_shared->faults) {
        if (!frame.startsWith(f.match) || f.count == 0)
            continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        if (f.count > 0)
            --f.count;
        ++m_shared->faultsApplied;
        taken.append(f);
    }
    return taken;
}

QByteArray SimUnitServer::applyFault(const SimUnit::ReplyFault& f, QByteArray answer, int* delayMs)
{
    switch (f.kind) {
    case SimUnit::ReplyFault::Drop:
        // An empty answer makes reply() return early, so garbage and held bytes stay pending.
        answer.clear();
        break;
    case SimUnit::ReplyFault::Damage:
        // A payload byte when there is one, else the check byte.
        if (!answer.isEmpty()) {
            // Example: a 10-byte answer has index 8 flipped, a 3-byte answer index 2; XOR with
            // 0x5A always changes the byte.
            const int at = answer.size() >= 8 ? answer.size() - 2 : answer.size() - 1;
            answer[at] = char(answer.at(at) ^ 0x5A);
        }
        break;
    case SimUnit::ReplyFault::Delay:
        *delayMs += f.delayMs;
        break;
    case SimUnit::ReplyFault::InjectBefore:
        answer.prepend(f.bytes);
        break;
    case SimUnit::ReplyFault::InjectAfter:
        answer.append(f.bytes);
        break;
    }
    return answer;
}

void SimUnitServer::log(const QByteArray& bytes, bool viaTcp, bool checkOk)
{
    SimUnit::Received r;
    // Log entries keep the order bytes arrived, as all logging happens on this thread.
    r.msecs = m_clock.elapsed();
    r.bytes = bytes;
    r.viaTcp = viaTcp;
    r.checkOk = checkOk;
    QMutexLocker lock(&m_shared->mutex);
    m_shared->log.append(r);
}

void SimUnitServer::reply(Endpoint* ep, QByteArray bytes, int extraDelayMs)
{
    // Returning before the garbage is taken keeps queued garbage for the next non-empty reply;
    // otherwise it goes out once, ahead of this reply.
    if (bytes.isEmpty() || ep->dead)
        return;
    bool merge = false;
    int delayMs = 0, chunks = 1, gapMs = 0;
    {
        QMutexLocker lock(&m_shared->mutex);
        bytes.prepend(m_shared->garbage);
        m_shared->garbage.clear();
        merge = m_shared->merge;
        delayMs = m_shared->replyDelayMs + extraDelayMs;
        chunks = m_shared->splitChunks;
        gapMs = m_shared->splitGapMs;
    }
    // With merge on, replies pair up: the first is held and the second goes out behind it as one
    // transmission, so a lone held reply waits for another or for flushHeld().
    if (merge) {
        if (ep->held.isEmpty()) {
            ep->held = bytes;
            return;
        }
        bytes.prepend(ep->held);
        ep->held.clear();
    }
    schedule(ep, bytes, delayMs, chunks, gapMs);
}

void SimUnitServer::schedule(Endpoint* ep, const QByteArray& bytes, int delayMs, int chunks, int gapMs)
{
    if (bytes.isEmpty() || ep->dead)
        return;
    const qint64 now = m_clock.elapsed();
    // chunks is clamped to 1..size so each chunk holds at least one byte. Each chunk takes an
    // equal share of what remains, rounding toward later chunks: 10 bytes in 3 chunks give 3, 3,
    // 4.
    chunks = qBound(1, chunks, int(bytes.size()));
    int offset = 0;
    for (int i = 0; i < chunks; ++i) {
        const int size = (bytes.size() - offset) / (chunks - i);
        // Chunk i is due at now + delay + i·gap but never before lastDue, so later replies cannot
        // overtake earlier ones; negative delay or gap counts as zero.
        const qint64 due = qMax(now + qMax(0, delayMs) + qint64(i) * qMax(0, gapMs), ep->lastDue);
        ep->queue.emplace_back(due, bytes.mid(offset, size));
        ep->lastDue = due;
        offset += size;
    }
    // Pumping at once sends chunks already due without waiting for the timer.
    pump(ep);
}

void SimUnitServer::pump(Endpoint* ep)
{
    const qint64 now = m_clock.elapsed();
    // Sends every due chunk, then re-arms the single-shot timer for the next one, at least 1 ms
    // ahead.
    while (!ep->dead && !ep->queue.empty() && ep->queue.front().first <= now) {
        const QByteArray bytes = ep->queue.front().second;
        ep->queue.pop_front();
        send(ep, bytes);
    }
    if (!ep->dead && !ep->queue.empty())
        ep->timer->start(int(qMax<qint64>(1, ep->queue.front().first - now)));
}

void SimUnitServer::send(Endpoint* ep, const QByteArray& bytes)
{
    // Bytes for a TCP client no longer connected are dropped.
    if (!ep->socket)
        writePty(bytes);
    else if (ep->socket->state() == QAbstractSocket::ConnectedState)
        ep->socket->write(bytes);
}

void SimUnitServer::writePty(const QByteArray& bytes)
{
    if (m_master < 0)
        return;
    m_ptyBacklog += bytes;
    // A write is tried at once only if the backlog was empty; a non-empty one already has the
    // write notifier armed.
    if (m_ptyBacklog.size() == bytes.size())
        drainPtyBacklog();
}

// Writes until the pty takes no more; noise owed to the pty follows the backlog a chunk
// at a time, so it ends when the noise does or the reader stops taking it.
void SimUnitServer::drainPtyBacklog()
{
    Endpoint* pty = ptyEndpoint();
    for (;;) {
        if (pty)
            topUpNoise(pty, &m_ptyBacklog);
        if (m_ptyBacklog.isEmpty())
            break;
        // Partial writes remove only what was taken and loop; EAGAIN leaves the rest for the
        // notifier, while any other error drops the backlog and the owed noise so a broken pty is
        // not retried.
        const ssize_t n = ::write(m_master, m_ptyBacklog.constData(), size_t(m_ptyBacklog.size()));
        if (n > 0) {
            m_ptyBacklog.remove(0, int(n));
            countSent(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            qWarning() << "SimUnit: pty write failed:" << std::strerror(errno);
            m_ptyBacklog.clear();
            if (pty)
                pty->noiseLeft = 0;
        }
        break;
    }
    // Armed only while bytes remain, so it fires just when the pty can take more.
    m_writeNotifier->setEnabled(!m_ptyBacklog.isEmpty());
}

void SimUnitServer::countSent(qint64 bytes)
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->bytesSent += bytes;
}

void SimUnitServer::writeRaw(const QByteArray& bytes, bool viaTcp)
{
    // Raw bytes skip faults, garbage and merge, yet still queue behind chunks already scheduled on
    // each endpoint of the chosen kind.
    for (auto& ep : m_endpoints)
        if (bool(ep->socket) == viaTcp)
            schedule(ep.get(), bytes, 0, 1, 0);
}

void SimUnitServer::dropTcpClients()
{
    // Removal only marks endpoints and defers the erase, so the vector does not change during this
    // loop.
    for (auto& ep : m_endpoints)
        if (ep->socket)
            removeEndpoint(ep.get());
}

void SimUnitServer::flushHeld()
{
    for (auto& ep : m_endpoints) {
        // Held bytes go out with no delay or split; schedule ignores empty ones.
        const QByteArray held = ep->held;
        ep->held.clear();
        schedule(ep.get(), held, 0, 1, 0);
    }
}

void SimUnitServer::flushSerialInput()
{
    // Drops everything bound for the serial reader: owed noise, the unsent backlog, and, via
    // TCIFLUSH on the slave, bytes already in the pty but not yet read.
    if (Endpoint* pty = ptyEndpoint())
        pty->noiseLeft = 0;
    m_ptyBacklog.clear();
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    if (m_slave >= 0)
        ::tcflush(m_slave, TCIFLUSH);
}

void SimUnitServer::vanishSerial()
{
    // The pty endpoint is retired before the pty closes so no pump writes to it afterwards;
    // serialPath in the shared state is left as it was.
    for (auto& ep : m_endpoints)
        if (!ep->socket)
            removeEndpoint(ep.get());
    closePty();
}

void SimUnitServer::closePty()
{
    // Notifiers go before the descriptors they watch; resetting to -1 makes a repeat call and
    // later writePty do nothing.
    delete m_readNotifier;
    delete m_writeNotifier;
    m_readNotifier = m_writeNotifier = nullptr;
    m_ptyBacklog.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}
