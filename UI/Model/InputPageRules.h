#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

// Conversions and id rules of the input pages (music, microphone, echo and reverb,
// sound field, routing matrix, channel scroller), free of widgets.
namespace InputRules {

// Highest positions of the high-pass and low-pass controls.
constexpr int MusicHpfMax = 143;

// A slider value (position / 100) to a scale position: trunc(v + 0.3), summed in double.
int sliderPosition(float v);
// The same sum first rounded to a 32-bit float (the reverb filters).
int sliderPositionFloat(float v);
// The position a page sends for the position its read-out holds: trunc(p + 0.4).
int sentPosition(float stored);
// A dragged curve handle's frequency to a position: the quotient
// log10((Hz + 0.1) / 19.7) / 0.008361944323999 rounded to a float, plus 0.4, truncated.
int hzToPosition(float hz);
// The crossover point's frequency for a read-out frequency: below 19.7 Hz it is 19.6.
float crossoverHz(float hz);

// Microphone limiter level in dBu (-34..0) to its code: trunc(dBu + 34).
int micLevelCode(float dBu);
// Echo level and direct level: trunc(v + 0.05); repeat, right channel and reverb: trunc(v).
int roundedLevel(float v);
// Text of a delay step n shown as 2n milliseconds ("250ms").
QString doubleStepText(int n);
// Text of a reverb-time step n: trunc(62.5 n) milliseconds.
QString reverbTimeText(int n);

// Sound field: a delay in ms to its 0.1 ms code, trunc((ms + 0.05) x 10) in double.
int delayCode(float ms);
// The speaker distance in metres a delay stands for (before the read-out's 0..17 clamp):
// float(ms / 0.023 x 0.78) centimetres, plus 5 beyond 1695, over 100.
float delayMetres(float ms);

// The six sound-field delays in member order of the page.
enum class Speaker { SurroundLeft, SurroundRight, MusicLeft, MusicRight, Sub, Centre };
constexpr int SpeakerCount = 6;
struct SpeakerInfo
{
    Speaker speaker;
    int id; // parameter written (kind 5)
    int num; // delay number shared with the output pages
    int sliderX; // slider column
    int captionX;
    const char* caption; // column caption
    const char* iconCaption;
    QPoint home; // icon's home position
    int iconWidth;
    int iconHeight;
    const char* picture; // file of the icon's picture
    int pictureWidth;
    int pictureHeight;
};
const std::array<SpeakerInfo, SpeakerCount>& speakers();
// The speaker of a delay number (4, 5, 6, 7, 8, 16); nullptr for any other number.
const SpeakerInfo* speakerOfNum(int num);
// The icon's place for a delay of ms, from its home and its current place.
QPoint iconPosition(Speaker speaker, QPoint home, QPoint current, float ms);

// Routing matrix: 17 rows of 28 bytes; bit 7 of a byte = routed, bits 0..6 = gain.
constexpr int RouteRows = 17;
constexpr int RouteRowBytes = 28;
constexpr int RouteColumns = 18;
constexpr int RouteSentRows = 12;
// Row byte of each column, left to right.
const std::array<int, RouteColumns>& routeColumnBytes();
// The id a row is written under (kind 29): 50 + 40 x row for rows 0..11, else -1.
int routeRowId(int row);
// The byte after a new gain: bit 7 kept, the gain rounded to a whole number in bits 0..6.
uint8_t routeCellByte(uint8_t old, float gain);
// COAX-L and COAX-R stay disabled.
bool routeByteAlwaysDisabled(int byteOffset);

// Channel scroller: the offset after a step, or false when it would leave minimum..0.
constexpr int ScrollMinimum = -80;
bool scrolledOffset(int offset, int step, int* next);
// The content's y for an offset: offset x ((content height - window height) / 100).
int scrolledY(int offset, int contentHeight, int windowHeight);

// Parameter ids the input pages write outside their banked band and record ids.
namespace Id {
constexpr int MusicHighPass = 3;
constexpr int MusicHighPassSlope = 4;
constexpr int MicFeedback = 43;
constexpr int MicLimitLevel = 44;
constexpr int MicAttack = 45;
constexpr int MicRelease = 46;
constexpr int MicRatio = 47;
constexpr int MicHighPass = 49;
constexpr int EchoHighPass = 135;
constexpr int EchoLowPass = 136;
constexpr int ReverbHighPass = 159;
constexpr int ReverbLowPass = 160;
} // namespace Id

} // namespace InputRules
