#pragma once

#include "CommunicationModule/BleLink.h"
#include "support/SimUnitImage.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The simulated unit behind a fake Bluetooth LE link: it offers its services, the
// worker's characteristic with its client configuration descriptor, takes the written
// pieces, answers each complete frame with notifications of at most `mtu` bytes (only
// once notifications are enabled, as a real peripheral does). Signals come from the
// event loop, never from inside a call. The state is shared with the test.
struct FakeBleUnit
{
    // Knobs.
    QList<QBluetoothUuid> services { QBluetoothUuid(quint16(0x1800)), QBluetoothUuid(quint16(0x1801)),
        QBluetoothUuid(QStringLiteral("{4f2a9d61-83c5-47b0-b1e2-6c0d95810000}")) };
    bool hasCharacteristic = true;
    bool hasDescriptor = true;
    bool connectable = true;
    bool silent = false;
    int mtu = 20;
    int replyDelayMs = 0;

    SimUnitImage image;

    // What happened.
    int connects = 0;
    int discoverRequests = 0;
    QList<QBluetoothUuid> detailRequests;
    bool notificationsEnabled = false;
    QList<QByteArray> pieces;
    QList<QByteArray> frames;
    bool disconnected = false;
    int linksAlive = 0;
};

class FakeBleLink : public BleLink
{
    Q_OBJECT
public:
    explicit FakeBleLink(std::shared_ptr<FakeBleUnit> unit);
    ~FakeBleLink() override;

    void connectToDevice() override;
    void disconnectFromDevice() override;
    void discoverServices() override;
    void discoverServiceDetails(const QBluetoothUuid& service) override;
    bool selectCharacteristic(const QBluetoothUuid& characteristic) override;
    void enableNotifications() override;
    void writeWithoutResponse(const QByteArray& piece) override;

    // Sends a notification of the characteristic (or of another one).
    void notify(const QByteArray& value, const QBluetoothUuid& characteristic = QBluetoothUuid());

private:
    std::shared_ptr<FakeBleUnit> m_unit;
    QList<QBluetoothUuid> m_detailed;
    QByteArray m_gathered;
    bool m_selected = false;
};
