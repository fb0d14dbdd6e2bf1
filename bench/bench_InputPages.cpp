/*
 * Runs the window's pages offscreen under Google Benchmark; each case pauses timing around setup
 * and teardown, so only the measured step is counted. main chooses the platform, loads resources,
 * the configuration and the style, removes the saved config file and routes log output before
 * either running the first-paint probe or the registered benchmarks. peakMegabytes feeds the
 * peak_MB counter from the process's maximum resident size.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSound.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "bench/FirstPaint.h"
#include "bench/PageBlock.h"
#include "bench/PageSwitch.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPixmapCache>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <memory>

// The input pages: building each one, switching to one the first and a later time, and
// applying a read-all's worth of their records. Start-up with the pages is measured by
// bench_MainWindow and bench/startup.sh.
//
// `bench_InputPages --first-paint` builds and shows the window and quits at its first
// paint, for an instruction count under valgrind --tool=callgrind.

namespace {

// ru_maxrss is in kilobytes on Linux, so 204800 gives 200 MB; it is the peak for the whole
// process, so it is never lower than in an earlier case.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Only construction is timed; showing, painting and deleting run with timing paused, so each
// iteration starts with no page.
template <typename Page> void BM_BuildPage(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<Page>(nullptr);
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        // Shown and painted once, as a page the user opens.
        page->show();
        QCoreApplication::processEvents();
        // repaint paints at once, unlike update, so the page is drawn before it is deleted.
        page->repaint();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Set after the loop, so the value also includes every benchmark run earlier in this process.
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetMusic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetMic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetEffect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetSound)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetRouteSetting)->Unit(benchmark::kMillisecond)->Iterations(5);

using PageSwitch::switchTo;

// The first switch to a page (range 0) in a new window, right after it is shown
// (range 1 = 0: the page is built by the switch) or once it has idled long enough to
// build and draw its pages (1).
void BM_FirstSwitch(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<DR43_MainWindow>(nullptr);
        // A new window for each iteration, so every measured switch is the first one to that page.
        PageSwitch::showWindow(*window, state.range(1) != 0);
        state.ResumeTiming();
        switchTo(*window, index);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
// Eight cases: pages 1, 2, 7 and 0, each right after showing and again after idling.
BENCHMARK(BM_FirstSwitch)
    ->ArgsProduct({ { 1, 2, 7, 0 }, { 0, 1 } })
    ->ArgNames({ "page", "afterIdle" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LaterSwitch(benchmark::State& state)
{
    // One window serves all iterations, so after the warm-up switches every page has already been
    // built.
    DR43_MainWindow window(nullptr);
    PageSwitch::showWindow(window, false);
    // Visits pages 1, 2 and 0 before timing, so no page is built inside a timed switch.
    for (int i : { 1, 2, 0 })
        switchTo(window, i);
    int k = 0;
    for (auto _ : state) {
        // Cycles through pages 0, 1 and 2; 30 iterations give ten switches per page.
        switchTo(window, k % 3);
        ++k;
    }
}
BENCHMARK(BM_LaterSwitch)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ApplyAllRecords(benchmark::State& state)
{
    DR43_MainWindow window(nullptr);
    window.setPagesBuiltWhenIdle(false);
    window.show();
    QCoreApplication::processEvents();
    window.m_SaveModeFile_Init();
    // A copy of the global page-record bytes, taken once, so every iteration applies the same
    // values.
    QByteArray store(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
    uint8_t row[28];
    // One 28-byte route row filled with a constant byte and reused for all 17 channels.
    std::memset(row, 0xA5, sizeof row);
    for (auto _ : state) {
        using namespace PageRecords;
        const auto* s = reinterpret_cast<const uint8_t*>(store.constData());
        // Blocks 0, 1, 3 and 4 of the page record, each cut from the copy at its own offset and
        // size.
        window.on_updateUi(pageBlock(0, s + MusicOffset, MusicSize));
        window.on_updateUi(pageBlock(1, s + MicOffset, MicSize));
        window.on_updateUi(pageBlock(3, s + EchoOffset, EchoSize));
        window.on_updateUi(pageBlock(4, s + ReverbOffset, ReverbSize));
        for (int channel = 1; channel <= 17; ++channel)
            window.routeSetting()->routeInput()->set_Route_Data(channel, row);
        for (int num : { 4, 5, 6, 7, 8, 16 })
            window.on_Sound_Delay(num, 100 + num);
        // Runs the work these calls posted while timing is still on, so deferred updates are
        // counted too.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyAllRecords)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform, so the program runs without a display; a QT_QPA_PLATFORM
    // that is already set wins. It must be set before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initV9Resources();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    QApplication app(argc, argv);
    // An optional cache limit in kilobytes from the environment; if the variable is unset, Qt's
    // default applies.
    if (qEnvironmentVariableIsSet("V9_PIXMAP_CACHE_KB"))
        QPixmapCache::setCacheLimit(qEnvironmentVariableIntValue("V9_PIXMAP_CACHE_KB"));
    reloadGlobalStyle();
    // Removed before any window is built, so each run starts without that file in the working
    // directory.
    QFile::remove(QStringLiteral("./config.bin"));
    // Debug messages are dropped; every other message type goes to stderr, including info, because
    // QtInfoMsg has the highest enum value.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type >= QtWarningMsg && !msg.isEmpty())
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    if (argc > 1 && qstrcmp(argv[1], "--first-paint") == 0) {
        QElapsedTimer clock;
        clock.start();
        // Declared before the window, so the window is destroyed first and never outlives its
        // event filter.
        FirstPaint watcher([] { QCoreApplication::quit(); });
        DR43_MainWindow window(nullptr);
        window.installEventFilter(&watcher);
        window.show();
        // Returns once the filter's action calls quit, which runs one zero-delay timer after the
        // first paint event.
        app.exec();
        printf("first paint after %lld ms, peak %.1f MB\n", static_cast<long long>(clock.elapsed()), peakMegabytes());
        return 0;
    }
    // Google Benchmark reads its own flags from argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
