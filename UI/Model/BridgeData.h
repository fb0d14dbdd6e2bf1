#pragma once

#include <cstdint>

// The four output channel pairs that may run bridged: CH1/CH2, CH3/CH4, CH5/CH6,
// CH7/CH8; non-zero means bridged. Written by the title bar when the bridge dialog
// is accepted; read by the bridge dialog and the output channel strip.
struct BridgeData
{
    int32_t pair[4] = { 0, 0, 0, 0 };
};

extern BridgeData g_bridgeData;
