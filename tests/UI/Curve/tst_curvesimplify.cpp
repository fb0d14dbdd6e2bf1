/*
 * Checks simplifyCurve, which thins a sampled polyline to fewer points while keeping every sample
 * within a vertical tolerance of the result. sampled builds 512 points with x rising by 1.81 from
 * 43 and y from a shape function. maxDeviation measures the largest vertical gap between those
 * samples and the piecewise-linear line through the returned vertices. The cases cover a flat
 * line, a one-sample step, three smooth shapes, inputs of two or no points, and samples that all
 * share one x.
 */
#include <QtTest>

#include "UI/Curve/CurveSimplify.h"

#include <cmath>

namespace {

// Largest vertical distance of a point of `line` from the polyline `vertices`.
double maxDeviation(const QPolygonF& line, const QPolygonF& vertices)
{
    double worst = 0.0;
    // The segment index only moves forward, which relies on the samples' x never decreasing; it
    // stops at the last segment, so points past the end are measured against that segment.
    int seg = 1;
    for (const QPointF& p : line) {
        while (seg < vertices.size() - 1 && vertices[seg].x() < p.x())
            ++seg;
        const QPointF a = vertices[seg - 1];
        const QPointF b = vertices[seg];
        double y = a.y();
        // A segment with no x extent keeps a.y(), so equal x never divides by zero; otherwise
        // a=(43,0), b=(46.62,10) and p.x()=44.81 give y=5.
        if (b.x() > a.x())
            y = a.y() + (b.y() - a.y()) * (p.x() - a.x()) / (b.x() - a.x());
        worst = std::fmax(worst, std::fabs(y - p.y()));
    }
    return worst;
}

// f gets the sample index, not x; the last sample sits at x 43 + 511 * 1.81 = 967.91.
QPolygonF sampled(double (*f)(double))
{
    QPolygonF line;
    for (int i = 0; i < 512; ++i)
        line << QPointF(43.0 + i * 1.81, f(i));
    return line;
}

} // namespace

class TestCurveSimplify : public QObject
{
    Q_OBJECT
private slots:
    void flatLineIsOneSegment();
    void keepsEndsAndCorners();
    void smoothCurveWithinTolerance_data();
    void smoothCurveWithinTolerance();
    void shortLinesUnchanged();
    void repeatedXKept();
};

void TestCurveSimplify::flatLineIsOneSegment()
{
    const QPolygonF line = sampled([](double) { return 129.0; });
    const QPolygonF v = simplifyCurve(line, 0.15);
    QCOMPARE(v.size(), 2);
    QCOMPARE(v.first(), line.first());
    QCOMPARE(v.last(), line.last());
}

void TestCurveSimplify::keepsEndsAndCorners()
{
    // Flat, a step down over one sample, flat again.
    const QPolygonF line = sampled([](double i) { return i < 200 ? 50.0 : (i < 201 ? 50.0 : 150.0); });
    const QPolygonF v = simplifyCurve(line, 0.15);
    // Samples 0 to 200 are 50 and samples from 201 on are 150, so only the two ends and the corner
    // samples 200 and 201 are needed.
    QCOMPARE(v.size(), 4);
    QCOMPARE(v[1], line[200]);
    QCOMPARE(v[2], line[201]);
    QVERIFY(maxDeviation(line, v) <= 0.15 + 1e-9);
}

void TestCurveSimplify::smoothCurveWithinTolerance_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("sine") << 0;
    QTest::newRow("steep roll-off") << 1;
    QTest::newRow("narrow peak") << 2;
}

void TestCurveSimplify::smoothCurveWithinTolerance()
{
    QFETCH(int, shape);
    QPolygonF line;
    if (shape == 0)
        line = sampled([](double i) { return 130.0 + 60.0 * std::sin(i / 20.0); });
    else if (shape == 1)
        line = sampled([](double i) { return i < 300 ? 80.0 : 80.0 + (i - 300) * 2.5; });
    else
        line = sampled([](double i) { return 130.0 - 90.0 / (1.0 + (i - 256) * (i - 256) / 16.0); });
    const QPolygonF v = simplifyCurve(line, 0.15);
    // Each shape must at least halve: fewer than 256 of the 512 samples.
    QVERIFY(v.size() < line.size() / 2);
    QCOMPARE(v.first(), line.first());
    QCOMPARE(v.last(), line.last());
    QVERIFY2(maxDeviation(line, v) <= 0.15 + 1e-9, qPrintable(QString::number(maxDeviation(line, v))));
    for (const QPointF& p : v)
        QVERIFY(line.contains(p)); // vertices are samples, nothing invented
}

void TestCurveSimplify::shortLinesUnchanged()
{
    QPolygonF two;
    two << QPointF(0, 0) << QPointF(1, 5);
    QCOMPARE(simplifyCurve(two, 0.15), two);
    QCOMPARE(simplifyCurve(QPolygonF(), 0.15), QPolygonF());
}

void TestCurveSimplify::repeatedXKept()
{
    // A plot of width 0 gives every sample the same x: nothing may be lost or divided by 0.
    QPolygonF line;
    // Ten samples at x 43 with y from 100 to 109; all ten must come back.
    for (int i = 0; i < 10; ++i)
        line << QPointF(43.0, 100.0 + i);
    const QPolygonF v = simplifyCurve(line, 0.15);
    QCOMPARE(v.size(), line.size());
}

QTEST_APPLESS_MAIN(TestCurveSimplify)
#include "tst_curvesimplify.moc"
