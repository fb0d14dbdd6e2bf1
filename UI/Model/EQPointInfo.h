#pragma once

#include <QObject>

#include <vector>

// Point ids of the crossover filters; bands are 1..31.
constexpr int kLowPassPointId = 2049;
constexpr int kHighPassPointId = 2050;

// Kinds of point.
enum EQPointKind { EQ_KIND_BAND = 0, EQ_KIND_LOW_PASS = 1, EQ_KIND_HIGH_PASS = 2 };

struct EQPointParam
{
    int kind = 0; // 0 band, 1 low-pass, 2 high-pass; fixed at creation
    int filterType = 0; // filter type code 0..18
    float Q = 0.0f; // Q, or the shelf slope for the shelves
    float gain = 0.0f; // dB
    float freq = 0.0f; // Hz
    float reserved = 0.0f;
    int family = 0; // crossover filter family
    int slope = 0; // crossover slope selection 0..7
    quint8 pass = 0;
};

// One sample of a point's response on the display grid.
struct GridPoint
{
    float x = 0.0f; // widget x in pixels
    float y = 0.0f; // always 0
    float freq = 0.0f; // Hz at x
    float gain = 0.0f; // this point's response in dB at x
};

// One EQ point: a band or a crossover filter, with its response on the display grid.
class EQPointInfo : public QObject
{
    Q_OBJECT
public:
    EQPointInfo(int id, int kind, QObject* parent = nullptr);
    ~EQPointInfo() override;

    int getId() const { return m_id; }
    EQPointParam* getParam() { return &m_param; }
    const EQPointParam* getParam() const { return &m_param; }

    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    bool isLocked() const { return m_locked; }

    // Stores the parameters (never the kind) and recomputes the response on the grid,
    // unless they are the ones it holds already. Ignored while locked. Allocates nothing.
    void setParam(
        int kind, int filterType, float Q, float gain, float freq, float reserved, int family, int slope, bool pass);
    void updateResponse();

    // Grid sample nearest to freq (ties to the lower); -1 outside the grid or for NaN.
    int nearestGridIndex(double freq) const;

    GridPoint* getGridPoint(int i);
    const GridPoint* getGridPoint(int i) const;
    int gridSize() const { return int(m_grid.size()); }
    const GridPoint* gridData() const { return m_grid.data(); }
    // Grows whenever the grid or its response values change.
    quint64 revision() const { return m_revision; }
    // For whoever moves grid samples directly.
    void markChanged() { ++m_revision; }
    bool isGridBuilt() const { return m_gridBuilt; }
    void appendGridPoint(const GridPoint& sample);
    void clearGrid();

private:
    EQPointParam m_param;
    bool m_gridBuilt = false;
    int m_id = 0;
    bool m_locked = false;
    // The grid holds the response of m_param.
    bool m_responseOnGrid = false;
    std::vector<GridPoint> m_grid;
    quint64 m_revision = 0;
};
