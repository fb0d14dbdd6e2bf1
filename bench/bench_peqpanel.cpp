// Construction of the parametric-equaliser panels: one channel page's 31-band panel and
// the 17 per-channel panels the main window builds at start-up, each with and without
// the style polish that showing them costs.
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>

#include <memory>
#include <vector>

namespace {

// The main window's per-channel areas: parameter base 50 + 40 (n - 1), panel index base + 8.
std::vector<std::unique_ptr<WidgetCurveConfig>> buildAreaPanels(bool polish)
{
    std::vector<std::unique_ptr<WidgetCurveConfig>> panels;
    panels.reserve(17);
    for (int n = 1; n <= 17; ++n) {
        panels.push_back(std::make_unique<WidgetCurveConfig>(58 + 40 * (n - 1), n, 31));
        if (polish)
            panels.back()->ensurePolished();
    }
    return panels;
}

// Outside the timing: the event loop's turn after construction, then the teardown.
template <typename T> void dispose(benchmark::State& state, T& built)
{
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    T().swap(built);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

void BM_PagePanel(benchmark::State& state)
{
    const bool polish = state.range(0) != 0;
    for (auto _ : state) {
        auto panel = std::make_unique<WidgetCurveConfig>(1, 1, 31);
        if (polish)
            panel->ensurePolished();
        benchmark::DoNotOptimize(panel.get());
        dispose(state, panel);
    }
}
BENCHMARK(BM_PagePanel)->Arg(0)->Arg(1)->ArgName("polish")->Unit(benchmark::kMillisecond);

void BM_AreaPanels17(benchmark::State& state)
{
    const bool polish = state.range(0) != 0;
    for (auto _ : state) {
        auto panels = buildAreaPanels(polish);
        benchmark::DoNotOptimize(panels.data());
        dispose(state, panels);
    }
}
BENCHMARK(BM_AreaPanels17)->Arg(0)->Arg(1)->ArgName("polish")->Unit(benchmark::kMillisecond);

void BM_AreaPanel(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        auto panel = std::make_unique<WidgetCurveConfig>(58 + 40 * (n - 1), n, 31);
        benchmark::DoNotOptimize(panel.get());
        dispose(state, panel);
    }
}
BENCHMARK(BM_AreaPanel)->Arg(1)->Arg(2)->Arg(7)->Arg(12)->ArgName("channel")->Unit(benchmark::kMillisecond);

void BM_CrossoverPanel(benchmark::State& state)
{
    for (auto _ : state) {
        auto panel = std::make_unique<WidgetPass_2>(55, 1);
        benchmark::DoNotOptimize(panel.get());
        dispose(state, panel);
    }
}
BENCHMARK(BM_CrossoverPanel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The panels log their construction; keep the figures readable.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    initV9Resources();
    reloadGlobalStyle();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
