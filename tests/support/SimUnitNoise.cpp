#include "support/SimUnitServer.h"

#include <QRandomGenerator>
#include <QTcpSocket>

// Probe answers and noise of any size, made a chunk at a time and handed out only as
// fast as the reader's side takes them.

namespace {

// One block of pseudo-random bytes, the same in every run; noise repeats it.
const QByteArray& noiseBlock()
{
    static const QByteArray block = [] {
        QByteArray bytes(SimUnitServer::NoiseChunk, '\0');
        QRandomGenerator random(0x5EED);
        for (char& c : bytes)
            c = char(random.bounded(256));
        return bytes;
    }();
    return block;
}

// Up to max bytes of the noise still owed (*left), from where the last one ended (*at).
QByteArray takeNoise(qint64* left, int* at, int max)
{
    const QByteArray& block = noiseBlock();
    const int n = int(qMin<qint64>(*left, qMin(max, block.size() - *at)));
    const QByteArray part = block.mid(*at, n);
    *left -= n;
    *at = (*at + n) % block.size();
    return part;
}

} // namespace

SimUnitServer::Endpoint* SimUnitServer::ptyEndpoint() const
{
    for (const auto& ep : m_endpoints)
        if (!ep->socket && !ep->dead)
            return ep.get();
    return nullptr;
}

void SimUnitServer::answerProbe(Endpoint* ep, const QByteArray& head, qint64 noiseBytes)
{
    if (ep->dead)
        return;
    if (!head.isEmpty())
        send(ep, head);
    startNoise(ep, noiseBytes);
}

void SimUnitServer::streamNoise(qint64 bytes, bool viaTcp)
{
    for (auto& ep : m_endpoints)
        if (bool(ep->socket) == viaTcp && !ep->dead)
            startNoise(ep.get(), bytes);
}

void SimUnitServer::startNoise(Endpoint* ep, qint64 bytes)
{
    if (bytes <= 0 || ep->dead)
        return;
    ep->noiseLeft += bytes;
    if (ep->socket)
        feedNoise(ep);
    else if (m_master >= 0)
        drainPtyBacklog();
}

void SimUnitServer::feedNoise(Endpoint* ep)
{
    QTcpSocket* socket = ep->socket;
    if (!socket || ep->dead)
        return;
    // A socket's own buffer keeps a chunk at most; each write that leaves asks for more.
    while (
        ep->noiseLeft > 0 && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < NoiseChunk)
        socket->write(takeNoise(&ep->noiseLeft, &ep->noiseAt, NoiseChunk));
}

void SimUnitServer::topUpNoise(Endpoint* ep, QByteArray* backlog)
{
    while (ep->noiseLeft > 0 && backlog->size() < NoiseChunk)
        backlog->append(takeNoise(&ep->noiseLeft, &ep->noiseAt, NoiseChunk - backlog->size()));
}
