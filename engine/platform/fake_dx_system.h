#pragma once
// The scripted fake of the display interface, for tests and fuzzing.
//
// Script: every call first asks FakeDxScript under its name, or for a
// surface under "<kind>.<name>" and then "<name>" ("primary.Flip", "Flip");
// a scripted failure is answered without any effect. Every call is written
// to the log in order. Capabilities (devices, formats, modes, memory,
// identifier, monitors, desktop) come from FakeDxConfig; surfaces of 15,
// 16, 24 and 32 bits live in memory; LoseAllSurfaces makes every live
// surface answer DDERR_SURFACELOST until it is restored.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/dx_interfaces.h"
#include "engine/platform/dx_memory_surface.h"

class FakeDxScript {
 public:
  // The next `times` calls of that name answer `result` (times < 0: every
  // call from now on).
  void Fail(const std::string& call, DxResult result, int times = 1);
  void Clear(const std::string& call);
  void ClearAll();
  // The scripted answer, DD_OK when none; logs the entry.
  DxResult Answer(std::string_view call, const std::string& entry);
  // The scripted answer without logging (for a surface's second key).
  DxResult Peek(std::string_view call) { return answers_.empty() ? DD_OK : PeekScripted(call); }
  void Log(const std::string& entry) {
    if (keep_log) log.push_back(entry);
  }

  int Count(const std::string& prefix) const;       // entries starting with prefix
  bool Logged(const std::string& prefix) const { return Count(prefix) > 0; }
  // Index of the first entry starting with prefix at or after `from`; -1.
  int Find(const std::string& prefix, int from = 0) const;

  std::vector<std::string> log;
  // Calls are written to the log (off saves time where nothing reads it).
  bool keep_log = true;

 private:
  struct Entry {
    DxResult result;
    int times;
  };
  // Peek once an answer was scripted (inline above: most runs script none).
  DxResult PeekScripted(std::string_view call);
  std::map<std::string, std::deque<Entry>, std::less<>> answers_;
};

struct FakeDxConfig {
  FakeDxConfig();
  uint32_t desktop_bit_count = 32;
  std::vector<DxDeviceDesc> devices;         // what EnumDevices lists, in order
  std::vector<DxPixelFormat> z_formats;      // EnumZBufferFormats
  std::vector<DxPixelFormat> texture_formats;  // EnumTextureFormats
  std::vector<uint32_t> mode_bit_counts;     // display modes offered at any size
  std::vector<DxGuid> monitors;              // DirectDrawEnumerateEx, after the default device
  DxDDCaps caps;
  DxDeviceIdentifier identifier;
  uint32_t monitor_frequency = 60;
  // The texture library rounds sizes up to powers of two (square on a
  // square-only device) and answers this format instead of the one asked
  // for, when set.
  DxTextureFormat d3dx_substitute = DxTextureFormat::kUnknown;
  // Surfaces asked for with the antialiasing hint are refused.
  bool refuse_hint_antialias = false;
  // Devices list every draw (off where nothing reads them: a whole game's
  // draws grew the list without end) and keep a copy of its vertices (off
  // saves time).
  bool keep_draws = true;
  bool keep_draw_vertices = true;
  // Blts onto the primary surface copy their pixels (off saves time where
  // nothing reads the screen).
  bool keep_presented_pixels = true;
};

class FakeDxSystem;

class FakeDxSurface : public DxMemorySurface {
 public:
  FakeDxSurface(FakeDxSystem* system, std::string kind, uint32_t width, uint32_t height, const DxPixelFormat& format,
                const DxSurfaceCaps& caps);
  const std::string& Kind() const { return kind_; }

  DxResult Lock(const DxRect* rect, DxSurfaceDesc* desc, uint32_t flags) override;
  DxResult Unlock(const DxRect* rect) override;
  DxResult Blt(const DxRect* dest, IDxSurface* source, const DxRect* source_rect, uint32_t flags,
               const DxBltFx* fx) override;
  DxResult BltFast(uint32_t x, uint32_t y, IDxSurface* source, const DxRect* source_rect, uint32_t flags) override;
  DxResult Flip(IDxSurface* target_override, uint32_t flags) override;
  DxResult IsLost() override;
  DxResult Restore() override;
  DxResult GetFlipStatus(uint32_t flags) override;
  DxResult GetBltStatus(uint32_t flags) override;

 private:
  DxResult Ask(const std::string& call, const std::string& detail = std::string());
  FakeDxSystem* system_;
  std::string kind_;
};

struct FakeDraw {
  uint32_t type = 0;
  uint32_t fvf = 0;
  uint32_t vertex_count = 0;
  uint32_t index_count = 0;  // 0 for a non-indexed draw
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  std::shared_ptr<IDxSurface> texture;
};

class FakeDxDevice : public IDxDevice {
 public:
  FakeDxDevice(FakeDxSystem* system, DxDeviceDesc desc, std::shared_ptr<IDxSurface> target);

  DxResult GetCaps(DxDeviceDesc* desc) override;
  DxResult BeginScene() override;
  DxResult EndScene() override;
  DxResult Clear(uint32_t rect_count, const DxRect* rects, uint32_t flags, uint32_t color, float z,
                 uint32_t stencil) override;
  DxResult SetViewport(const DxViewport& viewport) override;
  DxResult GetViewport(DxViewport* viewport) override;
  DxResult SetTransform(DxTransformState state, const DxMatrix& matrix) override;
  DxResult GetTransform(DxTransformState state, DxMatrix* matrix) override;
  DxResult SetRenderState(DxRenderState state, uint32_t value) override;
  DxResult GetRenderState(DxRenderState state, uint32_t* value) override;
  DxResult SetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t value) override;
  DxResult GetTextureStageState(uint32_t stage, DxTextureStageState state, uint32_t* value) override;
  DxResult SetTexture(uint32_t stage, const std::shared_ptr<IDxSurface>& texture) override;
  DxResult SetMaterial(const DxMaterial& material) override;
  DxResult GetRenderTarget(std::shared_ptr<IDxSurface>* out) override;
  DxResult EnumTextureFormats(const std::function<bool(const DxPixelFormat&)>& callback) override;
  DxResult DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t flags) override;
  DxResult DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                const uint16_t* indices, uint32_t index_count, uint32_t flags) override;

  // What the device holds now.
  uint32_t RenderState(DxRenderState state) const;
  uint32_t StageState(DxTextureStageState state) const;  // stage 0
  const DxMatrix& Transform(DxTransformState state) const { return transforms_[state % 4]; }
  const DxViewport& Viewport() const { return viewport_; }
  const DxMaterial& Material() const { return material_; }
  const std::shared_ptr<IDxSurface>& Texture() const { return texture_; }
  bool InScene() const { return in_scene_; }
  const DxDeviceDesc& Desc() const { return desc_; }

  std::vector<FakeDraw> draws;

 private:
  void Record(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count, const uint16_t* indices,
              uint32_t index_count);
  FakeDxSystem* system_;
  DxDeviceDesc desc_;
  std::shared_ptr<IDxSurface> target_;
  // The states set so far, 0 where never set. The known states (below 256
  // on the first eight stages) sit in a flat table: the display sets them
  // on every draw of a sanitized whole game.
  class StateTable {
   public:
    uint32_t Get(uint32_t key) const;
    void Set(uint32_t key, uint32_t value);

   private:
    static constexpr uint32_t kFlatKeys = 8 * 256;
    std::array<uint32_t, kFlatKeys> flat_{};
    std::map<uint32_t, uint32_t> others_;
  };
  StateTable render_states_;
  StateTable stage_states_;  // keyed stage * 256 + state
  DxMatrix transforms_[4];
  DxViewport viewport_;
  DxMaterial material_;
  std::shared_ptr<IDxSurface> texture_;
  bool in_scene_ = false;
};

class FakeDirect3D : public IDxDirect3D {
 public:
  explicit FakeDirect3D(FakeDxSystem* system) : system_(system) {}
  DxResult EnumDevices(const std::function<bool(const DxDeviceDesc&)>& callback) override;
  DxResult EnumZBufferFormats(const DxGuid& device, const std::function<bool(const DxPixelFormat&)>& callback) override;
  DxResult CreateDevice(const DxGuid& device, const std::shared_ptr<IDxSurface>& target,
                        std::shared_ptr<IDxDevice>* out) override;
  DxResult EvictManagedTextures() override;

 private:
  FakeDxSystem* system_;
};

class FakeDirectDraw : public IDxDirectDraw {
 public:
  FakeDirectDraw(FakeDxSystem* system, DxGuid guid, bool default_device);
  DxResult SetCooperativeLevel(IDxWindow* window, uint32_t flags) override;
  DxResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bit_count) override;
  DxResult RestoreDisplayMode() override;
  DxResult EnumDisplayModes(const DxSurfaceDesc* filter,
                            const std::function<bool(const DxSurfaceDesc&)>& callback) override;
  DxResult GetDisplayMode(DxSurfaceDesc* mode) override;
  DxResult GetMonitorFrequency(uint32_t* hertz) override;
  DxResult GetCaps(DxDDCaps* caps) override;
  DxResult GetDeviceIdentifier(DxDeviceIdentifier* identifier) override;
  DxResult WaitForVerticalBlank(uint32_t flags) override;
  DxResult FlipToGDISurface() override;
  DxResult CreateClipper(std::shared_ptr<IDxClipper>* out) override;
  DxResult CreateSurface(const DxSurfaceDesc& desc, std::shared_ptr<IDxSurface>* out) override;
  DxResult TestCooperativeLevel() override;
  DxResult RestoreAllSurfaces() override;
  DxResult QueryDirect3D(std::shared_ptr<IDxDirect3D>* out) override;

  uint32_t CooperativeLevel() const { return cooperative_level_; }
  bool IsDefaultDevice() const { return default_device_; }
  const DxGuid& Guid() const { return guid_; }

 private:
  FakeDxSystem* system_;
  DxGuid guid_;
  bool default_device_;
  uint32_t cooperative_level_ = 0;
  uint32_t mode_width_ = 0;
  uint32_t mode_height_ = 0;
  uint32_t mode_bits_ = 0;
};

class FakeDxWindow : public IDxWindow {
 public:
  explicit FakeDxWindow(FakeDxScript* script) : script_(script) {}
  DxDesktopInfo GetDesktopInfo() override;
  void GetFrameSize(int32_t* extra_width, int32_t* extra_height) override;
  DxRect GetWindowRect() override;
  DxRect GetClientRectOnDesktop() override;
  void SetFullScreen(bool full_screen) override;
  void SetWindowedClientSize(int32_t width, int32_t height) override;
  void CentreOnMonitor() override;
  void Show() override;
  void Activate() override;
  bool GetCursorPos(int32_t* x, int32_t* y) override;
  DxRect GetPresentRect() override;
  bool SetColorCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hot_x, int32_t hot_y) override;
  void ShowSystemCursor(bool show) override;
  void ShowMessageBox(const char* title, const char* text, DxMessageBoxIcon icon, bool owned) override;

  struct Box {
    std::string title;
    std::string text;
    DxMessageBoxIcon icon;
    bool owned;
  };
  struct Cursor {
    int32_t width = 0;
    int32_t height = 0;
    int32_t hot_x = 0;
    int32_t hot_y = 0;
    std::vector<uint32_t> pixels;
  };

  DxDesktopInfo desktop{1280, 1024, -1, 60};
  int32_t frame_width = 8;
  int32_t frame_height = 30;
  DxRect client{0, 0, 800, 600};  // on the desktop
  bool full_screen = false;
  bool shown = false;
  int32_t cursor_x = 0;
  int32_t cursor_y = 0;
  bool cursor_readable = true;
  bool can_make_cursor = true;
  bool system_cursor_shown = true;
  Cursor cursor;  // the last cursor made
  std::vector<Box> boxes;

 private:
  FakeDxScript* script_;
};

class FakeDxSystem : public IDxSystem {
 public:
  FakeDxSystem();
  ~FakeDxSystem() override;

  IDxWindow* GetWindow() override { return &window; }
  DxResult DirectDrawEnumerateEx(
      const std::function<bool(const DxGuid* guid, const char* description, const char* name)>& callback,
      uint32_t flags) override;
  DxResult DirectDrawCreateEx(const DxGuid* guid, std::shared_ptr<IDxDirectDraw>* out) override;
  DxResult D3DXInitialize() override;
  DxResult D3DXUninitialize() override;
  DxResult D3DXCreateTexture(IDxDevice* device, uint32_t* flags, uint32_t* width, uint32_t* height,
                             DxTextureFormat* format, uint32_t* mip_count, std::shared_ptr<IDxSurface>* out) override;
  DxResult D3DXLoadTextureFromMemory(IDxDevice* device, IDxSurface* texture, uint32_t mip_level, const void* data,
                                     DxTextureFormat format, uint32_t pitch, const DxRect* dest,
                                     uint32_t filter) override;
  DxResult D3DXMakeMipmaps(IDxSurface* texture) override;

  // A new surface of the fake, tracked for LoseAllSurfaces.
  std::shared_ptr<FakeDxSurface> MakeSurface(const std::string& kind, uint32_t width, uint32_t height,
                                             const DxPixelFormat& format, const DxSurfaceCaps& caps);
  void LoseAllSurfaces();
  void RestoreAllSurfaces();
  int LiveSurfaceCount();
  // Keeps no record of calls, draws or presented pictures, for runs where
  // nothing reads what was drawn.
  void KeepNoRecord();

  // The newest objects made (empty once released by their users).
  std::shared_ptr<FakeDirectDraw> direct_draw() const { return direct_draw_.lock(); }
  std::shared_ptr<FakeDxDevice> device() const { return device_.lock(); }
  std::shared_ptr<FakeDxSurface> primary() const { return primary_.lock(); }
  std::shared_ptr<FakeDxSurface> back_buffer() const { return back_buffer_.lock(); }

  FakeDxScript script;
  FakeDxConfig config;
  FakeDxWindow window{&script};
  int d3dx_initialised = 0;

 private:
  friend class FakeDirectDraw;
  friend class FakeDirect3D;
  std::vector<std::weak_ptr<FakeDxSurface>> surfaces_;
  std::weak_ptr<FakeDirectDraw> direct_draw_;
  std::weak_ptr<FakeDxDevice> device_;
  std::weak_ptr<FakeDxSurface> primary_;
  std::weak_ptr<FakeDxSurface> back_buffer_;
};

// A format description by bit count as the fake's display modes use it:
// 15 X1R5G5B5, 16 R5G6B5, 24 R8G8B8, anything else X8R8G8B8.
DxPixelFormat FakeDisplayFormat(uint32_t bit_count);
