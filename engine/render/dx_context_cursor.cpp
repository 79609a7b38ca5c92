// TDXContext's mouse cursor. On this system the cursor image becomes a
// system colour cursor whenever the window system can make one; only when
// it cannot is the image drawn by the display: into the back buffer at each
// present, and onto the front buffer between presents, behind two
// save-under surfaces and a composite of the cursor's size.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/foundation/config.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/present_geometry.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_context.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/dx_trace.h"

namespace {

// Setting an image stores it, converts its pixels to runs, offers it to the window system and
// rebuilds the surfaces to its size. UpdateMouse then plans whether to draw, takes the cursor
// lock, saves the pixels under the new position, blends the runs over a copy and puts that copy on
// the target. The drawing steps share three fields: draw_into_back_buffer_ picks the target,
// slot_index_ names the slot holding the pixels under the cursor, and cursor_drawn_ says whether
// those pixels need putting back. An image must be erased before its size, hot spot or surfaces
// change, because the restore depends on them.
DxRect ToDx(const TRect& r) { return DxRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

MouseTextureListener::~MouseTextureListener() = default;

// Answers false once the context has been unlinked, so a task that outlives its context does
// nothing.
bool MouseTextureListener::DoTask() {
  if (!context_) return false;
  context_->RestoreMouseImage();
  return true;
}

void TDXContext::ReleaseCursorSurfaces() {
  slots_[0] = CDisplaySurface{};
  slots_[1] = CDisplaySurface{};
  composite_ = CDisplaySurface{};
  cursor_drawn_ = false;
}

IDxSurface* TDXContext::CursorTarget() {
  return (draw_into_back_buffer_ ? display.back_buffer : display.front_buffer).get();
}

TRect TDXContext::DisplayBounds(bool from_main_thread) {
  // Back-buffer bounds come from the host's screen rectangle scaled to pixels, with the created
  // size standing in when that rectangle is empty. Front-buffer drawing uses desktop coordinates,
  // so it takes display_rect_ instead.
  if (from_main_thread || draw_into_back_buffer_) {
    TRect screen = host_.GetScreenRect();
    if (IsRectEmpty(screen)) screen = TRect{0, 0, width_, height_};
    const float s = host_.GetViewportScale();
    return TRect{static_cast<int32_t>(std::lround(screen.left * s)), static_cast<int32_t>(std::lround(screen.top * s)),
                 static_cast<int32_t>(std::lround(screen.right * s)),
                 static_cast<int32_t>(std::lround(screen.bottom * s))};
  }
  return display_rect_;
}

// Clips the cursor to bounds and answers the matching part of the cursor image. With bounds 0 to
// 800, position 795, hot offset -2 and width 32, the whole cursor spans 793 to 825, so dest is 793
// to 800 and source 0 to 7. Answers false when nothing is visible or no size is set; source is
// then left unwritten.
bool TDXContext::ComputeCursorRects(const TRect& bounds, TPoint position, TRect* dest, TRect* source) const {
  if (cursor_width_ <= 0 || cursor_height_ <= 0) return false;
  const TRect whole{bounds.left + position.x + hot_offset_x_, bounds.top + position.y + hot_offset_y_,
                    bounds.left + position.x + hot_offset_x_ + cursor_width_,
                    bounds.top + position.y + hot_offset_y_ + cursor_height_};
  *dest = IntersectRects(whole, bounds);
  if (IsRectEmpty(*dest)) return false;
  *source = OffsetRect(*dest, -whole.left, -whole.top);
  return true;
}

// [SECTION] Positions

void TDXContext::RefreshMousePosition() {
  IDxWindow* window = system_ ? system_->GetWindow() : nullptr;
  int32_t x = 0;
  int32_t y = 0;
  // On failure the last position and position_known_ stay as they were.
  if (!window || !window->GetCursorPos(&x, &y)) return;
  // The back buffer may be shown scaled inside the window. A full-screen
  // window is where the window system put it, which is the desktop only
  // once a window manager has granted it.
  const DxRect client = display.windowed ? DxRect{display_rect_.left, display_rect_.top, 0, 0}
                                         : window->GetClientRectOnDesktop();
  const DxPointF at = DesktopPointToBackBuffer(x, y, client.left, client.top, window->GetPresentRect(), width_, height_);
  double px = at.x;
  double py = at.y;
  const float s = host_.GetViewportScale();
  if (s > 0.0f) {
    px /= s;
    py /= s;
  }
  // Rounding down keeps points just left of or above the display negative: -0.5 becomes -1, where
  // a cast alone would give 0 and count as inside.
  position_ = TPoint{static_cast<int32_t>(std::floor(px)), static_cast<int32_t>(std::floor(py))};
  position_known_ = true;
}

TPoint TDXContext::GetMousePosition() {
  RefreshMousePosition();
  return position_;
}

void TDXContext::UpdateDisplayRect() {
  display.UpdateBounds();
  if (!(display.window_rect == display_rect_)) {
    display_rect_ = display.window_rect;
    // The saved pixels belong to the old window place, so the cursor counts as not drawn and no
    // later restore copies them to the new one.
    cursor_drawn_ = false;
    RefreshMousePosition();
  }
}

TPoint TDXContext::GetWindowOrigin() { return TPoint{display_rect_.left, display_rect_.top}; }

// Only forgets the cursor and restores no pixels; EraseMouse therefore puts the background back
// before calling this.
void TDXContext::ResetMouse() {
  position_ = TPoint{-1, -1};
  last_drawn_ = TPoint{-1, -1};
  position_known_ = false;
  cursor_drawn_ = false;
  slot_index_ = 0;
  display.UpdateBounds();
  display_rect_ = display.window_rect;
}

// [SECTION] Images

bool TDXContext::BuildRuns(const std::shared_ptr<TTexture>& texture, bool alpha_image) {
  std::vector<TCursorRun>& runs = alpha_image ? alpha_runs_ : keyed_runs_;
  // Clearing first means that a null texture, or one that can't be locked, leaves no runs of the
  // previous image behind.
  runs.clear();
  if (!texture) return true;
  TTextureData* data = host_.GetTextureData(texture.get());
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  if (!data || !data->Lock(&pixels, &pitch)) {
    surfaces_lost_ = true;
    surfaces_failed_ = true;
    return false;
  }
  const auto w = static_cast<int32_t>(data->image_width);
  const auto h = static_cast<int32_t>(data->image_height);
  runs = alpha_image ? BuildAlphaCursorRuns(pixels, pitch, w, h, display_mode.format)
                     : BuildKeyedCursorRuns(pixels, pitch, w, h, display_mode.format, data->HasFlag(kTextureAlpha));
  data->Unlock();
  return true;
}

bool TDXContext::MakeSystemCursor() {
  const std::shared_ptr<TTexture>& texture = alpha_image_active_ ? alpha_texture_ : keyed_texture_;
  const TPoint hot = alpha_image_active_ ? alpha_hot_spot_ : keyed_hot_spot_;
  IDxWindow* window = system_ ? system_->GetWindow() : nullptr;
  TTextureData* data = texture ? host_.GetTextureData(texture.get()) : nullptr;
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  // The lock is tried last, so none of the failures here leaves the texture locked.
  if (!window || !data || !data->Lock(&pixels, &pitch)) return false;
  const auto w = static_cast<int32_t>(data->image_width);
  const auto h = static_cast<int32_t>(data->image_height);
  const bool image_alpha = data->HasFlag(kTextureAlpha);
  std::vector<uint32_t> image(static_cast<size_t>(std::max(0, w)) * std::max(0, h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // The pitch counts pixels, not bytes, and may exceed the width. For a 32-pixel image with
      // pitch 64, row 1 is read from index 64 and written to index 32, which packs the rows for
      // SetColorCursor.
      const uint32_t p = pixels[static_cast<size_t>(y) * pitch + x];
      image[static_cast<size_t>(y) * w + x] = alpha_image_active_ ? p : KeyedCursorPixel(p, image_alpha);
    }
  }
  data->Unlock();
  if (!window->SetColorCursor(image.data(), w, h, hot.x, hot.y)) return false;
  system_icon_hot_spot_ = hot;
  return true;
}

bool TDXContext::SetSystemCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y) {
  // The texture and hot spot are stored before the checks, so they stay set even when this answers
  // false.
  alpha_texture_ = texture;
  alpha_hot_spot_ = TPoint{hot_x, hot_y};
  auto* data = dynamic_cast<TDxTextureData*>(texture ? host_.GetTextureData(texture.get()) : nullptr);
  IDxWindow* window = system_ ? system_->GetWindow() : nullptr;
  if (!data || !window) return false;
  // GetPixels copies only what the image, the 32 x 32 buffer and the
  // surface all hold.
  std::vector<uint32_t> image(32 * 32, 0);
  data->GetPixels(32, 32, image.data());
  if (!window->SetColorCursor(image.data(), 32, 32, hot_x, hot_y)) return false;
  system_icon_ = true;
  system_icon_hot_spot_ = TPoint{hot_x, hot_y};
  return true;
}

bool TDXContext::SetCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y,
                                bool alpha_image) {
  if (!device) return false;
  // The mutex has to be recursive: EraseMouse and UpdateMouse lock it again further down this
  // call.
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  // Must come first, while the slots, size and hot offset still describe the cursor on the screen.
  EraseMouse();
  if (alpha_image && GetConfig("activex") == "1" && SetSystemCursorImage(texture, hot_x, hot_y)) return true;

  bool redraw = false;
  const bool was_active = alpha_image_active_;
  if (alpha_image) {
    // Worked out before the textures are replaced. A new alpha image redraws if any image was in
    // use; a new keyed image redraws only if it replaces another one that no alpha image was
    // covering.
    redraw = was_active || keyed_texture_ != nullptr;
    alpha_texture_ = texture;
    alpha_hot_spot_ = TPoint{hot_x, hot_y};
    BuildRuns(texture, true);
  } else {
    redraw = keyed_texture_ != nullptr && !was_active;
    keyed_texture_ = texture;
    keyed_hot_spot_ = TPoint{hot_x, hot_y};
    BuildRuns(texture, false);
  }
  // An active alpha image stays in use when a keyed image is set beneath it. Only a null alpha
  // image switches back to the keyed one.
  if (texture) {
    alpha_image_active_ = was_active || alpha_image;
  } else if (alpha_image) {
    alpha_image_active_ = false;
  }

  // The system's own cursor shows the image in use whenever it can be made.
  system_icon_ = MakeSystemCursor();
  if (IDxWindow* window = system_ ? system_->GetWindow() : nullptr)
    window->ShowSystemCursor(system_icon_ && software_cursor_shown_);

  cursor_width_ = cursor_height_ = 0;
  if (keyed_texture_) {
    // Registered once and kept for later images. The restore list owns the task, so this pointer
    // must not be used to delete it.
    if (!restore_task_) {
      restore_task_ = new MouseTextureListener(this);
      host_.AddRestoreTask(restore_task_);
    }
    // Size, hot offset and surfaces follow the image just set only if it is the one in use. A
    // keyed image set under an active alpha image skips this and leaves the size at zero.
    if (alpha_image_active_ == alpha_image) {
      hot_offset_x_ = -hot_x;
      hot_offset_y_ = -hot_y;
      TTextureData* data = texture ? host_.GetTextureData(texture.get()) : nullptr;
      cursor_width_ = data ? static_cast<int32_t>(data->image_width) : 0;
      cursor_height_ = data ? static_cast<int32_t>(data->image_height) : 0;
      if (!CreateCursorSurfaces()) {
        surfaces_lost_ = true;
        surfaces_failed_ = true;
        return false;
      }
    }
  }
  display.UpdateBounds();
  display_rect_ = display.window_rect;
  if (redraw) {
    ResetMouse();
    TPoint at = GetMousePosition();
    // This thread already holds the cursor mutex, so the timed wait inside UpdateMouse succeeds at
    // once.
    UpdateMouse(at.x, at.y, false);
  }
  return true;
}

// Answers true also when no surfaces were made because there is no size, no DirectDraw object or
// too little video memory. Only other creation errors answer false.
bool TDXContext::CreateCursorSurfaces() {
  ReleaseCursorSurfaces();
  if (lacks_video_memory_) return true;
  if (cursor_width_ <= 0 || cursor_height_ <= 0 || !display.direct_draw) return true;
  DxPixelFormat format = display_mode.format;
  CDisplaySurface* made[3] = {&slots_[0], &slots_[1], &composite_};
  for (CDisplaySurface* s : made) {
    DxResult r = display.CreateSurface(cursor_width_, cursor_height_, &format, nullptr, s);
    if (r == DDERR_OUTOFVIDEOMEMORY) {
      // Evicting the managed textures may free enough video memory, so the same surface is tried
      // once more before giving up.
      if (d3d) d3d->EvictManagedTextures();
      r = display.CreateSurface(cursor_width_, cursor_height_, &format, nullptr, s);
      if (r == DDERR_OUTOFVIDEOMEMORY) {
        // The cursor is then never drawn.
        ReleaseCursorSurfaces();
        lacks_video_memory_ = true;
        // Lack of video memory isn't treated as a failure: callers see success, and the empty
        // slots tell UpdateMouse that there is no save-under.
        surfaces_failed_ = false;
        return true;
      }
    }
    if (DxFailed(r)) {
      ReportDxError(r, kUnitDirectX, 40);
      // Drops the surfaces made before the failing one, so the three exist together or not at all.
      ReleaseCursorSurfaces();
      surfaces_failed_ = true;
      return false;
    }
  }
  surfaces_failed_ = false;
  surfaces_lost_ = false;
  return true;
}

void TDXContext::RestoreMouseImage() {
  static bool running = false;
  if (running) {
    TraceLog("Second concurrent call to RestoreMouseImage");
    return;
  }
  running = true;
  if (host_.IsWindowManagerSuspended()) {
    // While suspended, the images aren't rebuilt; the cursor is only marked as not drawn.
    cursor_drawn_ = false;
  } else {
    // Each image is set again with the hot spot it was set with.
    std::shared_ptr<TTexture> keyed = keyed_texture_;
    std::shared_ptr<TTexture> alpha = alpha_texture_;
    // The keyed image goes first. If an alpha image is active, this call leaves the cursor size at
    // zero, and the alpha call after it sets the size and creates the surfaces.
    SetCursorImage(keyed, keyed_hot_spot_.x, keyed_hot_spot_.y, false);
    if (alpha) SetCursorImage(alpha, alpha_hot_spot_.x, alpha_hot_spot_.y, true);
  }
  running = false;
}

// [SECTION] Drawing

bool TDXContext::SurfacesLost() {
  surfaces_lost_ = true;
  cursor_drawn_ = false;
  return false;
}

// Copies the current slot back over the last drawn cursor. False means only that the surfaces are
// lost; having nothing to restore, or another blit error, still answers true. It leaves
// cursor_drawn_ set on success, so callers that erase must clear it.
bool TDXContext::RestoreMouseBackground(const TRect& bounds) {
  if (cursor_width_ <= 0 || !cursor_drawn_) return true;
  IDxSurface* target = CursorTarget();
  IDxSurface* slot = slots_[slot_index_].surface.get();
  TRect dest;
  TRect source;
  if (!target || !slot) return SurfacesLost();
  if (!ComputeCursorRects(bounds, last_drawn_, &dest, &source)) return true;
  DxRect d = ToDx(dest);
  DxRect s = ToDx(source);
  DxResult r = target->Blt(&d, slot, &s, DDBLT_WAIT, nullptr);
  if (r == DDERR_SURFACELOST) return SurfacesLost();
  ReportDxError(r, kUnitDirectX, 50);
  return true;
}

void TDXContext::EraseMouse() {
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  const bool saved = draw_into_back_buffer_;
  // Forces the front buffer as target, whatever drawing was under way, and puts the caller's
  // choice back afterwards.
  draw_into_back_buffer_ = false;
  RestoreMouseBackground(display_rect_);
  draw_into_back_buffer_ = saved;
  cursor_drawn_ = false;
  // Forgetting the position means the next update has to read it again, and the windows are asked
  // to repaint.
  if (position_known_) {
    ResetMouse();
    host_.InvalidateWindows();
  }
}

void TDXContext::TakeCursorOutOfBackBuffer() {
  // The flag makes CursorTarget answer the back buffer during the erase. EraseMouseFromBackBuffer
  // clears cursor_drawn_, which is why it is set again afterwards.
  draw_into_back_buffer_ = true;
  EraseMouseFromBackBuffer();
  draw_into_back_buffer_ = false;
  cursor_drawn_ = true;  // the screen still shows it
}

void TDXContext::EraseMouseFromBackBuffer() {
  std::lock_guard<std::recursive_timed_mutex> hold(cursor_mutex_);
  if (cursor_width_ <= 0) return;
  RestoreMouseBackground(DisplayBounds(true));
  cursor_drawn_ = false;
}

bool TDXContext::ShouldDrawMouse(const TRect& display_rect, bool position_given) {
  TShouldDrawQuery q;
  q.system_icon_in_window = system_icon_;
  q.position_recorded = position_known_;
  q.position_given = position_given;
  q.ms_since_last_draw = GetEngineTime() - last_draw_time_;
  q.lacks_video_memory = lacks_video_memory_;
  q.leaves_desktop = CursorLeavesDesktop(display_rect.left, display_rect.top, position_.x + hot_offset_x_,
                                         position_.y + hot_offset_y_, cursor_width_, cursor_height_, desktop_width,
                                         desktop_height);
  q.full_screen = !display.windowed;
  q.pq_mode = host_.IsPqMode();
  TShouldDrawAnswer a = DecideShouldDrawMouse(q);
  // The refresh follows the decision, so the new position counts from the next query on and
  // doesn't change this answer.
  if (a.refresh_position) RefreshMousePosition();
  if (a.request_redraw) host_.InvalidateWindows();
  return a.draw;
}

TPoint TDXContext::UpdateMouse(int32_t x, int32_t y, bool from_main_thread) {
  // Only x is tested: an x of -1 means no position was given, whatever y is.
  const bool given = x != -1;
  TMouseUpdateQuery q;
  q.surfaces_lost = surfaces_lost_;
  q.deactivated_in_full_screen = host_.WasDeactivatedInFullScreen();
  q.system_icon_in_window = system_icon_;
  q.software_cursor_shown = software_cursor_shown_;
  q.from_main_thread = from_main_thread;
  q.position_given = given;
  q.cursor_width = cursor_width_;
  // ShouldDrawMouse can refresh the position and invalidate windows, so it is asked only when no
  // other condition has already ruled drawing out.
  if (!from_main_thread && !q.surfaces_lost && !q.deactivated_in_full_screen && !q.system_icon_in_window &&
      q.software_cursor_shown)
    q.should_draw = ShouldDrawMouse(display_rect_, given);
  const TMouseUpdatePlan plan = PlanMouseUpdate(q);
  switch (plan.step) {
    case TMouseUpdateStep::kReturnStored:
      return position_;
    case TMouseUpdateStep::kRefreshAndReturn:
      RefreshMousePosition();
      return position_;
    case TMouseUpdateStep::kReturnGiven:
      return TPoint{x, y};
    case TMouseUpdateStep::kLockAndDraw:
      break;
  }
  std::unique_lock<std::recursive_timed_mutex> lock(cursor_mutex_, std::defer_lock);
  // A negative wait means no limit. Otherwise a timeout skips this draw and answers the stored
  // position.
  if (plan.wait_ms < 0) {
    lock.lock();
  } else if (!lock.try_lock_for(std::chrono::milliseconds(plan.wait_ms))) {
    return position_;
  }
  if (given) {
    position_ = TPoint{x, y};
  } else {
    RefreshMousePosition();
  }
  const TPoint at = position_;
  TMouseDrawQuery dq;
  dq.from_main_thread = from_main_thread;
  dq.display_ready = IsDisplayReady();
  dq.position_recorded = position_known_;
  dq.has_save_under = slots_[0].surface && slots_[1].surface && composite_.surface;
  dq.same_as_last_drawn = at == last_drawn_;
  dq.cursor_drawn = cursor_drawn_;
  dq.position_given = given;
  const TMouseDrawPlan draw = PlanMouseDraw(dq);
  if (draw.step == TMouseDrawStep::kReturnStored) return position_;
  if (draw.step == TMouseDrawStep::kNothingToDo) return at;
  const bool saved_target = draw_into_back_buffer_;
  draw_into_back_buffer_ = draw.into_back_buffer;
  // A main-thread draw treats its target as holding no cursor, so the overlap repair and the
  // background restore below do nothing.
  if (from_main_thread) cursor_drawn_ = false;

  const float s = host_.GetViewportScale();
  const TPoint screen{static_cast<int32_t>(std::lround(at.x * s)), static_cast<int32_t>(std::lround(at.y * s))};
  const bool inside = screen.x >= 0 && screen.y >= 0 && screen.x < RectWidth(display_rect_) &&
                      screen.y < RectHeight(display_rect_);
  // In a window, a pointer outside the display gets its cursor erased. EraseMouse may reset the
  // position to -1, so it is read again, while the caller still gets the position of this call.
  // Full screen goes on and relies on clipping.
  if (!inside && display.windowed) {
    draw_into_back_buffer_ = saved_target;
    EraseMouse();
    RefreshMousePosition();
    return at;
  }
  const TRect bounds = DisplayBounds(from_main_thread);
  IDxSurface* target = CursorTarget();
  TRect dest;
  TRect source;
  const bool usable = !surfaces_lost_ && !surfaces_failed_ && target;
  if (usable && ComputeCursorRects(bounds, screen, &dest, &source)) {
    IDxSurface* current = slots_[slot_index_].surface.get();
    IDxSurface* other = slots_[1 - slot_index_].surface.get();
    DxRect d = ToDx(dest);
    DxRect sr = ToDx(source);
    // The new background goes into the spare slot because the current one is still needed to
    // restore the old place.
    DxResult r = other->Blt(&sr, target, &d, DDBLT_WAIT, nullptr);
    if (r == DDERR_SURFACELOST) {
      SurfacesLost();
      draw_into_back_buffer_ = saved_target;
      return at;
    }
    ReportDxError(r, kUnitDirectX, 60);
    TRect old_dest;
    TRect old_source;
    if (cursor_drawn_ && ComputeCursorRects(bounds, last_drawn_, &old_dest, &old_source)) {
      // Where the old and new cursors overlap, the screen showed the old
      // cursor: that part comes from the current slot instead.
      const TRect overlap = IntersectRects(old_dest, dest);
      if (!IsRectEmpty(overlap)) {
        // Both rectangles are moved from target to cursor coordinates. If a 32-pixel cursor at
        // scale 1 goes from x 100 to 110 with no hot offset or clipping, the overlap is 110 to
        // 132: columns 10 to 32 of the current slot fill columns 0 to 22 of the other.
        DxRect into = ToDx(OffsetRect(overlap, source.left - dest.left, source.top - dest.top));
        DxRect from = ToDx(OffsetRect(overlap, old_source.left - old_dest.left, old_source.top - old_dest.top));
        ReportDxError(other->Blt(&into, current, &from, DDBLT_WAIT, nullptr), kUnitDirectX, 61);
      }
    }
    // Blending happens on a copy, so the slot keeps the plain background for the next restore, and
    // the target receives background and cursor in one blit.
    ReportDxError(composite_.surface->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), kUnitDirectX, 62);
    DxSurfaceDesc locked;
    if (DxSucceeded(ReportDxError(composite_.surface->Lock(nullptr, &locked, DDLOCK_WAIT), kUnitDirectX, 63))) {
      BlendCursorRuns(static_cast<uint8_t*>(locked.surface), locked.pitch, static_cast<int32_t>(locked.width),
                      static_cast<int32_t>(locked.height), locked.format, RunsInUse());
      // DirectDraw refuses to blit from a locked surface, so the unlock must precede the copy to
      // the target.
      composite_.surface->Unlock(nullptr);
    }
    // Must run before last_drawn_ and slot_index_ change, since both still describe the old cursor
    // here. It also comes before the final blit, or it would wipe the overlapping part of the new
    // cursor.
    if (!RestoreMouseBackground(bounds)) {
      host_.InvalidateWindows();
      draw_into_back_buffer_ = saved_target;
      return position_;
    }
    ReportDxError(target->Blt(&d, composite_.surface.get(), &sr, DDBLT_WAIT, nullptr), kUnitDirectX, 64);
    last_drawn_ = at;
    // The slot just filled becomes the current one, and the old one is free for the next save.
    slot_index_ = 1 - slot_index_;
    cursor_drawn_ = true;
    last_draw_time_ = GetEngineTime();
  }
  draw_into_back_buffer_ = saved_target;
  return at;
}

void TDXContext::UseSystemCursor(bool show) {
  IDxWindow* window = system_ ? system_->GetWindow() : nullptr;
  if (!window) return;
  // The system cursor appears only if one was made from the image; otherwise this hides it even
  // when show is true.
  window->ShowSystemCursor(system_icon_ && show);
}

void TDXContext::ShowCursor(bool show) {
  UseSystemCursor(show);
  if (!system_icon_ && software_cursor_shown_ == show) return;
  // Set before UpdateMouse is called, because that reads the flag when it plans the draw.
  software_cursor_shown_ = show;
  // The window system draws this cursor itself, so there is nothing to paint or erase.
  if (system_icon_) return;
  if (show) {
    UpdateMouse(-1, -1, true);
  } else {
    EraseMouse();
  }
}
