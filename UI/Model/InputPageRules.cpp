/*
 * Holds the widget-free arithmetic of the input pages: converting slider values, frequencies,
 * levels and delays to the integer codes the pages send, building read-out texts, a fixed
 * six-speaker table looked up by delay number, icon placement, the routing matrix byte rules, and
 * the scroller's offset bounds. The functions keep no state between calls apart from the static
 * tables built on first use.
 */
#include "UI/Model/InputPageRules.h"

#include "UI/Model/EQScales.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/OutputRules.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Model/ValueRules.h"

#include <algorithm>
#include <cmath>

namespace InputRules {

namespace {

constexpr double kScaleStep = 0.008361944323999;

} // namespace

int sliderPosition(float v)
{
    // Truncates toward zero after adding 0.3, so 2.75 gives 3.05 and then 3, while 2.65 gives 2.95
    // and then 2.
    return ValueRules::truncToInt(static_cast<double>(v) + 0.3);
}

int sliderPositionFloat(float v)
{
    // The float sum is rounded before it is widened, so near a whole number the result can differ
    // from sliderPosition.
    return ValueRules::truncToInt(static_cast<double>(v + 0.3f));
}

int sentPosition(float stored)
{
    // A position of 12.7 gives 13.1 and then 13, while 12.5 gives 12.9 and then 12.
    return ValueRules::truncToInt(static_cast<double>(stored) + 0.4);
}

int hzToPosition(float hz)
{
    // A frequency of -0.1 or lower makes the ratio 0 or negative, so log10 yields -inf or NaN,
    // which the isfinite check turns into 0.
    const double ratio = (static_cast<double>(hz) + 0.1) / static_cast<double>(19.7f);
    const float quotient = static_cast<float>(std::log10(ratio) / kScaleStep);
    if (!std::isfinite(quotient))
        return 0;
    return ValueRules::truncToInt(static_cast<double>(quotient) + 0.4);
}

float crossoverHz(float hz)
{
    // A frequency of 19.6 Hz gives a ratio near 1 and position 0 in hzToPosition.
    return hz < 19.7f ? 19.6f : hz;
}

int micLevelCode(float dBu)
{
    // -34 dBu gives code 0, and 0 dBu gives code 34.
    return ValueRules::truncToInt(static_cast<double>(dBu + 34.0f));
}

int roundedLevel(float v)
{
    // 49.96 becomes 50.01 and then 50, so values just under a whole number round up.
    return ValueRules::truncToInt(static_cast<double>(v) + 0.05);
}

QString doubleStepText(int n)
{
    return QString::number(2 * n) + QStringLiteral("ms");
}

QString reverbTimeText(int n)
{
    // Truncated after multiplying: step 3 gives 187.5, shown as "187ms".
    return QString::number(static_cast<int>(62.5 * n)) + QStringLiteral("ms");
}

int delayCode(float ms)
{
    // Shares the output pages' rule, so a delay that appears on both pages gets the same code.
    return OutputRules::delayCode(ms);
}

float delayMetres(float ms)
{
    // Uses the fixed factors 0.023 and 0.78: 23 ms gives 1000 × 0.78 = 780 cm, or 7.8 m.
    float cm = static_cast<float>(static_cast<double>(ms) / 0.023 * 0.78);
    if (cm > 1695.0f)
        cm += 5.0f;
    return cm / 100.0f;
}

const std::array<SpeakerInfo, SpeakerCount>& speakers()
{
    // Entries follow the order of the Speaker enumerators. The num values 8, 16, 4, 5, 7 and 6 are
    // the ones speakerOfNum matches.
    static const std::array<SpeakerInfo, SpeakerCount> table = { {
        { Speaker::SurroundLeft, 508, 8, 230, 206, "环绕左声道延时", "环绕左:", QPoint(405, 425), 120, 70,
            "SD_label_SL.png", 50, 38 },
        { Speaker::SurroundRight, 509, 16, 730, 706, "环绕右声道延时", "环绕右:", QPoint(645, 425), 120, 70,
            "SD_label_SR.png", 50, 38 },
        { Speaker::MusicLeft, 176, 4, 330, 306, "音乐左声道延时", "左声道:", QPoint(405, 306), 120, 70,
            "SD_label_Left.png", 50, 38 },
        { Speaker::MusicRight, 177, 5, 630, 606, "音乐右声道延时", "右声道:", QPoint(645, 306), 120, 70,
            "SD_label_Right.png", 50, 38 },
        { Speaker::Sub, 398, 7, 430, 417, "超低音延时", "超低音:", QPoint(370, 366), 120, 60, "SD_label_SUB.png", 34,
            33 },
        { Speaker::Centre, 288, 6, 530, 520, "中置延时", "中置:", QPoint(520, 306), 120, 60, "SD_label_Center.png", 79,
            33 },
    } };
    return table;
}

const SpeakerInfo* speakerOfNum(int num)
{
    // Searches the six entries in order; since each num differs, at most one can match.
    for (const SpeakerInfo& s : speakers())
        if (s.num == num)
            return &s;
    return nullptr;
}

QPoint iconPosition(Speaker speaker, QPoint home, QPoint current, float ms)
{
    // Clamped so that 2.5 × a and 2 × a stay within int. For 10 ms, a is 10 and h is 5, so
    // MusicLeft moves 20 left and 5 up from home.
    const int a = std::clamp(ValueRules::truncToInt(static_cast<double>(ms)), -100000, 100000);
    const int h = static_cast<int>(a * 0.5);
    switch (speaker) {
    case Speaker::Centre:
        // Centre moves only vertically and keeps its current x; Sub moves only horizontally and
        // keeps its current y.
        return QPoint(current.x(), home.y() - a);
    case Speaker::Sub:
        return QPoint(static_cast<int>(home.x() - 2.5 * a), current.y());
    case Speaker::MusicLeft:
        return QPoint(home.x() - 2 * a, home.y() - h);
    case Speaker::MusicRight:
        return QPoint(home.x() + 2 * a, home.y() - h);
    case Speaker::SurroundLeft:
        return QPoint(home.x() - 2 * a, home.y() + h - 5);
    case Speaker::SurroundRight:
        return QPoint(home.x() + 2 * a, home.y() + h - 5);
    }
    return current;
}

const std::array<int, RouteColumns>& routeColumnBytes()
{
    static const std::array<int, RouteColumns> table
        = { 0, 1, 2, 3, 4, 5, 8, 9, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25 };
    return table;
}

int routeRowId(int row)
{
    // Row 11 gives 490. Rows 12..16 of the 17 return -1 and are not written.
    return row >= 0 && row < RouteSentRows ? 50 + 40 * row : -1;
}

uint8_t routeCellByte(uint8_t old, float gain)
{
    // The gain is formatted with no decimals and parsed back, so 12.6 becomes "13" and then 13.
    // Only its low 7 bits are stored next to the kept bit 7.
    const int g = QString::number(static_cast<double>(gain), 'f', 0).toInt();
    return static_cast<uint8_t>((old & 0x80) | (g & 0x7F));
}

bool routeByteAlwaysDisabled(int byteOffset)
{
    // Byte offsets 22 and 23 are the COAX-L and COAX-R columns.
    return byteOffset == 22 || byteOffset == 23;
}

bool scrolledOffset(int offset, int step, int* next)
{
    // The step is subtracted: from -75 a step of 10 gives -85, below -80, so the result is false
    // and *next is left unchanged.
    const int n = offset - step;
    if (n < ScrollMinimum || n > 0)
        return false;
    *next = n;
    return true;
}

int scrolledY(int offset, int contentHeight, int windowHeight)
{
    // Divides before multiplying: content 1000 and window 300 give 7 per unit, so offset -10 gives
    // y -70.
    return offset * ((contentHeight - windowHeight) / 100);
}

} // namespace InputRules
