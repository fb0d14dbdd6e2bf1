/*
 * Builds connection records for the four transports: each factory allocates one with new, sets its
 * kind and only that kind's fields, and hands it to the caller, who passes it on to a worker.
 */
#include "CommunicationModule/ConnectionInfo.h"

#include <QBluetoothDeviceInfo>

// These are defined here rather than in the header so that the unique_ptr of QBluetoothDeviceInfo
// is destroyed where that type is complete.
ConnectionInfo::ConnectionInfo() = default;
ConnectionInfo::~ConnectionInfo() = default;

ConnectionInfo* ConnectionInfo::serial(const QString& portName)
{
    auto* info = new ConnectionInfo;
    info->kind = Serial;
    info->portName = portName;
    return info;
}

ConnectionInfo* ConnectionInfo::tcp(const QString& address, int port)
{
    auto* info = new ConnectionInfo;
    info->kind = Tcp;
    info->address = address;
    // The port is stored as given, with no range check here.
    info->port = port;
    return info;
}

ConnectionInfo* ConnectionInfo::hid(quint16 vendorId, quint16 productId, int deviceIndex)
{
    auto* info = new ConnectionInfo;
    info->kind = Hid;
    info->vendorId = vendorId;
    info->productId = productId;
    info->deviceIndex = deviceIndex;
    return info;
}

ConnectionInfo* ConnectionInfo::ble(const QBluetoothDeviceInfo& device)
{
    auto* info = new ConnectionInfo;
    info->kind = Ble;
    // The device is copied into the record's own object, so the record does not depend on the
    // caller's copy.
    info->bleDevice = std::make_unique<QBluetoothDeviceInfo>(device);
    return info;
}
