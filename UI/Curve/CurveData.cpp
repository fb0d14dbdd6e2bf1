/*
 * Holds one channel's equaliser model and paints its summed curve. EQ points are kept by id and
 * created with the curve as parent. Axis ticks added through addCoordinate map pixel offsets to
 * frequency or gain by piecewise-linear interpolation between neighbouring ticks. initGrid gives
 * each point a grid of kGridSize samples across the plot width, each point supplies its gain per
 * sample, and curvePolygon sums those gains into one line. cachedCurvePolygon keeps that line and
 * its simplified segments until revisions, point count, gain ticks or plot area change; drawCurve
 * paints from that cache. The draw area and ticks must be set before grids and drawing give useful
 * positions.
 */
#include "UI/Curve/CurveData.h"

#include "UI/Model/CoordinatePointInfo.h"
#include "UI/Curve/CurveSimplify.h"
#include "UI/Model/EQFilter.h"

#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>
#include <QVarLengthArray>
#include <QVector>

#include <cmath>
#include <limits>
#include <vector>

namespace {
// Returned by the pixel-to-value maps when no tick pair covers the position.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Linear interpolation of a tick pair; a pair of one offset yields its lower value.
float interpolate(float loValue, float hiValue, int loOffset, int hiOffset, int off)
{
    if (hiOffset == loOffset)
        return loValue;
    // Example: values 100 and 1000 at offsets 0 and 90, off 45: 100 + 900 × 45 / 90 = 550.
    return loValue + (hiValue - loValue) * float(off - loOffset) / float(hiOffset - loOffset);
}
} // namespace

// The key the cached line was built under, plus the line and its segments; any key mismatch
// rebuilds both.
struct CurveData::LineCache
{
    quint64 stamp = 0;
    // -1 never equals a real point count, so the first call always builds.
    int points = -1;
    QVector<QPair<float, int>> gainTicks;
    QRect plot;
    QPoint gainRange;
    QPolygonF line;
    QVector<QLineF> segments; // the line as drawn, simplified
};

CurveData::CurveData(int channel, QObject* parent)
    : QObject(parent)
    , m_channel(channel)
{
}

CurveData::~CurveData()
{
    // Frees the ticks. Points are not deleted here; they were created with this curve as parent.
    clearCoordinates();
}

EQPointInfo* CurveData::addEQPoint(int id, int kind)
{
    // A repeated id returns the first point, and the kind argument is then ignored.
    if (EQPointInfo* existing = m_points.value(id, nullptr))
        return existing;
    auto* point = new EQPointInfo(id, kind, this);
    m_points.insert(id, point);
    return point;
}

EQPointInfo* CurveData::getEQPoint(int id) const
{
    return m_points.value(id, nullptr);
}

EQPointParam* CurveData::getEQParam(int id) const
{
    EQPointInfo* p = getEQPoint(id);
    return p ? p->getParam() : nullptr;
}

void CurveData::setEQParam(int id, EQPointParam param)
{
    // An unknown id is ignored; the pass field is passed on as a bool.
    if (EQPointInfo* p = getEQPoint(id))
        p->setParam(param.kind, param.filterType, param.Q, param.gain, param.freq, param.reserved, param.family,
            param.slope, param.pass != 0);
}

void CurveData::lockEQPoint(int id)
{
    if (EQPointInfo* p = getEQPoint(id))
        p->lock();
}

void CurveData::unlockEQPoint(int id)
{
    if (EQPointInfo* p = getEQPoint(id))
        p->unlock();
}

void CurveData::setDrawArea(int top, int bottomMargin, int left, int rightMargin, int width, int height, int minFreq,
    int maxFreq, int minGain, int maxGain)
{
    // Only stores the values. The cached line compares plot and gain range at its next use, but
    // grid x positions follow only when initGrid runs again.
    m_top = top;
    m_bottomMargin = bottomMargin;
    m_left = left;
    m_rightMargin = rightMargin;
    m_width = width;
    m_height = height;
    m_minFreq = minFreq;
    m_maxFreq = maxFreq;
    m_minGain = minGain;
    m_maxGain = maxGain;
}

void CurveData::clearCoordinates()
{
    // A tick on both axes stands in both lists; delete it once.
    for (CoordinatePointInfo* t : qAsConst(m_freqTicks))
        if (t->axis() != TICK_AXIS_BOTH)
            delete t;
    // The gain list holds every gain-only tick and both-axis tick, so each is deleted exactly once
    // here.
    qDeleteAll(m_gainTicks);
    m_freqTicks.clear();
    m_gainTicks.clear();
}

void CurveData::addCoordinate(const TickRecord& record)
{
    // Ticks keep the order they are added in. The lookups scan neighbouring pairs, so ticks must
    // be added in ascending offset and value.
    auto* tick = new CoordinatePointInfo(record);
    bool stored = false;
    if (record.axis != TICK_AXIS_GAIN) {
        m_freqTicks.append(tick);
        stored = true;
    }
    if (record.axis == TICK_AXIS_GAIN || record.axis == TICK_AXIS_BOTH) {
        m_gainTicks.append(tick);
        stored = true;
    }
    if (!stored)
        delete tick;
}

float CurveData::offsetToFreq(int off) const
{
    for (int i = 1; i < m_freqTicks.size(); ++i) {
        const CoordinatePointInfo* lo = m_freqTicks[i - 1];
        const CoordinatePointInfo* hi = m_freqTicks[i];
        // Half-open pairs: an offset equal to the last tick's offset matches no pair and yields
        // NaN.
        if (lo->offset() <= off && off < hi->offset())
            return interpolate(lo->value(), hi->value(), lo->offset(), hi->offset(), off);
    }
    return kNaN;
}

float CurveData::xToFreq(int x) const
{
    // x is taken relative to the plot's left edge; closed pairs let the last tick's offset map to
    // its value.
    const int off = x - m_left;
    for (int i = 1; i < m_freqTicks.size(); ++i) {
        const CoordinatePointInfo* lo = m_freqTicks[i - 1];
        const CoordinatePointInfo* hi = m_freqTicks[i];
        if (lo->offset() <= off && off <= hi->offset())
            return interpolate(lo->value(), hi->value(), lo->offset(), hi->offset(), off);
    }
    return kNaN;
}

float CurveData::yToGain(int y) const
{
    // Gain offsets count upward from the plot bottom. Example: top 10, height 200, y 60 gives
    // offset 150.
    const int off = m_top + m_height - y;
    for (int i = 1; i < m_gainTicks.size(); ++i) {
        const CoordinatePointInfo* lo = m_gainTicks[i - 1];
        const CoordinatePointInfo* hi = m_gainTicks[i];
        if (lo->offset() <= off && off <= hi->offset())
            return interpolate(lo->value(), hi->value(), lo->offset(), hi->offset(), off);
    }
    return kNaN;
}

float CurveData::freqToX(float f) const
{
    for (int i = 1; i < m_freqTicks.size(); ++i) {
        const CoordinatePointInfo* lo = m_freqTicks[i - 1];
        const CoordinatePointInfo* hi = m_freqTicks[i];
        // Pairs of equal value are skipped, which keeps the division below from being zero.
        if (lo->value() <= f && f <= hi->value() && hi->value() > lo->value())
            return float(m_left + lo->offset())
                + float(hi->offset() - lo->offset()) * (f - lo->value()) / (hi->value() - lo->value());
    }
    // Above m_maxFreq pins to the right edge. Anything else not covered pins to m_left, including
    // a value between ticks that no pair spans.
    if (f > float(m_maxFreq))
        return float(m_left + m_width);
    return float(m_left); // below the range, or not a number
}

float CurveData::gainToY(float g) const
{
    for (int i = 1; i < m_gainTicks.size(); ++i) {
        const CoordinatePointInfo* lo = m_gainTicks[i - 1];
        const CoordinatePointInfo* hi = m_gainTicks[i];
        if (lo->value() <= g && g <= hi->value() && hi->value() > lo->value())
            return float(m_top + m_height)
                - (float(lo->offset())
                    + float(hi->offset() - lo->offset()) * (g - lo->value()) / (hi->value() - lo->value()));
    }
    // Out-of-range gains land one pixel above or below the plot, outside the clip rectangle
    // drawCurve sets.
    if (g > float(m_maxGain))
        return float(m_top - 1);
    return float(m_top + m_height + 1); // below the range, or not a number
}

void CurveData::initGrid()
{
    // Samples 0 and kGridSize - 1 sit on the plot's left and right edges. Example: width 511 with
    // 512 samples gives a step of 1 pixel.
    const float step = float(m_width) / float(kGridSize - 1);
    // The grid hangs on the layout only: worked out once for every point still without one.
    std::vector<GridPoint> grid;
    for (EQPointInfo* p : qAsConst(m_points)) {
        if (p->isGridBuilt())
            continue;
        // The shared sample list is built only if some point still lacks a grid.
        if (grid.empty()) {
            grid.resize(kGridSize);
            for (int i = 0; i < kGridSize; ++i) {
                grid[size_t(i)].x = float(m_left) + float(i) * step;
                grid[size_t(i)].freq = offsetToFreq(int(float(i) * step));
            }
        }
        for (const GridPoint& g : grid)
            p->appendGridPoint(g);
        // Values written before the grid existed are drawn from the start.
        p->updateResponse();
    }
    // Every grid, new or old, is moved to the current left and step with y reset to 0. Only a
    // point whose grid actually moved is marked changed, so repeating the call with an unchanged
    // layout leaves revisions alone.
    for (EQPointInfo* p : qAsConst(m_points)) {
        const int n = p->gridSize();
        GridPoint* g = n > 0 ? p->getGridPoint(0) : nullptr;
        bool moved = false;
        for (int i = 0; i < n; ++i, ++g) {
            const float x = step * float(i) + float(m_left);
            moved = moved || g->x != x || g->y != 0.0f;
            g->x = x;
            g->y = 0.0f;
        }
        if (moved)
            p->markChanged();
    }
}

float CurveData::summedGain(int i) const
{
    float s = 0.0f;
    for (const EQPointInfo* p : m_points) {
        const GridPoint* g = p->getGridPoint(i);
        // A point whose grid is shorter than i adds nothing.
        if (g)
            s += g->gain;
    }
    // Example: one point at +inf makes the sum non-finite, so 0 dB is returned.
    return std::isfinite(s) ? s : 0.0f;
}

QPolygonF CurveData::curvePolygon() const
{
    if (m_points.isEmpty())
        return {};
    const EQPointInfo* first = m_points.first();
    // The sample count follows the first point's grid, capped at kGridSize. A shorter grid adds
    // only to its own samples, and x positions come from the first point's grid.
    const int n = qMin(first->gridSize(), kGridSize);
    float sums[kGridSize] = {};
    for (const EQPointInfo* p : m_points) {
        const int m = qMin(p->gridSize(), n);
        const GridPoint* g = p->gridData();
        for (int i = 0; i < m; ++i)
            sums[i] += g[i].gain;
    }

    // The gain ticks, copied once for the 512 look-ups.
    QVarLengthArray<float, 32> values;
    QVarLengthArray<int, 32> offsets;
    for (const CoordinatePointInfo* t : m_gainTicks) {
        values.append(t->value());
        offsets.append(t->offset());
    }
    const float bottom = float(m_top + m_height);
    // The same mapping as gainToY, run over the local copies.
    auto toY = [&](float g) {
        for (int i = 1; i < values.size(); ++i) {
            if (values[i - 1] <= g && g <= values[i] && values[i] > values[i - 1])
                return bottom
                    - (float(offsets[i - 1])
                        + float(offsets[i] - offsets[i - 1]) * (g - values[i - 1]) / (values[i] - values[i - 1]));
        }
        return g > float(m_maxGain) ? float(m_top - 1) : bottom + 1.0f;
    };

    const GridPoint* xs = first->gridData();
    QPolygonF line(n);
    for (int i = 0; i < n; ++i) {
        float s = sums[i];
        if (!std::isfinite(s))
            s = 0.0f; // never hand the painter a value that is no number
        // Example: range -12..12 and a sum of 15 draw at 12. The out-of-range branches of toY are
        // reached only when the ticks do not span the gain range.
        s = qBound(float(m_minGain), s, float(m_maxGain));
        line[i] = QPointF(double(xs[i].x), double(toY(s)));
    }
    return line;
}

const QPolygonF& CurveData::cachedCurvePolygon() const
{
    // Created on first use, so a const call can build the cache.
    if (!m_lineCache)
        m_lineCache = std::make_unique<LineCache>();
    LineCache& c = *m_lineCache;
    quint64 stamp = 0;
    for (const EQPointInfo* p : m_points)
        stamp += p->revision(); // revisions only grow: any change changes the sum
    QVector<QPair<float, int>> ticks;
    ticks.reserve(m_gainTicks.size());
    for (const CoordinatePointInfo* t : m_gainTicks)
        ticks.append(qMakePair(t->value(), t->offset()));
    const QRect plot(m_left, m_top, m_width, m_height);
    const QPoint gainRange(m_minGain, m_maxGain);
    // The count check catches a newly added point whose revision adds nothing to the sum.
    if (c.stamp != stamp || c.points != m_points.size() || c.gainTicks != ticks || c.plot != plot
        || c.gainRange != gainRange) {
        c.line = curvePolygon();
        // Joined runs stay within 0.15 px of the samples: fewer segments, the same picture.
        const QPolygonF vertices = simplifyCurve(c.line, 0.15);
        c.segments.clear();
        // Consecutive vertices become separate segments; fewer than two vertices give none.
        for (int i = 1; i < vertices.size(); ++i)
            c.segments.append(QLineF(vertices[i - 1], vertices[i]));
        c.stamp = stamp;
        c.points = m_points.size();
        c.gainTicks = ticks;
        c.plot = plot;
        c.gainRange = gainRange;
    }
    // The reference stays valid until a later call rebuilds the cache.
    return c.line;
}

void CurveData::drawCurve(QPaintDevice* device, const QColor& lineColor, const QColor& fillColor, bool fill)
{
    if (!device)
        return;
    const QPolygonF& line = cachedCurvePolygon();
    if (line.isEmpty())
        return;

    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The clip leaves out the plot's top and bottom rows, so values pinned one pixel outside the
    // plot are not painted.
    painter.setClipRect(QRect(m_left, m_top + 1, m_width, m_height - 2), Qt::ReplaceClip);
    // save and restore return to the default pen before the fill, which then sets its own.
    painter.save();
    // Separate square-capped segments look the same as the joined line and are drawn
    // several times faster by the raster engine.
    painter.setPen(QPen(QBrush(lineColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The cache exists here, since cachedCurvePolygon ran above.
    const QVector<QLineF>& segments = m_lineCache->segments;
    painter.drawLines(segments.constData(), segments.size());
    painter.restore();
    if (fill) {
        // The area closes one pixel above the minimum-gain row. Example: top 10, height 200 and
        // min gain at offset 0 give 209.
        const float bottom = gainToY(float(m_minGain)) - 1.0f;
        QPolygonF area = line;
        area << QPointF(line.last().x(), double(bottom)) << QPointF(line.first().x(), double(bottom)) << line.first();
        painter.setPen(QPen(lineColor, 1));
        painter.setBrush(fillColor);
        painter.drawPolygon(area);
    }
}

void CurveData::drawCoordinate(
    QPaintDevice* device, const QColor& lineColor, const QFont& font, const QColor& textColor)
{
    if (!device)
        return;
    QPainter painter(device);
    painter.setPen(QPen(QBrush(lineColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const CoordinatePointInfo* t : qAsConst(m_freqTicks))
        painter.drawLine(m_left + t->offset(), m_top, m_left + t->offset(), m_top + m_height);
    for (const CoordinatePointInfo* t : qAsConst(m_gainTicks))
        painter.drawLine(m_left, m_top + m_height - t->offset(), m_left + m_width, m_top + m_height - t->offset());

    painter.setFont(font);
    painter.setPen(textColor);
    const QFontMetrics fm(font);
    for (const CoordinatePointInfo* t : qAsConst(m_freqTicks)) {
        if (t->label().isEmpty())
            continue;
        const int w = fm.horizontalAdvance(t->label());
        // Each frequency label is centred under its tick, one text line below the plot.
        painter.drawText(m_left + t->offset() - w / 2, m_top + m_height + fm.height(), t->label());
    }
    for (const CoordinatePointInfo* t : qAsConst(m_gainTicks)) {
        if (t->label().isEmpty())
            continue;
        const int w = fm.horizontalAdvance(t->label());
        // Each gain label ends 2 pixels left of the plot, roughly centred on its line.
        painter.drawText(m_left - w - 2, m_top + m_height - t->offset() + fm.ascent() / 2, t->label());
    }
}

void CurveData::resizeEvent(QResizeEvent*)
{
    // Only logs the object.
    qDebug() << "CurveData::resizeEvent  : " << this;
}

void CurveData::on_dataChanged(int, int, CurveInfo) { }
