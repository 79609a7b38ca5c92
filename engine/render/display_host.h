#pragma once
// TDisplayHost: everything the display back end asks of the layers beside
// and above it: the platform object, the window manager, the asset manager,
// the texture class and the text layout of the statistics overlay. The
// defaults answer as a process without any of them would; the program
// installs a host that forwards to the real objects, and tests install
// doubles.
#include <cstdint>
#include <memory>

#include "engine/foundation/task_list.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/rect.h"

class IDxSystem;
class TTexture;
class TTextureData;

class TDisplayHost {
 public:
  virtual ~TDisplayHost() = default;

  // [SECTION] Platform
  // The display interface the handler draws through; none: no display.
  virtual IDxSystem* GetDxSystem() { return nullptr; }
  virtual void Sleep(uint32_t milliseconds);
  // Asks the main loop to end with the exit code.
  virtual void PostQuitMessage(int exit_code) { (void)exit_code; }
  virtual bool IsPqMode() { return false; }  // "-pq=" on the command line
  virtual bool IsQuindoPortal() { return false; }
  virtual bool IsWindowActive() { return true; }
  virtual bool IsApplicationActive() { return true; }
  virtual bool HasSeenApplicationActivation() { return false; }
  virtual bool WasDeactivatedInFullScreen() { return false; }
  virtual bool IsEmbedded() { return false; }          // runs inside a host window
  virtual bool IsEmbeddedTestMode() { return false; }  // "--axtest"
  virtual bool HasHostWindow() { return false; }
  virtual bool IsHostWindowAlive() { return true; }  // false once the host bridge closed
  virtual float GetViewportScale() { return 1.0f; }
  virtual void SetViewportScale(float scale) { (void)scale; }
  virtual void SetDisplayRebuilt() {}
  virtual bool IsForegroundWindow() { return true; }
  // The platform's cursor set-up: the built-in image as the normal cursor
  // (TPlatform::SetCursor (none, 2, 2, normal)), and its stored images set
  // again after a restore.
  virtual void InstallBuiltInCursor() {}
  virtual void ReapplyCursorImages() {}
  // The platform's restore task list: owns the tasks, runs after every asset
  // restore.
  virtual void AddRestoreTask(TTask* task) { restore_tasks_.Add(task); }
  virtual void RunRestoreTasks() { restore_tasks_.Run(0); }

  // [SECTION] Asset manager
  virtual int GetAssetCount() { return 0; }
  virtual void ReleaseAllAssets() {}
  virtual void RestoreAllAssets() {}

  // [SECTION] Window manager
  virtual bool HasWindowManager() { return false; }
  virtual bool IsWindowManagerSuspended() { return false; }
  virtual void InvalidateWindows() {}
  // The screen window's rectangle; empty when there is none.
  virtual TRect GetScreenRect() { return TRect{}; }

  // [SECTION] Textures
  // A texture's surface object, or none.
  virtual TTextureData* GetTextureData(const TTexture* texture) {
    (void)texture;
    return nullptr;
  }
  // TTexture::CreateRenderTarget: an unnamed render target, or none.
  virtual std::shared_ptr<TTexture> CreateRenderTarget(int32_t width, int32_t height, bool alpha) {
    (void)width, (void)height, (void)alpha;
    return nullptr;
  }

  // [SECTION] Text
  // The statistics overlay's text layout: made on first use (default font,
  // size 16, opaque red, 512 x 512), given the text and drawn in
  // (0, 0, 512, 512) at scale 1 and alpha 1.
  virtual void DrawStatsOverlayText(const TString& text) { (void)text; }

 private:
  TTaskList restore_tasks_;
};

// The host in use; the defaults until one is installed. Install before the
// renderer is made and keep it alive until after it is destroyed.
namespace display_host_detail {
// The installed host (inline: the renderer asks on every draw).
inline TDisplayHost* installed = nullptr;
TDisplayHost& DefaultHost();
}  // namespace display_host_detail
inline TDisplayHost& GetDisplayHost() {
  return display_host_detail::installed ? *display_host_detail::installed : display_host_detail::DefaultHost();
}
void SetDisplayHost(TDisplayHost* host);
