// Starts one simulated unit, prints where it listens and serves until killed.
#include "support/SimUnit.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SimUnit unit;
    if (!unit.start())
        return 1;
    std::printf("serial %s\ntcp %u\n", qPrintable(unit.serialPath()), unsigned(unit.tcpPort()));
    std::fflush(stdout);
    return app.exec();
}
