/*
 * Defines the shared flags; both start false.
 */
#include "VirtualDeviceModule/DeviceFlags.h"

std::atomic<bool> g_isInputView { false };
std::atomic<bool> g_firmwarePending { false };
