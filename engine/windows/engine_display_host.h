#pragma once
// TEngineDisplayHost: the display host of the running engine. It answers
// the display back end's questions from the platform facade (TPlatform),
// the platform object's display side (TDisplayPlatform), the asset manager
// and the window manager, each answering as if absent while it does not
// exist. The platform object makes one over itself and installs it
// (SetDisplayHost) before the renderer is made, and keeps it until after
// the renderer is destroyed.
//
// The statistics overlay's text keeps the host's default until the text
// code overrides it here.
#include "engine/render/display_host.h"

class TDisplayPlatform;

class TEngineDisplayHost : public TDisplayHost {
 public:
  explicit TEngineDisplayHost(TDisplayPlatform& platform) : platform_(platform) {}

  // [SECTION] Platform
  IDxSystem* GetDxSystem() override;
  void Sleep(uint32_t milliseconds) override;
  void PostQuitMessage(int exit_code) override;
  bool IsPqMode() override;
  bool IsQuindoPortal() override;
  bool IsWindowActive() override;
  bool IsApplicationActive() override;
  bool HasSeenApplicationActivation() override;
  bool WasDeactivatedInFullScreen() override;
  bool IsEmbedded() override;
  bool IsEmbeddedTestMode() override;
  bool HasHostWindow() override;
  bool IsHostWindowAlive() override;
  float GetViewportScale() override;
  void SetViewportScale(float scale) override;
  void SetDisplayRebuilt() override;
  bool IsForegroundWindow() override;
  void InstallBuiltInCursor() override;
  void ReapplyCursorImages() override;
  void AddRestoreTask(TTask* task) override;
  void RunRestoreTasks() override;

  // [SECTION] Asset manager
  int GetAssetCount() override;
  void ReleaseAllAssets() override;
  void RestoreAllAssets() override;

  // [SECTION] Window manager
  bool HasWindowManager() override;
  bool IsWindowManagerSuspended() override;
  void InvalidateWindows() override;
  TRect GetScreenRect() override;

  // [SECTION] Textures
  TTextureData* GetTextureData(const TTexture* texture) override;
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t width, int32_t height, bool alpha) override;

 private:
  TDisplayPlatform& platform_;
};
