/*
 * Clamps a record's values into range and collects one entry for each value that was changed. The
 * objects form a per-thread stack through t_innermost: each constructor pushes, and its destructor
 * pops and hands its entries to the outer object. Only the outermost object logs, in one line, so
 * nested objects must end in the reverse order of their creation.
 */
#include "UI/Model/RecordClamp.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

thread_local RecordClamp* t_innermost = nullptr;

} // namespace

RecordClamp::RecordClamp(const char* record)
    : m_record(record)
    , m_outer(t_innermost)
{
    t_innermost = this;
}

RecordClamp::~RecordClamp()
{
    t_innermost = m_outer;
    if (m_outer)
        m_outer->m_fields << m_fields;
    else if (!m_fields.isEmpty())
        qWarning().noquote() << QStringLiteral("%1: out of range, shown as %2")
                                    .arg(QLatin1String(m_record), m_fields.join(QStringLiteral(", ")));
}

int RecordClamp::operator()(const char* field, int value, int min, int max)
{
    // min must not exceed max, as std::clamp requires. For example, 12 in 0..10 gives 10 and logs
    // "field 12 -> 10".
    const int shown = std::clamp(value, min, max);
    if (shown != value)
        m_fields << QStringLiteral("%1 %2 -> %3").arg(QLatin1String(field)).arg(value).arg(shown);
    return shown;
}

float RecordClamp::operator()(const char* field, float value, float min, float max)
{
    // NaN becomes min and is always logged, because NaN compares unequal even to itself.
    const float shown = std::isnan(value) ? min : std::clamp(value, min, max);
    if (!(shown == value))
        m_fields << QStringLiteral("%1 %2 -> %3").arg(QLatin1String(field)).arg(double(value)).arg(double(shown));
    return shown;
}

int RecordClamp::index(const char* field, int value, int count)
{
    // For a count of 0 the upper bound becomes 0 rather than -1, so the range 0..0 stays valid.
    return (*this)(field, value, 0, std::max(count - 1, 0));
}
