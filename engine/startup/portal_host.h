#pragma once
// What the portal bridge reaches of the platform object: the system's tick
// count, the host's channel, the pointer and the mouse capture. The platform
// object installs its own while its main window lives; without one the
// bridge counts the system's monotonic milliseconds and has no host to
// post to. Tests install fakes.
#include <cstdint>

#include "engine/platform/host_bridge.h"

class TPortalHost {
 public:
  virtual ~TPortalHost() = default;
  // Monotonic milliseconds, wrapping at 2^32.
  virtual uint32_t Ticks();
  // The host window's channel; null when the game runs on its own.
  virtual THostChannel* Channel() { return nullptr; }
  // The system's arrow pointer while the host holds the game.
  virtual void ShowArrowCursor() {}
  // The game's own pointer image applied again (TPlatform::SetCursor).
  virtual void ReapplyCursor() {}
  // The display decides again whether the system shows the game's pointer.
  virtual void UpdateSystemCursor() {}
  // Lets go of a mouse capture the game holds.
  virtual void ReleaseMouseCapture() {}
};

// The installed host, or the default one when none is.
TPortalHost& GetPortalHost();
// Null restores the default.
void SetPortalHost(TPortalHost* host);
