/*
 * Unit tests for CurveData, the per-channel model that converts between frequency or gain and
 * canvas pixels, keeps EQ points keyed by id, samples their responses on a grid and builds the
 * summed curve polygon from those samples. Most tests first call applyCurveLayout for a size and
 * then initGrid, because ticks and pixel spans come from the layout and the grid's x positions
 * depend on them. buildChannel wraps that order. The checks cover the numbers at 970 x 273,
 * out-of-range conversions (clamped or NaN), id uniqueness and locking, grid rebuilds on resize,
 * clamping of the drawn curve, the cached polygon, drawing onto a QImage and tick ownership on
 * clear.
 */
#include <QtTest>

#include "UI/Model/CoordinatePointInfo.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveLayout.h"
#include "UI/Model/EQFilter.h"

#include <QImage>
#include <QPolygonF>

#include <cmath>

namespace {

// A channel as the panels build it: 31 bands and both crossover points, laid out at 970 x 273.
void buildChannel(CurveData& d, int w = 970, int h = 273)
{
    // Ids 1..31 are the bands and the two crossover ids follow; layout and initGrid come last so
    // every point, crossovers included, gets grid samples at this size.
    for (int id = 1; id <= 31; ++id)
        d.addEQPoint(id, EQ_KIND_BAND);
    d.addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
    d.addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);
    applyCurveLayout(&d, w, h);
    d.initGrid();
}

// Sets only type, frequency, gain and Q; every other field keeps the EQPointParam default.
EQPointParam band(int type, float freq, float gain, float q)
{
    EQPointParam p;
    p.filterType = type;
    p.freq = freq;
    p.gain = gain;
    p.Q = q;
    return p;
}

// Linear search by exact float equality over tick values; -1 when nothing matches, so a QCOMPARE
// against a real offset fails instead of dereferencing anything.
int tickOffset(const QList<CoordinatePointInfo*>& ticks, float value)
{
    for (const CoordinatePointInfo* t : ticks)
        if (t->value() == value)
            return t->offset();
    return -1;
}

} // namespace

class TestCurveData : public QObject
{
    Q_OBJECT
private slots:
    void layoutAtDesignSize();
    void ticksAtDesignSize();
    void freqToX_data();
    void freqToX();
    void gainToY();
    void pixelToValue();
    void offsetToFreqAtTicks();
    void roundTripOverPlot();
    void onePointPerId();
    void missingIdsDoNothing();
    void lockThroughCurve();
    void gridBuiltOnceAndMoved();
    void writeBeforeGridIsDrawn();
    void curveClampsToGainRange();
    void curveNeverCarriesNaN();
    void cachedLineFollowsChanges();
    void drawsGridAndCurve();
    void clearCoordinatesDeletesSharedTickOnce();
};

void TestCurveData::layoutAtDesignSize()
{
    // These margins and spans are the numbers the later tests hard-code: left 43 and top 7 are the
    // canvas origin, and 925 x 243 are the plot spans used for the pixel bounds.
    const CurveLayout l = curveLayout(970, 273);
    QCOMPARE(l.plotWidth, 925);
    QCOMPARE(l.plotHeight, 243);
    QCOMPARE(l.topMargin, 7);
    QCOMPARE(l.bottomMargin, 22);
    QCOMPARE(l.leftMargin, 43);
    QCOMPARE(l.rightMargin, 0);
}

void TestCurveData::ticksAtDesignSize()
{
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    // 30 frequency ticks and 13 gain ticks; 21 kHz sits at offset 925, the full plot width, and
    // gain offsets count up from the bottom (-24 dB at 0, +12 dB at 243).
    QCOMPARE(d.freqTicks().size(), 30);
    QCOMPARE(d.gainTicks().size(), 13);
    QCOMPARE(tickOffset(d.freqTicks(), 20), 76);
    QCOMPARE(tickOffset(d.freqTicks(), 1000), 540);
    QCOMPARE(tickOffset(d.freqTicks(), 20000), 891);
    QCOMPARE(tickOffset(d.freqTicks(), 21000), 925);
    QCOMPARE(tickOffset(d.gainTicks(), -24), 0);
    QCOMPARE(tickOffset(d.gainTicks(), 12), 243);
    // Labels follow tick list order: index 18 is the 1 kHz tick and index 8 is 0 dB.
    QCOMPARE(d.freqTicks().at(18)->label(), QString("1KHz"));
    QCOMPARE(d.gainTicks().at(8)->label(), QString("0dB"));
    QCOMPARE(d.left(), 43);
    QCOMPARE(d.top(), 7);
}

void TestCurveData::freqToX_data()
{
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("x");
    // Expected x is left margin plus tick offset, e.g. 1 kHz gives 43 + 540 = 583; below 0 Hz,
    // above 21 kHz and NaN all clamp to an edge instead of leaving the plot.
    QTest::newRow("0 Hz is the left edge") << 0.0f << 43.0f;
    QTest::newRow("21 kHz is the right edge") << 21000.0f << 43.0f + 925.0f;
    QTest::newRow("above the axis stays right") << 30000.0f << 43.0f + 925.0f;
    QTest::newRow("below the axis stays left") << -5.0f << 43.0f;
    QTest::newRow("1 kHz tick") << 1000.0f << 43.0f + 540.0f;
    QTest::newRow("not a number at the left") << std::numeric_limits<float>::quiet_NaN() << 43.0f;
}

void TestCurveData::freqToX()
{
    QFETCH(float, freq);
    QFETCH(float, x);
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    QCOMPARE(d.freqToX(freq), x);
}

void TestCurveData::gainToY()
{
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    // y counts down from the plot bottom, so 0 dB lands at top + plotHeight - offset. Gains
    // outside the axis are not clamped here: 13 dB lands one pixel above the top (6) and -30 dB
    // one below the bottom (251).
    const int zero = tickOffset(d.gainTicks(), 0);
    QCOMPARE(d.gainToY(0), float(7 + 243 - zero));
    QCOMPARE(d.gainToY(13), float(7 - 1));
    QCOMPARE(d.gainToY(-30), float(7 + 243 + 1));
    QCOMPARE(d.gainToY(12), 7.0f);
    QCOMPARE(d.gainToY(-24), 250.0f);
}

void TestCurveData::pixelToValue()
{
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    // The inverse maps accept the closed pixel ranges [43, 968] and [7, 250] and return NaN one
    // pixel outside either end.
    QCOMPARE(d.xToFreq(43), 0.0f);
    QVERIFY(std::isnan(d.xToFreq(42)));
    QVERIFY(std::isnan(d.xToFreq(43 + 926)));
    QCOMPARE(d.xToFreq(43 + 925), 21000.0f);
    QCOMPARE(d.yToGain(7), 12.0f);
    QCOMPARE(d.yToGain(250), -24.0f);
    QVERIFY(std::isnan(d.yToGain(6)));
    QVERIFY(std::isnan(d.yToGain(251)));
}

void TestCurveData::offsetToFreqAtTicks()
{
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    // offsetToFreq takes plot offsets, not canvas x. Offset 925 is expected to give NaN while
    // xToFreq at the same pixel gives 21000, so the two handle the right end differently.
    QCOMPARE(d.offsetToFreq(540), 1000.0f);
    QVERIFY(std::isnan(d.offsetToFreq(925)));
    QCOMPARE(d.xToFreq(43 + 925), 21000.0f);
    QVERIFY(std::isnan(d.offsetToFreq(-1)));
}

void TestCurveData::roundTripOverPlot()
{
    CurveData d(1);
    applyCurveLayout(&d, 970, 273);
    // Every pixel across the plot, both ends included, must map to a finite frequency and back
    // within 0.01 px; the QFAIL text names the first pixel that does not.
    for (int x = 43; x <= 43 + 925; ++x) {
        const float f = d.xToFreq(x);
        QVERIFY(std::isfinite(f));
        if (std::fabs(d.freqToX(f) - float(x)) > 1e-2f)
            QFAIL(qPrintable(QString("x %1 -> %2 Hz -> %3").arg(x).arg(f).arg(d.freqToX(f))));
    }
    // Gain round trip over every row of the plot, held to 0.001 px.
    for (int y = 7; y <= 250; ++y) {
        const float g = d.yToGain(y);
        if (std::fabs(d.gainToY(g) - float(y)) > 1e-3f)
            QFAIL(qPrintable(QString("y %1 -> %2 dB").arg(y).arg(g)));
    }
}

void TestCurveData::onePointPerId()
{
    CurveData d(3);
    // Adding an existing id returns the existing point and ignores the new kind, so the earlier
    // parameters survive: kind still reads 0, gain stays 3 and the count stays 1.
    EQPointInfo* p = d.addEQPoint(5, EQ_KIND_BAND);
    QVERIFY(p);
    d.setEQParam(5, band(0, 1000, 3, 1));
    QCOMPARE(d.addEQPoint(5, EQ_KIND_LOW_PASS), p);
    QCOMPARE(d.getEQPoint(5), p);
    QCOMPARE(d.getEQParam(5)->kind, 0);
    QCOMPARE(d.getEQParam(5)->gain, 3.0f);
    QCOMPARE(d.getEQPointCount(), 1);
}

void TestCurveData::missingIdsDoNothing()
{
    CurveData d(3);
    d.addEQPoint(1, EQ_KIND_BAND);
    // Absent ids give null from both getters; the write, lock and unlock that follow must be
    // no-ops that add no point.
    QVERIFY(!d.getEQPoint(2));
    QVERIFY(!d.getEQParam(2));
    d.setEQParam(2, band(0, 1000, 3, 1));
    d.lockEQPoint(2);
    d.unlockEQPoint(2);
    QCOMPARE(d.getEQPointCount(), 1);
}

void TestCurveData::lockThroughCurve()
{
    CurveData d(3);
    buildChannel(d);
    // While locked, setEQParam leaves the stored values alone (frequency stays 500); the same
    // write goes through after unlock.
    d.setEQParam(2, band(0, 500, 6, 2));
    d.lockEQPoint(2);
    d.setEQParam(2, band(0, 800, -6, 2));
    QCOMPARE(d.getEQParam(2)->freq, 500.0f);
    d.unlockEQPoint(2);
    d.setEQParam(2, band(0, 800, -6, 2));
    QCOMPARE(d.getEQParam(2)->freq, 800.0f);
}

void TestCurveData::gridBuiltOnceAndMoved()
{
    CurveData d(1);
    buildChannel(d);
    EQPointInfo* p = d.getEQPoint(4);
    // 512 samples from x = 43 to about 968 (43 + 925), the first at 0 Hz; a 6 dB band at 1 kHz
    // then reads 6 dB at the sample nearest 1000 Hz.
    QCOMPARE(p->gridSize(), 512);
    QCOMPARE(p->getGridPoint(0)->x, 43.0f);
    QVERIFY(std::fabs(p->getGridPoint(511)->x - 968.0f) < 0.01f);
    QCOMPARE(p->getGridPoint(0)->freq, 0.0f);
    d.setEQParam(4, band(0, 1000, 6, 1));
    const float f100 = p->getGridPoint(100)->freq;
    const float g100 = p->getGridPoint(100)->gain;
    const int c = p->nearestGridIndex(1000.0);
    QVERIFY(std::fabs(p->getGridPoint(c)->gain - 6.0f) < 1e-4f);

    // A new size moves x only.
    applyCurveLayout(&d, 1940, 546);
    // Re-laying out at double size and calling initGrid keeps the sample count and each sample's
    // frequency and gain; only x is recomputed, so spacing grows past 3 px.
    d.initGrid();
    QCOMPARE(p->gridSize(), 512);
    QCOMPARE(p->getGridPoint(100)->freq, f100);
    QCOMPARE(p->getGridPoint(100)->gain, g100);
    QCOMPARE(p->getGridPoint(0)->x, float(curveLayout(1940, 546).leftMargin));
    QVERIFY(p->getGridPoint(1)->x - p->getGridPoint(0)->x > 3.0f);
}

void TestCurveData::writeBeforeGridIsDrawn()
{
    CurveData d(1);
    d.addEQPoint(1, EQ_KIND_BAND);
    d.addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
    d.addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);
    // Parameters written before any layout are applied once the grid exists: the summed gain at
    // the centre is still 6 dB.
    d.setEQParam(1, band(0, 1000, 6, 1));
    applyCurveLayout(&d, 970, 273);
    d.initGrid();
    const int c = d.getEQPoint(1)->nearestGridIndex(1000.0);
    QVERIFY(std::fabs(d.summedGain(c) - 6.0f) < 1e-4f);
}

void TestCurveData::curveClampsToGainRange()
{
    CurveData d(1);
    buildChannel(d);
    // Two bands of +10 dB sum to +20 at the shared centre; drawn at +12.
    d.setEQParam(1, band(0, 1000, 10, 1));
    d.setEQParam(2, band(0, 1000, 10, 1));
    const int c = d.getEQPoint(1)->nearestGridIndex(1000.0);
    // summedGain is not clamped and reads 20 dB, while curvePolygon, one point per grid sample,
    // draws that sample on the +12 dB line.
    QVERIFY(std::fabs(d.summedGain(c) - 20.0f) < 1e-3f);
    QPolygonF line = d.curvePolygon();
    QCOMPARE(line.size(), 512);
    QCOMPARE(line[c].y(), double(d.gainToY(12)));
    // -30 dB is drawn at -24.
    d.setEQParam(1, band(0, 1000, -15, 1));
    d.setEQParam(2, band(0, 1000, -15, 1));
    line = d.curvePolygon();
    QCOMPARE(line[c].y(), double(d.gainToY(-24)));
    // Polygon x is the grid sample's own x, not a recomputation.
    QCOMPARE(line[c].x(), double(d.getEQPoint(1)->getGridPoint(c)->x));
}

void TestCurveData::curveNeverCarriesNaN()
{
    CurveData d(1);
    buildChannel(d);
    // Each of the three writes feeds the curve an unusual response; the loops below demand that
    // every polygon point and every summed gain stays finite.
    d.setEQParam(1, band(1, 100, -24, 1.9f)); // undefined shelf
    d.setEQParam(2, band(25, 100, 6, 1)); // no such type
    EQPointParam lp = band(18, 2000, 0, 0.707f);
    d.setEQParam(kLowPassPointId, lp); // reaches its true zero at one sample
    const QPolygonF line = d.curvePolygon();
    for (const QPointF& pt : line) {
        QVERIFY(std::isfinite(pt.x()));
        QVERIFY(std::isfinite(pt.y()));
        // gainToY(12) is the smaller y because y grows downward, so this is the plot's vertical
        // span.
        QVERIFY(pt.y() >= d.gainToY(12) && pt.y() <= d.gainToY(-24));
    }
    for (int i = 0; i < 512; ++i)
        QVERIFY(std::isfinite(d.summedGain(i)));
}

void TestCurveData::cachedLineFollowsChanges()
{
    CurveData d(1);
    buildChannel(d);
    // After each kind of change the cached polygon must equal a freshly built curvePolygon: a
    // parameter write, a same-size relayout (no change), a new size, a direct sample write, and
    // new ticks.
    QCOMPARE(d.cachedCurvePolygon(), d.curvePolygon());
    d.setEQParam(5, band(0, 2000, 7, 2));
    QCOMPARE(d.cachedCurvePolygon(), d.curvePolygon());
    const QPolygonF before = d.cachedCurvePolygon();
    // The same plot laid out again: nothing changes.
    applyCurveLayout(&d, 970, 273);
    d.initGrid();
    QCOMPARE(d.cachedCurvePolygon(), before);
    // Another size moves x and y.
    applyCurveLayout(&d, 500, 200);
    d.initGrid();
    QCOMPARE(d.cachedCurvePolygon(), d.curvePolygon());
    QVERIFY(d.cachedCurvePolygon() != before);
    // A sample written directly and announced.
    d.getEQPoint(7)->getGridPoint(10)->gain = 5.0f;
    d.getEQPoint(7)->markChanged();
    QCOMPARE(d.cachedCurvePolygon(), d.curvePolygon());
    // Ticks of other values at the same size.
    d.clearCoordinates();
    TickRecord lo;
    lo.value = -48;
    lo.offset = 0;
    TickRecord hi;
    hi.value = 24;
    hi.offset = 100;
    d.addCoordinate(lo);
    d.addCoordinate(hi);
    QCOMPARE(d.cachedCurvePolygon(), d.curvePolygon());
}

void TestCurveData::drawsGridAndCurve()
{
    CurveData d(1);
    buildChannel(d);
    d.setEQParam(3, band(0, 1000, 9, 1));
    // A black 970 x 273 image, so any coloured pixel comes from the two draw calls.
    QImage img(970, 273, QImage::Format_ARGB32);
    img.fill(Qt::black);
    d.drawCoordinate(&img, QColor(86, 37, 20), QFont("Arial", 11), QColor(201, 201, 201));
    // Grid line of the 1 kHz tick, away from the curve.
    QCOMPARE(img.pixelColor(43 + 540, 240), QColor(86, 37, 20));
    d.drawCurve(&img, QColor(170, 5, 16), QColor(0, 93, 134, 50), false);
    const int c = d.getEQPoint(3)->nearestGridIndex(1000.0);
    const QPointF top = d.curvePolygon()[c];
    // The peak pixel carries the line colour's red of 170; the fill colour has alpha 50.
    QCOMPARE(img.pixelColor(int(top.x()), int(top.y())).red(), 170);
    // Nothing is drawn left of the plot by the curve (clip).
    QCOMPARE(img.pixelColor(10, int(d.gainToY(0))), QColor(Qt::black));
}

void TestCurveData::clearCoordinatesDeletesSharedTickOnce()
{
    CurveData d(1);
    TickRecord r;
    // A TICK_AXIS_BOTH record puts one tick object in both lists and the second record adds a
    // frequency-only tick, so the first entry of each list is the same pointer; clearCoordinates
    // must empty both lists while freeing that shared tick once.
    r.axis = TICK_AXIS_BOTH;
    r.value = 5;
    d.addCoordinate(r);
    r.axis = TICK_AXIS_FREQ;
    d.addCoordinate(r);
    QCOMPARE(d.freqTicks().size(), 2);
    QCOMPARE(d.gainTicks().size(), 1);
    QCOMPARE(d.freqTicks().first(), d.gainTicks().first());
    d.clearCoordinates();
    QCOMPARE(d.freqTicks().size(), 0);
    QCOMPARE(d.gainTicks().size(), 0);
}

QTEST_MAIN(TestCurveData)
#include "tst_curvedata.moc"
