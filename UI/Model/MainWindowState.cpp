/*
 * Defines the window-wide globals with their start values. applyDeviceTypeDelays later replaces
 * only the three delay factors.
 */
#include "UI/Model/MainWindowState.h"

bool g_isDiscoMode = false;

DspConfigRecord g_dspConfig = { { 0, 10, 2, 6, 0xAA, 0x01, 0x17, 0x00 },
    { 19.6f, 20600.0f, 2200.0f, 1000.0f, 300.0f, 2200.0f, 300.0f, 600.0f, 1600.0f } };

// The start factors equal those that applyDeviceTypeDelays sets for device types 1 and 2.
DelayParams g_delayParams = { 0.023f, 0.78f, 0.31f, 1, 1, 2 };

void applyDeviceTypeDelays(int deviceType, DelayParams* params)
{
    if (!params)
        return;
    // Only the three factors are changed; flag1, flag2 and inputSourceMode keep their values.
    if (deviceType == 1 || deviceType == 2) {
        params->msPerStep = 0.023f;
        params->cmPerStep = 0.78f;
        params->inchPerStep = 0.31f;
    } else if (deviceType == 3) {
        params->msPerStep = 0.01f;
        params->cmPerStep = 0.34f;
        params->inchPerStep = 0.13f;
    }
}
