#pragma once

#include "CommunicationModule/CommunicationWorker.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <memory>

class QTimer;

// Transport worker for mode 4: the unit on a serial port, 115200 8N1, no flow control.
// Writes the queue's head on every third tick of a 32 ms timer (13 ms after hand-in
// when idle), gathers replies, and reports a silent line as a lost link. A port that
// fails (the device gone) is closed and reported as a lost link at once.
class CommunicationComWorker : public CommunicationWorker
{
    Q_OBJECT
public:
    static constexpr int TickMs = 32;
    static constexpr int WriteSleepMs = 10;
    static constexpr int WriteDelayMs = 3;
    // A written request keeps later ones back this long while its reply is due.
    static constexpr int ReplyWaitMs = 2 * TickMs;
    static constexpr int ReceiveLimit = 1021;

    explicit CommunicationComWorker(QObject* parent = nullptr);
    ~CommunicationComWorker() override;

    bool getCommunicationInitFlag() override;
    // The send tick runs only while the port is open.
    bool isTicking() const;
    CommunicationStatus getCommunicationStatus() override;

    bool openPort(QString name);
    bool funcSendMessage();
    void Func_Pack_Check();
    QStringList getDevicesList() const { return m_devices; }
    bool isPortOpen() const;
    QString portName() const { return m_portName; }

public slots:
    void on_startThread() override;
    void on_sendPacket(void* requestData) override;
    void on_changeCommunicationInfo(void* info) override;
    void on_closeCommunication() override;
    void on_clearQueuedData() override;
    void on_timeout();
    void on_recvMessage();
    void on_scanPorts();
    void on_heartFlag();
    void on_portError(QSerialPort::SerialPortError error);

private:
    // writePending skips a request that is no longer m_writing.
    bool canCallOffWrite() const override { return true; }
    void writePending();
    void writeAndClose(SystemRequest* request);
    void closePort();
    void portLost();

    QSerialPort* m_serialPort = nullptr;
    QString m_portName;
    bool m_sendPermitted = false;
    unsigned int m_tickCount = 0;
    QByteArray m_pendingFrame;
    QStringList m_devices;
    bool m_heartFlagUsed = false;
    bool m_portFailing = false; // an error closes the port once
    std::unique_ptr<QTimer> m_sendTimer;
    std::unique_ptr<QTimer> m_writeTimer;
    std::unique_ptr<QTimer> m_scanTimer;
    std::unique_ptr<QTimer> m_heartFlagTimer;
};
