#pragma once

#include <QString>

// The unit's network address and port for the TCP transport. The system page writes
// them in the GUI thread; the device executor reads them in the device thread when it
// connects. One lock guards the pair, held only for the copy.

struct TcpEndpoint
{
    QString address;
    quint16 port = 0; // 0 until a valid port was stored
};

QString tcpIpAddress();
void setTcpIpAddress(const QString& address);

int tcpPort();
// Stores ports 1 to 65535; any other value is refused (false, the stored port stays).
bool setTcpPort(int port);

// Address and port read together under the lock.
TcpEndpoint tcpEndpoint();
