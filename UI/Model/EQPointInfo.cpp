/*
 * Holds one EQ point's parameters and a grid of display samples whose gain fields carry the
 * point's response. Callers build the grid with appendGridPoint, then setParam or updateResponse
 * write the response into it. Every change to the grid or its gains raises a revision counter that
 * readers can compare to see whether anything changed.
 */
#include "UI/Model/EQPointInfo.h"

#include "UI/Model/EQFilter.h"

EQPointInfo::EQPointInfo(int id, int kind, QObject* parent)
    : QObject(parent)
    , m_id(id)
{
    m_param.kind = kind;
    // Reserves room for a full grid, so appending up to kGridSize samples does not reallocate.
    m_grid.reserve(kGridSize);
}

EQPointInfo::~EQPointInfo() = default;

void EQPointInfo::setParam(
    int, int filterType, float Q, float gain, float freq, float reserved, int family, int slope, bool pass)
{
    if (m_locked)
        return;
    // The same values over a response already on the grid: nothing to compute again.
    const EQPointParam& was = m_param;
    if (m_responseOnGrid && was.filterType == filterType && was.Q == Q && was.gain == gain && was.freq == freq
        && was.reserved == reserved && was.family == family && was.slope == slope && was.pass == (pass ? 1 : 0))
        return;
    m_param.filterType = filterType;
    m_param.Q = Q;
    m_param.gain = gain;
    m_param.freq = freq;
    m_param.reserved = reserved;
    m_param.family = family;
    m_param.slope = slope;
    m_param.pass = pass ? 1 : 0;
    updateResponse();
}

void EQPointInfo::updateResponse()
{
    // A freq outside the grid, or an empty grid, centres the shape on sample 0.
    int centre = nearestGridIndex(m_param.freq);
    if (centre < 0)
        centre = 0;
    float out[kGridSize];
    computeResponse(m_param.filterType, m_param.freq, m_param.gain, m_param.Q, out, centre);
    // Only the first min(grid size, 512) samples receive values.
    const int n = gridSize() < kGridSize ? gridSize() : kGridSize;
    for (int i = 0; i < n; ++i)
        m_grid[size_t(i)].gain = out[i];
    m_responseOnGrid = true;
    ++m_revision;
}

int EQPointInfo::nearestGridIndex(double freq) const
{
    const int n = gridSize();
    // Relies on freq rising along the grid; a freq equal to the last sample's value finds no pair
    // and gives -1.
    for (int i = 1; i < n; ++i) {
        const double lo = m_grid[size_t(i - 1)].freq;
        const double hi = m_grid[size_t(i)].freq;
        if (lo <= freq && freq < hi)
            return (freq - lo <= hi - freq) ? i - 1 : i;
    }
    return -1;
}

GridPoint* EQPointInfo::getGridPoint(int i)
{
    if (i < 0 || i >= gridSize())
        return nullptr;
    return &m_grid[size_t(i)];
}

const GridPoint* EQPointInfo::getGridPoint(int i) const
{
    if (i < 0 || i >= gridSize())
        return nullptr;
    return &m_grid[size_t(i)];
}

void EQPointInfo::appendGridPoint(const GridPoint& sample)
{
    m_grid.push_back(sample);
    m_gridBuilt = true;
    // Any grid change clears the flag, so the next setParam recomputes even with identical values.
    m_responseOnGrid = false;
    ++m_revision;
}

void EQPointInfo::clearGrid()
{
    m_grid.clear();
    m_gridBuilt = false;
    m_responseOnGrid = false;
    ++m_revision;
}
