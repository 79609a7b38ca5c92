// The display side of TDxDisplayHandler: display set-up with its checks and
// fallbacks, recovery of a lost device, exhausted video memory, and the
// cursor and window calls forwarded to the context.
//
// [SECTION] Lifetime
// [SECTION] SetDisplay
// [SECTION] Recovery
// [SECTION] Cursor and window
#include "engine/render/dx_display_handler.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_node.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/dx_trace.h"
#include "engine/render/texture_data.h"

namespace {

// The handler constructed last. The destructor clears it only while it still points at the dying
// object, so a second handler made before the first is deleted stays registered.
TDxDisplayHandler* g_instance = nullptr;

constexpr const char* kBoxLowMemory =
    "You cannot run this application at your current screen resolution or bit depth (out of memory). Change your "
    "display settings and run again. Closing other applications might also help.";
constexpr const char* kBoxPalette =
    "You cannot run this application when your video mode is 8 bits or less. Change your display settings and run "
    "again.";
constexpr const char* kBoxResolution =
    "You cannot run this application at your current screen resolution. Change your display settings and run again.";
constexpr const char* kBoxWindowMemory =
    "You cannot run this application at your current screen resolution or bit depth (out of memory). Change your "
    "display settings and run again.";
constexpr const char* kBoxReconfiguring =
    "Your video card doesn't have enough memory in the current mode. Changing to another mode. This setting will be "
    "saved so you won't see this box again. This will take less than a minute. Press OK to continue.";
constexpr const char* kBox256Colors =
    "DirectX requires that you have your screen set to 256 color mode or higher for any DirectX application to run. "
    "Please go to your control panel and select 256 color mode or install new video drivers to run this game. "
    "Exiting.";
// These three name the reason a window could not be made. SetDisplayOnDevice picks the first that
// applies, and all of them lead to the same full-screen attempt.
constexpr const char* kBoxWindowPalette = "Cannot run in 256 color mode or lower in a window. Switching to full screen.";
constexpr const char* kBoxWindowSmall =
    "Cannot run in a window when your desktop is set to 800x600 or lower resolution. Switching to full screen.";
constexpr const char* kBoxWindowNoMemory = "Cannot run in a window: Insufficient video memory. Switching to full screen.";
constexpr const char* kBoxFallbackFailed =
    "Failed to initialize window. Please try running the game again. If that doesn't help, try changing the screen "
    "resolution and color depth. If that fails, then your video card does not support this game.";
constexpr const char* kBoxFullScreenFailed =
    "Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window.";
constexpr const char* kBoxWindowedFailed = "Failed to initialize windowed mode. Trying full screen.";

// Clears a guard flag at every exit of a scope.
struct FlagGuard {
  // Test the flag before constructing the guard: it writes true on entry and false on exit and
  // does not put back an earlier value. The flag is held by reference and must outlive the guard.
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  bool& flag_;
};

}  // namespace

// [SECTION] Lifetime

TDxDisplayHandler::TDxDisplayHandler(TRenderer* renderer)
    : renderer_(renderer), host_(GetDisplayHost()), system_(host_.GetDxSystem()) {
  // D3DX is started before TPlatformData is built and stopped after it is gone; the destructor
  // keeps the mirror order. Without a display system both calls are skipped and SetDisplay returns
  // early.
  if (system_) ReportDxError(system_->D3DXInitialize(), kUnitDisplayHandler, 10);
  data_ = std::make_unique<TPlatformData>(host_, system_, this);
  g_instance = this;
}

TDxDisplayHandler* TDxDisplayHandler::Create(TRenderer* renderer) { return new TDxDisplayHandler(renderer); }

TDxDisplayHandler* TDxDisplayHandler::Instance() { return g_instance; }

// data_ is reset by hand because members are otherwise destroyed after this body, which would be
// after D3DXUninitialize.
TDxDisplayHandler::~TDxDisplayHandler() {
  data_.reset();
  if (g_instance == this) g_instance = nullptr;
  if (system_) system_->D3DXUninitialize();
}

// Without a display system or a window the text is dropped silently, so callers cannot count on
// the player having seen it.
void TDxDisplayHandler::ShowBox(const char* text, DxMessageBoxIcon icon, bool owned, const char* title) {
  if (IDxWindow* window = system_ ? system_->GetWindow() : nullptr) window->ShowMessageBox(title, text, icon, owned);
}

// The process ended here with exit code -1; the main loop ends instead and
// the display stays invalid.
void TDxDisplayHandler::Exit() { host_.PostQuitMessage(-1); }

// Null pointers are skipped. The size and mode are those last asked for: SetDisplayOnDevice stores
// them before it creates the device, so they also hold after a failed set-up.
void TDxDisplayHandler::GetDisplayMode(int32_t* width, int32_t* height, bool* full_screen) const {
  if (width) *width = RectWidth(data_->surface_rect);
  if (height) *height = RectHeight(data_->surface_rect);
  if (full_screen) *full_screen = data_->full_screen;
}

TTextureData* TDxDisplayHandler::CreateTextureData() { return new TDxTextureData(this); }

TTextureData* TDxDisplayHandler::DataOf(const TTexture* texture) {
  return texture ? host_.GetTextureData(texture) : nullptr;
}

// Gives null when there is no texture, when it has no surface object, or when that object is not a
// DirectX one.
std::shared_ptr<IDxSurface> TDxDisplayHandler::SurfaceOf(const TTexture* texture) {
  TTextureData* data = DataOf(texture);
  TDxTextureData* dx = data ? data->AsDxData() : nullptr;
  return dx ? dx->Surface() : nullptr;
}

// [SECTION] SetDisplay

void TDxDisplayHandler::SetDisplay(int32_t width, int32_t height, bool full_screen, bool force, bool quiet,
                                   bool embedded_child) {
  // A fallback attempt runs after the attempt that asked for it has let go
  // of its guard and the cursor lock (made inside it, it would only sleep).
  // A box that follows an attempt is shown once that attempt is done.
  std::vector<const char*> boxes_after;
  // Each round makes one attempt, and the loop goes on only when that attempt filled in a
  // fallback. For example, 800x600 full screen fails on first use, the next round tries 800x600 in
  // a window, and the full-screen failure box is shown once that round is over. in_fallback stops
  // a second failure from asking for a third attempt.
  DisplayAttempt attempt{width, height, full_screen, force, quiet, embedded_child};
  for (;;) {
    DisplayFallback fallback;
    SetDisplayOnce(attempt, &fallback);
    if (!fallback.run) break;
    if (fallback.box_after) boxes_after.push_back(fallback.box_after);
    attempt = fallback.next;
  }
  for (auto it = boxes_after.rbegin(); it != boxes_after.rend(); ++it) ShowBox(*it, DxMessageBoxIcon::kNone);
}

void TDxDisplayHandler::SetDisplayOnce(DisplayAttempt a, DisplayFallback* fallback) {
  TPlatformData& d = *data_;
  // Cleared first, so that an early return leaves the display invalid. It turns true again only
  // when the wanted mode is already set or the new device proves valid.
  d.display_valid = false;
  // The mutex is recursive, so it holds back other threads but lets this thread in again.
  // in_set_display turns such a nested call away. The guard is declared after the lock and so
  // clears the flag while the mutex is still held.
  std::unique_lock<std::recursive_timed_mutex> lock(d.context->CursorMutex());
  if (d.in_set_display) {
    host_.Sleep(50);
    return;
  }
  FlagGuard guard(d.in_set_display);

  // The attempt is a copy, so the changes made to it here and below do not reach the loop in
  // SetDisplay.
  if (host_.IsQuindoPortal()) {
    a.full_screen = false;
    a.quiet = true;
  }
  if (!system_) return;
  if (host_.WasDeactivatedInFullScreen()) {
    host_.Sleep(100);
    return;
  }
  const bool pq = host_.IsPqMode();
  // Set by OutOfVideoMemory. From then on the display is made in full screen, or the run ends in
  // PQ mode.
  if (d.low_memory_video) {
    if (pq) {
      ShowBox(kBoxLowMemory, DxMessageBoxIcon::kWarning);
      Exit();
      return;
    }
    TraceLog("SetDisplay Forcing Fullscreen (MEMORY)");
    a.full_screen = true;
  }
  // Application activation counts only once such an event has been seen; until then the window
  // state alone decides. Without force, an inactive game stops here with the display still
  // invalid.
  bool active = host_.IsWindowActive();
  if (host_.HasSeenApplicationActivation()) active = active && host_.IsApplicationActive();
  if (!active && !a.force) return;

  const bool host_window = host_.HasHostWindow();
  if (host_.IsEmbedded()) {
    if (!host_.IsEmbeddedTestMode() && host_window && !host_.IsHostWindowAlive()) {
      TraceLog("Error: mExternalWindowParent is lost, exiting!");
      Exit();
      return;
    }
    // The game keeps its own window beside the host: nothing is reparented,
    // so the window is never a child and the clipper follows it.
    d.context->clipper_window = host_window ? system_->GetWindow() : nullptr;
  }
  // Once set, fatal makes later attempts post the quit message again instead of touching the
  // device.
  if (d.fatal) {
    Exit();
    return;
  }
  // Inside a host window, rebuilds wait until 1000 units of engine time after the last failure,
  // even when forced. Marked broken at 5000, a call at 5600 returns and one at 6000 goes on.
  if (host_window && d.ever_marked_broken && GetEngineTime() - d.last_broken_time < 1000) return;
  // Restore takes a count below 3 as a display that has not proved itself, and rebuilds it instead
  // of restoring its surfaces.
  d.working_count = 0;

  // Any palette size other than -1 rules out a window. A host window cannot be swapped for full
  // screen, so there the run ends; the same split applies to the two checks further down.
  if (!a.full_screen && d.context->palette_size != -1) {
    if (host_window) {
      ShowBox(kBoxPalette, DxMessageBoxIcon::kWarning);
      Exit();
      return;
    }
    TraceLog("SetDisplay Forcing Fullscreen (PALLETTED)");
    a.full_screen = true;
  }
  // Nothing is rebuilt when size and mode already match. Recovery calls ask for the very same mode
  // and so must pass force to get past this test.
  if (a.full_screen == d.full_screen && a.width == RectWidth(d.surface_rect) && a.height == RectHeight(d.surface_rect) &&
      !a.force) {
    d.display_valid = true;
    return;
  }
  // The desktop must hold the scaled window: 800x600 at a scale of 1.5 is checked as 1200x900.
  const float scale = host_.GetViewportScale();
  if (!pq && !a.full_screen &&
      d.context->IsDesktopTooSmall(static_cast<int32_t>(a.width * scale), static_cast<int32_t>(a.height * scale))) {
    if (host_window) {
      ShowBox(kBoxResolution, DxMessageBoxIcon::kWarning);
      Exit();
      return;
    }
    TraceLog("SetDisplay Forcing Fullscreen (SMALL)");
    a.full_screen = true;
  }
  if (!a.full_screen && d.context->too_little_video_memory_for_window) {
    if (host_window) {
      ShowBox(kBoxWindowMemory, DxMessageBoxIcon::kWarning);
      Exit();
      return;
    }
    TraceLog("SetDisplay Forcing Fullscreen (MEMORY)");
    a.full_screen = true;
  }
  SetDisplayOnDevice(a, active, fallback);
}

void TDxDisplayHandler::SetDisplayOnDevice(const DisplayAttempt& a, bool active, DisplayFallback* fallback) {
  TPlatformData& d = *data_;
  TDXContext& context = *d.context;
  IDxWindow* window = system_->GetWindow();
  const bool host_window = host_.HasHostWindow();

  // Assets are released while the old device still exists. They come back through RestoreAssets
  // once a device is valid, so after a failed set-up they stay released.
  host_.ReleaseAllAssets();
  host_.SetDisplayRebuilt();
  // The window's style follows from the display made below: full screen over
  // the monitor, or a decorated window of a fixed size.
  d.full_screen = a.full_screen;
  // Stored before creation, so that after a failure Restore asks for the same size and mode again.
  d.viewport = d.surface_rect = d.render_target_area = d.clip_rect = TRect{0, 0, a.width, a.height};
  // These references are dropped before the context releases its device, so this class does not
  // keep the old objects alive while the new ones are made.
  d.direct_draw.reset();
  d.primary.reset();
  d.device.reset();
  d.render_target.reset();
  d.back_buffer.reset();
  d.bound_texture.reset();
  ForgetDeviceState();
  // Must be cleared before the IsDeviceValid test below, which answers false while the flag is
  // set. The failure paths that hope for a later retry set it again.
  d.directx_broken = false;
  SetConfig("dxbroken", "0");
  context.ReleaseDevice();

  // Cleared once shown, so the box appears a single time for each exhaustion noticed.
  if (d.out_of_video_memory_noticed) {
    ShowBox(kBoxReconfiguring, DxMessageBoxIcon::kWarning, true, "Reconfiguring");
    d.out_of_video_memory_noticed = false;
  }
  // 16 bits halve the memory of each surface: 800x600 takes 960,000 bytes instead of 1,920,000.
  const int32_t bits = d.low_memory_video ? 16 : 32;
  uint32_t flags = a.embedded_child ? (kCreateAlways | kCreateChildWindow) : kCreateAlways;
  if (d.hint_antialias) flags |= kCreateHintAntialias;
  bool created = context.Create(window, a.full_screen, a.width, a.height, bits, flags);
  // Runs at most once, since it clears the bit it tests. The hint is dropped in the shared data as
  // well, so later set-ups do not ask for antialiasing again.
  while (!created && (flags & kCreateHintAntialias)) {
    d.antialias = false;
    d.hint_antialias = false;
    flags &= ~kCreateHintAntialias;
    created = context.Create(window, a.full_screen, a.width, a.height, bits, flags);
  }

  if (created) {
    // A success ends the fallback, so a later failure may try the other mode again.
    d.in_fallback = false;
    if (!a.embedded_child && window) {
      DxRect r = window->GetWindowRect();
      // Only a window still at the screen's top left corner is centred; one that stands elsewhere
      // keeps its place.
      if (r.left == 0 && r.top == 0 && !a.full_screen) window->CentreOnMonitor();
      window->Show();
      if (a.full_screen) window->Activate();
    }
    d.direct_draw = context.display.direct_draw;
    d.primary = context.display.front_buffer;
    d.device = context.device;
    // These limits are only ever switched on here. An aspect ratio limit below 64 also counts as
    // square only: a device that allows 32:1 gets square textures.
    DxDeviceDesc caps;
    if (d.device && DxSucceeded(ReportDxError(d.device->GetCaps(&caps), kUnitDisplayHandler, 20))) {
      if (caps.dev_caps & D3DDEVCAPS_SEPARATETEXTUREMEMORIES) d.separate_texture_memories = true;
      if (!(caps.tri_shade_caps & D3DPSHADECAPS_SPECULARGOURAUDRGB)) d.no_specular_gouraud = true;
      if ((caps.tri_texture_caps & D3DPTEXTURECAPS_SQUAREONLY) || caps.max_texture_aspect_ratio < 64)
        d.square_textures_only = true;
    }
    if (d.device) {
      std::shared_ptr<IDxSurface> target;
      // Straight after creation the device's render target is the back buffer, so both names start
      // on the same surface.
      if (DxSucceeded(ReportDxError(d.device->GetRenderTarget(&target), kUnitDisplayHandler, 21))) {
        d.render_target = target;
        d.back_buffer = target;
      }
      ApplyDeviceState();
    }
    // The cached answer belonged to the old device.
    d.alpha_format_cached = false;
    if (host_.GetAssetCount() > 0 && host_.HasWindowManager() && !host_.IsWindowManagerSuspended())
      context.Present();
    // A context can report success and still lack a part. IsDeviceValid then marks DirectX broken,
    // display_valid stays false, and no fallback is asked for.
    if (IsDeviceValid()) {
      SetWorldTransform(TMat4());
      SetViewTransform(TMat4());
      SetPerspective(0.1f, 1000.0f, std::numbers::pi_v<float> / 4, 0.0f);
      SetAmbientLight(TVec4(1, 1, 1, 1));
      DxMaterial material;
      material.diffuse = DxColorValue{1, 1, 1, 1};
      material.ambient = DxColorValue{0.5f, 0.5f, 0.5f, 1};
      SetMaterial(material);
      // Installed once per handler, and not over a keyed cursor the context already has.
      if (!d.builtin_cursor_installed && !context.has_keyed_cursor()) {
        d.builtin_cursor_installed = true;
        host_.InstallBuiltInCursor();
      }
      RestoreAssets();
      host_.InvalidateWindows();
      // Remembered because a card that has managed full screen once is treated differently when it
      // fails later: see the failure branch below.
      if (a.full_screen) d.been_full_screen = true;
      uint32_t hertz = 0;
      if (DxSucceeded(ReportDxError(d.direct_draw->GetMonitorFrequency(&hertz), kUnitDisplayHandler, 22)))
        SetConfig("monitorfrequency", TString::Format("%d", static_cast<int>(hertz)));
      DxSurfaceDesc mode;
      if (DxSucceeded(ReportDxError(d.direct_draw->GetDisplayMode(&mode), kUnitDisplayHandler, 23)))
        d.display_bit_depth = static_cast<int32_t>(mode.format.rgb_bit_count);
      d.display_valid = true;
    }
    return;
  }

  if (context.fewer_than_256_colors) {
    if (!a.quiet) ShowBox(kBox256Colors, DxMessageBoxIcon::kNone);
    d.fatal = true;
    Exit();
    return;
  }
  // A host window has no other mode to fall back to. Marking the device broken also starts the
  // 1000-unit wait at the top of SetDisplayOnce.
  if (host_window) {
    MarkDirectXBroken();
    return;
  }
  // Full screen has worked before, so the failure is taken as passing: the device is left marked
  // broken for a later Restore, and the mode is kept.
  if (d.been_full_screen && a.full_screen) {
    MarkDirectXBroken();
    host_.Sleep(150);
    return;
  }
  // A first failure while the game is not in front is not held against the card; it is retried
  // later without a box or a change of mode. During a fallback this way out is closed.
  const bool foreground = host_.IsForegroundWindow();
  if (!d.in_fallback && !(active && foreground)) {
    TraceLog("SetDisplay marking DirectX Broken: %s, %s", active ? "ACTIVE" : "INACTIVE",
             foreground ? "FOREGROUND" : "BACKGROUND");
    MarkDirectXBroken();
    return;
  }
  // A fallback is tried once: a set-up that comes back to a window (the
  // portal's never goes full screen) and fails again is fatal below.
  if (!a.full_screen && !d.in_fallback) {
    const char* reason = nullptr;
    if (context.palette_size != -1) {
      reason = kBoxWindowPalette;
    } else if (context.IsDesktopTooSmall(a.width, a.height)) {
      reason = kBoxWindowSmall;
    } else if (context.too_little_video_memory_for_window) {
      reason = kBoxWindowNoMemory;
    }
    if (reason) {
      if (!a.quiet) ShowBox(reason, DxMessageBoxIcon::kNone);
      // Set before the next attempt, so that if full screen fails too, that attempt ends in the
      // fatal branch below.
      d.in_fallback = true;
      fallback->run = true;
      fallback->next = DisplayAttempt{a.width, a.height, true, true, false, false};
      return;
    }
  }
  // Both modes have now failed. fatal keeps any later SetDisplay from trying again while the quit
  // message is on its way.
  if (d.in_fallback) {
    TraceLog("ERROR FALLBACK FAILED");
    ShowBox(kBoxFallbackFailed, DxMessageBoxIcon::kError, true);
    host_.PostQuitMessage(0);
    d.fatal = true;
    return;
  }
  // No special reason was found, so the other mode is tried once. Going to a window is forced and
  // its box waits until that attempt is over; going to full screen shows its box first.
  d.in_fallback = true;
  fallback->run = true;
  if (a.full_screen) {
    fallback->next = DisplayAttempt{a.width, a.height, false, true, false, false};
    if (!a.quiet) fallback->box_after = kBoxFullScreenFailed;
  } else {
    if (!a.quiet) ShowBox(kBoxWindowedFailed, DxMessageBoxIcon::kNone);
    // Without force the attempt still passes the same-mode test, because the stored mode is
    // windowed, but it is given up if the game is no longer active after the box.
    fallback->next = DisplayAttempt{a.width, a.height, true, false, false, false};
  }
}

void TDxDisplayHandler::ApplyDeviceState() {
  ForgetDeviceState();
  // The device state after creation; each call is traced on failure.
  struct RenderSetting {
    DxRenderState state;
    uint32_t value;
  };
  // Lit colours come from the material, not the vertices. The alpha test keeps values of 1 and
  // above, so only fully transparent pixels are dropped, and they leave no depth behind either.
  static const RenderSetting kRender[] = {
      {D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF},
      {D3DRENDERSTATE_ZENABLE, 1},
      {D3DRENDERSTATE_ZWRITEENABLE, 1},
      {D3DRENDERSTATE_COLORVERTEX, 1},
      {D3DRENDERSTATE_LIGHTING, 1},
      {D3DRENDERSTATE_NORMALIZENORMALS, 1},
      {D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRENDERSTATE_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
      {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {D3DRENDERSTATE_ALPHABLENDENABLE, 1},
      {D3DRENDERSTATE_WRAP0, 0},
      {D3DRENDERSTATE_ALPHATESTENABLE, 1},
      {D3DRENDERSTATE_ALPHAREF, 1},
      {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL},
      {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
  };
  struct StageSetting {
    DxTextureStageState state;
    uint32_t value;
  };
  // In stage 0 the current colour is the diffuse one, so colour and alpha are both texture times
  // diffuse until a blend mode changes the stages.
  static const StageSetting kStage[] = {
      {D3DTSS_MAGFILTER, D3DTFG_LINEAR}, {D3DTSS_MINFILTER, D3DTFN_LINEAR}, {D3DTSS_MIPFILTER, D3DTFP_LINEAR},
      {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_CURRENT}, {D3DTSS_COLOROP, D3DTOP_MODULATE},
      {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT}, {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
  };
  // Not source lines but tags for the trace: the 18 render states use 30 to 47 and the 9 stage
  // settings 48 to 56. Adding or moving a row shifts the tags after it, and 60 is taken by
  // Restore.
  int line = 30;
  for (const RenderSetting& r : kRender) SetRenderState(r.state, r.value, line++);
  for (const StageSetting& t : kStage) SetStageState(t.state, t.value, line++);
  // Keeps the stored depth settings in step with the two Z states just sent.
  data_->depth_test = data_->depth_write = true;
}

// False means the device did not take the value, or that there is no device. The caller then must
// not treat the state as current.
bool TDxDisplayHandler::SetRenderState(DxRenderState state, uint32_t value, int line) {
  if (!data_->device) return false;
  return DxSucceeded(ReportDxError(data_->device->SetRenderState(state, value), kUnitDisplayHandler, line));
}

bool TDxDisplayHandler::SetStageState(DxTextureStageState state, uint32_t value, int line) {
  if (!data_->device) return false;
  return DxSucceeded(
      ReportDxError(data_->device->SetTextureStageState(0, state, value), kUnitDisplayHandler, line));
}

// Lighting becomes -1 rather than 0, so the shortcut in SelectVertexFormat cannot match until the
// state has been sent again.
void TDxDisplayHandler::ForgetDeviceState() {
  texture_current_ = false;
  stages_current_ = false;
  lighting_ = -1;
  viewport_current_ = false;
}

// The answer tells whether the switch was attempted, not whether it worked; IsActive tells that
// afterwards.
bool TDxDisplayHandler::SetFullscreen(bool full_screen) {
  const TRect& s = data_->surface_rect;
  if (full_screen) {
    SetDisplay(RectWidth(s), RectHeight(s), true, false, false, false);
    return true;
  }
  TDXContext& c = *data_->context;
  // Refuses a window where SetDisplay would turn the request into full screen, so the caller
  // learns of it instead of seeing no change.
  if (c.palette_size != -1 || c.IsDesktopTooSmall(RectWidth(s), RectHeight(s)) || c.too_little_video_memory_for_window ||
      data_->low_memory_video)
    return false;
  SetDisplay(RectWidth(s), RectHeight(s), false, false, false, false);
  return true;
}

// [SECTION] Recovery

void TDxDisplayHandler::Restore() {
  TPlatformData& d = *data_;
  // A nested call marks the device broken and leaves, so that recovery is asked for again after
  // the outer one ends.
  if (d.in_restore) {
    MarkDirectXBroken();
    host_.Sleep(50);
    return;
  }
  FlagGuard guard(d.in_restore);
  if (host_.WasDeactivatedInFullScreen()) {
    host_.Sleep(100);
    return;
  }
  // Done before the checks that may return early, so assets can stay released over several calls
  // until one of them succeeds.
  host_.ReleaseAllAssets();
  // Copied because SetDisplay overwrites surface_rect while it works.
  const int32_t w = RectWidth(d.surface_rect);
  const int32_t h = RectHeight(d.surface_rect);
  // Exhausted memory needs a new device in low-memory mode, even if the old one still answers.
  if (!d.direct_draw || d.out_of_video_memory_noticed) {
    TraceLog("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()");
    SetDisplay(w, h, d.full_screen, true, true, false);
    return;
  }
  DxResult r = d.direct_draw->TestCooperativeLevel();
  if (DxFailed(r)) {
    // Waits for the device to become available, in steps of 100. If it stays lost, the fifth pass
    // sees tries at 4 and returns, leaving the rest to a later call. A wrong mode breaks out at
    // once, since waiting cannot cure surfaces made for another mode.
    for (int tries = 0;;) {
      if (r == DDERR_WRONGMODE) break;
      if (!host_.IsWindowActive()) return;
      host_.Sleep(100);
      // Another program holds exclusive mode, so asking for it here would be useless.
      if (r == DDERR_EXCLUSIVEMODEALREADYSET) return;
      if (r == DDERR_NOEXCLUSIVEMODE)
        r = d.direct_draw->SetCooperativeLevel(system_->GetWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
      if (tries > 3) return;
      ++tries;
      if (DxFailed(r)) continue;
      if (r != DD_OK) TraceDxResult(r, kUnitDisplayHandler, 60);
      TraceLog("Restore: Test Cooperative level failed. Calling SetDisplay");
      break;
    }
    SetDisplay(w, h, d.full_screen, true, false, false);
    return;
  }
  // The device answers, but it was lost again before it had worked for long, so it is rebuilt from
  // the start. An inactive window only renews the broken mark.
  if (d.working_count < 3) {
    if (!host_.IsWindowActive()) {
      MarkDirectXBroken();
      return;
    }
    TraceLog("TPlatformData::Restore: Working count too small (%d). Calling SetDisplay()",
             static_cast<int>(d.working_count));
    SetDisplay(w, h, d.full_screen, true, false, false);
    return;
  }
  // Starts a new trial: another loss before the count is back at 3 leads to a full rebuild. The
  // broken flag must go before RestoreAssets, which does nothing while it is set.
  d.working_count = 0;
  d.directx_broken = false;
  SetConfig("dxbroken", "0");
  // This gives the surfaces their memory back but not their contents, so assets and cursor images
  // have to be loaded into them again.
  r = d.direct_draw->RestoreAllSurfaces();
  if (DxSucceeded(r)) {
    RestoreAssets();
    host_.ReapplyCursorImages();
    host_.InvalidateWindows();
    return;
  }
  if (r == DDERR_WRONGMODE) {
    TraceLog("Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.");
  } else {
    TraceLog("RestoreAllSurfaces failed!\n");
    TraceDxResult(r, kUnitDisplayHandler, 61);
  }
  // Forced, because size and mode are unchanged and SetDisplayOnce would otherwise take the
  // display as already set.
  SetDisplay(w, h, d.full_screen, true, false, false);
}

void TDxDisplayHandler::RestoreAssets() {
  if (!IsDeviceValid()) {
    TraceLog("RestoreAssets: DX broken");
    return;
  }
  host_.RestoreAllAssets();
  host_.RunRestoreTasks();
  host_.InvalidateWindows();
}

// More than a query: a missing DirectDraw object, primary surface or device marks DirectX broken,
// which also renews the time the throttles measure from.
bool TDxDisplayHandler::IsDeviceValid() {
  if (data_->directx_broken) return false;
  if (data_->direct_draw && data_->primary && data_->device) return true;
  MarkDirectXBroken();
  return false;
}

void TDxDisplayHandler::MarkDirectXBroken() {
  data_->last_broken_time = GetEngineTime();
  // Lets the throttles tell a first failure from one at a last_broken_time that was never set.
  data_->ever_marked_broken = true;
  data_->directx_broken = true;
  SetConfig("dxbroken", "1");
}

// Marked at 1000, a call at 1250 is ignored and one at 1251 marks again. Ignored calls leave
// last_broken_time alone, so a burst of failures does not keep pushing back the host window's
// retry.
void TDxDisplayHandler::MarkDirectXBrokenThrottled() {
  if (data_->ever_marked_broken && GetEngineTime() - data_->last_broken_time <= 250) return;
  MarkDirectXBroken();
}

void TDxDisplayHandler::OutOfVideoMemory() {
  TPlatformData& d = *data_;
  // Acts once, as low_memory_video is not cleared here afterwards. Without a primary surface there
  // is no display to reconfigure.
  if (d.low_memory_video || !d.primary) return;
  TraceLog("OutOfVideoMemory triggered!");
  d.low_memory_video = true;
  // The broken mark brings about a Restore, which sees the notice below and calls SetDisplay; that
  // shows the box and creates a 16-bit full-screen display.
  MarkDirectXBroken();
  d.out_of_video_memory_noticed = true;
  TXmlNode settings("Settings");
  settings.SetAttribute("LowMemoryVideo", "1");
  TString text = settings.ToString();
  // Written to a temporary file and renamed into place by the file layer.
  if (TFile* file = FileOpen(kDisplaySettingsFile, kFileWriteBinary)) {
    FileWrite(file, text.CStr(), static_cast<size_t>(text.Length()));
    FileClose(file);
  }
}

void TDxDisplayHandler::RefreshDesktopInfo() { data_->context->RefreshDesktopInfo(); }

// Full screen shows frames by flipping and a window by copying, so each asks for its own status.
// Only "still drawing" means not ready; other errors count as ready, so a lost surface cannot
// stall the caller.
bool TDxDisplayHandler::IsFrameReady() {
  if (!data_->back_buffer) return false;
  DxResult r = data_->full_screen ? data_->back_buffer->GetFlipStatus(DDGFS_ISFLIPDONE)
                                  : data_->back_buffer->GetBltStatus(DDGBS_ISBLTDONE);
  return r != DDERR_WASSTILLDRAWING;
}

// Sleeps between polls to give up the processor. Any answer but "still drawing" ends the wait,
// including an error such as a lost surface.
void TDxDisplayHandler::WaitForFlip() {
  if (!data_->primary) return;
  while (data_->primary->GetFlipStatus(DDGFS_ISFLIPDONE) == DDERR_WASSTILLDRAWING) host_.Sleep(1);
}

// [SECTION] Cursor and window

TPoint TDxDisplayHandler::UpdateMouse(int32_t x, int32_t y) { return data_->context->UpdateMouse(x, y, false); }

TPoint TDxDisplayHandler::GetMousePosition() { return data_->context->GetMousePosition(); }

void TDxDisplayHandler::EraseMouse() { data_->context->EraseMouse(); }

void TDxDisplayHandler::ResetMouse() { data_->context->ResetMouse(); }

void TDxDisplayHandler::ShowCursor(bool show) { data_->context->ShowCursor(show); }

void TDxDisplayHandler::UpdateSystemCursor(bool show) { data_->context->UseSystemCursor(show); }

bool TDxDisplayHandler::SetCursorImage(const std::shared_ptr<TTexture>& texture, int32_t hot_x, int32_t hot_y,
                                       bool alpha_image) {
  return data_->context->SetCursorImage(texture, hot_x, hot_y, alpha_image);
}

void TDxDisplayHandler::UpdateDisplayRect() { data_->context->UpdateDisplayRect(); }

TPoint TDxDisplayHandler::GetWindowOrigin() { return data_->context->GetWindowOrigin(); }

void TDxDisplayHandler::SetVSync(bool on) { data_->context->SetVSync(on); }

// Brings the surface GDI draws on to the screen, so that windows and boxes are visible over a
// flipping full-screen display. Does nothing before DirectDraw exists.
void TDxDisplayHandler::FlipToGdi() {
  if (data_->direct_draw) ReportDxError(data_->direct_draw->FlipToGDISurface(), kUnitDisplayHandler, 70);
}
