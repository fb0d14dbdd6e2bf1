#pragma once

#include <QColor>
#include <QList>

// Process-wide state the curve canvases read (GUI thread only).

// Channel keys whose responses every canvas draws after its own; the main window fills it.
extern QList<int> g_shownCurveChannels;

// Response line colour by channel key 0..17.
extern const QColor g_channelCurveColors[18];
// The line colour of a channel key; keys without a colour get that of key 0.
QColor channelCurveColor(int channel);

// Frequency (speaker) type - 1 of channels 1..16 of the output strip; all 5 at start.
extern int g_channelFreqTypes[16];
// The entry of a channel; channels outside 1..16 read the start value 5.
int channelFreqType(int channel);

// The UI language in force: 1 Chinese, 0 English.
extern int g_language;
