#pragma once
// The window system's display in tests, fuzzing and benchmarks: the real
// renderer over the scripted fake display, reached through the engine's
// display host as in the program. The fake's call log and back buffer are
// the record of what the window system drew.
#include <string>

#include "engine/foundation/task_list.h"
#include "engine/platform/fake_dx_system.h"
#include "engine/render/display_host.h"
#include "engine/render/display_platform.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/renderer.h"
#include "engine/windows/engine_display_host.h"

// The platform object's display side over the fake display interface.
class FakeDisplayPlatform : public TDisplayPlatform {
 public:
  IDxSystem* GetDxSystem() override { return &dx; }
  void Sleep(uint32_t) override {}
  bool IsQuindoPortal() override { return false; }
  bool IsWindowActive() override { return true; }
  bool IsApplicationActive() override { return true; }
  bool HasSeenApplicationActivation() override { return false; }
  bool WasDeactivatedInFullScreen() override { return false; }
  bool IsEmbeddedTestMode() override { return false; }
  bool HasHostWindow() override { return false; }
  bool IsHostWindowAlive() override { return true; }
  float GetViewportScale() const override { return viewport_scale; }
  void SetViewportScale(float scale) override { viewport_scale = scale; }
  void SetDisplayRebuilt() override {}
  void InstallBuiltInCursor() override {}
  void ReapplyCursorImages() override {}
  TTaskList* GetRestoreTaskList() override { return &restore_tasks; }

  FakeDxSystem dx;
  TTaskList restore_tasks;
  float viewport_scale = 1.0f;
};

class RecordingDisplay {
 public:
  // Installs the host and opens a window of that size on the renderer.
  explicit RecordingDisplay(int32_t width = 800, int32_t height = 600, bool keep_draw_vertices = true) {
    platform.dx.config.keep_draw_vertices = keep_draw_vertices;
    SetDisplayHost(&host);
    Open(width, height);
  }
  ~RecordingDisplay() {
    TRenderer::Destroy();
    SetDisplayHost(nullptr);
  }
  RecordingDisplay(const RecordingDisplay&) = delete;
  RecordingDisplay& operator=(const RecordingDisplay&) = delete;

  // A window of another size (none when it cannot be made), with the clip
  // stack reset to it as the platform's SetDisplay does; the record starts
  // again.
  void Open(int32_t width, int32_t height) {
    Handler()->SetDisplay(width, height, false, false, false, false);
    TRenderer::Instance()->PopClipRect();
    TRenderer::Instance()->PushClipRect(TRect{0, 0, width, height});
    Clear();
  }
  TDxDisplayHandler* Handler() { return TRenderer::Instance()->GetDisplayHandler(); }

  // Frames begun on the device, and finished.
  int FramesBegun() const { return platform.dx.script.Count("BeginScene"); }
  int FramesEnded() const { return platform.dx.script.Count("EndScene"); }
  // The next frames are refused while the last flip is still showing.
  void RefuseFrames(bool refuse) {
    platform.dx.script.Clear("GetFlipStatus");
    if (refuse) platform.dx.script.Fail("GetFlipStatus", DDERR_WASSTILLDRAWING, -1);
  }
  void BreakDevice() { Handler()->MarkDirectXBroken(); }
  // The back buffer's pixel as 0xAARRGGBB.
  uint32_t Pixel(int32_t x, int32_t y) const {
    auto back = platform.dx.back_buffer();
    return back ? back->PixelAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) : 0;
  }
  void Clear() { platform.dx.script.log.clear(); }

  FakeDisplayPlatform platform;
  TEngineDisplayHost host{platform};
};
