/*
 * Both flags start false until the link's workers set them.
 */
#include "CommunicationModule/LinkState.h"

std::atomic<bool> g_isOnline { false };
std::atomic<bool> g_isLinked { false };
