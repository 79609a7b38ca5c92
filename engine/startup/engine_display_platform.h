#pragma once
// TEngineDisplayPlatform: the platform object's display side for the
// running engine. The display interface is OpenGL over the SDL main window,
// made when the display first asks for it; the flags, the host window and
// the viewport scale come from the platform object; the restore tasks are
// the facade's.
#include <memory>

#include "engine/render/display_platform.h"

class GlDxSystem;
class TNativeWindow;
class TWin32Platform;

class TEngineDisplayPlatform : public TDisplayPlatform {
 public:
  // window: the main window (none, or not an SDL window: no display).
  TEngineDisplayPlatform(TWin32Platform& platform, TNativeWindow* window, TTaskList& restore_tasks);
  ~TEngineDisplayPlatform() override;
  TEngineDisplayPlatform(const TEngineDisplayPlatform&) = delete;
  TEngineDisplayPlatform& operator=(const TEngineDisplayPlatform&) = delete;

  IDxSystem* GetDxSystem() override;
  void Sleep(uint32_t milliseconds) override;
  bool IsQuindoPortal() override;
  bool IsWindowActive() override;
  bool IsApplicationActive() override;
  bool HasSeenApplicationActivation() override;
  bool WasDeactivatedInFullScreen() override;
  bool IsEmbeddedTestMode() override;
  bool HasHostWindow() override;
  bool IsHostWindowAlive() override;
  float GetViewportScale() const override;
  void SetViewportScale(float scale) override;
  void SetDisplayRebuilt() override { display_rebuilt_ = true; }
  void InstallBuiltInCursor() override;
  void ReapplyCursorImages() override;
  TTaskList* GetRestoreTaskList() override;

  // The OpenGL display interface, once made.
  GlDxSystem* System() { return system_.get(); }

 private:
  TWin32Platform& platform_;
  TNativeWindow* window_;
  TTaskList& restore_tasks_;
  std::unique_ptr<GlDxSystem> system_;
  bool system_tried_ = false;
  bool display_rebuilt_ = false;
};
