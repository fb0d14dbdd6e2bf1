#pragma once

#include <QObject>
#include <QString>

// One axis tick as the canvas describes it.
struct TickRecord
{
    float ratio = 0.0f; // place as a fraction of the axis length
    int offset = 0; // pixels from the plot's left edge (frequency) or up from its bottom (gain)
    int extent = 0; // plot height; not read
    QString label; // drawn at the tick, possibly empty
    int axis = 0; // 1 frequency, 0 gain, 2 both
    float value = 0.0f; // Hz or dB
};

enum TickAxis { TICK_AXIS_GAIN = 0, TICK_AXIS_FREQ = 1, TICK_AXIS_BOTH = 2 };

// One tick of a curve's axes.
class CoordinatePointInfo : public QObject
{
    Q_OBJECT
public:
    explicit CoordinatePointInfo(const TickRecord& record, QObject* parent = nullptr);

    float ratio() const { return m_ratio; }
    int offset() const { return m_offset; }
    int extent() const { return m_extent; }
    const QString& label() const { return m_label; }
    int axis() const { return m_axis; }
    float value() const { return m_value; }

private:
    float m_ratio = 0.0f;
    int m_offset = 0;
    int m_extent = 0;
    QString m_label;
    int m_axis = 0;
    float m_value = 0.0f;
};
