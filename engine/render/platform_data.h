#pragma once
// TPlatformData: the display's state, shared by the display handler's
// display side and its drawing back end. It owns the device context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/matrix.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/render/dx_context.h"
#include "engine/foundation/rect.h"

class TDisplayHost;
class TDxDisplayHandler;
class TTexture;

inline constexpr const char* kDisplaySettingsFile = "common:display.xml";

class TPlatformData {
 public:
  // Makes the context and, unless under "-pq=", reads "common:display.xml".
  TPlatformData(TDisplayHost& host, IDxSystem* system, TDxDisplayHandler* handler);
  ~TPlatformData();
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  // Copies of the context's objects, cleared when the display is rebuilt.
  std::shared_ptr<IDxDirectDraw> direct_draw;
  std::shared_ptr<IDxSurface> primary;
  std::shared_ptr<IDxDevice> device;
  std::unique_ptr<TDXContext> context;
  // Newest last: pushed and popped for every window drawn, a vector keeps
  // its storage where a deque took and gave back blocks at its front.
  std::vector<TRect> viewport_stack;
  std::shared_ptr<IDxSurface> render_target;
  std::shared_ptr<IDxSurface> back_buffer;
  TRect viewport;
  TRect surface_rect;
  TRect clip_rect;
  TRect render_target_area;
  bool full_screen = false;
  int32_t blend_mode = 0;
  int32_t display_bit_depth = 0;
  bool display_valid = false;
  bool directx_broken = false;
  bool out_of_video_memory_noticed = false;
  bool depth_write = false;
  bool depth_test = false;
  int32_t render_target_mode = 0;
  std::shared_ptr<TTexture> render_target_texture;
  bool in_fallback = false;
  bool fatal = false;
  bool separate_texture_memories = false;
  bool no_specular_gouraud = false;
  bool square_textures_only = false;
  uint32_t working_count = 0;
  uint32_t last_broken_time = 0;
  bool ever_marked_broken = false;
  bool been_full_screen = false;
  bool low_memory_video = false;
  bool in_set_display = false;
  bool in_restore = false;
  bool in_scene = false;
  bool projection_stale = true;
  TMat4 projection;
  float near_plane = 0.1f;
  float far_plane = 1000.0f;
  bool antialias = false;
  bool hint_antialias = false;
  bool new_subtractive = false;
  bool new_render_blend = false;
  bool texel_offset_calibrated = false;
  float texel_offset = -0.5f;
  std::vector<uint16_t> identity_indices;
  float saved_viewport_scale = 1.0f;
  std::shared_ptr<IDxSurface> bound_texture;  // stage 0 as last set
  // The built-in cursor is installed after the first set-up that finds no
  // cursor image (one handler lives per process).
  bool builtin_cursor_installed = false;

  // The texture-format cache: the format chosen for alpha surfaces and the
  // bit count it was chosen for; emptied by every display set-up.
  bool alpha_format_cached = false;
  uint32_t alpha_format_bits = 0;
  DxPixelFormat alpha_format;
};
