/*
 * Tests EQPointInfo, which holds one EQ point's parameters and a grid of frequency samples whose
 * gains setParam refreshes through computeResponse. The global operator new and delete are
 * replaced with malloc-based versions that count every allocation, so one test can show that
 * setParam allocates nothing once the grid is built. Tests build the grid with appendGridPoint,
 * set parameters, and compare each sample's gain with computeResponse run directly on the sample
 * from nearestGridIndex. They also cover locking, skipping work when values repeat, and clearing
 * and rebuilding the grid.
 */
#include <QtTest>

#include "UI/Model/EQFilter.h"
#include "UI/Model/EQPointInfo.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

// Counts every allocation of the program, so a test can see that a call allocates nothing.
static std::atomic<long> g_allocations { 0 };

void* operator new(std::size_t n)
{
    ++g_allocations;
    // malloc(0) may return null, which would be taken for a failure, so a zero-size request asks
    // for one byte.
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
void operator delete(void* p) noexcept
{
    // Memory from these operator new versions comes from malloc, so each delete form releases it
    // with free.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The sized forms are replaced too, so no delete path reaches the library's own version with a
// pointer from malloc.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// A grid like the canvas builds: 512 samples, log-spaced from 19.7 Hz upwards.
void buildGrid(EQPointInfo& point)
{
    for (int i = 0; i < kGridSize; ++i) {
        GridPoint g;
        g.x = float(43 + i);
        // Frequency doubles 10.2 times across the grid: sample 0 is 19.7 Hz and sample 511 about
        // 19.7 × 1176 ≈ 23.2 kHz; x is a column counted from 43.
        g.freq = float(19.7 * std::pow(2.0, i * 10.2 / 511.0));
        point.appendGridPoint(g);
    }
}

} // namespace

class TestEQPointInfo : public QObject
{
    Q_OBJECT
private slots:
    void freshPoint();
    void setParamStoresAllButKind();
    void setParamBeforeGridIsDropped();
    void responseCentredOnNearestSample();
    void nearestGridIndex_data();
    void nearestGridIndex();
    void nearestGridIndexNeedsTwoSamples();
    void lockedPointIgnoresWrites();
    void sameValuesAgainComputeNothing();
    void setParamAllocatesNothing();
    void undefinedShelfContributesZero();
};

void TestEQPointInfo::freshPoint()
{
    EQPointInfo p(2050, EQ_KIND_HIGH_PASS);
    QCOMPARE(p.getId(), 2050);
    // The kind comes from the constructor: a high-pass point reads back as 2, and every other
    // field starts at zero.
    QCOMPARE(p.getParam()->kind, 2);
    QCOMPARE(p.getParam()->filterType, 0);
    QCOMPARE(p.getParam()->freq, 0.0f);
    QCOMPARE(p.getParam()->Q, 0.0f);
    QVERIFY(!p.isGridBuilt());
    QVERIFY(!p.isLocked());
    QCOMPARE(p.gridSize(), 0);
    QVERIFY(!p.getGridPoint(0));
}

void TestEQPointInfo::setParamStoresAllButKind()
{
    EQPointInfo p(3, EQ_KIND_BAND);
    // The first argument, 2, is not stored as the kind, which stays 0 from EQ_KIND_BAND; every
    // other argument lands in its field and true becomes pass 1.
    p.setParam(2, 1, 0.7f, -3.2f, 250.0f, 9.5f, 4, 6, true);
    const EQPointParam* r = p.getParam();
    QCOMPARE(r->kind, 0);
    QCOMPARE(r->filterType, 1);
    QCOMPARE(r->Q, 0.7f);
    QCOMPARE(r->gain, -3.2f);
    QCOMPARE(r->freq, 250.0f);
    QCOMPARE(r->reserved, 9.5f);
    QCOMPARE(r->family, 4);
    QCOMPARE(r->slope, 6);
    QCOMPARE(int(r->pass), 1);
}

void TestEQPointInfo::setParamBeforeGridIsDropped()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    p.setParam(0, 0, 1.0f, 6.0f, 1000.0f, 0, 0, 0, false);
    QCOMPARE(p.getParam()->gain, 6.0f);
    buildGrid(p);
    QVERIFY(p.isGridBuilt());
    // With no grid yet, setParam only stored values, so the new samples stay at 0 until
    // updateResponse computes them.
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, 0.0f);
    p.updateResponse();
    const int c = p.nearestGridIndex(1000.0);
    // At the sample nearest 1000 Hz a band point's gain equals its 6 dB setting.
    QVERIFY(std::fabs(p.getGridPoint(c)->gain - 6.0f) < 1e-4f);
}

void TestEQPointInfo::responseCentredOnNearestSample()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    buildGrid(p);
    p.setParam(0, 0, 2.0f, -9.0f, 3000.0f, 0, 0, 0, false);
    const int c = p.nearestGridIndex(3000.0);
    QVERIFY(c > 0);
    float expected[kGridSize];
    // computeResponse takes type, frequency, gain, Q, an output array and the centre sample, and
    // the point's grid must match it exactly.
    computeResponse(0, 3000.0f, -9.0f, 2.0f, expected, c);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, expected[i]);
    // The centre sample carries the full -9 dB.
    QVERIFY(std::fabs(p.getGridPoint(c)->gain + 9.0f) < 1e-4f);

    // A frequency outside the grid centres the shape on sample 0.
    p.setParam(0, 0, 2.0f, -9.0f, 5.0f, 0, 0, 0, false);
    computeResponse(0, 5.0f, -9.0f, 2.0f, expected, 0);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, expected[i]);
}

void TestEQPointInfo::nearestGridIndex_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<int>("index");
    // Grid of 100, 200, 400, 800 Hz.
    QTest::newRow("on the first sample") << 100.0 << 0;
    QTest::newRow("nearer the lower") << 140.0 << 0;
    // 150 Hz is equally far from 100 and 200, and the tie picks the lower sample.
    QTest::newRow("tie goes lower") << 150.0 << 0;
    QTest::newRow("nearer the upper") << 151.0 << 1;
    // 700 is nearer 800, so the last sample can be the answer, yet 800 and above give -1: only
    // first ≤ freq < last is accepted.
    QTest::newRow("between 2 and 3") << 700.0 << 3;
    QTest::newRow("below the first") << 99.0 << -1;
    QTest::newRow("at the last") << 800.0 << -1;
    QTest::newRow("past the last") << 900.0 << -1;
    // NaN fails every comparison and gives -1.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1;
}

void TestEQPointInfo::nearestGridIndex()
{
    QFETCH(double, freq);
    QFETCH(int, index);
    EQPointInfo p(1, EQ_KIND_BAND);
    for (float f : { 100.0f, 200.0f, 400.0f, 800.0f }) {
        GridPoint g;
        g.freq = f;
        p.appendGridPoint(g);
    }
    QCOMPARE(p.nearestGridIndex(freq), index);
}

void TestEQPointInfo::nearestGridIndexNeedsTwoSamples()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    // Both an empty grid and a one-sample grid give -1, since there is no interval between
    // samples.
    QCOMPARE(p.nearestGridIndex(100.0), -1);
    GridPoint g;
    g.freq = 100.0f;
    p.appendGridPoint(g);
    QCOMPARE(p.nearestGridIndex(100.0), -1);
}

void TestEQPointInfo::lockedPointIgnoresWrites()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    buildGrid(p);
    p.setParam(0, 0, 1.0f, 6.0f, 1000.0f, 0, 0, 0, false);
    float before[kGridSize];
    for (int i = 0; i < kGridSize; ++i)
        before[i] = p.getGridPoint(i)->gain;
    // While locked, setParam changes neither the stored values nor the grid gains.
    p.lock();
    p.setParam(0, 2, 0.5f, -12.0f, 200.0f, 0, 1, 1, true);
    QCOMPARE(p.getParam()->gain, 6.0f);
    QCOMPARE(p.getParam()->freq, 1000.0f);
    QCOMPARE(p.getParam()->filterType, 0);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, before[i]);
    p.unlock();
    // After unlock the same call takes effect.
    p.setParam(0, 2, 0.5f, -12.0f, 200.0f, 0, 1, 1, true);
    QCOMPARE(p.getParam()->gain, -12.0f);
    QCOMPARE(p.getParam()->filterType, 2);
}

void TestEQPointInfo::sameValuesAgainComputeNothing()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    buildGrid(p);
    p.setParam(0, 0, 2.0f, -9.0f, 3000.0f, 0, 0, 0, false);
    // revision moves only when the response is computed; repeating identical values leaves it
    // unchanged.
    const quint64 computed = p.revision();
    p.setParam(0, 0, 2.0f, -9.0f, 3000.0f, 0, 0, 0, false);
    QCOMPARE(p.revision(), computed);

    // Any one value differing computes the response again.
    float expected[kGridSize];
    // Only pass differs from the previous call, and that alone triggers a new computation.
    p.setParam(0, 0, 2.0f, -9.0f, 3000.0f, 0, 0, 0, true);
    QVERIFY(p.revision() > computed);
    QCOMPARE(int(p.getParam()->pass), 1);
    p.setParam(0, 0, 2.0f, -8.5f, 3000.0f, 0, 0, 0, true);
    computeResponse(0, 3000.0f, -8.5f, 2.0f, expected, p.nearestGridIndex(3000.0));
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, expected[i]);

    // A grid built anew holds no response yet: the same values are computed on it.
    p.clearGrid();
    buildGrid(p);
    p.setParam(0, 0, 2.0f, -8.5f, 3000.0f, 0, 0, 0, true);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, expected[i]);
}

void TestEQPointInfo::setParamAllocatesNothing()
{
    EQPointInfo band(1, EQ_KIND_BAND);
    EQPointInfo lowPass(kLowPassPointId, EQ_KIND_LOW_PASS);
    buildGrid(band);
    buildGrid(lowPass);
    const long before = g_allocations.load();
    // Band types 0 to 2, with the frequency shifted by t so each call differs and really computes.
    for (int t = 0; t <= 2; ++t)
        band.setParam(0, t, 1.0f, 4.0f, 1000.0f + t, 0, 0, 0, false);
    // The low-pass point runs types 3 to 18 at one frequency; each new type forces a computation.
    for (int t = 3; t <= 18; ++t)
        lowPass.setParam(0, t, 0.707f, 0.0f, 5000.0f, 0, 1, 2, false);
    const long after = g_allocations.load();
    QCOMPARE(after - before, 0L);
    // The counter does count: a grid sample appended past the reserve allocates.
    GridPoint g;
    band.appendGridPoint(g);
    QVERIFY(g_allocations.load() > after);
}

void TestEQPointInfo::undefinedShelfContributesZero()
{
    EQPointInfo p(1, EQ_KIND_BAND);
    buildGrid(p);
    // Type 1 with Q 1.9 and -24 dB at 100 Hz fills every sample with 0.
    p.setParam(0, 1, 1.9f, -24.0f, 100.0f, 0, 0, 0, false);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(p.getGridPoint(i)->gain, 0.0f);
    QCOMPARE(p.getParam()->Q, 1.9f); // the values are kept all the same
}

QTEST_APPLESS_MAIN(TestEQPointInfo)
#include "tst_eqpointinfo.moc"
