/*
 * Keeps the installed host as a pointer it does not own; while that is null, callers get the
 * static default.
 */
#include "engine/startup/portal_host.h"

#include "engine/platform/platform_clock.h"

namespace {

TPortalHost g_default_host;
TPortalHost* g_host = nullptr;

}  // namespace

uint32_t TPortalHost::Ticks() { return PlatformMilliseconds(); }

TPortalHost& GetPortalHost() { return g_host ? *g_host : g_default_host; }

void SetPortalHost(TPortalHost* host) { g_host = host; }
