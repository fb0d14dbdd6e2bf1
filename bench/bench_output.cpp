/*
 * Benchmarks of the output side in an offscreen Qt application: building the channel strip and
 * output pages, linking channels, applying records, converting records to bytes and back, and
 * switching pages in a full main window. Widgets emit each change as a heap RequestData through
 * evt_dataChanged; with no device layer connected, every benchmark whose widgets emit attaches a
 * slot that deletes it. Building cases pause timing around teardown and the processEvents after
 * it. Page switches go through the PageSwitch helpers, and each window built in BM_FirstSwitch is
 * followed, untimed, by the removal of ./config.bin so the next window starts without it. main
 * registers curve data for channels 1 to 17 before any benchmark runs.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "bench/PageSwitch.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

// The output side: building the channel strip and the four output pages, a link change
// across the 17 channels (links, looks and the link block), applying a page record,
// switching to an output page the first and a later time. The window's start-up with
// them is bench/startup.sh's.

namespace {

void freeWrites(Widget* widget)
{
    // Deletes every RequestData the widget emits.
    QObject::connect(widget, &Widget::evt_dataChanged, [](RequestData* d) { delete d; });
}

void BM_BuildStrip(benchmark::State& state)
{
    for (auto _ : state) {
        auto strip = std::make_unique<WidgetChannel_2>();
        strip->show();
        // Runs the show's pending layout and paint inside the timed part.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(strip.get());
        state.PauseTiming();
        strip.reset();
        // Pending events from the teardown run while timing is paused.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildStrip)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildMainOutPage(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<WidgetMainOutPut>();
        page->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMainOutPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every channel in turn joins channel 1's group, then the group is dissolved.
void BM_LinkAcross17Channels(benchmark::State& state)
{
    WidgetChannel_2 strip;
    freeWrites(&strip);
    strip.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Channels 2 to 17 each join one at a time, so the link state, looks and link block are
        // reworked 16 times before the group is dissolved.
        for (int n = 2; n <= 17; ++n)
            strip.item(n)->m_switchLink->click();
        strip.item(1)->m_switchLink->click();
        QCoreApplication::processEvents();
    }
    // kIsIterationInvariantRate multiplies 17 by the iteration count and divides by time, giving
    // link changes per second.
    state.counters["link_changes"] = benchmark::Counter(17.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LinkAcross17Channels)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ApplyMainOutRecord(benchmark::State& state)
{
    WidgetMainOutPut page;
    freeWrites(&page);
    page.show();
    QCoreApplication::processEvents();
    ParamsConfig_MainOutPut r;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // flip alternates two sets of values, so every apply differs from the page's state; band
        // 2, for example, gets {2, 160, 130, 16, 2} and then {2, 160, 110, 16, 2}.
        r.sing.nMusicLevel = flip ? 37 : 80;
        r.sing.nLimitLevel = flip ? 10 : 30;
        for (int b = 0; b < 5; ++b)
            r.sing.peq[size_t(b)] = PEQBandWords { uint16_t(b % 3), uint16_t(flip ? 80 + 40 * b : 100 + 30 * b),
                uint16_t(flip ? 130 : 110), 16, 2 };
        page.set_MainOutPut_Data(&r);
        // Reading the data back after the apply keeps the work from being dropped.
        benchmark::DoNotOptimize(page.get_MainOutPut_Data());
    }
}
BENCHMARK(BM_ApplyMainOutRecord)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_RecordBytes(benchmark::State& state)
{
    ParamsConfig_MainOutPut r;
    r.sing.nMusicLevel = 37;
    for (auto _ : state) {
        // One full round trip, struct to record and back, per iteration.
        const OutputPageRecord raw = r.toRecord();
        benchmark::DoNotOptimize(ParamsConfig_MainOutPut::fromRecord(raw));
    }
}
BENCHMARK(BM_RecordBytes)->Unit(benchmark::kNanosecond);

template <class Page> void BM_BuildPage(benchmark::State& state)
{
    QWidget host;
    // The host only gives each page a sized parent; pages are neither shown nor processed while
    // timed, so only the constructor is measured.
    host.resize(1200, 730);
    for (auto _ : state) {
        auto page = std::make_unique<Page>(&host);
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetSurround)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetCenter)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(BM_BuildPage, WidgetSub)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SetSubData(benchmark::State& state)
{
    WidgetSub page(nullptr);
    OutputRecord::Record r;
    r.sing.filter = { 20, 3, 120, 4 };
    r.sing.qIndex = { 10, 12 };
    // Two byte images: one with a set filter and q index, one from a default Record.
    OutputRecord::Bytes bytes[2] = { OutputRecord::encode(r), OutputRecord::encode(OutputRecord::Record()) };
    int i = 0;
    for (auto _ : state) {
        // i ^= 1 alternates 1, 0, 1, and so on, so the first apply uses the default image and each
        // later apply changes the page.
        page.set_Sub_Data(bytes[i ^= 1].data());
        OutputRecord::Bytes back = page.get_Sub_Data();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SetSubData)->Unit(benchmark::kMicrosecond)->Iterations(50);

using PageSwitch::switchTo;

// The surround, centre and subwoofer pages (4, 5, 6) are built at their first switch
// when it comes right after the window is shown (range 1 = 0), or while the window idles
// before it (1); the main output page (3) is built with the window.
void BM_FirstSwitch(benchmark::State& state)
{
    // range(0) picks the page; range(1) decides whether showWindow lets the window idle before the
    // switch.
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<DR43_MainWindow>(nullptr);
        QObject::connect(window.get(), &DR43_MainWindow::evt_dataChanged, [](RequestData* d) { delete d; });
        PageSwitch::showWindow(*window, state.range(1) != 0);
        state.ResumeTiming();
        switchTo(*window, index);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        // Each new window starts without the config.bin the previous one may have left.
        QFile::remove(QStringLiteral("./config.bin"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSwitch)
    ->ArgsProduct({ { 4, 5, 6, 3 }, { 0, 1 } })
    ->ArgNames({ "page", "afterIdle" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LaterSwitch(benchmark::State& state)
{
    DR43_MainWindow window(nullptr);
    QObject::connect(&window, &DR43_MainWindow::evt_dataChanged, [](RequestData* d) { delete d; });
    PageSwitch::showWindow(window, false);
    // Visits each page once before timing, so the timed switches only meet pages already built.
    for (int i : { 4, 5, 6 })
        switchTo(window, i);
    int k = 0;
    for (auto _ : state)
        switchTo(window, 4 + k++ % 3);
}
BENCHMARK(BM_LaterSwitch)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    initV9Resources();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    QApplication app(argc, argv);
    reloadGlobalStyle();
    // Curve data for all 17 channels exists in the singleton before any widget is built.
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->addCurveData(n);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        // Only non-empty messages of type QtWarningMsg or higher in the enum's order are printed.
        if (type >= QtWarningMsg && !msg.isEmpty())
            fprintf(stderr, "%s\n", qPrintable(msg));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
