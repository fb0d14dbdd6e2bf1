/*
 * Defines the process-wide curve state and gives bounds-checked reads of the colour and
 * frequency-type tables.
 */
#include "UI/Curve/CurveGlobals.h"

QList<int> g_shownCurveChannels;

const QColor g_channelCurveColors[18] = { QColor(0, 0, 0), QColor(170, 5, 16), QColor(170, 5, 16), QColor(170, 5, 16),
    QColor(170, 5, 16), QColor(170, 5, 16), QColor(170, 5, 16), QColor(170, 5, 16), QColor(170, 5, 16),
    QColor(255, 132, 0), QColor(68, 170, 250), QColor(23, 131, 32), QColor(107, 39, 13), QColor(241, 132, 32),
    QColor(68, 58, 74), QColor(23, 83, 96), QColor(103, 39, 141), QColor(107, 151, 1) };

QColor channelCurveColor(int channel)
{
    // Out-of-range keys such as -1 or 20 get the colour of key 0.
    if (channel < 0 || channel > 17)
        return g_channelCurveColors[0];
    return g_channelCurveColors[channel];
}

int g_channelFreqTypes[16] = { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 };

int channelFreqType(int channel)
{
    if (channel < 1 || channel > 16)
        return 5;
    // The table is 0-based, so channel 1 reads entry 0.
    return g_channelFreqTypes[channel - 1];
}

int g_language = 1;
