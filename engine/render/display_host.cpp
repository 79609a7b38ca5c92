#include "engine/render/display_host.h"

#include "engine/platform/platform_clock.h"

namespace {

TDisplayHost* g_host = nullptr;

TDisplayHost& DefaultHost() {
  static TDisplayHost host;
  return host;
}

}  // namespace

void TDisplayHost::Sleep(uint32_t milliseconds) { PlatformSleep(milliseconds); }

TDisplayHost& GetDisplayHost() { return g_host ? *g_host : DefaultHost(); }

void SetDisplayHost(TDisplayHost* host) { g_host = host; }
