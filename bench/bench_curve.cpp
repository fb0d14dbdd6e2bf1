// Speed of the equaliser curve: one point's response, a channel's summed curve, a full
// repaint of the canvas with the other channels drawn over it, and one drag event.
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/CurveLayout.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/EQPointInfo.h"
#include "UI/Model/EQScales.h"
#include "config/Resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPolygonF>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Every allocation of the program is counted, so a benchmark can report allocations per call.
static std::atomic<long> g_allocations { 0 };

void* operator new(std::size_t n)
{
    ++g_allocations;
    // Every scalar allocation increments the counter before malloc; a zero-byte request asks for 1
    // byte so a distinct pointer comes back, and a failed malloc throws bad_alloc as operator new
    // must.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Memory comes from malloc, so every delete form, sized ones included, is replaced with free to
// keep each pair matched.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

EQPointParam param(int type, float freq, float gain, float q)
{
    // Fields not set here keep EQPointParam's defaults.
    EQPointParam p;
    p.filterType = type;
    p.freq = freq;
    p.gain = gain;
    p.Q = q;
    return p;
}

// Channel c with 31 active bands and both crossover filters on, laid out at design size.
void buildChannel(int c)
{
    CurveDataManager* m = CurveDataManager::getInstance();
    // A channel already held by the singleton is left as it is, so Canvas and BM_SummedCurve can
    // both call this; its parameters are not set again.
    if (m->getCurveData(c))
        return;
    CurveData* d = m->addCurveData(c);
    for (int id = 1; id <= 31; ++id)
        d->addEQPoint(id, EQ_KIND_BAND);
    d->addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
    d->addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);
    // The same 970 by 273 as Canvas's image.
    applyCurveLayout(d, 970, 273);
    d->initGrid();
    for (int id = 1; id <= 31; ++id)
        m->setEQParam(c, id, param(id % 3, positionToFreq(11 * id + c), float((id * 7 + c) % 25 - 12), 1.4f));
    // Cut-offs vary by channel: channel 17 gets a low-pass at 15400 and a high-pass at 57.
    m->setEQParam(c, kLowPassPointId, param(18, 12000.0f + 200.0f * c, 0.0f, 0.707f));
    m->setEQParam(c, kHighPassPointId, param(6, 40.0f + c, 0.0f, 0.707f));
}

void BM_SetParamBand(benchmark::State& state)
{
    // A standalone CurveData, not registered with the manager, holding a single band point.
    CurveData d(90);
    EQPointInfo* p = d.addEQPoint(1, EQ_KIND_BAND);
    applyCurveLayout(&d, 970, 273);
    d.initGrid();
    const int type = int(state.range(0));
    long allocs = 0;
    int i = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        // The masks give each of the three values a period of 8, 4 or 16 calls, so consecutive
        // calls differ; at i = 5 they are 1.5, 5 and 1000.
        p->setParam(0, type, 1.0f + (i & 7) * 0.1f, 6.0f - (i & 3), 500.0f + (i & 15) * 100.0f, 0, 0, 0, false);
        // Only allocations made inside setParam are counted; the loop is single-threaded, so
        // relaxed loads suffice.
        allocs += g_allocations.load(std::memory_order_relaxed) - before;
        ++i;
        // Reading back a grid point keeps the computation from being dropped as unused.
        benchmark::DoNotOptimize(p->getGridPoint(100)->gain);
    }
    // kAvgIterations divides the total by the iteration count, giving allocations per setParam
    // call.
    state.counters["allocs/op"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SetParamBand)->Arg(0)->Arg(1)->Arg(18)->ArgName("type");

void BM_SummedCurve(benchmark::State& state)
{
    buildChannel(1);
    const CurveData* d = CurveDataManager::getInstance()->getCurveData(1);
    for (auto _ : state) {
        // The polygon is built anew each iteration.
        QPolygonF line = d->curvePolygon();
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_SummedCurve);

struct Canvas
{
    std::unique_ptr<WidgetCurve> curve;
    QImage image { 970, 273, QImage::Format_ARGB32_Premultiplied };

    Canvas()
    {
        for (int c = 1; c <= 17; ++c)
            buildChannel(c);
        curve = std::make_unique<WidgetCurve>(1);
        // The global list of shown channels becomes 2 to 17, so the widget made with 1 paints with
        // 16 other curves over it.
        g_shownCurveChannels.clear();
        for (int c = 2; c <= 17; ++c)
            g_shownCurveChannels << c;
        repaint();
    }
    void repaint()
    {
        // Filling first makes every render start from the same pixels.
        image.fill(Qt::black);
        curve->m_painting->render(&image);
    }
};

void BM_FullRepaint17Curves(benchmark::State& state)
{
    Canvas canvas;
    for (auto _ : state) {
        canvas.repaint();
        benchmark::DoNotOptimize(canvas.image.constBits());
    }
}
BENCHMARK(BM_FullRepaint17Curves)->Unit(benchmark::kMillisecond);

// One left-drag step of a band handle: the point update through the canvas, then the repaint.
void BM_DragEvent(benchmark::State& state)
{
    Canvas canvas;
    WidgetOnPainting* painting = canvas.curve->m_painting;
    PushButtonEQ* handle = painting->button(5);
    const CurveData* d = painting->curveData();
    // The gain stays fixed while x walks 40 pixels right of 800's position and wraps back every 40
    // iterations.
    const int y = int(d->gainToY(4.0f));
    int i = 0;
    for (auto _ : state) {
        const int x = int(d->freqToX(800.0f)) + (i++ % 40);
        // Emitting the handle's signal directly runs the point update without synthesising mouse
        // events.
        emit handle->evt_buttonMoved(x, y);
        canvas.repaint();
        benchmark::DoNotOptimize(canvas.image.constBits());
    }
}
BENCHMARK(BM_DragEvent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initV9Resources();
    reloadGlobalStyle();
    benchmark::Initialize(&argc, argv);
    // An unknown command-line argument ends the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
