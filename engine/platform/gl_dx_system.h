#pragma once
// The display interface on OpenGL 2.1 (compatibility profile) through SDL2.
//
// The back buffer is an 800 x 600 (or whatever size the display asks for)
// framebuffer object, RGB565 at 16 bits per pixel and RGBA8 at 32, stored
// with its rows top to bottom; it is shown scaled into the window with its
// aspect kept and black bars, and the window records where. Every texture
// keeps a copy of its pixels in its own format; render targets draw into
// the back buffer's top-left and are copied out, as the display back end
// does anyway. Pixel centres follow the display back end's convention (a
// whole coordinate is a pixel's centre), depth runs 0 to 1, stage 0 maps to
// GL_COMBINE, "no texture" samples a white texel.
//
// OpenGL never loses its device: surfaces are never lost. Consecutive draws
// with identical state are gathered; a frame's draws are kept until it is
// presented, or a surface is locked, read or written, and a frame that
// repeats the one on show is neither drawn nor presented again
// (gl_frame_repeats.h).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/dx_interfaces.h"
#include "engine/platform/gl_frame_repeats.h"

struct SDL_Window;
class SdlDxWindow;
struct GlFunctions;
class GlDevice;
class GlFramebufferSurface;

class GlDxSystem : public IDxSystem {
 public:
  // Draws into the window, making its OpenGL context; without a window, into
  // a hidden window of its own (tests and benchmarks). Null when no context
  // can be made.
  static std::unique_ptr<GlDxSystem> Create(SDL_Window* window = nullptr);
  ~GlDxSystem() override;
  GlDxSystem(const GlDxSystem&) = delete;
  GlDxSystem& operator=(const GlDxSystem&) = delete;

  IDxWindow* GetWindow() override;
  DxResult DirectDrawEnumerateEx(
      const std::function<bool(const DxGuid* guid, const char* description, const char* name)>& callback,
      uint32_t flags) override;
  DxResult DirectDrawCreateEx(const DxGuid* guid, std::shared_ptr<IDxDirectDraw>* out) override;
  DxResult D3DXInitialize() override { return DD_OK; }
  DxResult D3DXUninitialize() override { return DD_OK; }
  DxResult D3DXCreateTexture(IDxDevice* device, uint32_t* flags, uint32_t* width, uint32_t* height,
                             DxTextureFormat* format, uint32_t* mip_count, std::shared_ptr<IDxSurface>* out) override;
  DxResult D3DXLoadTextureFromMemory(IDxDevice* device, IDxSurface* texture, uint32_t mip_level, const void* data,
                                     DxTextureFormat format, uint32_t pitch, const DxRect* dest,
                                     uint32_t filter) override;
  DxResult D3DXMakeMipmaps(IDxSurface* texture) override;

  SdlDxWindow* Window() { return window_.get(); }
  // Draw calls made to OpenGL so far (after batching).
  uint64_t GlDrawCalls() const { return gl_draw_calls_; }
  // Keeps a copy of the window's pixels (0xAARRGGBB, rows top to bottom) at
  // every present, for tests.
  void CapturePresents(bool on) { capture_presents_ = on; }
  const std::vector<uint32_t>& LastPresent(int* width, int* height) const;
  // Lets the window system deliver its events (the program's event pump
  // does this; tests without one call it).
  void PumpWindowEvents();

  // [SECTION] For the implementation
  const GlFunctions& Gl() const { return *gl_; }
  void MakeCurrent();
  // Draws what the device has gathered; the frame is then drawn in pieces,
  // and is not taken for a repeat.
  void FlushDraws();
  // At a present from the device's back buffer: draws the frame into it,
  // unless the frame repeats the last one and the buffer holds what that
  // leaves; true when nothing new was drawn.
  bool FinishFrame(GlFramebufferSurface* back);
  // A front buffer with this picture shows, in the window as it stands,
  // what a repeated frame would present.
  bool StillShows(uint64_t picture) const;
  uint64_t NextStamp() { return ++stamps_; }
  void SetDevice(GlDevice* device) { device_ = device; }
  GlDevice* Device() const { return device_; }
  uint32_t WhiteTexture() const { return white_texture_; }
  void CountDraw() { ++gl_draw_calls_; }
  // Shows the front buffer in the window; sync waits for the vertical blank.
  void Present(GlFramebufferSurface* front, bool sync);
  void RequestVsync() { vsync_requested_ = true; }
  bool TakeVsyncRequest();

 private:
  GlDxSystem() = default;
  bool Init(SDL_Window* window);
  uint64_t Checksum(GlFramebufferSurface* buffer);
  // Play frees about as much as it takes (pictures decoded at first use,
  // the display's work for a frame), but the heap keeps what is freed (the
  // script library sets a high trim threshold): the process would keep its
  // largest moment for good. At most every two seconds (the frames' own
  // churn takes back a few megabytes of it within seconds), free memory
  // beyond a few megabytes goes back to the system, while a frame's draws
  // are made and not yet done: what every frame takes is then in use, not
  // given back to be faulted in again by the next frame.
  void ReturnFreedMemory();
  // Notes what asks for the window's picture again (it was uncovered,
  // resized, shown).
  static int WatchWindowEvents(void* system, union SDL_Event* event);

  SDL_Window* own_window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<SdlDxWindow> window_;
  std::unique_ptr<GlFunctions> gl_;
  GlDevice* device_ = nullptr;
  uint32_t white_texture_ = 0;
  uint64_t gl_draw_calls_ = 0;
  uint64_t stamps_ = 0;
  GlFrameRepeats repeats_;
  bool frame_in_pieces_ = false;
  uint32_t last_memory_return_ = 0;
  bool watching_ = false;
  std::atomic<bool> window_damaged_{true};
  int swap_interval_ = -1;
  bool vsync_requested_ = false;
  bool capture_presents_ = false;
  std::vector<uint32_t> captured_;
  int captured_width_ = 0;
  int captured_height_ = 0;
};
