/*
 * Scales a fixed design layout (a 996 x 173 canvas holding a 950 x 154 plot) to a real canvas size
 * and hands it to a CurveData. The layout gives the plot area and margins, and each design tick
 * becomes one tick record on its axis. applyCurveLayout clears the earlier coordinates first, so
 * calling it again for a new size replaces the ticks instead of adding to them.
 */
#include "UI/Curve/CurveLayout.h"

#include "UI/Curve/CurveData.h"
#include "UI/Model/CoordinatePointInfo.h"

namespace {

struct DesignTick
{
    float value;
    int p; // position on the design plot (950 wide, 154 high)
    const char* label;
};

// Positions are design-plot pixels, about 277 per decade (20 Hz at 79, 200 Hz at 356, 2 kHz at
// 632). Ticks with an empty label draw a grid line only.
const DesignTick kFreqTicks[] = { { 0, 0, "" }, { 20, 79, "20Hz" }, { 30, 134, "" }, { 40, 175, "" },
    { 50, 200, "50Hz" }, { 60, 216, "" }, { 70, 231, "" }, { 80, 247, "" }, { 90, 262, "" }, { 100, 278, "100Hz" },
    { 200, 356, "200Hz" }, { 300, 411, "300Hz" }, { 400, 452, "" }, { 500, 477, "500Hz" }, { 600, 493, "" },
    { 700, 508, "" }, { 800, 524, "" }, { 900, 539, "" }, { 1000, 555, "1KHz" }, { 2000, 632, "2KHz" },
    { 3000, 687, "3KHz" }, { 4000, 728, "" }, { 5000, 753, "5KHz" }, { 6000, 769, "" }, { 7000, 784, "" },
    { 8000, 800, "" }, { 9000, 815, "" }, { 10000, 831, "10KHz" }, { 20000, 915, "20KHz" }, { 21000, 950, "" } };

// Gain ticks step about 13 design pixels per 3 dB, from -24 dB at 0 to 12 dB at 154.
const DesignTick kGainTicks[] = { { -24, 0, "-24dB" }, { -21, 13, "" }, { -18, 26, "-18dB" }, { -15, 39, "" },
    { -12, 52, "-12dB" }, { -9, 65, "" }, { -6, 78, "-6dB" }, { -3, 91, "" }, { 0, 104, "0dB" }, { 3, 117, "" },
    { 6, 130, "6dB" }, { 9, 142, "" }, { 12, 154, "12dB" } };

} // namespace

CurveLayout curveLayout(int width, int height)
{
    CurveLayout l;
    // Each value is truncated to int. At the design size of 996 x 173, this gives a 950 x 154 plot
    // with top 5, bottom 14 and left 45.
    l.plotWidth = int(width * kPlotWidthRatio);
    l.plotHeight = int(height * kPlotHeightRatio);
    l.topMargin = int(height * kTopMarginRatio);
    l.bottomMargin = int(height * kBottomMarginRatio);
    l.leftMargin = int(width * kLeftMarginRatio);
    l.rightMargin = int(width * kRightMarginRatio);
    return l;
}

QRect curvePlotRect(int width, int height)
{
    const CurveLayout l = curveLayout(width, height);
    return QRect(l.leftMargin, l.topMargin, l.plotWidth, l.plotHeight);
}

void applyCurveLayout(CurveData* data, int width, int height)
{
    if (!data)
        return;
    const CurveLayout l = curveLayout(width, height);
    data->clearCoordinates();
    data->setLayoutSize(width, height);
    data->setDrawArea(
        l.topMargin, l.bottomMargin, l.leftMargin, l.rightMargin, l.plotWidth, l.plotHeight, 0, 21000, -24, 12);
    for (const DesignTick& t : kFreqTicks) {
        TickRecord r;
        // The ratio is the tick's share of the plot width, and the offset is that share in pixels
        // at this width. For example, on a 1992-wide canvas, 1 kHz (555) lands near 1110.
        r.ratio = float(t.p / 950.0);
        r.offset = int(width * (t.p / 950.0) * kPlotWidthRatio);
        r.extent = l.plotHeight;
        r.label = QString::fromLatin1(t.label);
        r.axis = TICK_AXIS_FREQ;
        r.value = t.value;
        data->addCoordinate(r);
    }
    for (const DesignTick& t : kGainTicks) {
        TickRecord r;
        r.ratio = float(t.p / 154.0);
        // Gain offsets scale the same way by height. Both axes take the plot height as their
        // extent.
        r.offset = int(height * (t.p / 154.0) * kPlotHeightRatio);
        r.extent = l.plotHeight;
        r.label = QString::fromLatin1(t.label);
        r.axis = TICK_AXIS_GAIN;
        r.value = t.value;
        data->addCoordinate(r);
    }
}
