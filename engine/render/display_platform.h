#pragma once
// TDisplayPlatform: what the display asks of the platform object beyond the
// TPlatform facade (engine/foundation/platform.h): the display interface
// over the main window, the window procedure's activation flags, the host
// window, the viewport scale, the cursor set-up and the restore task list.
// The platform object implements it and hands it to the engine's display
// host (engine/windows/engine_display_host.h), which it installs before the
// renderer is made.
#include <cstdint>

class IDxSystem;
class TTaskList;

class TDisplayPlatform {
 public:
  virtual ~TDisplayPlatform() = default;

  // The display interface over the main window (GlDxSystem::Create with
  // it); none: no display.
  virtual IDxSystem* GetDxSystem() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual bool IsQuindoPortal() = 0;

  // The window procedure's flags.
  virtual bool IsWindowActive() = 0;
  virtual bool IsApplicationActive() = 0;
  virtual bool HasSeenApplicationActivation() = 0;
  virtual bool WasDeactivatedInFullScreen() = 0;

  // "--axtest": embedded without a host.
  virtual bool IsEmbeddedTestMode() = 0;
  // The host window's bridge was opened; it is still open.
  virtual bool HasHostWindow() = 0;
  virtual bool IsHostWindowAlive() = 0;
  // Window pixels per game pixel (1.0 here); the display sets it to 1.0
  // while a render target is open and back afterwards.
  virtual float GetViewportScale() const = 0;
  virtual void SetViewportScale(float scale) = 0;

  // Set at every display rebuild.
  virtual void SetDisplayRebuilt() = 0;
  // TPlatform::SetCursor (none, 2, 2, normal): the built-in cursor image.
  virtual void InstallBuiltInCursor() = 0;
  // The stored normal and secondary cursor images set again after the
  // device's surfaces were restored.
  virtual void ReapplyCursorImages() = 0;
  // Owns its tasks; the display runs it with pass 0 after every asset
  // restore.
  virtual TTaskList* GetRestoreTaskList() = 0;
};
