/*
 * Forwards each native request to the platform layer's real implementation; the two longer methods
 * also adapt ownership and gather the window's parts.
 */
#include "engine/startup/system_native_layer.h"

#include "engine/platform/platform_clock.h"
#include "engine/platform/program_path.h"
#include "engine/platform/sdl_native_event_source.h"
#include "engine/startup/main_window_setup.h"

// The leading :: picks the free function; without it the method would call itself.
std::string TSystemNativeLayer::ProgramPath() { return ::ProgramPath(); }

uint32_t TSystemNativeLayer::Milliseconds() { return PlatformMilliseconds(); }

void TSystemNativeLayer::Sleep(uint32_t milliseconds) { PlatformSleep(milliseconds); }

TInstanceCheck TSystemNativeLayer::CheckSingleInstance(const TInstanceLockPlace& place,
                                                       std::unique_ptr<TRaiseRequests>* lock) {
  // A unique_ptr to the derived lock cannot be passed where a pointer to the base one is expected,
  // so the lock lands here first and is then moved out.
  std::unique_ptr<TSingleInstanceLock> held;
  const TInstanceCheck check = ::CheckSingleInstance(place, &held);
  *lock = std::move(held);
  return check;
}

std::unique_ptr<THostChannel> TSystemNativeLayer::OpenHostChannel(int fd) { return TSocketHostChannel::Open(fd); }

TMainWindowParts TSystemNativeLayer::CreateMainWindow() {
  TMainWindowParts parts;
  parts.window = CreateGameMainWindow(&parts.problem);
  // Without a window the event source and clipboard stay null, and parts.problem goes back to the
  // caller.
  if (!parts.window) return parts;
  parts.events = std::make_unique<TSdlNativeEventSource>();
  parts.clipboard = std::make_unique<TSdlClipboard>();
  return parts;
}

std::unique_ptr<TUrlLauncher> TSystemNativeLayer::CreateUrlLauncher(const std::string& program) {
  return std::make_unique<TSpawnUrlLauncher>(program);
}
