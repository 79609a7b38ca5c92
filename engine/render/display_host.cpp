/*
 * Supplies the fallback host, built on first use, and stores the installed pointer without taking
 * ownership.
 */
#include "engine/render/display_host.h"

#include "engine/platform/platform_clock.h"

TDisplayHost& display_host_detail::DefaultHost() {
  static TDisplayHost host;
  return host;
}

void TDisplayHost::Sleep(uint32_t milliseconds) { PlatformSleep(milliseconds); }

void SetDisplayHost(TDisplayHost* host) { display_host_detail::installed = host; }
