#pragma once

#include <QRect>

class CurveData;

// Plot area of a curve canvas of a given size, from its fixed layout ratios.
struct CurveLayout
{
    int plotWidth = 0;
    int plotHeight = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
};

// Layout ratios of the canvas (design size 996 x 173).
constexpr double kPlotWidthRatio = 950.0 / 996.0;
constexpr double kPlotHeightRatio = 154.0 / 173.0;
constexpr double kTopMarginRatio = 5.0 / 173.0;
constexpr double kBottomMarginRatio = 14.0 / 173.0;
constexpr double kLeftMarginRatio = 45.0 / 996.0;
constexpr double kRightMarginRatio = 0.0;

CurveLayout curveLayout(int width, int height);
// The plot area (grid and curve) of a canvas of that size.
QRect curvePlotRect(int width, int height);

// Gives the curve data the plot area and the axis ticks of a canvas of that size:
// 0..21000 Hz on 30 frequency ticks, -24..+12 dB on 13 gain ticks.
void applyCurveLayout(CurveData* data, int width, int height);
