/*
 * Google Benchmark cases that time the main window in an offscreen Qt application: each builds or
 * reuses a DR43_MainWindow and calls processEvents after a change, so the layout and paint work it
 * posts falls inside the timed part. Where a window is torn down inside the loop, timing is paused
 * around the reset and the processEvents after it, so only construction, the first view of a
 * channel area, a key's path to its write, or a resize is counted. main prepares resources, the
 * XML configuration and the style before the benchmarks run.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Slider.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

// Building the main window (channel 1's area; the others come on first use) and showing
// it offscreen, a channel's area shown for the first time, and one resize of the whole
// window. Start-up from process start to the first paint: bench_startup / startup.sh.

namespace {

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size so far; Linux reports it in kilobytes, so 204800 becomes
    // 200.0 MB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ConstructAndShow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<DR43_MainWindow>(nullptr);
        window->show();
        // Runs the events that show() posted, so their layout and paint are timed with the
        // constructor.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Set once after the loop: the peak never falls, so it covers every iteration and every
    // benchmark run before this one.
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ConstructAndShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstChannelShow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh window each iteration, built untimed, so the timed call always meets an area
        // that has not been shown yet.
        auto window = std::make_unique<DR43_MainWindow>(nullptr);
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->on_channelChecked(9);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstChannelShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A user's step of the music level (Up on its slider) until the write leaves the window
// for the device layer.
void BM_KeyToRequest(benchmark::State& state)
{
    DR43_MainWindow window(nullptr);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    qint64 total = 0;
    int count = 0;
    // sendEvent delivers the key synchronously, so a write the key causes reaches this slot before
    // sendEvent returns and clock still holds this iteration's start; the slot deletes each
    // RequestData.
    QObject::connect(&window, &DR43_MainWindow::evt_dataChanged, [&](RequestData* data) {
        total += clock.nsecsElapsed();
        ++count;
        delete data;
    });
    Slider* slider = window.volumeSlider(0);
    // Alternating Up and Down keeps the slider from reaching a limit; count divides the total
    // anyway, so a key that emits nothing does not lower the mean.
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        clock.start();
        QCoreApplication::sendEvent(slider, &press);
        up = !up;
    }
    // Nanoseconds per write over 1000; 200 writes totalling 4,000,000 ns give 20 us, and no writes
    // give 0 rather than a division by zero.
    state.counters["us_per_write"] = count ? double(total) / count / 1000.0 : 0.0;
    state.counters["writes"] = count;
}
BENCHMARK(BM_KeyToRequest)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Resize(benchmark::State& state)
{
    DR43_MainWindow window(nullptr);
    window.show();
    QCoreApplication::processEvents();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        // The two sizes alternate, so every iteration is a real size change; processEvents then
        // runs its relayout and repaint.
        window.resize(big ? QSize(1600, 973) : QSize(1200, 730));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initV9Resources();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    QApplication app(argc, argv);
    reloadGlobalStyle();
    // Each run starts with no config.bin in the working directory.
    QFile::remove(QStringLiteral("./config.bin"));
    // Prints each non-empty message whose type is at or above QtWarningMsg in the enum's order.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type >= QtWarningMsg && !msg.isEmpty())
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
