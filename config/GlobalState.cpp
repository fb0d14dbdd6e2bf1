/*
 * Keeps the TCP address and port in file-local globals behind one mutex, each accessor locking it
 * only for the copy, so tcpEndpoint never mixes two writes.
 */
#include "config/GlobalState.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace {

// A function-local static, so the mutex exists before any caller, whatever the static
// initialisation order.
QMutex& tcpMutex()
{
    static QMutex mutex;
    return mutex;
}

QString g_tcpIpAddress; // null until the system page sets it
int g_tcpPort = 0;

} // namespace

QString tcpIpAddress()
{
    QMutexLocker lock(&tcpMutex());
    return g_tcpIpAddress;
}

void setTcpIpAddress(const QString& address)
{
    QMutexLocker lock(&tcpMutex());
    g_tcpIpAddress = address;
}

int tcpPort()
{
    QMutexLocker lock(&tcpMutex());
    return g_tcpPort;
}

bool setTcpPort(int port)
{
    if (port < 1 || port > 65535) {
        qWarning() << "TCP port out of range, refused:" << port;
        return false;
    }
    QMutexLocker lock(&tcpMutex());
    g_tcpPort = port;
    return true;
}

TcpEndpoint tcpEndpoint()
{
    QMutexLocker lock(&tcpMutex());
    TcpEndpoint endpoint;
    endpoint.address = g_tcpIpAddress;
    // The cast keeps every value: only 1 to 65535 or the initial 0 are ever stored.
    endpoint.port = quint16(g_tcpPort);
    return endpoint;
}
