#pragma once
// What the start-up and the platform object take from the platform layer:
// where the program lies, the clock, the single-instance lock, the host's
// socket, the main window with its events and clipboard, and the web-page
// opener. The program uses TSystemNativeLayer (SDL2 and POSIX); tests,
// fuzz targets and benchmarks use TFakeNativeLayer.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/clipboard.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/native_event.h"
#include "engine/platform/native_window.h"
#include "engine/platform/single_instance.h"
#include "engine/platform/url_launcher.h"
#include "engine/startup/instance_check.h"

// The main window and what lives with it; the window goes last.
struct TMainWindowParts {
  std::unique_ptr<TNativeWindow> window;
  std::unique_ptr<TNativeEventSource> events;
  std::unique_ptr<TClipboard> clipboard;
  // Without a window: why not, as the system said it.
  std::string problem;
};

class TNativeLayer {
 public:
  virtual ~TNativeLayer() = default;
  // The real path of the executable; empty when unknown.
  virtual std::string ProgramPath() = 0;
  // A monotonic millisecond counter (wrapping at 2^32), and waiting.
  virtual uint32_t Milliseconds() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  // Becomes the first instance (the lock, which also brings the raise
  // requests, in *lock), asks the running one to raise its window, or runs
  // unguarded.
  virtual TInstanceCheck CheckSingleInstance(const TInstanceLockPlace& place,
                                             std::unique_ptr<TRaiseRequests>* lock) = 0;
  // The host's socket handed down as a descriptor; null when it is not one.
  virtual std::unique_ptr<THostChannel> OpenHostChannel(int fd) = 0;
  // The game's main window, made hidden; a null window, with the problem,
  // when it cannot be made.
  virtual TMainWindowParts CreateMainWindow() = 0;
  // The web-page opener: program, or the desktop's own when empty.
  virtual std::unique_ptr<TUrlLauncher> CreateUrlLauncher(const std::string& program) = 0;
};
