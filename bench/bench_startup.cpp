#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The program's own start-up, from process start to the first paint of the main window,
// then an exit without teardown. Prints the time from main() to the painted window and
// the peak resident memory; bench/startup.sh runs it repeatedly, and once under
// callgrind for the instruction count.

namespace {

QElapsedTimer g_sinceMain;

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs once the paint and its flush are done.
            QTimer::singleShot(0, [] {
                rusage usage {};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("first_paint_ms %.1f\npeak_rss_mb %.1f\nwidgets %d\n", g_sinceMain.nsecsElapsed() / 1e6,
                    static_cast<double>(usage.ru_maxrss) / 1024.0, int(QApplication::allWidgets().size()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    g_sinceMain.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No machine port is opened; the scan starts seconds after the first paint anyway.
    if (!qEnvironmentVariableIsSet("V9PC_SERIAL_PORTS"))
        qputenv("V9PC_SERIAL_PORTS", "");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QFile::remove(QStringLiteral("./config.bin"));

    // The same steps, in the same order, as the program's main().
    AppStartup::prepareProcess();
    auto app = std::make_unique<QApplication>(argc, argv);
    AppStartup::prepareApplication();

    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    auto window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(window.get(), link);
    FirstPaint watcher;
    window->installEventFilter(&watcher);
    window->show();
    return app->exec();
}
