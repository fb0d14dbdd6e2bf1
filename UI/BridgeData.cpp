/*
 * Defines g_bridgeData, the program's one global BridgeData object.
 */
#include "UI/BridgeData.h"

BridgeData g_bridgeData;
