#pragma once

#include <atomic>

// Process-wide link flags, read across threads without a lock.

// The unit is online: set by the active transport worker whenever it receives
// data; cleared when the worker closes its port or socket and when it reports a
// lost link. Read by the panels (GUI thread) to refuse actions that need the unit.
extern std::atomic<bool> g_isOnline;

// The device executor has seen the unit answer its heartbeat: written by the
// device thread, read by the serial worker's (unused) heart-flag slot.
extern std::atomic<bool> g_isLinked;
