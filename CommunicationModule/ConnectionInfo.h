#pragma once

#include <QString>

// What a connect hands to the active transport worker through
// CommunicationManager::changeCommunicationInfo. Created with new by the caller;
// the worker that receives it takes it over, copies what it needs and deletes it.
// A worker refuses (logs and deletes) a record of the other transport.
struct ConnectionInfo
{
    enum Kind { Serial, Tcp };

    Kind kind = Serial;
    QString portName; // Serial: the port name or device path
    QString address; // Tcp: the unit's address
    int port = 0; // Tcp: 1 to 65535; anything else is refused, never cut to 16 bits

    static ConnectionInfo* serial(const QString& portName);
    static ConnectionInfo* tcp(const QString& address, int port);

    static bool isValidTcpPort(int port) { return port >= 1 && port <= 65535; }
};
