/*
 * Gives the pump's default hooks their real answers: quit signals, engine time for reading the
 * clock, the platform's sleep for waiting.
 */
#include "engine/startup/pump_hooks.h"

#include "engine/foundation/engine_timer.h"
#include "engine/platform/platform_clock.h"
#include "engine/platform/quit_signals.h"

bool TPumpEngine::QuitSignalWaiting() { return IsQuitSignalWaiting(); }

uint32_t TPumpClock::Now() { return GetEngineTime(); }

void TPumpClock::Sleep(uint32_t milliseconds) { PlatformSleep(milliseconds); }
