#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyService>

#include <functional>
#include <memory>

class BleLink;
class QBluetoothDeviceInfo;
class QTimer;

// Transport worker over Bluetooth LE: each frame is written to one characteristic of
// the unit in pieces of 20 bytes without response; the unit's notifications on the
// same characteristic carry the replies. No transport type selects it.
class CommunicationBleWorker : public CommunicationWorker
{
    Q_OBJECT
public:
    static constexpr int TickMs = 100;
    static constexpr int PieceSize = 20;
    static constexpr int ReceiveLimit = 1024;
    // A written request keeps later ones back this long while its reply is due.
    static constexpr int ReplyWaitMs = 3 * TickMs;
    static const QBluetoothUuid CharacteristicUuid;

    using LinkFactory = std::function<std::unique_ptr<BleLink>(const QBluetoothDeviceInfo&)>;

    explicit CommunicationBleWorker(QObject* parent = nullptr);
    ~CommunicationBleWorker() override;

    bool getCommunicationInitFlag() override;
    CommunicationStatus getCommunicationStatus() override;

    // Tests hand in a fake link here; by default the link is Qt Bluetooth's.
    void setLinkFactory(LinkFactory factory);
    bool funcSendMessage();
    bool isReady() const { return m_ready; }
    // The pieces a frame is written in.
    static QList<QByteArray> pieces(const QByteArray& frame);

public slots:
    void on_startThread() override;
    void on_sendPacket(void* requestData) override;
    void on_changeCommunicationInfo(void* info) override;
    void on_closeCommunication() override;
    void on_clearQueuedData() override;
    void on_timeout();
    void on_serviceDiscovered(const QBluetoothUuid& uuid);
    void on_serviceStateChanged(QLowEnergyService::ServiceState status);
    void on_recvData(const QBluetoothUuid& characteristic, const QByteArray& data);

private:
    void on_connected();
    void on_disconnected();
    void releaseLink();
    void writeAndClose(SystemRequest* request);

    LinkFactory m_linkFactory;
    std::unique_ptr<BleLink> m_link;
    bool m_ready = false;
    unsigned int m_tickCount = 0;
    std::unique_ptr<QTimer> m_sendTimer;
};
