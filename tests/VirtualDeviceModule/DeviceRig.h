#pragma once

// Test helper: the device layer wired to the communication layer as start-up wires
// them, talking to the simulated unit over its pseudo-terminal or TCP.

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "VirtualDeviceModule/VirtualDeviceManager.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QTest>

#include <optional>

class DeviceRig : public QObject
{
public:
    struct Report
    {
        qint64 msecs = 0; // on the simulated unit's clock
        RequestData data;
    };
    struct Result
    {
        qint64 msecs = 0;
        int code = 0;
        int value = 0;
        int block = 0;
        QByteArray content;
        int arg1 = 0; // the 32-bit values after the first: what a failed read names
        int arg2 = 0;
    };

    ~DeviceRig() override
    {
        if (device)
            device->stop(); // the device thread ends before the communication manager goes
        // Records still travelling through the GUI thread's relays reach their owners.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::sendPostedEvents();
        delete comm;
        delete device;
        sim.stop();
    }

    bool start(CommunicationMode mode)
    {
        if (!sim.start())
            return false;
        ports.emplace("V9PC_SERIAL_PORTS", sim.serialPath().toLocal8Bit());
        comm = CommunicationManager::getInstance();
        comm->changeCommunicationMode(mode);
        device = VirtualDeviceManager::getInstance();
        connect(comm, &CommunicationManager::evt_recvMessage, device, &VirtualDeviceManager::evt_recvMsg,
            Qt::QueuedConnection);
        connect(device, &VirtualDeviceManager::evt_sendMsg, comm, &CommunicationManager::evt_sendPacket,
            Qt::QueuedConnection);
        connect(device, &VirtualDeviceManager::evt_updateUi, this, [this](RequestData* d) {
            reports.append({ sim.elapsed(), *d });
            delete d;
        });
        connect(device, &VirtualDeviceManager::evt_systemResult, this, [this](SystemData* d) {
            results.append({ sim.elapsed(), d->functionCode, d->value(), d->byteAt(0), d->content, d->view().i32(4),
                d->view().i32(8) });
            delete d;
        });
        if (mode == CommunicationModeTcp) {
            UIGlobalConfig::getInstance()->setPortName(QStringLiteral("TCP"));
            setTcpIpAddress(QStringLiteral("127.0.0.1"));
            setTcpPort(sim.tcpPort());
        } else {
            UIGlobalConfig::getInstance()->setPortName(sim.serialPath());
        }
        return true;
    }

    void systemFunc(int code, int value = 0) { emit device->evt_systemFunc(new SystemData(code, value), false); }
    // Connects and waits until the link is reported up: the unit answers one read, so
    // the first heartbeat tick finds that the transport has heard it.
    bool connectLinked()
    {
        systemFunc(4);
        send(RequestData::read(0, 632));
        return QTest::qWaitFor([this] { return noticeCount(3, 1) >= 1; }, 20000) && noticeCount(3, 1) == 1;
    }
    void systemFunc(SystemData* data) { emit device->evt_systemFunc(data, false); }
    // A time on the unit's clock after which it gets nothing the device had been asked
    // for before this call: a read asked for now reaches it after all of that. -1 when
    // the read never came.
    qint64 settledTime()
    {
        const RegisterTable::Address a = RegisterTable::address(632);
        const QByteArray marker = SimUnit::makeFrame(0xB0, a.module, a.function, QByteArray());
        const auto lastMarker = [this, &marker] {
            qint64 at = -1;
            for (const SimUnit::Received& r : sim.received())
                if (r.bytes == marker)
                    at = r.msecs;
            return at;
        };
        const qint64 before = lastMarker();
        send(RequestData::read(0, 632));
        if (!QTest::qWaitFor([&] { return lastMarker() > before; }, 20000))
            return -1;
        return lastMarker() + 1;
    }
    void send(RequestData* data)
    {
        // In the program the change passes the GUI thread's queue once more than the
        // rebuild does; here the rebuild is asked for first to keep that order.
        device->resetDeviceAttributes();
        emit device->evt_dataChanged(data);
    }

    // Frames the unit received that start with prefix (hex), with their times.
    QList<SimUnit::Received> framesStarting(const QByteArray& hexPrefix) const
    {
        const QByteArray prefix = QByteArray::fromHex(hexPrefix);
        QList<SimUnit::Received> out;
        const QList<SimUnit::Received> all = sim.received();
        for (const SimUnit::Received& r : all)
            if (r.bytes.startsWith(prefix))
                out << r;
        return out;
    }
    int framesSince(const QByteArray& hexPrefix, qint64 since) const
    {
        int n = 0;
        for (const SimUnit::Received& r : framesStarting(hexPrefix))
            if (r.msecs >= since)
                ++n;
        return n;
    }
    QList<Report> reportsOf(int id) const
    {
        QList<Report> out;
        for (const Report& r : reports)
            if (r.data.id == id)
                out << r;
        return out;
    }
    int noticeCount(int id, int value) const
    {
        int n = 0;
        for (const Report& r : reports)
            if (r.data.id == id && r.data.payload[0] == value)
                ++n;
        return n;
    }

    SimUnit sim;
    CommunicationManager* comm = nullptr;
    VirtualDeviceManager* device = nullptr;
    QList<Report> reports;
    QList<Result> results;
    std::optional<ScopedEnv> ports; // the rig's unit is the one port listed while it lives
};

inline QByteArray hexOf(const QByteArray& b)
{
    return b.toHex().toUpper();
}
