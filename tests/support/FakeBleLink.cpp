/*
 * Implements a fake BLE link over a FakeBleUnit that it shares with the test. Each call records
 * itself in the unit, and the answers come later as signals from single-shot timers, never from
 * inside the call. The expected order is connect, discover services, detail a service, select the
 * characteristic, enable notifications, then write. Written pieces are gathered into frames, and
 * the unit's image answers each frame with notifications cut to mtu bytes.
 */
#include "support/FakeBleLink.h"

#include "CommunicationModule/CommunicationBleWorker.h"
#include "CommunicationModule/DeviceFrame.h"

#include <QTimer>

FakeBleLink::FakeBleLink(std::shared_ptr<FakeBleUnit> unit)
    : m_unit(std::move(unit))
{
    // linksAlive counts live links on the shared unit, so a test can check that every link was
    // destroyed.
    ++m_unit->linksAlive;
}

FakeBleLink::~FakeBleLink()
{
    --m_unit->linksAlive;
}

void FakeBleLink::connectToDevice()
{
    ++m_unit->connects;
    // An unconnectable unit never emits evt_connected, so the caller is left waiting.
    if (m_unit->connectable)
        QTimer::singleShot(0, this, [this] { emit evt_connected(); });
}

void FakeBleLink::disconnectFromDevice()
{
    m_unit->disconnected = true;
}

void FakeBleLink::discoverServices()
{
    ++m_unit->discoverRequests;
    // The list is copied now, so edits to the unit's services before the timer fires do not change
    // what this discovery reports.
    const QList<QBluetoothUuid> services = m_unit->services;
    QTimer::singleShot(0, this, [this, services] {
        for (const QBluetoothUuid& uuid : services)
            emit evt_serviceDiscovered(uuid);
    });
}

void FakeBleLink::discoverServiceDetails(const QBluetoothUuid& service)
{
    m_unit->detailRequests.append(service);
    QTimer::singleShot(0, this, [this, service] {
        // The service counts as detailed only once the timer fires, so selectCharacteristic called
        // before then fails.
        m_detailed.append(service);
        emit evt_serviceStateChanged(QLowEnergyService::DiscoveringServices);
        emit evt_serviceStateChanged(QLowEnergyService::ServiceDiscovered);
    });
}

bool FakeBleLink::selectCharacteristic(const QBluetoothUuid& characteristic)
{
    // The characteristic lives in the unit's own service, the last one offered.
    const bool detailed = !m_unit->services.isEmpty() && m_detailed.contains(m_unit->services.last());
    // Succeeds only if the last offered service has been detailed, the unit has both
    // characteristic and descriptor, and the UUID asked for is the worker's.
    m_selected = detailed && m_unit->hasCharacteristic && m_unit->hasDescriptor
        && characteristic == CommunicationBleWorker::CharacteristicUuid;
    return m_selected;
}

void FakeBleLink::enableNotifications()
{
    if (m_selected)
        m_unit->notificationsEnabled = true;
}

void FakeBleLink::notify(const QByteArray& value, const QBluetoothUuid& characteristic)
{
    // A null UUID stands for the worker's characteristic.
    const QBluetoothUuid uuid = characteristic.isNull() ? CommunicationBleWorker::CharacteristicUuid : characteristic;
    QTimer::singleShot(
        m_unit->replyDelayMs, this, [this, value, uuid] { emit evt_characteristicChanged(uuid, value); });
}

void FakeBleLink::writeWithoutResponse(const QByteArray& piece)
{
    if (!m_selected)
        return;
    m_unit->pieces.append(piece);
    m_gathered += piece;
    // A frame is complete once its length byte's count has come.
    while (m_gathered.size() >= 3 && m_gathered.size() >= quint8(m_gathered[2]) + 3) {
        const QByteArray frame = m_gathered.left(quint8(m_gathered[2]) + 3);
        m_gathered.remove(0, frame.size());
        m_unit->frames.append(frame);
        // Frames are recorded even when silent or before notifications are enabled; they just get
        // no reply.
        if (m_unit->silent || !m_unit->notificationsEnabled)
            continue;
        const QByteArray reply = m_unit->image.answer(frame);
        // A 45-byte reply with mtu 20 goes out as notifications of 20, 20 and 5 bytes.
        for (int at = 0; at < reply.size(); at += m_unit->mtu)
            notify(reply.mid(at, m_unit->mtu));
    }
}
