/*
 * Holds the single factor that scales link waits: read from the environment on first use,
 * replaceable by setScale, and applied by ms.
 */
#include "CommunicationModule/LinkTiming.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cmath>

namespace {

double valid(double factor)
{
    return factor > 0.0 && factor <= 1.0 ? factor : 1.0;
}

std::atomic<double>& factor()
{
    // An unset or unparsable variable converts to 0.0, which valid turns into 1.0.
    static std::atomic<double> f { valid(qEnvironmentVariable("V9PC_LINK_TIME_SCALE").toDouble()) };
    return f;
}

} // namespace

namespace LinkTiming {

double scale()
{
    return factor().load();
}

void setScale(double f)
{
    factor() = valid(f);
}

int ms(int realMs)
{
    const double s = scale();
    if (s >= 1.0)
        return realMs;
    // For example, 2000 ms at 0.1 gives 200.
    return qMax(1, int(std::lround(realMs * s)));
}

} // namespace LinkTiming
