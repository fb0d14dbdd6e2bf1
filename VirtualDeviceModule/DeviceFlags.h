#pragma once

#include <atomic>

// One-byte flags shared between the GUI thread and the device thread
// (g_isLinked and g_isOnline are in CommunicationModule/LinkState.h).

// The main window shows the input view: the device layer addresses ids 50..650 in
// the input bank and parses mode files for the input channels. Written by the main
// window, read by the device thread.
extern std::atomic<bool> g_isInputView;

// A firmware image passed its check and the update entry was asked for.
extern std::atomic<bool> g_firmwarePending;
