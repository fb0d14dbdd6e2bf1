#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "support/SimUnit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// The longest stall of the GUI thread over the first 20 s of the program's own start-up
// against the simulated unit on a pseudo-terminal: the unit is looked for, connected and
// read whole meanwhile. A 1 ms watchdog timer on the GUI thread measures the gaps between
// its turns; the part of a gap that falls between the start of the port scan and the
// read of the current mode, the read-all's last request (or, when the unit was not
// found, the end of the scan), is a stall while the link waits.

namespace {

constexpr int RunMs = 20000;
constexpr int TickMs = 1;

struct Gap
{
    qint64 from = 0;
    qint64 to = 0;
};

struct Run
{
    qint64 maxStall = 0;
    qint64 maxStallLinkWaiting = 0;
    qint64 linkWaitFrom = -1;
    qint64 linkWaitTo = -1;
    bool connected = false;
};

bool isReadOf(const QByteArray& frame, int id)
{
    const RegisterTable::Address a = RegisterTable::address(id);
    return frame.size() > 5 && quint8(frame.at(3)) == 0xB0 && quint8(frame.at(4)) == a.module
        && quint8(frame.at(5)) == a.function;
}

Run startUpOnce(SimUnit& unit)
{
    unit.clearLog();
    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    auto window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(window.get(), link);
    window->show();

    // The unit's clock is monotonic and shared with its log.
    QList<Gap> gaps;
    Run run;
    qint64 last = unit.elapsed();
    qint64 scanSeenTo = -1;
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(TickMs);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = unit.elapsed();
        if (now - last > TickMs)
            gaps.append({ last, now });
        last = now;
        if (window->titleBar()->isScanning())
            scanSeenTo = now;
    });
    // The scan starts in the slot of the title bar's single-shot start timer; this one
    // runs right after it.
    for (QTimer* timer : window->titleBar()->findChildren<QTimer*>()) {
        if (timer->isSingleShot() && timer->interval() == WidgetTitle_2::ScanStartMs)
            QObject::connect(timer, &QTimer::timeout, [&] {
                if (run.linkWaitFrom < 0)
                    run.linkWaitFrom = unit.elapsed();
            });
    }
    const qint64 start = unit.elapsed();
    watchdog.start();
    QEventLoop loop;
    QTimer::singleShot(RunMs, &loop, &QEventLoop::quit);
    loop.exec();
    watchdog.stop();
    run.connected = window->titleBar()->isConnected();

    run.linkWaitTo = scanSeenTo;
    for (const SimUnit::Received& r : unit.received())
        if (!r.viaTcp && isReadOf(r.bytes, 622))
            run.linkWaitTo = std::max(run.linkWaitTo, r.msecs);
    // V9_STALL_LOG=1 lists every stall over a frame, in ms after the window was shown.
    const bool log = qEnvironmentVariableIsSet("V9_STALL_LOG");
    if (log)
        std::printf("link waits %lld..%lld\n", run.linkWaitFrom - start, run.linkWaitTo - start);
    for (const Gap& g : gaps) {
        if (g.from < start)
            continue;
        if (log && g.to - g.from > 16)
            std::printf("stall %lld ms at %lld\n", g.to - g.from, g.from - start);
        run.maxStall = std::max(run.maxStall, g.to - g.from);
        // The part of the stall that falls while the link waits.
        if (run.linkWaitFrom >= 0) {
            const qint64 waited = std::min(g.to, run.linkWaitTo) - std::max(g.from, run.linkWaitFrom);
            run.maxStallLinkWaiting = std::max(run.maxStallLinkWaiting, waited);
        }
    }

    window->close();
    AppStartup::stopDeviceLink(link);
    window.reset();
    return run;
}

SimUnit* g_unit = nullptr;

void BM_StartupStall(benchmark::State& state)
{
    Run worst;
    int found = 0;
    int runs = 0;
    for (auto _ : state) {
        const Run run = startUpOnce(*g_unit);
        worst.maxStall = std::max(worst.maxStall, run.maxStall);
        worst.maxStallLinkWaiting = std::max(worst.maxStallLinkWaiting, run.maxStallLinkWaiting);
        found += run.connected ? 1 : 0;
        ++runs;
        state.SetIterationTime(RunMs / 1000.0);
    }
    state.counters["max_stall_ms"] = static_cast<double>(worst.maxStall);
    state.counters["max_stall_link_waiting_ms"] = static_cast<double>(worst.maxStallLinkWaiting);
    state.counters["connected_runs"] = found;
    state.counters["runs"] = runs;
}
BENCHMARK(BM_StartupStall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // The program's files (language, settings) go to a folder of this run only.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    QDir::setCurrent(home.path());
    qputenv("V9PC_SETTINGS_DIR", home.filePath(QStringLiteral("settings")).toLocal8Bit());
    AppStartup::prepareProcess();
    QApplication app(argc, argv);
    AppStartup::prepareApplication();

    SimUnit unit;
    if (!unit.start())
        return 1;
    g_unit = &unit;
    qputenv("V9PC_SERIAL_PORTS", unit.serialPath().toLocal8Bit());
    qputenv("V9PC_UNIT_ADDRESS", "127.0.0.1");
    qputenv("V9PC_UNIT_PORT", "1"); // nothing listens there: only the serial probe finds it

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unit.stop();
    return 0;
}
