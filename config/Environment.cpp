/*
 * Resolves how the unit is reached: its address, TCP port and serial port names, with environment
 * variables taking precedence over the setting, the fixed port and the system's port list.
 */
#include "config/Environment.h"

#include "config/ProgramSettings.h"

#include <QSerialPortInfo>

namespace Environment {

QString defaultUnitAddress()
{
    return ProgramSettings::unitAddress();
}

QString unitAddress()
{
    const QByteArray env = qgetenv("V9PC_UNIT_ADDRESS");
    // A value of only blanks counts as unset, so the setting is used.
    if (!env.trimmed().isEmpty())
        return QString::fromLocal8Bit(env.trimmed());
    return defaultUnitAddress();
}

quint16 unitPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("V9PC_UNIT_PORT", &ok);
    // "abc" leaves ok false and "70000" fails the range check; both give 8889.
    if (ok && port > 0 && port <= 65535)
        return static_cast<quint16>(port);
    return 8889;
}

QStringList serialPortNames()
{
    // Set but empty lists no ports: the split yields one blank part, which is dropped.
    if (qEnvironmentVariableIsSet("V9PC_SERIAL_PORTS")) {
        QStringList names;
        const QStringList parts = QString::fromLocal8Bit(qgetenv("V9PC_SERIAL_PORTS")).split(QLatin1Char(','));
        for (const QString& part : parts) {
            const QString name = part.trimmed();
            if (!name.isEmpty())
                names << name;
        }
        return names;
    }
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        names << info.portName();
    return names;
}

} // namespace Environment
