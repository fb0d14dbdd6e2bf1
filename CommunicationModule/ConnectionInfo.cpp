#include "CommunicationModule/ConnectionInfo.h"

ConnectionInfo* ConnectionInfo::serial(const QString& portName)
{
    auto* info = new ConnectionInfo;
    info->kind = Serial;
    info->portName = portName;
    return info;
}

ConnectionInfo* ConnectionInfo::tcp(const QString& address, int port)
{
    auto* info = new ConnectionInfo;
    info->kind = Tcp;
    info->address = address;
    info->port = port;
    return info;
}
