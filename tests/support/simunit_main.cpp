// Starts one simulated unit, prints where it listens and serves until killed. Every
// frame it receives is printed as one line: "rx serial|tcp <hex>".
#include "support/SimUnit.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimUnit unit;
    if (!unit.start())
        return 1;
    QObject::connect(&unit, &SimUnit::frameReceived, &app, [](const QByteArray& frame, bool viaTcp) {
        std::printf("rx %s %s\n", viaTcp ? "tcp" : "serial", frame.toHex().constData());
        std::fflush(stdout);
    });
    std::printf("serial %s\ntcp %u\n", qPrintable(unit.serialPath()), unsigned(unit.tcpPort()));
    std::fflush(stdout);
    return app.exec();
}
