#pragma once

#include <QPolygonF>

// The vertices of a curve whose points ascend in x, with every run of points that lies
// within `tolerance` pixels (vertically) of one straight line joined into that line.
// First and last points are kept; every dropped point lies within the tolerance.
QPolygonF simplifyCurve(const QPolygonF& line, double tolerance);
