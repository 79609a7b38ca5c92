#pragma once
// TEngineSubsystems: the subsystems the program runs with. Those already
// built are the real ones (sound, the renderer and its display over OpenGL);
// the rest are still the recording stand-ins.
#include <memory>

#include "engine/startup/engine_display.h"
#include "engine/startup/subsystem_standins.h"

class TEngineDisplayHost;
class TEngineDisplayPlatform;
class TTextDevice;

class TEngineSubsystems : public TStandInSubsystems {
 public:
  TEngineSubsystems();
  ~TEngineSubsystems() override;

  void RegisterOggBuilder() override;
  std::unique_ptr<TPlatformSound> CreateSoundManager() override;
  // The display host over the platform object goes in before the renderer
  // is made and comes out after it is destroyed.
  void CreateRenderer(TNativeWindow* window) override;
  void DeleteRenderer() override;
  TPlatformDisplay* Display() override { return host_ ? &display_ : nullptr; }
  void ToggleRendererStatistics() override;
  // The glyph rasteriser over the renderer's text device, calibrated on the
  // display just set; at shut-down the fonts go with it (its glyph cache
  // keys point into them).
  void CreateFontRasteriser() override;
  void DeleteFontRasteriser() override;

 private:
  std::unique_ptr<TEngineDisplayPlatform> display_platform_;
  std::unique_ptr<TEngineDisplayHost> host_;
  TEngineDisplay display_;
  std::unique_ptr<TTextDevice> text_device_;
};
