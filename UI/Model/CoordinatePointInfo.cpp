/*
 * Builds a tick object by copying each field of a TickRecord, including the unread extent.
 */
#include "UI/Model/CoordinatePointInfo.h"

CoordinatePointInfo::CoordinatePointInfo(const TickRecord& record, QObject* parent)
    : QObject(parent)
    , m_ratio(record.ratio)
    , m_offset(record.offset)
    , m_extent(record.extent)
    , m_label(record.label)
    , m_axis(record.axis)
    , m_value(record.value)
{
}
