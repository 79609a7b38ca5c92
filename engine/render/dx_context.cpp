// TDXContext's device side: creation with its refusals, device and depth
// choice, the 1024 check, the driver's identity and rules, the 16-bit
// retry, and the present. The cursor is dx_context_cursor.cpp.
#include "engine/render/dx_context.h"

#include <cmath>

#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_trace.h"

namespace {

// Gives the bit that a device's render_bit_depth must contain to draw at the display's depth;
// values not listed count as 32.
uint32_t DepthFlag(uint32_t bits) {
  switch (bits) {
    case 8: return DDBD_8;
    case 16: return DDBD_16;
    case 24: return DDBD_24;
    default: return DDBD_32;
  }
}

// Upper-case hexadecimal, two digits per byte, of the words in order
// (little-endian bytes, as the records lie in memory).
TString HexWords(std::initializer_list<uint32_t> words) {
  // The low byte comes first: 0x12345678 is written as "78563412".
  TString out;
  for (uint32_t w : words)
    for (int b = 0; b < 4; ++b) out += TString::Format("%02X", (w >> (8 * b)) & 0xFF);
  return out;
}

bool ContainsText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TDXContext::TDXContext(TDisplayHost& host, IDxSystem* system, TDxDisplayHandler* handler)
    : display(system), host_(host), system_(system), handler_(handler) {
  RefreshDesktopInfo();
}

TDXContext::~TDXContext() {
  if (restore_task_) restore_task_->Unlink();
  ReleaseDevice();
  keyed_runs_.clear();
  alpha_runs_.clear();
  keyed_texture_.reset();
  alpha_texture_.reset();
}

void TDXContext::RefreshDesktopInfo() {
  IDxWindow* window = system_ ? system_->GetWindow() : nullptr;
  if (!window) return;
  DxDesktopInfo info = window->GetDesktopInfo();
  SetDesktopInfo(info.palette_size, info.width, info.height);
}

void TDXContext::SetDesktopInfo(int32_t palette, int32_t width, int32_t height) {
  palette_size = palette;
  desktop_width = width;
  desktop_height = height;
}

// A window needs room for its frame too: 1024 wide with 16 of frame needs a desktop of 1040. With
// no window the frame counts as 0.
bool TDXContext::IsDesktopTooSmall(int32_t width, int32_t height) {
  int32_t extra_width = 0;
  int32_t extra_height = 0;
  if (IDxWindow* window = system_ ? system_->GetWindow() : nullptr) window->GetFrameSize(&extra_width, &extra_height);
  return desktop_width < width + extra_width || desktop_height < height + extra_height;
}

// The order matters: cursor surfaces and device go before the DirectDraw object they depend on,
// and the display mode is restored while that object still exists, since DestroyObjects releases
// it.
void TDXContext::ReleaseDevice() {
  ReleaseCursorSurfaces();
  device.reset();
  d3d.reset();
  if (display.direct_draw) display.direct_draw->RestoreDisplayMode();
  display.DestroyObjects();
  position_known_ = false;
}

bool TDXContext::Create(IDxWindow* window, bool full_screen, int32_t width, int32_t height, int32_t bit_count,
                        uint32_t flags) {
  if (!system_) return false;
  // An embedded display is always windowed, so an earlier shortage of video memory must not block
  // the new attempt.
  if (host_.IsEmbedded()) {
    full_screen = false;
    too_little_video_memory_for_window = false;
  }
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  return CreateLocked(window, full_screen, width, height, bit_count, flags);
}

// Expects cursor_mutex_ to be held. It starts by releasing the old device, so a failed call leaves
// no earlier display to return to. Some failures set members that change what a later attempt
// does.
bool TDXContext::CreateLocked(IDxWindow* window, bool full_screen, int32_t width, int32_t height, int32_t bit_count,
                              uint32_t flags) {
  const bool embedded = host_.IsEmbedded();
  ReleaseDevice();
  RefreshDesktopInfo();
  if (!embedded && !full_screen && IsDesktopTooSmall(width, height)) return false;
  // A palette size of -1 skips these tests. With 16 entries or fewer creation fails in either
  // mode; with 256 it goes on in full screen only.
  if (palette_size != -1) {
    if (palette_size <= 16) {
      fewer_than_256_colors = true;
      return false;
    }
    if (!full_screen) return false;
  }
  // Set by an earlier windowed attempt, this makes later ones fail at once instead of running out
  // of memory again.
  if (too_little_video_memory_for_window && !full_screen) return false;

  int32_t w = width;
  int32_t h = height;
  if (full_screen) {
    DxResult r = display.CreateFullScreenDisplay(window, width, height, bit_count, flags);
    if (DxFailed(ReportDxError(r, kUnitDirectX, 10))) return false;
  } else {
    if (embedded) {
      // The surfaces take the scaled size while width_ and height_ keep the game's: 800 x 600 at
      // scale 1.25 gives surfaces of 1000 x 750.
      const float scale = host_.GetViewportScale();
      w = static_cast<int32_t>(std::lround(width * scale));
      h = static_cast<int32_t>(std::lround(height * scale));
    }
    DxResult r = display.CreateWindowedDisplay(window, clipper_window, w, h, video_memory_back_buffer, flags);
    if (r == DDERR_OUTOFVIDEOMEMORY) too_little_video_memory_for_window = true;
    if (DxFailed(ReportDxError(r, kUnitDirectX, 11))) return false;
  }
  width_ = width;
  height_ = height;
  ReportDxError(display.direct_draw->GetDisplayMode(&display_mode), kUnitDirectX, 12);
  if (DxFailed(ReportDxError(display.direct_draw->QueryDirect3D(&d3d), kUnitDirectX, 13))) return false;

  hardware_device_found = false;
  bool chosen = false;
  const uint32_t depth_flag = DepthFlag(display_mode.format.rgb_bit_count);
  // Returning true continues the enumeration, so each suitable device replaces the one before and
  // the last wins, unless a hardware device with transform and lighting ends the search. Software
  // devices are accepted only when embedded.
  ReportDxError(d3d->EnumDevices([&](const DxDeviceDesc& desc) {
    const bool hardware = (desc.dev_caps & D3DDEVCAPS_HWRASTERIZATION) != 0;
    if (!(hardware || embedded) || !(desc.render_bit_depth & depth_flag) ||
        !(desc.tri_shade_caps & D3DPSHADECAPS_COLORGOURAUDRGB))
      return true;
    device_desc = desc;
    hardware_device_found = hardware;
    chosen = true;
    return !(hardware && (desc.dev_caps & D3DDEVCAPS_HWTRANSFORMANDLIGHT));
  }), kUnitDirectX, 14);
  if (!chosen && !embedded) {
    TraceLog("TDXContext::Create failed! Could not find a hardware renderer.");
    return false;
  }
  depth_format = DxPixelFormat{};
  ReportDxError(d3d->EnumZBufferFormats(device_desc.device_guid, [&](const DxPixelFormat& f) {
    // The exact comparison of flags passes over formats that also carry stencil bits; the first
    // match of at least 16 bits ends the search.
    if (f.flags == DDPF_ZBUFFER && f.rgb_bit_count >= 16) {
      depth_format = f;
      return false;
    }
    return true;
  }), kUnitDirectX, 15);

  // The depth surface uses the scaled w and h to match the back buffer, and lies in video memory
  // only for a hardware device. It is attached before CreateDevice, because Direct3D 7 takes its
  // depth buffer from the render target at that point.
  CDisplaySurface depth;
  DxSurfaceCaps depth_caps{DDSCAPS_ZBUFFER | (hardware_device_found ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY), 0};
  DxResult r = display.CreateSurface(w, h, &depth_format, &depth_caps, &depth);
  if (r == DDERR_OUTOFVIDEOMEMORY && !full_screen) too_little_video_memory_for_window = true;
  if (DxFailed(ReportDxError(r, kUnitDirectX, 16))) return false;
  ReportDxError(display.back_buffer->AddAttachedSurface(depth.surface), kUnitDirectX, 17);

  r = d3d->CreateDevice(device_desc.device_guid, display.back_buffer, &device);
  // This attempt fails, but the flag makes the next windowed one ask for a back buffer in video
  // memory.
  if (r == D3DERR_SURFACENOTINVIDMEM) {
    video_memory_back_buffer = true;
    return false;
  }
  if (r == DDERR_NOPALETTEATTACHED) {
    palette_size = 32;
    return false;
  }
  if (DxFailed(ReportDxError(r, kUnitDirectX, 18))) return false;

  ResetMouse();
  DxDeviceDesc caps;
  ReportDxError(device->GetCaps(&caps), kUnitDirectX, 19);
  if (caps.max_texture_width < 1024 || caps.max_texture_height < 1024) {
    TraceLog("TDXContext::Create - context does not support 1024x1024 textures! Failing!");
    ReleaseDevice();
    return false;
  }
  DxDDCaps dd_caps;
  if (DxSucceeded(ReportDxError(display.direct_draw->GetCaps(&dd_caps), kUnitDirectX, 20)))
    source_color_key_blits = (dd_caps.color_key_caps & DDCKEYCAPS_SRCBLT) != 0;

  DxDeviceIdentifier id;
  if (DxSucceeded(ReportDxError(display.direct_draw->GetDeviceIdentifier(&id), kUnitDirectX, 21))) {
    const DxGuid& g = id.device_identifier;
    TString text = TString::Format(
        "Device identifier:  \n  Driver: '%s'\n  Description: '%s'\n  Version: %x:%x\n  Vendor ID: %x (%d)\n  "
        "Device ID: %x (%d)\n  SubSys:  : %x (%d)\n  Revision:  %x (%d)\n  GUID:      %x:%x:%x:%x\n",
        id.driver.c_str(), id.description.c_str(), id.driver_version_high, id.driver_version_low, id.vendor_id,
        static_cast<int>(id.vendor_id), id.device_id, static_cast<int>(id.device_id), id.subsys_id,
        static_cast<int>(id.subsys_id), id.revision, static_cast<int>(id.revision), g.words[0], g.words[1],
        g.words[2], g.words[3]);
    TraceLog("%s", text.CStr());
    description += text;
    // Work-arounds for listed drivers, by the adapter's own name.
    const std::string& name = id.description;
    if (ContainsText(name, "Intel") &&
        (ContainsText(name, "82810E") || ContainsText(name, "82945") || ContainsText(name, "82845") ||
         ContainsText(name, " 915") || ContainsText(name, " 965 ")))
      SetConfig("brokenindexedverts", "1");
    // Set before the 16-bit rule below, which reads software_deindexing, so this adapter can also
    // trigger the retry.
    if (name == "SiS Mirage 3 Graphics" && handler_) handler_->set_software_deindexing(true);
  }
  // Every system here is past the version the 16-bit rule asks for.
  if (handler_ && GetConfig("largevramusage").ToInt() != 0 && handler_->software_deindexing() &&
      !host_.IsPqMode() && !embedded && bit_count > 16) {
    handler_->Data().low_memory_video = true;
    return CreateLocked(window, full_screen, width, height, 16, flags);
  }
  description += TString::Format("DDCAPS: %s\n", HexWords({dd_caps.caps, dd_caps.color_key_caps,
                                                           dd_caps.video_memory_total, dd_caps.video_memory_free})
                                                     .CStr());
  description += TString::Format(
      "D3DDESC: %s\n",
      HexWords({caps.dev_caps, caps.tri_shade_caps, caps.tri_texture_caps, caps.render_bit_depth,
                caps.z_buffer_bit_depth, caps.max_texture_width, caps.max_texture_height,
                caps.max_texture_aspect_ratio, caps.device_guid.words[0], caps.device_guid.words[1],
                caps.device_guid.words[2], caps.device_guid.words[3]})
          .CStr());
  return true;
}

// A rectangle count of 0 clears the whole depth buffer, to 1.0, the far end of the depth range.
void TDXContext::ClearDepth() {
  if (device) ReportDxError(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), kUnitDirectX, 30);
}

// In full screen, copies the shown picture to the back buffer, so that drawing continues from it.
// The copy brings a drawn cursor along, which is then taken out; the lock keeps both steps
// together. In a window nothing is copied.
bool TDXContext::PrepareBackBuffer() {
  if (display.windowed) return true;
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  if (!display.back_buffer || !display.front_buffer) return false;
  if (DxFailed(ReportDxError(display.back_buffer->BltFast(0, 0, display.front_buffer.get(), nullptr, DDBLTFAST_WAIT),
                             kUnitDirectX, 31)))
    return false;
  if (cursor_drawn_) TakeCursorOutOfBackBuffer();
  return true;
}

// Brings the cursor surfaces into order, draws the cursor into the back buffer and shows the
// frame, all under the cursor lock. The result is that of display.Present; an error from the wait
// for the vertical blank is only reported.
DxResult TDXContext::Present() {
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  display.UpdateBounds();
  display_rect_ = display.window_rect;
  // If the surfaces are still lost after the restore, the frame is skipped and DD_OK returned, so
  // the caller sees no error and a later call tries again.
  if (surfaces_lost_) {
    RestoreMouseImage();
    if (surfaces_lost_) return DD_OK;
  }
  if (surfaces_failed_) {
    CreateCursorSurfaces();
    if (surfaces_failed_) return DD_OK;
  }
  // Cleared first so that the test after the present reflects this frame's UpdateMouse, not an
  // earlier draw.
  cursor_drawn_ = false;
  UpdateMouse(-1, -1, true);
  if (display.windowed && wait_for_vertical_blank_ && display.direct_draw)
    ReportDxError(display.direct_draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN), kUnitDirectX, 32);
  DxResult r = display.Present();
  // Removed so that the next windowed frame does not start with the old cursor in its picture; in
  // full screen PrepareBackBuffer does this after its copy.
  if (display.windowed && cursor_drawn_) TakeCursorOutOfBackBuffer();
  return r;
}

// A window needs only its back buffer. Full screen also needs a good cooperative level and no flip
// in progress; the flip status is asked for without waiting.
bool TDXContext::IsDisplayReady() {
  if (!display.back_buffer) return false;
  if (display.windowed) return true;
  if (!display.direct_draw || DxFailed(display.direct_draw->TestCooperativeLevel())) return false;
  return display.back_buffer->GetFlipStatus(DDGFS_ISFLIPDONE) != DDERR_WASSTILLDRAWING;
}
