#pragma once
// CDisplay: the DirectDraw objects of one display set-up: the DirectDraw
// object, the front buffer (the primary surface), the back buffer and the
// clipper, made for full screen (trying each display device in turn) or
// for a window, and the present of the back buffer.
#include <cstdint>
#include <memory>

#include "engine/platform/dx_interfaces.h"
#include "engine/foundation/rect.h"

// A surface made by CDisplay::CreateSurface and its description.
struct CDisplaySurface {
  std::shared_ptr<IDxSurface> surface;
  DxSurfaceDesc desc;
};

class CDisplay {
 public:
  explicit CDisplay(IDxSystem* system);
  ~CDisplay();  // runs DestroyObjects
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // The attempt number in the upper 16 bits, the creation flags in the lower.
  DxResult CreateFullScreenDisplay(IDxWindow* window, int32_t width, int32_t height, int32_t bit_count,
                                   uint32_t attempt_and_flags);
  DxResult CreateWindowedDisplay(IDxWindow* window, IDxWindow* clipper_window, int32_t width, int32_t height,
                                 bool video_memory_back_buffer, uint32_t flags);
  DxResult Present();
  void UpdateBounds();
  // Releases clipper, back buffer and front buffer, sets the cooperative
  // level back to normal, releases DirectDraw.
  void DestroyObjects();
  // Capabilities default to an offscreen plain surface.
  DxResult CreateSurface(int32_t width, int32_t height, const DxPixelFormat* format, const DxSurfaceCaps* caps,
                         CDisplaySurface* out);

  std::shared_ptr<IDxDirectDraw> direct_draw;
  std::shared_ptr<IDxSurface> front_buffer;
  std::shared_ptr<IDxSurface> back_buffer;
  std::shared_ptr<IDxClipper> clipper;
  IDxWindow* window = nullptr;
  TRect window_rect;  // on the desktop
  bool windowed = false;
  // True after the first successful creation (one display lives per process).
  bool created_once = false;

 private:
  // kRetryNextDevice when the next display device should be tried.
  static constexpr DxResult kRetryNextDevice = static_cast<DxResult>(0x80000001);
  DxResult CreateFullScreenAttempt(IDxWindow* window, int32_t width, int32_t height, int32_t& bit_count,
                                   uint32_t attempt, uint32_t flags);
  IDxSystem* system_;
};
