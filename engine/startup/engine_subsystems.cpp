/*
 * Makes and removes the real renderer, sound manager and font rasteriser behind the subsystem
 * interface. host_ marks a live renderer: CreateRenderer sets it once, and Display, the statistics
 * switch and the text device all depend on it. The font rasteriser has to go before the renderer
 * its text device belongs to, and both deletions may be repeated.
 */
#include "engine/startup/engine_subsystems.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/display_host.h"
#include "engine/render/font_cache.h"
#include "engine/render/mini_vec_draw.h"
#include "engine/render/renderer.h"
#include "engine/render/text_device.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/startup/engine_display_platform.h"
#include "engine/startup/engine_platform.h"
#include "engine/startup/engine_sound.h"
#include "engine/windows/engine_display_host.h"

TEngineSubsystems::TEngineSubsystems() = default;

TEngineSubsystems::~TEngineSubsystems() {
  DeleteFontRasteriser();
  DeleteRenderer();
}

void TEngineSubsystems::RegisterOggBuilder() { ::RegisterOggBuilder(); }

std::unique_ptr<TPlatformSound> TEngineSubsystems::CreateSoundManager() {
  return std::make_unique<TEngineSound>();
}

void TEngineSubsystems::CreateRenderer(TNativeWindow* window) {
  auto* platform = dynamic_cast<TEnginePlatform*>(TPlatform::Instance());
  // Creation needs TPlatform::Instance to be a TEnginePlatform already, as the restore task list
  // comes from it; a second call leaves the first renderer alone.
  if (!platform || host_) {
    TraceLog("Error: the renderer needs the engine's platform object, once");
    return;
  }
  display_platform_ =
      std::make_unique<TEngineDisplayPlatform>(platform->Win32(), window, *platform->GetRestoreTaskList());
  host_ = std::make_unique<TEngineDisplayHost>(*display_platform_);
  SetDisplayHost(host_.get());
  // The first Instance call makes the renderer, so the host must be set by now.
  TRenderer::Instance();
}

void TEngineSubsystems::DeleteRenderer() {
  if (!host_) return;
  TRenderer::Destroy();
  SetDisplayHost(nullptr);
  host_.reset();
  display_platform_.reset();
}

void TEngineSubsystems::ToggleRendererStatistics() {
  if (host_) TRenderer::Instance()->ToggleStatsOverlay();
}

void TEngineSubsystems::CreateFontRasteriser() {
  if (host_ && !text_device_) {
    text_device_ = MakeRendererTextDevice();
    SetTextDevice(text_device_.get());
  }
  TQmMiniVecDraw::CreateInstance();
}

void TEngineSubsystems::DeleteFontRasteriser() {
  TQmMiniVecDraw::DestroyInstance();
  TFontCache::Instance().Clear();
  if (!text_device_) return;
  SetTextDevice(nullptr);
  text_device_.reset();
}
