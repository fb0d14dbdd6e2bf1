// Precompiled for the device link and its tests: Qt Core, Network, SerialPort, Xml.
#include <QtCore/QtCore>
#include <QtNetwork/QtNetwork>
#include <QtSerialPort/QtSerialPort>
#include <QtXml/QtXml>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
