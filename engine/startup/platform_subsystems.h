#pragma once
// What the platform object reaches of the subsystems built above it: the
// display handler, the renderer, the sound manager, the vector-font
// rasteriser, texture loading and the file-format registrations. Each
// operation is one call point of the start-up, the event pump or the
// shut-down. The program runs on the stand-ins of subsystem_standins.h until
// those subsystems implement these interfaces themselves.
#include <memory>

#include "engine/foundation/platform.h"
#include "engine/foundation/sound_volume.h"
#include "engine/startup/pump_hooks.h"

class TNativeWindow;
class TTexture;

// The display handler: what the event pump asks of it (pump_hooks.h), and
// what the platform object tells and asks it.
class TPlatformDisplay : public TPumpDisplay {
 public:
  // Sets the mode with its fall-backs (host_window: the game runs inside a
  // host's window) and tells the platform that the display changed
  // (TPlatform::NoteDisplayChanged). False when no mode could be set.
  virtual bool SetDisplay(int width, int height, bool full_screen, bool host_window) = 0;
  virtual TDisplayMode GetDisplayMode() = 0;
  // The display can draw.
  virtual bool IsReady() = 0;
  // The application-active flag changed.
  virtual void ApplicationActiveChanged(bool active) = 0;
  // Wait for the vertical blank before presenting.
  virtual void SetVsync(bool on) = 0;
  // The normal or the secondary cursor image (null: none) and its hot spot.
  // The display decides how it is shown; until it shows one, the system's
  // own cursor stays.
  virtual void SetCursorImage(const std::shared_ptr<TTexture>& image, int hot_x, int hot_y, bool secondary) = 0;
  // The pass at the end of the platform's SetDisplay.
  virtual void AfterSetDisplay() = 0;
  // The out-of-video-memory report.
  virtual void OutOfVideoMemory() = 0;
};

// The sound manager as the platform drives it; the rest of the engine sees
// only its volume (TSoundVolume).
class TPlatformSound : public TSoundVolume {
 public:
  // Starts streaming and the device; false when that fails (the manager
  // stays, and its users check it).
  virtual bool Start() = 0;
  // False pauses every live stream; true resumes them and re-applies their
  // volumes.
  virtual void PauseAll(bool active) = 0;
  // The main-thread update, run by the idle pump.
  virtual void Update() = 0;
};

class TPlatformSubsystems {
 public:
  virtual ~TPlatformSubsystems() = default;
  // The JPEG 2000 file format: registered first thing by the platform
  // object, released last at shut-down.
  virtual void RegisterJp2Format() = 0;
  virtual void ReleaseJp2Format() = 0;
  // The Ogg sound builder (the end of the platform object's construction).
  virtual void RegisterOggBuilder() = 0;
  // The renderer singleton (TRenderer::Instance at start-up), which brings
  // the display handler up over the main window; its deletion at shut-down.
  virtual void CreateRenderer(TNativeWindow* window) = 0;
  virtual void DeleteRenderer() = 0;
  // The display handler (TDxDisplayHandler::Instance); null while there is
  // none.
  virtual TPlatformDisplay* Display() = 0;
  // Alt+F1: the renderer's statistics display on or off.
  virtual void ToggleRendererStatistics() = 0;
  virtual std::unique_ptr<TPlatformSound> CreateSoundManager() = 0;
  // The vector-font rasteriser: made by the first SetDisplay, deleted at
  // shut-down (nothing when none was made).
  virtual void CreateFontRasteriser() = 0;
  virtual void DeleteFontRasteriser() = 0;
  // TTexture::GetSimple: the texture of the file, null when it cannot be
  // loaded.
  virtual std::shared_ptr<TTexture> GetSimpleTexture(const TString& name) = 0;
};
