#pragma once
// The native layer of the program: the platform layer's SDL2 window, events
// and clipboard, the flock lock, the host's Unix-domain socket and the
// spawned web-page opener.
#include "engine/startup/native_layer.h"

class TSystemNativeLayer : public TNativeLayer {
 public:
  std::string ProgramPath() override;
  uint32_t Milliseconds() override;
  void Sleep(uint32_t milliseconds) override;
  TInstanceCheck CheckSingleInstance(const TInstanceLockPlace& place, std::unique_ptr<TRaiseRequests>* lock) override;
  std::unique_ptr<THostChannel> OpenHostChannel(int fd) override;
  TMainWindowParts CreateMainWindow() override;
  std::unique_ptr<TUrlLauncher> CreateUrlLauncher(const std::string& program) override;
};
