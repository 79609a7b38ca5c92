#pragma once
// TDXContext: the display device of the display handler: it picks the
// DirectDraw device, builds the display through CDisplay, chooses the 3D
// device and depth buffer, checks the capabilities the engine needs, writes
// the driver's identity to the trace, applies the driver work-arounds and
// presents frames. It also carries the mouse cursor: a system colour
// cursor made from the cursor image, or, where the system cannot make one,
// the cursor image blended into the back buffer at each present (and onto
// the front buffer between presents) behind save-under surfaces.
//
// The cursor lock is a recursive timed mutex: main-thread waits have no
// limit, the cursor refresh between frames gives up after 5 ms, and
// Create re-entering itself holds it across both creations.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/foundation/task.h"
#include "engine/foundation/tstring.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/render/cdisplay.h"
#include "engine/render/cursor_runs.h"
#include "engine/foundation/rect.h"

class TDisplayHost;
class TDxDisplayHandler;
class TDXContext;
class TTexture;

// Creation flags of TDXContext::Create.
inline constexpr uint32_t kCreateAlways = 1;
inline constexpr uint32_t kCreateChildWindow = 2;
inline constexpr uint32_t kCreateHintAntialias = 4;

// The cursor's restore task on the platform's restore list, which owns it.
class MouseTextureListener : public TTask {
 public:
  explicit MouseTextureListener(TDXContext* context) : context_(context) {}
  ~MouseTextureListener() override;
  bool DoTask() override;
  void Unlink() { context_ = nullptr; }

 private:
  TDXContext* context_;
};

class TDXContext {
 public:
  TDXContext(TDisplayHost& host, IDxSystem* system, TDxDisplayHandler* handler);
  virtual ~TDXContext();
  TDXContext(const TDXContext&) = delete;
  TDXContext& operator=(const TDXContext&) = delete;

  // [SECTION] Device
  bool Create(IDxWindow* window, bool full_screen, int32_t width, int32_t height, int32_t bit_count, uint32_t flags);
  void ReleaseDevice();
  bool IsDesktopTooSmall(int32_t width, int32_t height);
  void SetDesktopInfo(int32_t palette_size, int32_t width, int32_t height);
  void RefreshDesktopInfo();
  void ClearDepth();
  bool PrepareBackBuffer();
  DxResult Present();
  bool IsDisplayReady();
  void SetVSync(bool on) { wait_for_vertical_blank_ = on; }

  // [SECTION] Cursor
  bool SetCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y, bool alpha_image);
  // (-1, -1): where the system cursor is. Answers the position used.
  TPoint UpdateMouse(int32_t x, int32_t y, bool from_main_thread);
  void EraseMouse();
  bool RestoreMouseBackground(const TRect& bounds);
  void EraseMouseFromBackBuffer();
  void ResetMouse();
  TPoint GetMousePosition();
  void RefreshMousePosition();
  void UpdateDisplayRect();
  TPoint GetWindowOrigin();
  void ShowCursor(bool show);
  void UseSystemCursor(bool show);
  void RestoreMouseImage();
  bool CreateCursorSurfaces();
  bool ShouldDrawMouse(const TRect& display, bool position_given);
  bool SetSystemCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y);

  std::recursive_timed_mutex& CursorMutex() { return cursor_mutex_; }

  // [SECTION] State read by the display handler and the tests
  TString description;  // identity and capability dump of every creation, appended
  IDxWindow* clipper_window = nullptr;
  CDisplay display;
  std::shared_ptr<IDxDirect3D> d3d;
  std::shared_ptr<IDxDevice> device;
  DxDeviceDesc device_desc;
  DxSurfaceDesc display_mode;
  DxPixelFormat depth_format;
  bool hardware_device_found = false;
  bool fewer_than_256_colors = false;
  bool too_little_video_memory_for_window = false;
  bool video_memory_back_buffer = false;
  bool source_color_key_blits = true;
  int32_t palette_size = -1;
  int32_t desktop_width = 0;
  int32_t desktop_height = 0;

  // Cursor state.
  bool cursor_drawn() const { return cursor_drawn_; }
  bool cursor_surfaces_lost() const { return surfaces_lost_; }
  bool cursor_surfaces_failed() const { return surfaces_failed_; }
  bool cursor_lacks_video_memory() const { return lacks_video_memory_; }
  bool alpha_image_active() const { return alpha_image_active_; }
  bool has_keyed_cursor() const { return keyed_texture_ != nullptr; }
  bool system_cursor_in_use() const { return system_icon_; }
  TPoint cursor_position() const { return position_; }
  TPoint cursor_size() const { return TPoint{cursor_width_, cursor_height_}; }
  TPoint hot_spot_offset() const { return TPoint{hot_offset_x_, hot_offset_y_}; }
  const std::vector<TCursorRun>& keyed_runs() const { return keyed_runs_; }
  const std::vector<TCursorRun>& alpha_runs() const { return alpha_runs_; }

 private:
  bool CreateLocked(IDxWindow* window, bool full_screen, int32_t width, int32_t height, int32_t bit_count,
                    uint32_t flags);
  void ReleaseCursorSurfaces();
  // The present and the front-buffer copy take the cursor out of the back
  // buffer; the screen still shows it.
  void TakeCursorOutOfBackBuffer();
  // Marks the cursor surfaces lost and the cursor not drawn; false.
  bool SurfacesLost();
  bool BuildRuns(const std::shared_ptr<TTexture>& texture, bool alpha_image);
  bool MakeSystemCursor();
  bool ComputeCursorRects(const TRect& bounds, TPoint position, TRect* dest, TRect* source) const;
  const std::vector<TCursorRun>& RunsInUse() const { return alpha_image_active_ ? alpha_runs_ : keyed_runs_; }
  IDxSurface* CursorTarget();
  TRect DisplayBounds(bool from_main_thread);

  TDisplayHost& host_;
  IDxSystem* system_;
  TDxDisplayHandler* handler_;
  std::recursive_timed_mutex cursor_mutex_;
  int32_t width_ = 0;
  int32_t height_ = 0;

  MouseTextureListener* restore_task_ = nullptr;
  int slot_index_ = 0;
  uint32_t last_draw_time_ = 0;
  bool draw_into_back_buffer_ = false;
  CDisplaySurface slots_[2];
  CDisplaySurface composite_;
  bool cursor_drawn_ = false;
  bool lacks_video_memory_ = false;
  bool surfaces_lost_ = false;
  bool surfaces_failed_ = false;
  bool wait_for_vertical_blank_ = false;
  TPoint position_{-1, -1};
  TPoint last_drawn_{-1, -1};
  int32_t hot_offset_x_ = 0;
  int32_t hot_offset_y_ = 0;
  int32_t cursor_width_ = 0;
  int32_t cursor_height_ = 0;
  bool position_known_ = false;
  std::shared_ptr<TTexture> keyed_texture_;
  std::shared_ptr<TTexture> alpha_texture_;
  TPoint keyed_hot_spot_;
  TPoint alpha_hot_spot_;
  std::vector<TCursorRun> keyed_runs_;
  std::vector<TCursorRun> alpha_runs_;
  bool alpha_image_active_ = false;
  bool software_cursor_shown_ = true;
  bool system_icon_ = false;
  TPoint system_icon_hot_spot_;
  TRect display_rect_;  // the display's area on the desktop at the last refresh
};
