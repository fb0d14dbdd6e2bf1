#include "UI/Model/BridgeData.h"

// The shared bridge state; all four pairs start unbridged.
BridgeData g_bridgeData;
