/*
 * Converts shown values of the output pages into the codes the pages send and formats the
 * read-outs, mostly by truncating after a fixed offset. It also holds the subwoofer filter-order
 * checks and the Q slider and table lookups. Each function works on its own arguments and shares
 * no state.
 */
#include "UI/Model/OutputRules.h"

#include "UI/Model/EQScales.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/ValueRules.h"

#include <cmath>

namespace OutputRules {

int delayCode(float ms)
{
    // Halves away from zero on both sides, so a shown code comes back as it was.
    const double half = ms < 0.0f ? -0.05 : 0.05;
    // Example: 1.26 ms gives trunc(13.1) = 13, and -1.26 ms gives trunc(-13.1) = -13.
    return ValueRules::truncToInt((double(ms) + half) * 10.0);
}

int levelCode(float value)
{
    return ValueRules::truncToInt(double(value));
}

QString levelText(int code)
{
    return QString::number(2 * code) + QLatin1Char('%');
}

int startCodeOfSum(float dBu)
{
    return ValueRules::truncToInt(double(dBu) + 20.0);
}

int startCodeOfWhole(float dBu)
{
    return ValueRules::truncToInt(double(dBu)) + 20;
}

QString startLevelText(int dBu)
{
    return QString::number(dBu) + QStringLiteral("dBu");
}

int filterPosition(float value)
{
    // Example: 2.75 gives trunc(3.05) = 3.
    return ValueRules::truncToInt(double(value + 0.3f));
}

float crossoverHz(float hz)
{
    return hz < 19.7f ? 19.6f : hz;
}

int slopeDrawIndex(int slopeCode)
{
    switch (slopeCode) {
    case 0:
        return 1;
    case 1:
        return 3;
    default:
        return 0;
    }
}

SlopeChoice chooseSlope(int index, int type, int code)
{
    SlopeChoice c { type, code, 0 };
    if (index == 0)
        c = { 4, 0, 0 };
    else if (index == 1)
        c = { 6, 1, 0 };
    // The crossover index follows the chosen type: list index 0 gives 1, list index 1 gives 3.
    c.crossoverIndex = c.type - 3;
    return c;
}

int qSliderIndex(float value)
{
    const int i = ValueRules::truncToInt(double(value + 0.04f));
    // Values truncating above 23 give -1; negative values give 0.
    if (i > QSliderTop)
        return -1;
    return i < 0 ? 0 : i;
}

int qIndexOf(float q)
{
    for (int i = 1; i < kQTableSize; ++i) {
        // An exact hit on an entry returns that entry's own index. A NaN fails every comparison
        // and ends at 0 below.
        if (g_qTable[i - 1] <= q && q <= g_qTable[i])
            return q == g_qTable[i - 1] ? i - 1 : i;
    }
    return (std::isnan(q) || q < g_qTable[0]) ? 0 : kQTableSize - 1;
}

bool highPassRefused(int position, float lowPassPosition)
{
    // Example: position 5 against a low-pass at 4.6 is refused, since 5 > 4.9.
    return float(position) > lowPassPosition + 0.3f;
}

bool lowPassRefused(int position, float highPassPosition)
{
    return highPassPosition + 0.3f > float(position);
}

int subQId(int singId, bool disco)
{
    // Disco ids are found by subtracting 54 from the Sing id.
    return disco ? singId - DiscoIdOffset : singId;
}

} // namespace OutputRules
