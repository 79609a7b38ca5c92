/*
 * Builds a DirectDraw display, either a full-screen flip chain or a window with a separate back
 * buffer and a clipper, and shows the back buffer on it. Both create methods begin by destroying
 * the previous objects, so surfaces fetched earlier from this display must not be used afterwards.
 * They set the window and the windowed flag before UpdateBounds, which reads both, and Present
 * then relies on the flag and the stored rectangle. The rectangle is refreshed nowhere else, so
 * UpdateBounds has to run again when the window moves or changes size.
 */
#include "engine/render/cdisplay.h"

#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/dx_trace.h"

namespace {

// A non-zero setting asks DirectDraw to keep the caller's floating-point unit state; otherwise no
// extra bit goes into the cooperative level.
uint32_t FpuFlag() { return GetConfig("fpuprecision").ToInt() != 0 ? DDSCL_FPUPRESERVE : 0u; }

}  // namespace

CDisplay::CDisplay(IDxSystem* system) : system_(system) {}

CDisplay::~CDisplay() { DestroyObjects(); }

// Surfaces go before the device that made them. The cooperative level returns to normal while the
// device still exists, which ends exclusive mode, and it needs the window the device was set up
// with.
void CDisplay::DestroyObjects() {
  clipper.reset();
  back_buffer.reset();
  front_buffer.reset();
  if (direct_draw) direct_draw->SetCooperativeLevel(window, DDSCL_NORMAL);
  direct_draw.reset();
}

DxResult CDisplay::CreateSurface(int32_t width, int32_t height, const DxPixelFormat* format,
                                 const DxSurfaceCaps* caps, CDisplaySurface* out) {
  if (!direct_draw || !out) return DDERR_INVALIDOBJECT;
  DxSurfaceDesc desc;
  desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.width = static_cast<uint32_t>(width);
  desc.height = static_cast<uint32_t>(height);
  if (format) {
    desc.flags |= DDSD_PIXELFORMAT;
    desc.format = *format;
  }
  // Without caps from the caller the surface is a plain off-screen one.
  desc.caps = caps ? *caps : DxSurfaceCaps{DDSCAPS_OFFSCREENPLAIN, 0};
  DxResult r = direct_draw->CreateSurface(desc, &out->surface);
  if (DxSucceeded(r)) r = out->surface->GetSurfaceDesc(&out->desc);
  // Reached also when the surface was made but its description could not be read, so a failed call
  // never leaves a surface without a valid description.
  if (DxFailed(r)) out->surface.reset();
  return r;
}

DxResult CDisplay::CreateFullScreenDisplay(IDxWindow* game_window, int32_t width, int32_t height, int32_t bit_count,
                                           uint32_t attempt_and_flags) {
  // The high 16 bits give the first device to try and the low 16 the flags: 0x00020004 starts at
  // attempt 2 with flag 4. The loop ends at the latest when the attempt number passes the last
  // listed device, which returns E_FAIL.
  uint32_t attempt = attempt_and_flags >> 16;
  const uint32_t flags = attempt_and_flags & 0xFFFF;
  for (;; ++attempt) {
    DxResult r = CreateFullScreenAttempt(game_window, width, height, bit_count, attempt, flags);
    // Each failure after the device was made tries the next device.
    if (r != kRetryNextDevice) return r;
  }
}

// One try on one device. The bit count is a reference, so a reduction to 16 made here also holds
// for the devices tried after it.
DxResult CDisplay::CreateFullScreenAttempt(IDxWindow* game_window, int32_t width, int32_t height,
                                           int32_t& bit_count, uint32_t attempt, uint32_t flags) {
  // Must come before the window is replaced, since the cleanup resets the cooperative level on the
  // old one.
  DestroyObjects();
  window = game_window;
  DxResult r;
  if (attempt == 0) {
    r = system_->DirectDrawCreateEx(nullptr, &direct_draw);
  } else {
    bool picked = false;
    DxGuid guid;
    // Attempt 0 is the default device; attempt n takes the nth listed device that has a GUID. For
    // attempt 2 the count drops to 1 at the first and to 0 at the second, which is picked and
    // stops the listing.
    uint32_t count = attempt;
    system_->DirectDrawEnumerateEx(
        [&](const DxGuid* g, const char*, const char*) {
          // The entry without a GUID stands for the primary display driver and is not counted.
          if (!g) return true;
          if (--count == 0) {
            guid = *g;
            picked = true;
            return false;
          }
          return true;
        },
        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES);
    if (!picked) {
      TraceLog("Failed to create a DirectDraw device after trying all GUIDs");
      // The user sees the message only while this object has never had a working display; a later
      // failure is just traced and returned.
      if (!created_once && game_window)
        game_window->ShowMessageBox("Error",
                                    "Sorry, but this product isn't compatible with your display. Try using a "
                                    "different display (for instance, the main display in your laptop), if you have "
                                    "the option.",
                                    DxMessageBoxIcon::kError, false);
      return E_FAIL;
    }
    r = system_->DirectDrawCreateEx(&guid, &direct_draw);
  }
  // A device that cannot be created ends the search with its error, unlike the failures below,
  // which move on to the next device.
  if (DxFailed(r)) return ReportDxError(r, kUnitDdutil, 10);

  if (DxFailed(ReportDxError(direct_draw->SetCooperativeLevel(game_window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN |
                                                                               FpuFlag()),
                             kUnitDdutil, 11)))
    return kRetryNextDevice;
  DxDDCaps caps;
  // Below 16 MB of video memory (0x1000000 bytes) a deeper request is lowered to 16 bits. When the
  // caps cannot be read, the request stands.
  if (DxSucceeded(ReportDxError(direct_draw->GetCaps(&caps), kUnitDdutil, 12)) &&
      caps.video_memory_total < 0x1000000u && bit_count > 16)
    bit_count = 16;
  int32_t depth = 0;
  DxSurfaceDesc filter;
  filter.flags = DDSD_WIDTH | DDSD_HEIGHT;
  filter.width = static_cast<uint32_t>(width);
  filter.height = static_cast<uint32_t>(height);
  // Picks the depth among modes of the exact size with more than 14 bits. An exact match ends the
  // search; otherwise 16 bits is preferred, then the first one seen. Asked for 32 with 24 and 16
  // listed, it settles on 16 in either order.
  ReportDxError(direct_draw->EnumDisplayModes(&filter,
                                              [&](const DxSurfaceDesc& mode) {
                                                const auto bits = static_cast<int32_t>(mode.format.rgb_bit_count);
                                                if (mode.width != filter.width || mode.height != filter.height ||
                                                    bits <= 14)
                                                  return true;
                                                if (bits == bit_count) {
                                                  depth = bits;
                                                  return false;
                                                }
                                                // A 16-bit mode replaces an earlier choice that did not match.
                                                if (depth == 0 || bits == 16) depth = bits;
                                                return true;
                                              }),
                kUnitDdutil, 13);
  // With no fitting mode listed the requested depth is tried anyway, and SetDisplayMode decides.
  if (depth == 0) depth = bit_count;
  if (DxFailed(ReportDxError(direct_draw->SetDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                         static_cast<uint32_t>(depth)),
                             kUnitDdutil, 14))) {
    TraceLog("Failed to create screen at %d bpp.", bit_count);
    return kRetryNextDevice;
  }
  TraceLog("Created screen at %d bpp.", bit_count);

  DxSurfaceDesc front;
  front.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  front.caps.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  front.back_buffer_count = 1;
  if (flags & 4) front.caps.caps2 = DDSCAPS2_HINTANTIALIASING;
  r = direct_draw->CreateSurface(front, &front_buffer);
  if (DxFailed(r)) {
    TraceLog("FAILED to create front buffer with DDSCAPS2_ENABLEALPHACHANNEL");
    // The antialiasing hint is optional, so the chain is tried once more without it before the
    // device is given up.
    front.caps.caps2 = 0;
    r = direct_draw->CreateSurface(front, &front_buffer);
  }
  if (DxFailed(ReportDxError(r, kUnitDdutil, 15))) return kRetryNextDevice;
  // The back buffer belongs to the flip chain made with the front buffer, so it is fetched rather
  // than created.
  if (DxFailed(ReportDxError(front_buffer->GetAttachedSurface(DxSurfaceCaps{DDSCAPS_BACKBUFFER, 0}, &back_buffer),
                             kUnitDdutil, 16)))
    return kRetryNextDevice;
  windowed = false;
  UpdateBounds();
  DxBltFx fx;
  fx.fill_color = 0;
  // Both buffers are cleared, since the first flip swaps them and either could show old memory. A
  // failed clear is reported but does not fail the creation.
  ReportDxError(front_buffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), kUnitDdutil, 17);
  ReportDxError(back_buffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), kUnitDdutil, 18);
  created_once = true;
  return DD_OK;
}

// Uses the default device only and returns at the first failure, with no retry. Objects made up to
// that point stay until the next DestroyObjects.
DxResult CDisplay::CreateWindowedDisplay(IDxWindow* game_window, IDxWindow* clipper_window, int32_t width,
                                         int32_t height, bool video_memory_back_buffer, uint32_t flags) {
  DestroyObjects();
  window = game_window;
  if (DxFailed(ReportDxError(system_->DirectDrawCreateEx(nullptr, &direct_draw), kUnitDdutil, 20))) return E_FAIL;
  if (DxFailed(ReportDxError(direct_draw->SetCooperativeLevel(game_window, DDSCL_NORMAL | FpuFlag()), kUnitDdutil,
                             21)))
    return E_FAIL;
  // Flag 2 leaves the window at its present size.
  if (!(flags & 2) && game_window) game_window->SetWindowedClientSize(width, height);

  DxSurfaceDesc front;
  front.flags = DDSD_CAPS;
  front.caps.caps = DDSCAPS_PRIMARYSURFACE;
  DxResult r = ReportDxError(direct_draw->CreateSurface(front, &front_buffer), kUnitDdutil, 22);
  if (DxFailed(r)) return r;
  // A windowed primary surface cannot flip, so the back buffer is a separate off-screen surface
  // that Present copies from.
  DxSurfaceDesc back;
  back.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  back.width = static_cast<uint32_t>(width);
  back.height = static_cast<uint32_t>(height);
  back.caps.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | (video_memory_back_buffer ? DDSCAPS_VIDEOMEMORY : 0u);
  if (flags & 4) back.caps.caps2 = DDSCAPS2_HINTANTIALIASING;
  r = ReportDxError(direct_draw->CreateSurface(back, &back_buffer), kUnitDdutil, 23);
  if (DxFailed(r)) return r;
  // The clipper keeps blits to the front buffer inside the visible part of its window. The primary
  // surface covers the whole desktop, so without it Present would paint over windows lying on top.
  r = ReportDxError(direct_draw->CreateClipper(&clipper), kUnitDdutil, 24);
  if (DxFailed(r)) return r;
  r = ReportDxError(clipper->SetWindow(clipper_window ? clipper_window : game_window), kUnitDdutil, 25);
  if (DxFailed(r)) return r;
  r = ReportDxError(clipper->AttachTo(front_buffer.get()), kUnitDdutil, 26);
  if (DxFailed(r)) return r;
  windowed = true;
  UpdateBounds();
  DxBltFx fx;
  fx.fill_color = 0;
  ReportDxError(back_buffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), kUnitDdutil, 27);
  created_once = true;
  return DD_OK;
}

DxResult CDisplay::Present() {
  if (!front_buffer || !back_buffer) return DDERR_INVALIDOBJECT;
  for (;;) {
    DxResult r;
    if (windowed) {
      DxBltFx fx;
      fx.fx = DDBLTFX_NOTEARING;
      // Desktop coordinates, because the front buffer is the desktop; the whole back buffer is
      // stretched into this rectangle if the sizes differ.
      DxRect dest{window_rect.left, window_rect.top, window_rect.right, window_rect.bottom};
      r = front_buffer->Blt(&dest, back_buffer.get(), nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx);
    } else {
      r = front_buffer->Flip(nullptr, DDFLIP_WAIT);
    }
    if (r == DDERR_WASSTILLDRAWING) continue;
    // Restoring brings back the surfaces' memory but not their contents. The lost code is still
    // returned, so the caller can tell that the picture has to be drawn again.
    if (r == DDERR_SURFACELOST) {
      front_buffer->Restore();
      back_buffer->Restore();
    }
    return r;
  }
}

// Without a window the old rectangle stays. A window gives its client area in desktop coordinates,
// full screen the desktop's size from (0, 0).
void CDisplay::UpdateBounds() {
  if (!window) return;
  if (windowed) {
    DxRect r = window->GetClientRectOnDesktop();
    window_rect = TRect{r.left, r.top, r.right, r.bottom};
  } else {
    DxDesktopInfo desktop = window->GetDesktopInfo();
    window_rect = TRect{0, 0, desktop.width, desktop.height};
  }
}
