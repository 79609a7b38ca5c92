#pragma once
// A recording display host over the fake display interface, for the
// display's tests and its fuzz target, and image "files" in memory for the
// textures it loads.
#include <png.h>

#include <algorithm>
#include <list>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/fake_dx_system.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

// The display back end's surface object of a texture.
inline TDxTextureData* DxData(const TTexture* t) { return static_cast<TDxTextureData*>(t->GetData()); }
inline TDxTextureData* DxData(const std::shared_ptr<TTexture>& t) { return DxData(t.get()); }

// An image written as a PNG "file" (AddImage): 0xAARRGGBB pixels.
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
      if (auto t = w.lock()) t->Release();
  }
  void RestoreAllAssets() override {
    Note("RestoreAll");
    for (auto& w : textures)
      if (auto t = w.lock()) t->Restore();
  }
  bool HasWindowManager() override { return window_manager; }
  bool IsWindowManagerSuspended() override { return suspended; }
  void InvalidateWindows() override {
    ++invalidations;
    if (on_invalidate) on_invalidate();
  }
  TRect GetScreenRect() override { return screen_rect; }
  TTextureData* GetTextureData(const TTexture* t) override { return t ? t->GetData() : nullptr; }
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t w, int32_t h, bool alpha) override {
    auto t = TTexture::CreateRenderTarget(w, h, alpha);
    if (t) textures.push_back(t);
    return t;
  }
  void DrawStatsOverlayText(const TString& text) override { overlay_texts.push_back(text.CStr()); }

  // A texture with a surface object of this handler, kept in the asset list.
  std::shared_ptr<TTexture> MakeTexture(uint8_t flags) {
    auto t = std::make_shared<TTexture>(std::make_unique<TDxTextureData>(TRenderer::Instance()->GetDisplayHandler()));
    t->GetData()->flags = flags;
    textures.push_back(t);
    return t;
  }

  // Registers the image as a PNG file in memory under the name (RGBA, so
  // its alpha counts where the texture decides alpha from the file).
  void AddImage(const std::string& name, const TestImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
    std::string& bytes = files_.emplace_back(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) bytes.clear();
    RegisterMemoryFile(name.c_str(), bytes.data(), bytes.size());
  }

  void Note(const std::string& entry) { calls.push_back(entry); }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(calls.begin(), calls.end(), entry)); }

  FakeDxSystem dx;
  IDxSystem* system = nullptr;  // another display interface in place of the fake
  std::vector<std::string> calls;
  std::vector<std::weak_ptr<TTexture>> textures;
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

 private:
  std::list<std::string> files_;  // the bytes of AddImage's files
};

