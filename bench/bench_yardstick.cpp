#include "bench/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// The yardstick for start-up: a plain Qt Widgets program that builds as many plain
// widgets as the main window has at its first paint, as many of them shown (arguments:
// bench_startup's "widgets" and "shown" figures; all shown when only the first is given),
// in a window of the main window's size, paints the shown ones and exits at its first
// paint as bench_startup does. bench/startup.sh counts both under callgrind.

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 8256;
    const int shown = argc > 2 ? std::atoi(argv[2]) : count;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 730);
    // A grid of small filled widgets, each painted.
    const int columns = 120;
    for (int i = 1; i < count; ++i) {
        auto* w = new QWidget(&window);
        w->setAutoFillBackground(true);
        w->setGeometry((i % columns) * 10, (i / columns) * 10 % 730, 9, 9);
        if (i >= shown)
            w->hide();
    }
    FirstPaint watcher([] { std::_Exit(0); });
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
