#pragma once

#include "UI/Model/PortScanReport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QSerialPort;
class QTcpSocket;
class QTimer;

// The title bar's search for the unit: writes the heartbeat probe to each serial
// port in turn and to the unit's TCP endpoint, and reports which one answered.
// Everything runs on timers in the owner's thread; one probe at a time.
// A probe's answer time counts from when the probe has left for the device, and the
// verdict at its end takes what the device holds then, whether or not the event loop
// has delivered it yet.
class PortProbe : public QObject
{
    Q_OBJECT
public:
    // Time a serial port gets to answer, the pause after a serial answer, and the
    // two steps of the TCP probe (before and after the write). A probe that cannot
    // leave within its answer time gets no answer.
    static constexpr int SerialAnswerMs = 1200;
    static constexpr int SerialSettleMs = 120;
    static constexpr int TcpFlushMs = 100;
    static constexpr int TcpAnswerMs = 500;
    // A serial unit answers the probe with exactly this many bytes.
    static constexpr int SerialAnswerLength = 2;
    // What a probe reads of a peer: one byte more than a serial answer tells a longer
    // one, and over TCP any byte answers. The rest is never read and goes with the
    // port or the connection. A log line shows at most TcpAnswerRead bytes.
    static constexpr int SerialAnswerRead = SerialAnswerLength + 1;
    static constexpr int TcpAnswerRead = 32;

    explicit PortProbe(QObject* parent = nullptr);
    ~PortProbe() override;

    // E0 A2 06 B7 0A 20 11 00 D2: the heartbeat write of 17 to parameter 640.
    static QByteArray probeFrame();

    bool isBusy() const { return m_stage != Stage::Idle; }
    // What the last serial walk and TCP probe did; a new serial walk starts it afresh.
    const PortScanReport& report() const { return m_report; }

    // Walks its own copy of ports: evt_serialFound with the first port that answers
    // with exactly two bytes (that port stays open until closeSerial), else
    // evt_serialNotFound. Refused (false) while a probe runs.
    bool probeSerial(const QStringList& ports);
    // One probe of address:port; evt_tcpDone tells whether anything came back.
    bool probeTcp(const QString& address, quint16 port);
    void closeSerial();
    // Stops a running probe without a report and closes the port and the socket.
    void abort();

signals:
    void evt_serialFound(const QString& name);
    void evt_serialNotFound();
    void evt_tcpDone(bool answered);

private:
    enum class Stage { Idle, SerialLeave, SerialAnswer, SerialSettle, TcpFlush, TcpLeave, TcpAnswer, TcpRefused };

    void startStage(Stage stage, int ms);
    void onTimeout();
    void onBytesWritten();
    void nextSerialPort();
    void serialLeaveDue();
    void serialAnswerDue();
    void tcpWriteDue();
    void tcpLeaveDue();
    void tcpAnswerDue();
    void finishTcp(bool answered);

    QSerialPort* m_serialPort = nullptr;
    QTcpSocket* m_clientSocket = nullptr;
    QTimer* m_timer = nullptr;
    Stage m_stage = Stage::Idle;
    QStringList m_ports;
    int m_portIndex = -1;
    PortScanReport m_report;
    bool m_tcpConnected = false;
    bool m_tcpLeaveRechecked = false;
};
