// The drawing back end of TDxDisplayHandler: frames, 2D and 3D device
// state, transforms and the perspective, the 2D projection, viewports and
// clipping, blend modes and texture stages, vertex lists, rectangle fills,
// drawing into textures and the texel-offset calibration.
//
// [SECTION] Frames
// [SECTION] Device state
// [SECTION] Viewports and projections
// [SECTION] Blend modes and stages
// [SECTION] Vertex lists and fills
// [SECTION] Render targets
// [SECTION] Options and calibration
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/color.h"
#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/platform/dx_pixel_format.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/dx_trace.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_data.h"

namespace {

// Elements keep their row and column on the way across, with no transpose, so TMat4 and DxMatrix
// must share one layout convention. FromDx relies on the same rule in the other direction.
DxMatrix ToDx(const TMat4& m) {
  DxMatrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.At(r, c);
  return out;
}

TMat4 FromDx(const DxMatrix& m) {
  TMat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.At(r, c) = m.m[r][c];
  return out;
}

// The scratch array of de-indexed draws: it lives on between draws and only
// grows.
std::vector<uint8_t>& DeindexScratch() {
  // One array serves every caller, so its contents hold only until the next de-indexed draw
  // overwrites them.
  static std::vector<uint8_t> scratch;
  return scratch;
}

// Scales one colour channel straight into its place in a packed pixel by multiplying the mask
// itself. For mask 0xF800 and value 0.5 the product is 0x7C00, and the final AND drops the bits
// below the channel, giving 0x7800. An absent channel has mask 0 and yields 0. The multiplication
// is done in double because that holds any 32-bit mask exactly.
uint32_t FillChannel(uint32_t mask, float value) {
  // Clamped first, so that the product fits the mask's range.
  if (!(value > 0.0f)) return 0;
  if (value > 1.0f) value = 1.0f;
  return static_cast<uint32_t>(static_cast<double>(mask) * value) & mask;
}

}  // namespace

// [SECTION] Frames

bool TDxDisplayHandler::BeginDraw(bool preserve) {
  TPlatformData& d = *data_;
  if (!d.device || d.directx_broken || !d.primary || !d.back_buffer) return false;
  // A lost primary surface marks DirectX broken only while the window is in the foreground. In the
  // background the frame is just refused and the state is left alone.
  if (d.primary->IsLost() != DD_OK) {
    if (host_.IsForegroundWindow()) MarkDirectXBroken();
    return false;
  }
  if (d.back_buffer->IsLost() != DD_OK) return false;
  DxResult r = d.primary->GetFlipStatus(DDGFS_ISFLIPDONE);
  // A pending flip refuses the frame instead of waiting for it. Code that needs the frame at once
  // calls WaitForFlip first, as BeginRenderTarget does.
  if (r == DDERR_WASSTILLDRAWING) return false;
  ReportDxError(r, kUnitDisplayHandler, 100);
  if (preserve && !d.context->PrepareBackBuffer()) {
    MarkDirectXBroken();
    return false;
  }
  r = d.device->BeginScene();
  if (r == DDERR_SURFACELOST) {
    TraceLog("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene");
    // If a restore is already running, calling Restore again would nest, so the loss is treated as
    // final here.
    if (d.in_restore) {
      MarkDirectXBroken();
      return false;
    }
    Restore();
    // Restore can leave the handler broken or without a device, so both are checked again before
    // the single retry of BeginScene.
    if (d.directx_broken || !d.device) {
      d.in_scene = false;
      return false;
    }
    r = d.device->BeginScene();
    if (DxFailed(r)) {
      ReportDxError(r, kUnitDisplayHandler, 101);
      MarkDirectXBroken();
      d.in_scene = false;
      return false;
    }
  } else if (DxFailed(r)) {
    ReportDxError(r, kUnitDisplayHandler, 102);
    d.in_scene = false;
    return false;
  }
  ++d.working_count;
  // Direct3D limits a clear to the current viewport, so the viewport is opened to the whole
  // surface before the depth clear. With the drawing viewport left in place, depth values outside
  // it would survive from the previous frame.
  SetDeviceViewport(d.surface_rect);
  d.context->ClearDepth();
  // The viewport itself: the clip rectangle reaches the device again at the
  // next SetClipRect or SetViewport.
  SetDeviceViewport(d.viewport);
  d.in_scene = true;
  return true;
}

// Closes the scene and, if asked, shows the picture. With present false the finished picture stays
// in the back buffer, which is what EndRenderTarget needs for its copy into the texture.
void TDxDisplayHandler::EndDraw(bool present) {
  TPlatformData& d = *data_;
  if (!d.in_scene) return;
  // Cleared before anything can fail, so that no error path below leaves the frame marked as open.
  d.in_scene = false;
  // A device that has vanished during the frame is handled like a scene that is not open: both
  // mark DirectX broken.
  DxResult r = d.device ? d.device->EndScene() : D3DERR_SCENE_NOT_IN_SCENE;
  if (r == D3DERR_SCENE_NOT_IN_SCENE) {
    MarkDirectXBroken();
    return;
  }
  if (DxFailed(r)) {
    ReportDxError(r, kUnitDisplayHandler, 110);
    return;
  }
  if (!present || host_.IsWindowManagerSuspended()) return;
  r = d.context->Present();
  if (r == DDERR_SURFACELOST) {
    TraceLog("TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene");
    Restore();
  } else if (DxFailed(r)) {
    ReportDxError(r, kUnitDisplayHandler, 111);
    TraceLog("TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene");
    Restore();
  }
}

// A read waits for the drawing: one pixel of the back buffer is read.
void TDxDisplayHandler::FinishDrawing() {
  TPlatformData& d = *data_;
  // Does nothing inside an open scene, so it has to be called after EndDraw.
  if (d.in_scene || !d.back_buffer) return;
  DxRect pixel{0, 0, 1, 1};
  DxSurfaceDesc desc;
  if (DxSucceeded(d.back_buffer->Lock(&pixel, &desc, DDLOCK_WAIT | DDLOCK_READONLY))) d.back_buffer->Unlock(&pixel);
}

// [SECTION] Device state

bool TDxDisplayHandler::Begin2d() {
  SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 0, 120);
  SetRenderState(D3DRENDERSTATE_CLIPPING, 0, 121);
  SetTextureAddressMode(3, 3);
  SetBlendMode(kBlendAlpha);
  SetTextureFilter(1);
  SetZEnable(false);
  SetZWrite(false);
  SetCullMode(1);
  SetWorldTransform(TMat4());
  SetViewTransform(TMat4());
  data_->projection_stale = true;
  return true;
}

void TDxDisplayHandler::End2d() {
  // Goes through the renderer and not this class's own SetTexture, so the renderer's notion of the
  // current texture changes along with the device's.
  if (renderer_) renderer_->SetTexture(nullptr);
  SetWorldTransform(TMat4());
  SetViewTransform(TMat4());
}

// Sets up the 3D counterpart of Begin2d, but leaves the transforms alone: the caller supplies
// world, view and perspective itself.
bool TDxDisplayHandler::Begin3d() {
  SetRenderState(D3DRENDERSTATE_SPECULARENABLE, data_->no_specular_gouraud ? 0 : 1, 122);
  SetRenderState(D3DRENDERSTATE_CLIPPING, 1, 123);
  SetZEnable(true);
  SetZWrite(true);
  SetBlendMode(kBlendAlpha);
  SetTextureFilter(1);
  SetTextureAddressMode(1, 1);
  SetCullMode(3);
  return true;
}

void TDxDisplayHandler::SetCullMode(int32_t mode) {
  // Mode 2 culls clockwise faces and mode 3 counter-clockwise ones; any other value, including the
  // 1 used by Begin2d, turns culling off.
  uint32_t cull = mode == 2 ? D3DCULL_CW : mode == 3 ? D3DCULL_CCW : D3DCULL_NONE;
  SetRenderState(D3DRENDERSTATE_CULLMODE, cull, 124);
}

void TDxDisplayHandler::SetZWrite(bool on) {
  data_->depth_write = on;
  SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, on ? 1 : 0, 125);
}

void TDxDisplayHandler::SetZEnable(bool on) {
  data_->depth_test = on;
  SetRenderState(D3DRENDERSTATE_ZENABLE, on ? 1 : 0, 126);
}

void TDxDisplayHandler::SetTextureFilter(int32_t filter) {
  // Values other than 0 (point) and 1 (linear) are ignored and leave the current filter in force.
  if (filter != 0 && filter != 1) return;
  SetStageState(D3DTSS_MAGFILTER, filter == 0 ? D3DTFG_POINT : D3DTFG_LINEAR, 127);
  SetStageState(D3DTSS_MINFILTER, filter == 0 ? D3DTFN_POINT : D3DTFN_LINEAR, 128);
}

void TDxDisplayHandler::SetTextureAddressMode(int32_t u_mode, int32_t v_mode) {
  auto address = [](int32_t m) {
    return m == 1 ? D3DTADDRESS_WRAP : m == 2 ? D3DTADDRESS_MIRROR : D3DTADDRESS_CLAMP;
  };
  SetStageState(D3DTSS_ADDRESSU, address(u_mode), 129);
  SetStageState(D3DTSS_ADDRESSV, address(v_mode), 130);
}

void TDxDisplayHandler::SetShadeMode(int32_t mode) {
  SetRenderState(D3DRENDERSTATE_SHADEMODE, mode == 2 ? D3DSHADE_GOURAUD : D3DSHADE_FLAT, 131);
}

void TDxDisplayHandler::SetWorldTransform(const TMat4& matrix) {
  if (data_->device)
    ReportDxError(data_->device->SetTransform(D3DTRANSFORMSTATE_WORLD, ToDx(matrix)), kUnitDisplayHandler, 132);
}

void TDxDisplayHandler::SetViewTransform(const TMat4& matrix) {
  if (data_->device)
    ReportDxError(data_->device->SetTransform(D3DTRANSFORMSTATE_VIEW, ToDx(matrix)), kUnitDisplayHandler, 133);
}

// Asks the device instead of a stored copy. With no device, or when the query fails, the caller
// still gets a defined matrix, the default TMat4.
void TDxDisplayHandler::GetViewTransform(TMat4* matrix) {
  if (!matrix) return;
  DxMatrix m;
  if (data_->device && DxSucceeded(data_->device->GetTransform(D3DTRANSFORMSTATE_VIEW, &m))) {
    *matrix = FromDx(m);
  } else {
    *matrix = TMat4();
  }
}

void TDxDisplayHandler::SetProjectionTransform(const TMat4& matrix) {
  // The copy is kept even without a device, so the stored projection reflects the last request and
  // not necessarily what the device holds.
  data_->projection = matrix;
  if (data_->device)
    ReportDxError(data_->device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, ToDx(matrix)), kUnitDisplayHandler,
                  134);
}

void TDxDisplayHandler::SetAmbientLight(const TVec4& color) {
  SetRenderState(D3DRENDERSTATE_AMBIENT, TColor(color).Get(), 135);
}

void TDxDisplayHandler::SetMaterial(const DxMaterial& material) {
  if (data_->device) ReportDxError(data_->device->SetMaterial(material), kUnitDisplayHandler, 136);
}

// [SECTION] Viewports and projections

void TDxDisplayHandler::SetPerspective(float near_plane, float far_plane, float fov, float aspect) {
  TPlatformData& d = *data_;
  if (!d.device) return;
  // The planes are stored before the empty-view test, so they are updated even when the projection
  // is not.
  d.near_plane = near_plane;
  d.far_plane = far_plane;
  const TRect& vp = d.viewport;
  TRect visible = IntersectRects(IntersectRects(vp, d.surface_rect), d.clip_rect);
  // An empty view has no picture to share: the projection stays as it was.
  if (IsRectEmpty(visible) || IsRectEmpty(vp)) return;
  // Aspect here means height divided by width, and 0 asks for the visible area's own: 800 by 600
  // gives 0.75.
  if (aspect == 0.0f) aspect = static_cast<float>(RectHeight(visible)) / static_cast<float>(RectWidth(visible));
  const float share = static_cast<float>(RectHeight(visible)) / static_cast<float>(RectHeight(vp));
  // The half-angle is scaled through its tangent because the height on screen is proportional to
  // the tangent, not to the angle. With a field of view of 90 degrees and half of the height
  // visible, tan 45 is 1, the share makes it 0.5, and the new angle is about 53.1 degrees rather
  // than 45.
  if (share != 1.0f) fov = 2.0f * std::atan(std::tan(fov / 2.0f) * share);
  // The sum of both edge shifts divided by the full size is the displacement of the centre in
  // half-view units. If a viewport from 0 to 800 is clipped to 400 to 800, the sum is 400 + 0 and
  // the offset 0.5: the centre moved 200 pixels, half of the 400-pixel half width.
  TVec2 offset(static_cast<float>((visible.left - vp.left) + (visible.right - vp.right)) / RectWidth(vp),
               static_cast<float>((visible.top - vp.top) + (visible.bottom - vp.bottom)) / RectHeight(vp));
  TMat4 projection;
  projection.Perspective(near_plane, far_plane, fov, aspect, offset);
  SetProjectionTransform(projection);
}

// Clamps a rectangle to the surface, scales it for an embedded host and sends it to the device,
// unless the device already has it. It does not touch d.viewport, so callers can narrow the
// device's viewport for a moment, as BeginDraw and ClearRect do, and put it back afterwards.
bool TDxDisplayHandler::SetDeviceViewport(const TRect& rect) {
  TPlatformData& d = *data_;
  if (!d.device) return false;
  const bool embedded = host_.IsEmbedded();
  const ViewportInputs inputs{rect, d.surface_rect, embedded, embedded ? host_.GetViewportScale() : 1.0f};
  // First shortcut: the same inputs as last time need no arithmetic. The inputs therefore have to
  // include everything the calculation below reads, the surface rectangle and the host scale
  // included.
  if (viewport_current_ && inputs == viewport_inputs_) return true;
  const int32_t sw = RectWidth(d.surface_rect);
  const int32_t sh = RectHeight(d.surface_rect);
  int32_t left = std::max(rect.left, 0);
  int32_t top = std::max(rect.top, 0);
  int32_t right = std::max(rect.right, left);
  int32_t bottom = std::max(rect.bottom, top);
  // The origin is held inside the surface so that the size never turns negative. On an 800-pixel
  // surface, a rectangle from 900 to 950 gets left 799 and width 800 - 799 = 1.
  left = std::min(left, sw - 1);
  top = std::min(top, sh - 1);
  // Needed for a surface of zero width or height, where the limit above is -1.
  left = std::max(left, 0);
  top = std::max(top, 0);
  int64_t width = std::max<int64_t>(0, std::min(sw, right) - left);
  int64_t height = std::max<int64_t>(0, std::min(sh, bottom) - top);
  int64_t x = left;
  int64_t y = top;
  if (embedded) {
    const float s = inputs.scale;
    auto scaled = [s](int64_t v) { return static_cast<int64_t>(static_cast<double>(v) * s + 0.5); };
    x = scaled(x);
    y = scaled(y);
    width = scaled(width);
    height = scaled(height);
    if (s != 0.0f) {
      const int64_t dw = static_cast<int64_t>(static_cast<double>(sw) * s + 0.5);
      const int64_t dh = static_cast<int64_t>(static_cast<double>(sh) * s + 0.5);
      // Origin and size are rounded separately, so their sum can pass the scaled surface by a
      // pixel. With surface width 4, scale 0.5, x 1 and width 3, x becomes 1 and the width 2, but
      // the scaled surface is only 2 wide, so the width is cut to 1.
      if (x + width > dw) width = std::max<int64_t>(0, dw - x);
      if (y + height > dh) height = std::max<int64_t>(0, dh - y);
    }
  }
  DxViewport vp{static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(width),
                static_cast<uint32_t>(height), 0.0f, 1.0f};
  // Second shortcut: different inputs can lead to the same device viewport. On an 800 by 600
  // surface, rectangles 800 and 900 wide both clamp to 800. Only the inputs are updated, so that
  // the first shortcut works next time.
  if (viewport_current_ && vp == device_viewport_) {
    viewport_inputs_ = inputs;
    return true;
  }
  // A failed call clears viewport_current_, which disables both shortcuts and makes the next call
  // go to the device again.
  viewport_current_ = DxSucceeded(ReportDxError(d.device->SetViewport(vp), kUnitDisplayHandler, 140));
  if (viewport_current_) {
    device_viewport_ = vp;
    viewport_inputs_ = inputs;
  }
  return viewport_current_;
}

bool TDxDisplayHandler::ApplyViewport() {
  return SetDeviceViewport(IntersectRects(data_->viewport, data_->clip_rect));
}

void TDxDisplayHandler::SetViewport(const TRect& rect) {
  TPlatformData& d = *data_;
  if (!d.device) return;
  // The 2D projection depends on the viewport's origin and visible size, so it has to be rebuilt
  // at the next 2D draw.
  d.projection_stale = true;
  const TRect old = d.viewport;
  // The new rectangle is stored first because ApplyViewport reads it from there; a failure puts
  // the old one back.
  d.viewport = rect;
  if (!ApplyViewport()) {
    TraceLog("Bad viewport: %d, %d, %d, %d", rect.left, rect.top, rect.right, rect.bottom);
    d.viewport = old;
  }
}

void TDxDisplayHandler::PushViewport(const TRect& rect) {
  // The old viewport is saved whether or not SetViewport accepts the new one, so each push needs
  // its pop in either case.
  data_->viewport_stack.push_back(data_->viewport);
  SetViewport(rect);
}

void TDxDisplayHandler::PopViewport() {
  TPlatformData& d = *data_;
  if (d.viewport_stack.empty()) {
    TraceLog("PopViewport called without a matching PushViewport");
    return;
  }
  d.viewport = d.viewport_stack.back();
  d.viewport_stack.pop_back();
  SetDeviceViewport(d.viewport);
  d.projection_stale = true;
}

void TDxDisplayHandler::SetClipRect(const TRect& rect) {
  data_->clip_rect = rect;
  // Clipping changes the visible area from which the 2D projection is built, so the projection
  // goes stale here as it does in SetViewport.
  data_->projection_stale = true;
  ApplyViewport();
}

// Returns the Direct3D vertex format for a vertex kind, after bringing the lighting state and, in
// 2D, a stale projection up to date. Doing this at draw time means that several viewport and clip
// changes in a row cost one projection.
uint32_t TDxDisplayHandler::SelectVertexFormatAndState(int32_t kind) {
  TPlatformData& d = *data_;
  const bool lit = kind != 1 && kind != 2 && kind != kVertexKindTransformed;
  const int32_t lighting = lit ? 1 : 0;
  // lighting_ remembers what the device was last told. A failed change stores -1, which matches
  // neither state, so the next draw tries again.
  if (lighting_ != lighting) lighting_ = SetRenderState(D3DRENDERSTATE_LIGHTING, lighting, 141) ? lighting : -1;
  // Transformed vertices are already in screen space and bypass the projection. Outside 2D the
  // flag stays set, so a 3D projection is not overwritten and the 2D one is built at the next
  // suitable draw.
  if (kind != kVertexKindTransformed && d.projection_stale && renderer_ && renderer_->IsIn2d()) {
    const TRect& vp = d.viewport;
    const TRect visible = IntersectRects(IntersectRects(vp, d.surface_rect), d.clip_rect);
    // Nothing is visible through an empty view: the old projection stays.
    if (!IsRectEmpty(visible)) {
      // Keeps coordinates relative to the viewport's corner although the device viewport starts at
      // the clip rectangle. With the viewport's left at 100 and the clip from 150 to 300, dx is 50
      // and the projection spans 50 to 200, so a point at x 50 lands on the first visible pixel
      // column.
      const float dx = static_cast<float>(std::max(0, d.clip_rect.left - vp.left));
      const float dy = static_cast<float>(std::max(0, d.clip_rect.top - vp.top));
      const float t = d.texel_offset;
      TMat4 ortho;
      // Bottom is passed before top, which makes y grow downwards. Subtracting the texel offset
      // from all four edges shifts the picture without changing its size.
      ortho.OrthoOffCenter(dx - t, dx + static_cast<float>(RectWidth(visible)) - t,
                           dy + static_cast<float>(RectHeight(visible)) - t, dy - t, 0.0f, 1.0f);
      SetProjectionTransform(ortho);
      d.projection_stale = false;
    }
  }
  if (kind == 1 || kind == 2) return D3DFVF_LVERTEX;
  if (kind == kVertexKindTransformed) return D3DFVF_TLVERTEX;
  return D3DFVF_VERTEX;
}

// [SECTION] Blend modes and stages

void TDxDisplayHandler::SetBlendMode(int32_t mode) {
  // Remembered because SetTexture has to redo the stages for the current mode whenever the binding
  // changes.
  data_->blend_mode = mode;
  const bool alpha_target = IsAlphaRenderTarget();
  uint32_t source = 0;
  uint32_t dest = 0;
  bool blend = true;
  switch (mode) {
    case kBlendAlpha:
      source = D3DBLEND_SRCALPHA;
      // On an alpha target the colour channels carry coverage, and the stages fix the source alpha
      // at one. With a destination factor of one, coverage adds up: 0.25 over 0.5 gives 0.75.
      dest = alpha_target ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
      break;
    case kBlendOpaque:
      blend = false;
      break;
    case kBlendAdditive:
      source = D3DBLEND_SRCALPHA;
      dest = D3DBLEND_ONE;
      break;
    case kBlendSubtract:
      if (alpha_target) {
        source = data_->new_subtractive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA;
        dest = data_->new_subtractive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
      } else {
        // Computes destination times (1 - source) per channel: a destination of 0.8 under a source
        // of 0.25 becomes 0.8 * 0.75 = 0.6.
        source = D3DBLEND_ZERO;
        dest = D3DBLEND_INVSRCCOLOR;
      }
      break;
    case kBlendMultiply:
      source = D3DBLEND_ZERO;
      dest = D3DBLEND_SRCCOLOR;
      break;
    default:
      // An unlisted mode leaves the device's blend factors and enable flag as they were, but the
      // texture stages are still set for it.
      SetBlendStages(mode);
      return;
  }
  // Opaque drawing switches blending off, so the factors need not be sent.
  if (blend) {
    SetRenderState(D3DRENDERSTATE_SRCBLEND, source, 150);
    SetRenderState(D3DRENDERSTATE_DESTBLEND, dest, 151);
  }
  SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, blend ? 1 : 0, 152);
  SetBlendStages(mode);
}

// Chooses how texture, vertex colour and the constant factor combine into the colour and alpha
// that the blend factors then use. The result depends on the mode, on whether a texture is bound,
// on the target and on two options, so it runs from both SetBlendMode and SetTexture.
void TDxDisplayHandler::SetBlendStages(int32_t mode) {
  const TPlatformData& d = *data_;
  const bool textured = d.bound_texture != nullptr;
  const StageInputs inputs = StageInputsFor(mode);
  bool ok = true;
  // With all bits set, the texture factor reads as one in every channel; the branches below use it
  // as the constant for full coverage and full alpha.
  ok &= SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF, 160);
  if (IsAlphaRenderTarget()) {
    if (mode == kBlendSubtract && d.new_subtractive) {
      ok &= SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, 161);
      // Full coverage, scaled by the vertex alpha under the new render
      // blend as every other draw is. Set here: left from the draw before,
      // the operation made the coverage depend on whether a texture was
      // bound before or after the blend mode was set.
      if (d.new_render_blend) {
        ok &= SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, 177);
        ok &= SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, 178);
      }
    } else if (textured) {
      // Alpha replicate copies the alpha into red, green and blue, since the back buffer's colour
      // channels serve as storage for alpha here. CopyBackBufferAlphaToTexture later reads it back
      // from one of them.
      ok &= SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, 162);
      if (d.new_render_blend) {
        ok &= SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, 163);
        ok &= SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, 164);
      }
    } else {
      ok &= SetStageState(D3DTSS_COLORARG1, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, 165);
      if (d.new_render_blend) ok &= SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, 166);
    }
    // Without the new render blend, the first argument is taken alone, so a textured draw
    // contributes its texture alpha and the vertex alpha has no part in it.
    if (!d.new_render_blend) ok &= SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, 167);
    ok &= SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR, 168);
    ok &= SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, 169);
    stage_inputs_ = inputs;
    // If any single state failed, the stages count as unknown, and SetTexture will not take its
    // shortcut until a complete pass succeeds.
    stages_current_ = ok;
    return;
  }
  ok &= SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, 170);
  if (d.new_render_blend) ok &= SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, 171);
  ok &= SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, 172);
  // These modes take alpha from the constant factor, so neither the texture's nor the vertex's
  // alpha has any influence. The other modes multiply the texture alpha with the second argument.
  if (mode == kBlendOpaque || (mode == kBlendSubtract && d.new_subtractive)) {
    ok &= SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR, 173);
    ok &= SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, 174);
  } else {
    ok &= SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, 175);
    ok &= SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, 176);
  }
  stage_inputs_ = inputs;
  stages_current_ = ok;
}

// Gathers everything that SetBlendStages branches on. A new condition there must be added here
// too, or SetTexture would consider outdated stages current and skip the update.
TDxDisplayHandler::StageInputs TDxDisplayHandler::StageInputsFor(int32_t mode) const {
  const TPlatformData& d = *data_;
  return StageInputs{mode, d.bound_texture != nullptr, IsAlphaRenderTarget(), d.new_subtractive, d.new_render_blend};
}

void TDxDisplayHandler::SetTexture(const std::shared_ptr<TTexture>& texture) {
  TPlatformData& d = *data_;
  // Looking up the texture's DirectX data is skipped while the same texture is set repeatedly. A
  // null texture always takes the full path, which resets the memo.
  if (!texture || texture.get() != memo_texture_) {
    TTextureData* data = DataOf(texture.get());
    memo_texture_ = texture.get();
    memo_dx_ = data ? data->AsDxData() : nullptr;
  }
  TDxTextureData* dx = memo_dx_;
  // The surface is fetched anew on each call, even for a remembered texture, so a texture that has
  // meanwhile been given another surface is bound again.
  const IDxSurface* wanted = dx ? dx->Surface().get() : nullptr;
  // The call is skipped only if the last binding and the last stage setup both succeeded, the
  // surface is the same and nothing that shapes the stages has changed. The last test catches an
  // option or render target that changed under an unchanged texture.
  if (texture_current_ && stages_current_ && wanted == d.bound_texture.get() && d.device &&
      stage_inputs_ == StageInputsFor(d.blend_mode))
    return;
  std::shared_ptr<IDxSurface> surface = dx ? dx->Surface() : nullptr;
  texture_current_ =
      d.device && DxSucceeded(ReportDxError(d.device->SetTexture(0, surface), kUnitDisplayHandler, 180));
  // Must precede SetBlendStages, which reads bound_texture to decide whether the draw is textured.
  d.bound_texture = surface;
  SetBlendStages(d.blend_mode);
}

// [SECTION] Vertex lists and fills

void TDxDisplayHandler::DrawVertices(int32_t primitive_type, const TVertexData& list) {
  TPlatformData& d = *data_;
  if (d.directx_broken || !d.device) return;
  if (!list.GetVertices() || list.GetCount() <= 0 || primitive_type < 1 || primitive_type > 6) {
    TraceLog("DrawVertices: nothing to draw (type %d, %d vertices)", primitive_type, list.GetCount());
    return;
  }
  const uint32_t fvf = SelectVertexFormat(list.GetKind());
  const uint32_t type = static_cast<uint32_t>(primitive_type);
  const uint32_t count = static_cast<uint32_t>(list.GetCount());
  static TCachedSetting broken_indexed_vertices("brokenindexedverts");
  if (broken_indexed_vertices.ToInt() != 0) {
    // Indices are 16 bits wide, so on this path a list is cut off after 65535 vertices.
    const uint32_t n = std::min<uint32_t>(count, 65535);
    std::vector<uint16_t>& indices = d.identity_indices;
    if (indices.size() < n) {
      // The identity table 0, 1, 2 and so on grows by doubling, so that slowly growing lists don't
      // rebuild it each time. For 100 vertices an empty table goes to 128 entries; for 40000 the
      // doubling reaches 65536 and is capped at 65535, whose last index, 65534, still fits.
      size_t capacity = std::max<size_t>(1, indices.size());
      while (capacity < n) capacity *= 2;
      capacity = std::min<size_t>(capacity, 65535);
      indices.assign(capacity, 0);
      for (size_t i = 0; i < capacity; ++i) indices[i] = static_cast<uint16_t>(i);
    }
    DrawIndexed(type, fvf, list.GetVertices(), n, indices.data(), n);
    return;
  }
  DxResult r = d.device->DrawPrimitive(type, fvf, list.GetVertices(), count, 0);
  // Lack of video memory has its own handling and does not mark DirectX broken, unlike every other
  // failure of this call.
  if (r == DDERR_OUTOFVIDEOMEMORY) {
    TraceLog("DrawVertices out of video memory");
    OutOfVideoMemory();
  } else if (DxFailed(r)) {
    ReportDxError(r, kUnitDisplayHandler, 190);
    MarkDirectXBroken();
  }
}

// Draws indexed vertices either directly or, with both indexing flags set, by writing them out in
// index order first: indices 0, 1, 2, 0, 2, 3 over four vertices become six vertices for a plain
// draw. The caller must have checked the device. The copy steps by kDxVertexSize whatever the
// format, so every format used here needs that size.
void TDxDisplayHandler::DrawIndexed(uint32_t type, uint32_t fvf, const void* vertices, uint32_t vertex_count,
                                    const uint16_t* indices, uint32_t index_count) {
  IDxDevice* device = data_->device.get();
  if (hardware_indexing_ && software_deindexing_) {
    std::vector<uint8_t>& scratch = DeindexScratch();
    if (scratch.size() < static_cast<size_t>(index_count) * kDxVertexSize)
      scratch.resize(static_cast<size_t>(index_count) * kDxVertexSize);
    const auto* source = static_cast<const uint8_t*>(vertices);
    for (uint32_t i = 0; i < index_count; ++i) {
      // An index beyond the list is held to the last vertex, so the copy stays inside the source.
      // This needs vertex_count to be at least 1, because the subtraction is unsigned.
      uint32_t k = std::min<uint32_t>(indices[i], vertex_count - 1);
      std::memcpy(scratch.data() + static_cast<size_t>(i) * kDxVertexSize,
                  source + static_cast<size_t>(k) * kDxVertexSize, kDxVertexSize);
    }
    ReportDxError(device->DrawPrimitive(type, fvf, scratch.data(), index_count, 0), kUnitDisplayHandler, 191);
    return;
  }
  ReportDxError(device->DrawIndexedPrimitive(type, fvf, vertices, vertex_count, indices, index_count, 0),
                kUnitDisplayHandler, 192);
}

// Fills by one of two routes. During a frame without a target, the rectangle is drawn as an
// untextured quad, so it blends and obeys the viewport. Otherwise the surface, either the target's
// or the back buffer, gets a colour-fill Blt, which writes the packed colour, alpha included,
// without blending.
void TDxDisplayHandler::FillRect(const TRect& rect, const TVec4& color, const std::shared_ptr<TTexture>& target) {
  TPlatformData& d = *data_;
  if (!target && renderer_ && renderer_->IsDrawing()) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const bool was_2d = renderer_->IsIn2d();
    const bool was_3d = renderer_->IsIn3d();
    // 3D has to end before 2D begins, and the two are undone in reverse order below, so the caller
    // gets back the mode it was in.
    if (was_3d) renderer_->End3d();
    if (!was_2d) renderer_->Begin2d();
    // The 2D projection has its origin at the viewport's corner, while the rectangle is in surface
    // coordinates. A left edge of 120 in a viewport starting at 100 is drawn at 20.
    const float l = static_cast<float>(rect.left - d.viewport.left);
    const float t = static_cast<float>(rect.top - d.viewport.top);
    const float r = static_cast<float>(rect.right - d.viewport.left);
    const float b = static_cast<float>(rect.bottom - d.viewport.top);
    TVec2 corners[4] = {TVec2(l, t), TVec2(r, t), TVec2(r, b), TVec2(l, b)};
    const TVec2 uv[2] = {TVec2(0, 0), TVec2(0, 0)};
    TVertex quad[4];
    BuildQuadVertices(TVec2(0, 0), quad, corners, uv, TMat3(), IsAlphaRenderTarget() ? color.w : 1.0f, color);
    std::shared_ptr<TTexture> saved = renderer_->GetTexture();
    renderer_->SetTexture(nullptr);
    SetBlendMode(kBlendAlpha);
    DrawVertices(6, TVertexData(quad, 4));
    renderer_->SetTexture(saved);
    if (!was_2d) renderer_->End2d();
    if (was_3d) renderer_->Begin3d();
    return;
  }
  std::shared_ptr<IDxSurface> surface;
  TRect bounds;
  if (target) {
    surface = SurfaceOf(target.get());
    DxSurfaceDesc desc;
    if (!surface || DxFailed(surface->GetSurfaceDesc(&desc))) return;
    // A texture target is limited by its own size only; the renderer's clip rectangle applies to
    // the back buffer alone.
    bounds = TRect{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
  } else {
    surface = d.back_buffer;
    if (!surface) return;
    bounds = IntersectRects(renderer_ ? renderer_->GetClipRect() : d.surface_rect, d.surface_rect);
  }
  TRect area = IntersectRects(rect, bounds);
  if (IsRectEmpty(area)) return;
  if (!target && host_.IsEmbedded()) {
    // Scaling comes after clipping, because rectangle and bounds are both in unscaled units. Edges
    // are scaled rather than sizes, so two rectangles that share an edge still meet: an edge at
    // 101 with scale 0.5 becomes 50 for both.
    const float s = host_.GetViewportScale();
    area = TRect{static_cast<int32_t>(area.left * s), static_cast<int32_t>(area.top * s),
                 static_cast<int32_t>(area.right * s), static_cast<int32_t>(area.bottom * s)};
  }
  DxSurfaceDesc desc;
  if (DxFailed(ReportDxError(surface->GetSurfaceDesc(&desc), kUnitDisplayHandler, 200))) return;
  const DxPixelFormat& f = desc.format;
  DxBltFx fx;
  // Channel masks do not overlap, so adding the parts is the same as combining their bits.
  fx.fill_color = FillChannel(f.r_mask, color.x) + FillChannel(f.g_mask, color.y) + FillChannel(f.b_mask, color.z) +
                  FillChannel(f.a_mask, color.w);
  DxRect dest{area.left, area.top, area.right, area.bottom};
  ReportDxError(surface->Blt(&dest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), kUnitDisplayHandler, 201);
}

// Sets an area to an opaque colour. In a normal frame the device's own clear does it; outside a
// frame or while drawing into a texture, FillRect takes over with alpha forced to 1.
void TDxDisplayHandler::ClearRect(const TRect& rect, const TVec4& color) {
  TPlatformData& d = *data_;
  if (!renderer_ || !renderer_->IsDrawing() || d.render_target_texture || !d.device) {
    FillRect(rect, TVec4(color.x, color.y, color.z, 1.0f), nullptr);
    return;
  }
  // The device clears its viewport: for the call, the rectangle's part of
  // the visible area.
  const TRect area = IntersectRects(rect, IntersectRects(d.viewport, d.clip_rect));
  if (IsRectEmpty(area) || !SetDeviceViewport(area)) return;
  const uint32_t opaque = TColor(TVec4(color.x, color.y, color.z, 1.0f)).Get();
  ReportDxError(d.device->Clear(0, nullptr, D3DCLEAR_TARGET, opaque, 1.0f, 0), kUnitDisplayHandler, 202);
  // Puts back the viewport narrowed for the clear; otherwise later draws would be confined to the
  // cleared rectangle.
  ApplyViewport();
}

// [SECTION] Render targets

bool TDxDisplayHandler::BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int32_t mode) {
  TPlatformData& d = *data_;
  if (!d.device || d.directx_broken) return false;
  std::shared_ptr<IDxSurface> surface = SurfaceOf(texture.get());
  TTextureData* tdata = DataOf(texture.get());
  if (!surface || !tdata) {
    MarkDirectXBroken();
    return false;
  }
  d.render_target_mode = mode;
  d.render_target_texture = texture;
  WaitForFlip();
  d.saved_viewport_scale = host_.GetViewportScale();
  // Texture pixels map one to one to back buffer pixels, so the host's scale is suspended until
  // EndRenderTarget or undo restores it.
  host_.SetViewportScale(1.0f);
  // Reverts the texture, viewport and scale for the failures after PushViewport, which would
  // otherwise leave an unmatched entry on the viewport stack.
  auto undo = [&] {
    d.render_target_texture.reset();
    PopViewport();
    host_.SetViewportScale(d.saved_viewport_scale);
  };
  const TRect area{0, 0, static_cast<int32_t>(tdata->image_width), static_cast<int32_t>(tdata->image_height)};
  PushViewport(area);
  d.render_target_area = area;
  host_.InvalidateWindows();
  if (mode == 2 || mode == 3) {
    DxSurfaceDesc sd;
    DxSurfaceDesc bd;
    DxResult r = surface->GetSurfaceDesc(&sd);
    if (DxSucceeded(r)) r = d.back_buffer ? d.back_buffer->GetSurfaceDesc(&bd) : DDERR_INVALIDOBJECT;
    if (DxSucceeded(r)) {
      // Texture and back buffer may differ in size, so only the area common to both is copied.
      DxRect copy{0, 0, static_cast<int32_t>(std::min(sd.width, bd.width)),
                  static_cast<int32_t>(std::min(sd.height, bd.height))};
      r = d.back_buffer->Blt(&copy, surface.get(), &copy, DDBLT_WAIT, nullptr);
    }
    ReportDxError(r, kUnitDisplayHandler, 210);
    if (DxFailed(r)) {
      TraceLog("BeginRenderTarget failed because of the above DX error.");
      undo();
      return false;
    }
  }
  if (mode == 4) FillRect(area, TVec4(0, 0, 0, 0), nullptr);
  // BeginDraw refuses a frame while a flip is pending, which would make the whole call fail.
  WaitForFlip();
  if (BeginDraw(false)) return true;
  undo();
  return false;
}

void TDxDisplayHandler::EndRenderTarget() {
  TPlatformData& d = *data_;
  // Done before the early return, so the saved scale comes back even when no texture is being
  // drawn into.
  host_.SetViewportScale(d.saved_viewport_scale);
  if (!d.render_target_texture) return;
  std::shared_ptr<TTexture> texture = d.render_target_texture;
  // The scene has to be closed before the copies below lock or blit the back buffer, and nothing
  // is presented because the picture belongs to the texture.
  EndDraw(false);
  PopViewport();
  d.render_target_area = d.surface_rect;
  std::shared_ptr<IDxSurface> surface = SurfaceOf(texture.get());
  TTextureData* tdata = DataOf(texture.get());
  DxSurfaceDesc bd;
  if (surface && tdata && d.back_buffer && DxSucceeded(d.back_buffer->GetSurfaceDesc(&bd))) {
    const TRect area{0, 0, static_cast<int32_t>(std::min(tdata->image_width, bd.width)),
                     static_cast<int32_t>(std::min(tdata->image_height, bd.height))};
    if (d.render_target_mode == 4) {
      CopyBackBufferAlphaToTexture(surface.get(), area);
    } else {
      // Starting with a failure code sends back buffers that are not 32 bits deep straight to the
      // pixel-by-pixel copy, which converts formats. A failed Blt ends up there too.
      DxResult r = DDERR_UNSUPPORTED;
      if (bd.format.rgb_bit_count == 32) {
        DxRect copy{area.left, area.top, area.right, area.bottom};
        r = ReportDxError(surface->Blt(&copy, d.back_buffer.get(), &copy, DDBLT_WAIT, nullptr), kUnitDisplayHandler,
                          220);
      }
      if (DxFailed(r)) CopyBackBufferToTexture(surface.get(), area);
      // A Blt also carries over whatever the back buffer holds in its alpha bits, so alpha is set
      // to full afterwards, except in mode 1.
      if (d.render_target_mode != 1) SetTextureAlphaOpaque(surface.get());
    }
  }
  d.render_target_texture.reset();
}

namespace {

// Visits each pixel of the area with the back buffer's area locked for
// reading and the texture's for writing: visit (back pixel, texture pixel).
template <typename Visit>
void ForEachAreaPixel(IDxSurface* back, IDxSurface* texture, const TRect& area, Visit visit) {
  // The area must lie within both surfaces, since the same rectangle locks each of them;
  // EndRenderTarget limits it to the smaller size.
  if (IsRectEmpty(area)) return;
  DxRect r{area.left, area.top, area.right, area.bottom};
  DxSurfaceDesc bd;
  DxSurfaceDesc td;
  if (DxFailed(ReportDxError(back->Lock(&r, &bd, DDLOCK_WAIT | DDLOCK_READONLY), kUnitDisplayHandler, 230))) return;
  if (DxFailed(ReportDxError(texture->Lock(&r, &td, DDLOCK_WAIT), kUnitDisplayHandler, 231))) {
    back->Unlock(&r);
    return;
  }
  const int bb = DxBytesPerPixel(bd.format);
  const int tb = DxBytesPerPixel(td.format);
  for (int32_t y = 0; y < RectHeight(area); ++y) {
    // Locking a rectangle yields the address of its top-left pixel, so y counts from 0 and not
    // from area.top. Each row starts from the pitch, because rows may be padded beyond their
    // pixels.
    const auto* s = static_cast<const uint8_t*>(bd.surface) + static_cast<size_t>(y) * bd.pitch;
    auto* t = static_cast<uint8_t*>(td.surface) + static_cast<size_t>(y) * td.pitch;
    for (int32_t x = 0; x < RectWidth(area); ++x, s += bb, t += tb) {
      DxWritePixel(t, tb, visit(DxReadPixel(s, bb), DxReadPixel(t, tb), s, bd.format, td.format));
    }
  }
  texture->Unlock(&r);
  back->Unlock(&r);
}

}  // namespace

void TDxDisplayHandler::CopyBackBufferToTexture(IDxSurface* texture, const TRect& area) {
  ForEachAreaPixel(data_->back_buffer.get(), texture, area,
                   [](uint32_t back, uint32_t, const uint8_t*, const DxPixelFormat& bf, const DxPixelFormat& tf) {
                     return DxPackPixel(tf, DxUnpackPixel(bf, back) | 0xFF000000u);
                   });
}

void TDxDisplayHandler::CopyBackBufferAlphaToTexture(IDxSurface* texture, const TRect& area) {
  // In this mode the stages wrote alpha into every colour channel.
  ForEachAreaPixel(data_->back_buffer.get(), texture, area,
                   [](uint32_t back, uint32_t pixel, const uint8_t* raw, const DxPixelFormat& bf,
                      const DxPixelFormat& tf) {
                     // Any colour channel would do, since all hold the same alpha: 32-bit pixels
                     // give their first byte directly, other formats the red channel after
                     // unpacking.
                     const uint32_t alpha =
                         bf.rgb_bit_count == 32 ? raw[0] : (DxUnpackPixel(bf, back) >> 16) & 0xFF;
                     // Keeps the texture's colour and replaces only its alpha: an unpacked
                     // 0xFF102030 with alpha 0x80 becomes 0x80102030.
                     return DxPackPixel(tf, (DxUnpackPixel(tf, pixel) & 0x00FFFFFFu) | (alpha << 24));
                   });
}

void TDxDisplayHandler::SetTextureAlphaOpaque(IDxSurface* texture) {
  DxSurfaceDesc td;
  if (DxFailed(ReportDxError(texture->Lock(nullptr, &td, DDLOCK_WAIT), kUnitDisplayHandler, 232))) return;
  const int tb = DxBytesPerPixel(td.format);
  // A format without alpha bits has nothing to set, but the surface still has to be unlocked
  // below.
  if (td.format.a_mask) {
    for (uint32_t y = 0; y < td.height; ++y) {
      auto* t = static_cast<uint8_t*>(td.surface) + static_cast<size_t>(y) * td.pitch;
      if (tb == 4) {
        auto* row = reinterpret_cast<uint32_t*>(t);
        for (uint32_t x = 0; x < td.width; ++x) row[x] |= td.format.a_mask;
        continue;
      }
      for (uint32_t x = 0; x < td.width; ++x, t += tb) DxWritePixel(t, tb, DxReadPixel(t, tb) | td.format.a_mask);
    }
  }
  texture->Unlock(nullptr);
}

// [SECTION] Options and calibration

void TDxDisplayHandler::SetOption(const TString& name, const TString& value) {
  const bool on = value.ToInt() > 0;
  if (name == "antialias") {
    data_->antialias = on;
    SetRenderState(D3DRENDERSTATE_ANTIALIAS, on ? D3DANTIALIAS_SORTINDEPENDENT : D3DANTIALIAS_NONE, 240);
  } else if (name == "hint_antialias") {
    data_->hint_antialias = on;
  } else if (name == "new_subtractive") {
    data_->new_subtractive = on;
  } else if (name == "new_render_blend") {
    data_->new_render_blend = on;
  }
}

TString TDxDisplayHandler::GetOption(const TString& name) const {
  const TPlatformData& d = *data_;
  auto flag = [](bool on) { return TString(on ? "1" : "0"); };
  if (name == "antialias") return flag(d.antialias);
  if (name == "hint_antialias") return flag(d.hint_antialias);
  if (name == "new_subtractive") return flag(d.new_subtractive);
  // Not a stored option but an answer derived from the display: a depth of 15 or 16 bits or the
  // low-memory flag yields "1".
  if (name == "16bitmode")
    return flag(d.low_memory_video || d.display_bit_depth == 15 || d.display_bit_depth == 16);
  return TString();
}

namespace {

// Where the calibration draws its i-th square.
TPoint CalibrationSpot(int i) {
  int x = 0;
  int y = 0;
  for (int k = 0; k < i; ++k) {
    x += 16;
    if (x > 784) {
      x = 0;
      y += 16;
    }
  }
  return TPoint{x, y};
}

// Alpha is masked out, so only the colour decides.
bool IsBlack(uint32_t argb) { return (argb & 0x00FFFFFFu) == 0; }

}  // namespace

// Finds by experiment the offset at which texels land exactly on pixels. A 16 by 16 white texture
// with two opposite corners black is drawn with ten offsets, and the first copy with both corners
// in the right place decides.
void TDxDisplayHandler::CalibrateTexelOffset() {
  TPlatformData& d = *data_;
  if (d.texel_offset_calibrated || !renderer_) return;
  // Set before the work starts, so the calibration runs once; only a failed BeginRenderTarget
  // clears it again and allows another attempt.
  d.texel_offset_calibrated = true;
  std::shared_ptr<TTexture> small = host_.CreateRenderTarget(16, 16, false);
  TTextureData* small_data = DataOf(small.get());
  if (!small_data) return;
  renderer_->FillRect(TRect{0, 0, 16, 16}, TVec4(1, 1, 1, 1), small);
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  if (small_data->Lock(&pixels, &pitch)) {
    pixels[0] &= 0xFF000000u;
    // The pitch counts pixels, not bytes, because it indexes a uint32_t array: this is the last
    // pixel of the last row.
    pixels[15 * pitch + 15] &= 0xFF000000u;
    small_data->Unlock();
  }
  std::shared_ptr<TTexture> large = host_.CreateRenderTarget(1024, 512, true);
  TTextureData* large_data = DataOf(large.get());
  if (large_data) {
    renderer_->FillRect(TRect{0, 0, 512, 512}, TVec4(1, 0, 0, 1), large);
    if (!renderer_->BeginRenderTarget(large, 0)) {
      d.texel_offset_calibrated = false;
      return;
    }
    renderer_->Begin2d();
    // Point sampling keeps the corner texels pure. Linear filtering would mix them with their
    // white neighbours, and the test for black would fail.
    renderer_->SetTextureFilter(0);
    // The surface may be larger than the 16-pixel image, and texture coordinates refer to the
    // surface: with a width of 32 the image ends at 0.5.
    const float su = small_data->surface_width ? 16.0f / static_cast<float>(small_data->surface_width) : 1.0f;
    const float sv = small_data->surface_height ? 16.0f / static_cast<float>(small_data->surface_height) : 1.0f;
    for (int i = 0; i < 10; ++i) {
      // The projection subtracts the offset, so each square needs its own.
      d.texel_offset = static_cast<float>(i) * 0.1f - 0.5f;
      d.projection_stale = true;
      const TPoint at = CalibrationSpot(i);
      // The square is placed by its top-left corner, where the test below
      // reads its corner texels.
      TVec2 corners[4] = {TVec2(0, 0), TVec2(16, 0), TVec2(16, 16), TVec2(0, 16)};
      const TVec2 uv[2] = {TVec2(0, 0), TVec2(su, sv)};
      TVertex quad[4];
      BuildQuadVertices(TVec2(static_cast<float>(at.x), static_cast<float>(at.y)), quad, corners, uv, TMat3(), 1.0f,
                        TVec4(1, 1, 1, 1));
      renderer_->SetTexture(small);
      renderer_->DrawVertices(6, TVertexData(quad, 4));
    }
    renderer_->SetTextureFilter(1);
    renderer_->End2d();
    renderer_->EndRenderTarget();
    bool found = false;
    if (large_data->Lock(&pixels, &pitch)) {
      for (int i = 0; i < 10 && !found; ++i) {
        const TPoint at = CalibrationSpot(i);
        // Two opposite corners are tested because one alone could match while the other end of the
        // square is shifted. Square 1, at (16, 0), is checked at (16, 0) and (31, 15).
        if (IsBlack(pixels[at.y * pitch + at.x]) && IsBlack(pixels[(at.y + 15) * pitch + at.x + 15])) {
          d.texel_offset = static_cast<float>(i) * 0.1f - 0.5f;
          found = true;
        }
      }
      large_data->Unlock();
    }
    // The loop above leaves the last candidate, 0.4, in the field, so without a match it must be
    // set to the default explicitly.
    if (!found) d.texel_offset = -0.5f;
    d.projection_stale = true;
  }
  // The test squares were drawn in the back buffer, so it is blacked out. The clip rectangle is
  // widened first, because FillRect limits itself to it.
  renderer_->PushClipRect(d.surface_rect);
  renderer_->FillRect(d.surface_rect, TVec4(0, 0, 0, 1));
  renderer_->PopClipRect();
}
