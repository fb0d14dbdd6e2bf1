/*
 * Implements BleLink over Qt's QLowEnergyController. The controller's connect, disconnect and
 * service-found signals pass straight out as the link's events. Each service asked about is
 * created, wired to forward its state changes and notifications, and kept here. Selection
 * remembers one service and characteristic. Enabling notifications and writing act on that choice
 * and do nothing until one is made, so connecting, service discovery, detail discovery and
 * selection must come first.
 */
#include "CommunicationModule/BleLink.h"

#include <QBluetoothDeviceInfo>
#include <QDebug>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>

#include <vector>

namespace {

class QtBleLink final : public BleLink
{
public:
    explicit QtBleLink(const QBluetoothDeviceInfo& device)
        : m_controller(QLowEnergyController::createCentral(device))
    {
        connect(m_controller.get(), &QLowEnergyController::connected, this, &BleLink::evt_connected);
        connect(m_controller.get(), &QLowEnergyController::disconnected, this, &BleLink::evt_disconnected);
        connect(m_controller.get(), &QLowEnergyController::serviceDiscovered, this, &BleLink::evt_serviceDiscovered);
        connect(m_controller.get(), QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            [this](QLowEnergyController::Error e) {
                qWarning() << "BLE controller error" << e << m_controller->errorString();
            });
    }

    ~QtBleLink() override
    {
        m_services.clear(); // before their controller
        m_controller.reset();
    }

    void connectToDevice() override { m_controller->connectToDevice(); }
    void disconnectFromDevice() override { m_controller->disconnectFromDevice(); }
    void discoverServices() override { m_controller->discoverServices(); }

    void discoverServiceDetails(const QBluetoothUuid& uuid) override
    {
        // When the controller gives no service object for uuid, nothing is wired or kept and no
        // state change will follow.
        std::unique_ptr<QLowEnergyService> service(m_controller->createServiceObject(uuid));
        if (!service)
            return;
        connect(service.get(), &QLowEnergyService::stateChanged, this, &BleLink::evt_serviceStateChanged);
        connect(service.get(), &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                emit evt_characteristicChanged(c.uuid(), value);
            });
        service->discoverDetails();
        // Kept for the link's lifetime; calling again with the same uuid adds a second object with
        // its own connections.
        m_services.push_back(std::move(service));
    }

    bool selectCharacteristic(const QBluetoothUuid& uuid) override
    {
        // Services are tried in the order they were added and the first match wins; ones still
        // discovering are skipped, so an early call returns false and can simply be repeated
        // later.
        for (const auto& service : m_services) {
            if (service->state() != QLowEnergyService::ServiceDiscovered)
                continue;
            const QLowEnergyCharacteristic c = service->characteristic(uuid);
            if (!c.isValid())
                continue;
            const QLowEnergyDescriptor cccd = c.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
            if (!cccd.isValid())
                continue;
            m_service = service.get();
            m_characteristic = c;
            return true;
        }
        return false;
    }

    void enableNotifications() override
    {
        if (!m_service)
            return;
        const QLowEnergyDescriptor cccd
            = m_characteristic.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
        m_service->writeDescriptor(cccd, QByteArray::fromHex("0100"));
    }

    void writeWithoutResponse(const QByteArray& piece) override
    {
        if (m_service)
            m_service->writeCharacteristic(m_characteristic, piece, QLowEnergyService::WriteWithoutResponse);
    }

private:
    std::unique_ptr<QLowEnergyController> m_controller;
    std::vector<std::unique_ptr<QLowEnergyService>> m_services;
    QLowEnergyService* m_service = nullptr;
    QLowEnergyCharacteristic m_characteristic;
};

} // namespace

// Callers see only the BleLink interface; CommunicationBleWorker uses this as its default link
// factory.
std::unique_ptr<BleLink> createQtBleLink(const QBluetoothDeviceInfo& device)
{
    return std::make_unique<QtBleLink>(device);
}
