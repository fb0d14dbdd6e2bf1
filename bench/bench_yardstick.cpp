#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// The yardstick for start-up: a plain Qt Widgets program that builds as many plain
// widgets as the main window has at its first paint (argument, or bench_startup's
// "widgets" figure) in a window of the main window's size, shows and paints them all,
// and exits at its first paint as bench_startup does. bench/startup.sh counts both under
// callgrind.

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 8256;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 730);
    // A grid of small filled widgets, each painted.
    const int columns = 120;
    for (int i = 1; i < count; ++i) {
        auto* w = new QWidget(&window);
        w->setAutoFillBackground(true);
        w->setGeometry((i % columns) * 10, (i / columns) * 10 % 730, 9, 9);
    }
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
