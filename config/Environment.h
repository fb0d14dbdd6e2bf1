#pragma once

#include <QString>
#include <QStringList>

// Settings the environment may override, so that a test never leaves this machine.
namespace Environment {

// The unit's access-point address: V9PC_UNIT_ADDRESS when set, else the setting
// (ProgramSettings::unitAddress).
QString unitAddress();
QString defaultUnitAddress();

// The TCP port the title bar's port scan probes: V9PC_UNIT_PORT when it holds a
// port number (1..65535), else 8889.
quint16 unitPort();

// The serial ports to list: V9PC_SERIAL_PORTS (comma-separated names or device
// paths; set but empty lists none) when set, else the system's ports.
QStringList serialPortNames();

} // namespace Environment
