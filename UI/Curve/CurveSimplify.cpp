#include "UI/Curve/CurveSimplify.h"

#include <cmath>

QPolygonF simplifyCurve(const QPolygonF& line, double tolerance)
{
    if (line.size() < 3)
        return line;
    QPolygonF out;
    out.reserve(line.size());
    out.append(line[0]);
    QPointF anchor = line[0];
    QPointF prev = line[0];
    bool havePrev = false;
    // Slopes from the anchor for which the line keeps every point since it within tolerance.
    double lo = -HUGE_VAL;
    double hi = HUGE_VAL;
    for (int i = 1; i < line.size(); ++i) {
        const QPointF p = line[i];
        double dx = p.x() - anchor.x();
        if (havePrev) {
            const double slope = dx > 0.0 ? (p.y() - anchor.y()) / dx : NAN;
            if (!(slope >= lo && slope <= hi)) {
                out.append(prev);
                anchor = prev;
                lo = -HUGE_VAL;
                hi = HUGE_VAL;
                dx = p.x() - anchor.x();
            }
        }
        if (!(dx > 0.0)) {
            // Not to the right of the anchor: it cannot join a line, keep it.
            out.append(p);
            anchor = p;
            lo = -HUGE_VAL;
            hi = HUGE_VAL;
            havePrev = false;
            prev = p;
            continue;
        }
        const double dy = p.y() - anchor.y();
        const double low = (dy - tolerance) / dx;
        const double high = (dy + tolerance) / dx;
        if (low > lo)
            lo = low;
        if (high < hi)
            hi = high;
        prev = p;
        havePrev = true;
    }
    if (havePrev)
        out.append(prev);
    return out;
}
