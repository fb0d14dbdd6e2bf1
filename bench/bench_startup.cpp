#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "bench/FirstPaint.h"
#include "config/ProgramSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// The program's own start-up, from process start to the first paint of the main window,
// then an exit without teardown (with --write-settings, once a first start's settings
// file is written). Prints the time from main() to the painted window and
// the peak resident memory; bench/startup.sh runs it repeatedly, and once under
// callgrind for the instruction count.

namespace {

QElapsedTimer g_sinceMain;
bool g_writeSettings = false;

// Runs once the first paint and its flush are done.
void reportAndExit()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const QWidgetList all = QApplication::allWidgets();
    const auto shown = std::count_if(all.cbegin(), all.cend(), [](QWidget* w) { return w->isVisible(); });
    std::printf("first_paint_ms %.1f\npeak_rss_mb %.1f\nwidgets %d\nshown %d\n", g_sinceMain.nsecsElapsed() / 1e6,
        static_cast<double>(usage.ru_maxrss) / 1024.0, int(all.size()), int(shown));
    std::fflush(stdout);
    // The program writes a first start's settings file after its first paint.
    if (g_writeSettings)
        ProgramSettings::reload();
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    g_sinceMain.start();
    g_writeSettings = argc > 1 && std::strcmp(argv[1], "--write-settings") == 0;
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
    FirstPaint watcher(reportAndExit);
    window->installEventFilter(&watcher);
    window->show();
    return app->exec();
}
