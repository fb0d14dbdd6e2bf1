#pragma once

#include <QString>
#include <QVariantMap>

// The 17 channels of the output strip: their parameter ids and their names by view.
// Channel n (1..17) has the parameter base b = 50 + 40 (n - 1).
namespace OutputChannels {

constexpr int Count = 17;
constexpr int OutputViewCount = 12;
// Parameter ids above this have no register in the unit (the device layer drops them).
constexpr int LastUnitId = 650;

constexpr bool isChannel(int n)
{
    return n >= 1 && n <= Count;
}
constexpr int base(int n)
{
    return 50 + 40 * (n - 1);
}
constexpr int muteId(int n)
{
    return base(n) + 1;
}
constexpr int phaseId(int n)
{
    return base(n) + 2;
}
constexpr int gainId(int n)
{
    return base(n) + 3;
}
constexpr int delayId(int n)
{
    return base(n) + 4;
}
constexpr int freqTypeId(int n)
{
    return base(n) + 39;
}

// The six frequency (speaker) types, combo order: type t at index t - 1.
constexpr int FreqTypeCount = 6;
constexpr bool isFreqType(int type)
{
    return type >= 1 && type <= FreqTypeCount;
}

// Name of channel n in the input view ("Hi-1" .. "COAX") or the output view ("CH1" .. "CH17");
// empty for a number that is no channel.
QString name(int n, bool inputView);

// "1".."17" -> {"0": input-view name, "1": output-view name}.
QVariantMap nameTable();

} // namespace OutputChannels
