#pragma once

#include <QString>

#include <memory>

class QBluetoothDeviceInfo;

// What a connect hands to the active transport worker through
// CommunicationManager::changeCommunicationInfo. Created with new by the caller;
// the worker that receives it takes it over, copies what it needs and deletes it.
// A worker refuses (logs and deletes) a record of the other transport.
struct ConnectionInfo
{
    enum Kind { Serial, Tcp, Hid, Ble };

    ConnectionInfo();
    ~ConnectionInfo();

    Kind kind = Serial;
    QString portName; // Serial: the port name or device path
    QString address; // Tcp: the unit's address
    int port = 0; // Tcp: 1 to 65535; anything else is refused, never cut to 16 bits
    quint16 vendorId = 0; // Hid: the unit's USB ids
    quint16 productId = 0;
    int deviceIndex = 0; // Hid: matching interfaces passed over before the one used
    std::unique_ptr<QBluetoothDeviceInfo> bleDevice; // Ble: the unit

    static ConnectionInfo* serial(const QString& portName);
    static ConnectionInfo* tcp(const QString& address, int port);
    static ConnectionInfo* hid(quint16 vendorId, quint16 productId, int deviceIndex = 0);
    static ConnectionInfo* ble(const QBluetoothDeviceInfo& device);

    static bool isValidTcpPort(int port) { return port >= 1 && port <= 65535; }
};
