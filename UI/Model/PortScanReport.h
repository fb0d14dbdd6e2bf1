#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// What one search for the unit really did, port by port, for the report shown when
// it found none: which serial ports opened, whether the probe went out and how many
// bytes came back, and how the TCP probe went at the address and port it used.
struct PortScanReport
{
    struct SerialAttempt
    {
        QString name;
        bool opened = false;
        QString error; // why the port did not open
        bool probeSent = false;
        int answerBytes = 0; // what the probe read (it reads no more than it needs)
    };

    enum class Tcp {
        NotTried, // a serial port answered first
        NotConnected, // no connection to the address and port
        NoAnswer, // connected, nothing came back
        Answered,
    };

    QList<SerialAttempt> serial;
    QString tcpAddress;
    quint16 tcpPort = 0;
    Tcp tcp = Tcp::NotTried;
    QString tcpError;
    int tcpAnswerBytes = 0; // what the probe read of the answer (it reads no more than it needs)
};

Q_DECLARE_METATYPE(PortScanReport)
