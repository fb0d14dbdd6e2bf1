/*
 * Defines the work mode flag, starting in Sing, and the default configuration record.
 */
#include "UI/MainWindowState.h"

bool g_isDiscoMode = false;

DspConfigRecord g_dspConfig = { { 0, 10, 2, 6, 0xAA, 0x01, 0x17, 0x00 },
    { 19.6f, 20600.0f, 2200.0f, 1000.0f, 300.0f, 2200.0f, 300.0f, 600.0f, 1600.0f } };
