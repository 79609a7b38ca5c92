#pragma once
// A texture stand-in over the display's surface object and a recording
// display host over the fake display interface, for the display's tests
// and its fuzz target.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/fake_dx_system.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/renderer.h"

// The texture as the display sees it: a surface object and its flags.
class TTexture {
 public:
  explicit TTexture(TDxDisplayHandler* handler) : data(std::make_unique<TDxTextureData>(handler)) {}
  std::unique_ptr<TDxTextureData> data;
};

// Image files the stand-in loader knows: name -> square 0xAARRGGBB buffer.
struct TestImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;  // width x height
};

class FakeDisplayHost : public TDisplayHost {
 public:
  IDxSystem* GetDxSystem() override { return system ? system : &dx; }
  void Sleep(uint32_t ms) override { Note("Sleep " + std::to_string(ms)); }
  void PostQuitMessage(int code) override { Note("PostQuitMessage " + std::to_string(code)); }
  bool IsPqMode() override { return pq_mode; }
  bool IsQuindoPortal() override { return quindo; }
  bool IsWindowActive() override { return window_active; }
  bool IsApplicationActive() override { return app_active; }
  bool HasSeenApplicationActivation() override { return seen_activation; }
  bool WasDeactivatedInFullScreen() override { return deactivated_full_screen; }
  bool IsEmbedded() override { return embedded; }
  bool IsEmbeddedTestMode() override { return embedded_test_mode; }
  bool HasHostWindow() override { return host_window; }
  bool IsHostWindowAlive() override { return host_alive; }
  float GetViewportScale() override { return viewport_scale; }
  void SetViewportScale(float s) override { viewport_scale = s; }
  void SetDisplayRebuilt() override { Note("SetDisplayRebuilt"); }
  bool IsForegroundWindow() override { return foreground; }
  void InstallBuiltInCursor() override { Note("InstallBuiltInCursor"); }
  void ReapplyCursorImages() override { Note("ReapplyCursorImages"); }
  void RunRestoreTasks() override {
    Note("RunRestoreTasks");
    TDisplayHost::RunRestoreTasks();
  }
  int GetAssetCount() override { return static_cast<int>(textures.size()); }
  void ReleaseAllAssets() override {
    Note("ReleaseAll");
    if (on_release) on_release();
    for (auto& w : textures)
      if (auto t = w.lock()) t->data->Release();
  }
  void RestoreAllAssets() override {
    Note("RestoreAll");
    for (auto& w : textures)
      if (auto t = w.lock()) t->data->Restore();
  }
  bool HasWindowManager() override { return window_manager; }
  bool IsWindowManagerSuspended() override { return suspended; }
  void InvalidateWindows() override {
    ++invalidations;
    if (on_invalidate) on_invalidate();
  }
  TRect GetScreenRect() override { return screen_rect; }
  TTextureData* GetTextureData(const TTexture* t) override { return t ? t->data.get() : nullptr; }
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t w, int32_t h, bool alpha) override {
    auto t = MakeTexture(static_cast<uint8_t>(kTextureRenderTarget | (alpha ? kTextureAlpha : 0)));
    if (!t->data->Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), true)) return nullptr;
    return t;
  }
  bool LoadTextureData(TTextureData& data, const TString& image, const TString& mask) override {
    Note(std::string("Load ") + image.CStr());
    auto it = images.find(image.CStr());
    if (it == images.end() || !mask.IsEmpty()) return false;
    const TestImage& img = it->second;
    data.image_name = image;
    if (!data.Create(img.width, img.height, false)) return false;
    data.image_width = img.width;
    data.image_height = img.height;
    return data.SetPixels(img.width, img.height, img.pixels.data());
  }
  void DrawStatsOverlayText(const TString& text) override { overlay_texts.push_back(text.CStr()); }

  // A texture with a surface object of this handler, kept in the asset list.
  std::shared_ptr<TTexture> MakeTexture(uint8_t flags) {
    auto t = std::make_shared<TTexture>(TRenderer::Instance()->GetDisplayHandler());
    t->data->flags = flags;
    textures.push_back(t);
    return t;
  }

  void Note(const std::string& entry) { calls.push_back(entry); }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(calls.begin(), calls.end(), entry)); }

  FakeDxSystem dx;
  IDxSystem* system = nullptr;  // another display interface in place of the fake
  std::vector<std::string> calls;
  std::vector<std::weak_ptr<TTexture>> textures;
  std::map<std::string, TestImage> images;
  std::vector<std::string> overlay_texts;
  std::function<void()> on_release;
  std::function<void()> on_invalidate;
  bool pq_mode = false;
  bool quindo = false;
  bool window_active = true;
  bool app_active = true;
  bool seen_activation = false;
  bool deactivated_full_screen = false;
  bool embedded = false;
  bool embedded_test_mode = false;
  bool host_window = false;
  bool host_alive = true;
  float viewport_scale = 1.0f;
  bool foreground = true;
  bool window_manager = true;
  bool suspended = false;
  int invalidations = 0;
  TRect screen_rect{0, 0, 800, 600};
};

