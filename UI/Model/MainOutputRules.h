#pragma once

#include <QString>

// Parameter ids and the threshold read-out of the main output page. Banked ids are the
// Sing ids; the Disco id is the Sing id + 54 (bankedId). The value codes the four output
// pages share are in OutputRules.
namespace MainOutputRules {

enum Source { Music = 0, Mic = 1, Echo = 2, Reverb = 3 };
constexpr int SourceCount = 4;

constexpr int LeftDelayId = 176;
constexpr int RightDelayId = 177;
constexpr int LeftMuteId = 178;
constexpr int RightMuteId = 179;
// Banked (Sing ids).
constexpr int levelId(int source)
{
    return 180 + 2 * source;
}
constexpr int phaseId(int source)
{
    return 181 + 2 * source;
}
constexpr int LimitLevelId = 188;
constexpr int AttackId = 189;
constexpr int ReleaseId = 190;
constexpr int RatioId = 191;
constexpr int PeqPassId = 192;
// Delay numbers of the sound-field link.
constexpr int LeftDelayNumber = 4;
constexpr int RightDelayNumber = 5;
// The band editor's channel.
constexpr int CurveChannel = 4;

constexpr int LimitMin = -20; // dBu
constexpr int LimitMax = 14;

// A limiter code shown: code - 20 and "dBu".
QString limitText(int code);
// The code of a limiter read-out: the text without "dBu" read as a decimal integer
// (0 when it is none) plus 20.
int limitCodeOfText(const QString& text);

} // namespace MainOutputRules
