#pragma once
// STAND-INs of the subsystems above the platform object (platform_subsystems.h)
// until each is built: the display handler and renderer, the sound manager,
// the vector-font rasteriser, texture loading and the format registrations.
// They keep what they are told and answer as a display without a device
// would (no cursor of their own, no textures), and record every call in a
// log when one is given (tests read it). The real display handler decides
// whether the device is valid (always, while no display interface is
// installed). The program's TEngineSubsystems (engine_subsystems.h) replaces
// each part once it is built, so the platform object stays as it is.
#include <memory>

#include "engine/startup/platform_subsystems.h"
#include "engine/startup/recording_log.h"

class TStandInDisplay : public TPlatformDisplay {
 public:
  explicit TStandInDisplay(TRecordingLog* log = nullptr) : log_(log) {}

  bool IsDeviceValid() override;
  // No cursor is drawn by the stand-in.
  bool IsActive() override { return false; }
  void Restore() override { Record(log_, "display Restore"); }
  void WindowDeactivated() override { Record(log_, "display WindowDeactivated"); }
  bool IsFullscreen() override { return mode_.full_screen; }
  bool SetFullscreen(bool on) override;
  // Window pixels are game pixels while nothing scales them.
  TMousePosition GetMousePosition() override { return position_; }
  void MouseMoved(int32_t x, int32_t y) override { position_ = {x, y}; }
  void MouseLeft() override { Record(log_, "display MouseLeft"); }
  int32_t UpdateMouse(int32_t, int32_t) override { return -1; }

  bool SetDisplay(int width, int height, bool full_screen, bool host_window) override;
  TDisplayMode GetDisplayMode() override { return mode_; }
  bool IsReady() override { return IsDeviceValid(); }
  void ApplicationActiveChanged(bool active) override;
  void SetVsync(bool on) override;
  void SetCursorImage(const std::shared_ptr<TTexture>& image, int hot_x, int hot_y, bool secondary) override;
  void AfterSetDisplay() override { Record(log_, "display AfterSetDisplay"); }
  void OutOfVideoMemory() override { Record(log_, "display OutOfVideoMemory"); }

 private:
  TRecordingLog* log_;
  TDisplayMode mode_;
  TMousePosition position_;
};

class TStandInSound : public TPlatformSound {
 public:
  TStandInSound(TRecordingLog* log, bool starts) : log_(log), starts_(starts) {}
  ~TStandInSound() override { Record(log_, "sound deleted"); }

  float GetGroupVolume(int) const override { return master_volume_; }
  void SetMasterVolume(float volume) override { master_volume_ = volume; }
  bool Start() override;
  void PauseAll(bool active) override;
  void Update() override {}

 private:
  TRecordingLog* log_;
  bool starts_;
  float master_volume_ = 1.0f;
};

class TStandInSubsystems : public TPlatformSubsystems {
 public:
  explicit TStandInSubsystems(TRecordingLog* log = nullptr) : log_(log) {}

  void RegisterJp2Format() override { Record(log_, "RegisterJp2Format"); }
  void ReleaseJp2Format() override { Record(log_, "ReleaseJp2Format"); }
  void RegisterOggBuilder() override { Record(log_, "RegisterOggBuilder"); }
  void CreateRenderer(TNativeWindow* window) override;
  void DeleteRenderer() override;
  TPlatformDisplay* Display() override { return display_.get(); }
  void ToggleRendererStatistics() override { Record(log_, "ToggleRendererStatistics"); }
  std::unique_ptr<TPlatformSound> CreateSoundManager() override;
  void CreateFontRasteriser() override { Record(log_, "CreateFontRasteriser"); }
  void DeleteFontRasteriser() override { Record(log_, "DeleteFontRasteriser"); }
  std::shared_ptr<TTexture> GetSimpleTexture(const TString& name) override;

  // Whether a sound manager made from here starts.
  bool sound_starts = true;

 private:
  TRecordingLog* log_;
  std::unique_ptr<TStandInDisplay> display_;
};
