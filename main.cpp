#include "config/Resources.h"

#include <QApplication>

int main(int argc, char** argv)
{
    initV9Resources();
    QApplication app(argc, argv);
    return 0;
}
