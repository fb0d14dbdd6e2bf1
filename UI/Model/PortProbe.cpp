/*
 * Searches for the unit as a timer-driven state machine. m_stage says what the next single-shot
 * timeout means, and onTimeout sends it to the matching step. A serial walk opens each port,
 * writes the probe, waits for it to leave and then waits SerialAnswerMs before reading. A TCP
 * probe connects, waits TcpFlushMs, writes, waits for the probe to leave and then for an answer.
 * Each step writes into m_report, and each walk or probe ends in exactly one signal, sent after
 * m_stage has returned to Idle.
 */
#include "UI/Model/PortProbe.h"

#include <QDebug>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Takes into the device's buffer what it holds now, without waiting; a full buffer
// (the probe's read buffers are a few bytes) takes no more.
void takeWhatIsThere(QIODevice* device)
{
    // The loop stops at the first wait that brings nothing new, or after 16 turns, so a peer that
    // keeps sending cannot hold the GUI thread.
    for (int turn = 0; turn < 16 && device->waitForReadyRead(0); ++turn) { }
}

// A peer's bytes in a log line: their count and no more than the first few.
QString bytesForLog(const QByteArray& bytes)
{
    // The count is the full size, but at most 32 bytes are shown in hex.
    return QStringLiteral("%1 bytes: ").arg(bytes.size())
        + QString::fromLatin1(bytes.left(PortProbe::TcpAnswerRead).toHex(' '));
}

} // namespace

PortProbe::PortProbe(QObject* parent)
    : QObject(parent)
{
    // The port, the socket and the timer are children of the probe, so they are deleted with it.
    m_serialPort = new QSerialPort(this);
    m_clientSocket = new QTcpSocket(this);
    // Qt reads no more of a peer than the probe needs; the rest stays with the system
    // and goes when the port or the connection closes.
    m_serialPort->setReadBufferSize(SerialAnswerRead);
    m_clientSocket->setReadBufferSize(TcpAnswerRead);
    m_timer = new QTimer(this);
    // There is a single timer, so only one stage is ever pending, and starting a new stage
    // replaces the old one.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PortProbe::onTimeout);
    connect(m_serialPort, &QSerialPort::bytesWritten, this, &PortProbe::onBytesWritten);
    connect(m_clientSocket, &QTcpSocket::bytesWritten, this, &PortProbe::onBytesWritten);
    connect(m_clientSocket, &QTcpSocket::connected, this, [this] { m_tcpConnected = true; });
    connect(m_clientSocket, &QAbstractSocket::errorOccurred, this, [this] {
        // Only the first error seen before a connection is kept. Errors after connecting, or after
        // a first error, leave the report as it is.
        if (!m_tcpConnected && m_report.tcpError.isEmpty())
            m_report.tcpError = m_clientSocket->errorString();
    });
}

PortProbe::~PortProbe()
{
    // Stopping the timer first means no stage fires while the object is being destroyed; no signal
    // is sent.
    abort();
}

QByteArray PortProbe::probeFrame()
{
    return QByteArray::fromHex("E0A206B70A201100D2");
}

void PortProbe::startStage(Stage stage, int ms)
{
    m_stage = stage;
    // Restarting the timer drops any earlier pending timeout, so the stage and its deadline always
    // change together.
    m_timer->start(ms);
}

void PortProbe::onTimeout()
{
    switch (m_stage) {
    case Stage::SerialLeave:
        serialLeaveDue();
        break;
    case Stage::SerialAnswer:
        serialAnswerDue();
        break;
    case Stage::SerialSettle: {
        // m_stage goes back to Idle before the emit, so a slot can start a new probe at once. The
        // found port stays open.
        m_stage = Stage::Idle;
        const QString name = m_ports.value(m_portIndex);
        qDebug() << " open_com " << name;
        emit evt_serialFound(name);
        break;
    }
    case Stage::TcpFlush:
        tcpWriteDue();
        break;
    case Stage::TcpLeave:
        tcpLeaveDue();
        break;
    case Stage::TcpAnswer:
        tcpAnswerDue();
        break;
    case Stage::TcpRefused:
        finishTcp(false);
        break;
    case Stage::Idle:
        break;
    }
}

// The answer time starts once the whole probe has left.
void PortProbe::onBytesWritten()
{
    // bytesWritten arrives from both devices, but it matters only in a leave stage and once
    // nothing is left to write. It then restarts the timer, so the full answer time counts from
    // the moment the whole probe has gone.
    if (m_stage == Stage::SerialLeave && m_serialPort->bytesToWrite() == 0)
        startStage(Stage::SerialAnswer, SerialAnswerMs);
    else if (m_stage == Stage::TcpLeave && m_clientSocket->bytesToWrite() == 0)
        startStage(Stage::TcpAnswer, TcpAnswerMs);
}

bool PortProbe::probeSerial(const QStringList& ports)
{
    if (isBusy())
        return false;
    // These settings are set before any port opens and carry over to every port in the walk.
    m_serialPort->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setParity(QSerialPort::NoParity);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
    m_ports = ports;
    m_portIndex = -1;
    // The whole report is reset, TCP fields included, so a serial walk starts a fresh report.
    m_report = PortScanReport();
    qDebug() << "m_PortIndexALL:" << m_ports.size();
    // Marking the probe busy before the first port means isBusy refuses a second call made from
    // inside a signal raised by this walk.
    m_stage = Stage::SerialAnswer; // busy from here on
    nextSerialPort();
    return true;
}

void PortProbe::nextSerialPort()
{
    // Ports that fail to open are recorded and skipped without waiting. Only an opened port leaves
    // the loop and waits on the timer.
    while (++m_portIndex < m_ports.size()) {
        if (m_serialPort->isOpen())
            m_serialPort->close();
        const QString name = m_ports.at(m_portIndex);
        qDebug() << " COMx : " << name;
        m_serialPort->setPortName(name);
        PortScanReport::SerialAttempt attempt;
        attempt.name = name;
        if (!m_serialPort->open(QIODevice::ReadWrite)) {
            qDebug() << "open  error" << name;
            attempt.error = m_serialPort->errorString();
            m_report.serial.append(attempt);
            continue;
        }
        attempt.opened = true;
        // What an earlier probe left unread must not count as this one's answer.
        m_serialPort->clear(QSerialPort::AllDirections);
        // Drops whatever is still in Qt's buffer once the system buffers have been cleared.
        m_serialPort->readAll();
        // The probe counts as sent only when write accepted all 9 bytes of the frame.
        attempt.probeSent = m_serialPort->write(probeFrame()) == probeFrame().size();
        m_report.serial.append(attempt);
        m_serialPort->flush();
        // Both branches allow SerialAnswerMs. In the leave stage, if bytesWritten never empties
        // the buffer, serialLeaveDue still runs when that time is up.
        if (m_serialPort->bytesToWrite() == 0)
            startStage(Stage::SerialAnswer, SerialAnswerMs);
        else
            startStage(Stage::SerialLeave, SerialAnswerMs);
        return;
    }
    // An empty list logs nothing but still emits evt_serialNotFound.
    if (!m_ports.isEmpty())
        qDebug() << "All Com Not Find";
    m_stage = Stage::Idle;
    emit evt_serialNotFound();
}

void PortProbe::serialLeaveDue()
{
    m_serialPort->flush();
    if (m_serialPort->bytesToWrite() == 0)
        startStage(Stage::SerialAnswer, SerialAnswerMs);
    else
        serialAnswerDue();
}

void PortProbe::serialAnswerDue()
{
    takeWhatIsThere(m_serialPort);
    // The read takes up to 3 bytes. Exactly 2 means found; 3 means the reply was longer than a
    // serial answer, so the walk moves on to the next port.
    const QByteArray answer = m_serialPort->read(SerialAnswerRead);
    if (!m_report.serial.isEmpty())
        m_report.serial.last().answerBytes = answer.size();
    if (answer.size() == SerialAnswerLength) {
        qDebug() << "Find COM port is" << m_ports.at(m_portIndex);
        // m_portIndex stays on the answering port, so the settle stage reports that port's name.
        startStage(Stage::SerialSettle, SerialSettleMs);
        return;
    }
    nextSerialPort();
}

void PortProbe::closeSerial()
{
    if (m_serialPort->isOpen())
        m_serialPort->close();
}

bool PortProbe::probeTcp(const QString& address, quint16 port)
{
    if (isBusy())
        return false;
    // A socket left open by an earlier probe is closed first, so connectToHost starts from a clean
    // state.
    if (m_clientSocket->isOpen()) {
        m_clientSocket->disconnectFromHost();
        m_clientSocket->close();
    }
    // Only the TCP fields are reset; the last serial walk's results stay in the report.
    m_report.tcpAddress = address;
    m_report.tcpPort = port;
    m_report.tcp = PortScanReport::Tcp::NotConnected;
    m_report.tcpError.clear();
    m_report.tcpAnswerBytes = 0;
    m_tcpConnected = false;
    m_clientSocket->connectToHost(address, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // A socket that is not open straight after connectToHost could not even start connecting. The
    // report keeps NotConnected, together with the error text.
    if (!m_clientSocket->isOpen()) {
        qDebug() << "m_clientSocket notOpen";
        m_report.tcpError = m_clientSocket->errorString();
        m_clientSocket->disconnectFromHost();
        m_clientSocket->close();
        // Reported from the event loop, as an answered probe is.
        startStage(Stage::TcpRefused, 0);
        return true;
    }
    m_clientSocket->readAll();
    startStage(Stage::TcpFlush, TcpFlushMs);
    return true;
}

void PortProbe::tcpWriteDue()
{
    // The write happens after TcpFlushMs whatever the connection state; the flush is tried only
    // when the socket is connected.
    const qint64 written = m_clientSocket->write(probeFrame());
    qDebug() << "_clientSocket->write" << written;
    if (m_clientSocket->state() == QAbstractSocket::ConnectedState)
        m_clientSocket->flush();
    // Each write allows one recheck of a connection that is still in progress.
    m_tcpLeaveRechecked = false;
    if (written > 0 && m_clientSocket->bytesToWrite() == 0)
        startStage(Stage::TcpAnswer, TcpAnswerMs);
    else
        startStage(Stage::TcpLeave, TcpAnswerMs);
}

void PortProbe::tcpLeaveDue()
{
    const QAbstractSocket::SocketState state = m_clientSocket->state();
    // A connected socket that has sent everything gets the full TCP answer time, counted from now.
    if (state == QAbstractSocket::ConnectedState) {
        m_clientSocket->flush();
        if (m_clientSocket->bytesToWrite() == 0) {
            startStage(Stage::TcpAnswer, TcpAnswerMs);
            return;
        }
    } else if (state == QAbstractSocket::ConnectingState && !m_tcpLeaveRechecked) {
        // A connection that completed while the thread was busy is told on the next
        // turn of the event loop: look once more then.
        m_tcpLeaveRechecked = true;
        startStage(Stage::TcpLeave, 0);
        return;
    }
    // This is reached when the socket is not connected, when the probe is still unsent, or when
    // the one recheck has already been used; the verdict comes without further answer time.
    tcpAnswerDue();
}

void PortProbe::tcpAnswerDue()
{
    // Only a connected socket is asked: a wait on one still connecting gives it up.
    if (m_clientSocket->state() == QAbstractSocket::ConnectedState)
        takeWhatIsThere(m_clientSocket);
    const QByteArray reply = m_clientSocket->read(TcpAnswerRead);
    qDebug() << "read : " << reply.size();
    m_report.tcpAnswerBytes = int(reply.size());
    // Any byte at all counts as an answer over TCP. If nothing came back and the socket never
    // connected, the report stays NotConnected.
    const bool answered = !reply.isEmpty();
    if (answered) {
        qDebug().noquote() << "Find TCP port connect" << bytesForLog(reply);
        m_report.tcp = PortScanReport::Tcp::Answered;
    } else if (m_tcpConnected) {
        m_report.tcp = PortScanReport::Tcp::NoAnswer;
    }
    // The connection is closed before the signal, so a slot that starts a new probe finds the
    // socket closed.
    m_clientSocket->disconnectFromHost();
    m_clientSocket->close();
    finishTcp(answered);
}

void PortProbe::finishTcp(bool answered)
{
    // The stage goes to Idle before the emit, so a slot can start another probe at once.
    m_stage = Stage::Idle;
    emit evt_tcpDone(answered);
}

void PortProbe::abort()
{
    m_timer->stop();
    m_stage = Stage::Idle;
    closeSerial();
    // abort drops any unsent data and resets the socket at once, instead of waiting for a graceful
    // disconnect.
    m_clientSocket->abort();
    m_clientSocket->close();
}
