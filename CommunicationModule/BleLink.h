#pragma once

#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyService>
#include <QObject>

#include <memory>

class QBluetoothDeviceInfo;

// What the Bluetooth LE worker needs of one connection to the unit: connect, find
// the services and the characteristic, write to it without response and hear its
// notifications. Qt Bluetooth behind it in the program, a fake in the tests. Lives in
// the worker's thread.
class BleLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    // Asks for the services once connected; each found comes as evt_serviceDiscovered.
    virtual void discoverServices() = 0;
    // Creates the service object of uuid and asks for its details; its state changes
    // come as evt_serviceStateChanged.
    virtual void discoverServiceDetails(const QBluetoothUuid& service) = 0;
    // Looks for the characteristic in the services whose details are known; true when
    // it and its client configuration descriptor are valid. Later writes go to it.
    virtual bool selectCharacteristic(const QBluetoothUuid& characteristic) = 0;
    // Writes 01 00 to the selected characteristic's client configuration descriptor.
    virtual void enableNotifications() = 0;
    // One write without response to the selected characteristic.
    virtual void writeWithoutResponse(const QByteArray& piece) = 0;

signals:
    void evt_connected();
    void evt_disconnected();
    void evt_serviceDiscovered(const QBluetoothUuid& service);
    void evt_serviceStateChanged(QLowEnergyService::ServiceState state);
    void evt_characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& value);
};

// The link through Qt Bluetooth's QLowEnergyController.
std::unique_ptr<BleLink> createQtBleLink(const QBluetoothDeviceInfo& device);
