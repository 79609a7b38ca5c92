/*
 * Passes drawing work on to the display handler and keeps the flags that decide which calls may
 * reach it. A frame or a render target is opened first, then one 2D or 3D bracket inside it, and
 * only then does DrawVertices let vertices through; the brackets are closed in the reverse order.
 * EndDraw also feeds the frame-rate ring and draws the statistics overlay before the frame is
 * closed. The clip stack is kept here in the shared state, while the viewport stack belongs to the
 * handler, which is asked for the current viewport on each fill or clear.
 */
#include "engine/render/renderer.h"

#include "engine/foundation/config.h"
#include "engine/foundation/engine_timer.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/texture_data.h"

// The state is made before the handler because Create is handed this renderer. Instance() sets
// existing_ only after this constructor returns, so code run from Create must use the pointer it
// is given: calling Instance() there would start a second renderer.
TRenderer::TRenderer() : state_(std::make_unique<TRendererState>()) {
  handler_.reset(TDxDisplayHandler::Create(this));
}

TRenderer::~TRenderer() {
  handler_.reset();
  state_.reset();
}

TRenderer* TRenderer::Instance() {
  if (!existing_) existing_ = new TRenderer();
  return existing_;
}

// existing_ still points at the renderer while its destructor runs and is cleared afterwards. With
// no renderer this does nothing, and a later Instance() makes a new one.
void TRenderer::Destroy() {
  delete existing_;
  existing_ = nullptr;
}

// A null texture, or one without texture data, counts as not simple, so it passes the checks built
// on this.
bool TRenderer::IsSimple(const TTexture* texture) const {
  if (!texture) return false;
  TTextureData* data = GetDisplayHost().GetTextureData(texture);
  return data && data->HasFlag(kTextureSimple);
}

// [SECTION] Frame and state brackets

bool TRenderer::BeginDraw(bool preserve) {
  // The flag takes the handler's answer: after a refused BeginDraw, Begin2d and Begin3d are
  // refused too.
  state_->in_frame = handler_->BeginDraw(preserve);
  return state_->in_frame;
}

void TRenderer::EndDraw(bool present) {
  const uint32_t now = GetEngineTime();
  TRendererState& s = *state_;
  s.frame_times[s.ring_index] = now;
  s.ring_index = (s.ring_index + 1) % kFrameRingSize;
  // True once in 15 calls, when the index goes from 14 back to 0; between those calls the rate
  // keeps its value. The unsigned difference stays right when the 32-bit time wraps.
  if (s.ring_index == 0) {
    // Slot 0 holds the time of 14 frames ago; a zero span keeps the old rate.
    const uint32_t span = now - s.frame_times[0];
    if (span != 0) s.frames_per_second = 15000.0f / static_cast<float>(span);
  }
  // Must come before in_frame is cleared, since the overlay's Begin2d is refused outside a frame.
  if (s.stats_overlay_shown) DrawStatsOverlay();
  s.in_frame = false;
  handler_->EndDraw(present);
}

void TRenderer::FinishDrawing() { handler_->FinishDrawing(); }

void TRenderer::DrawStatsOverlay() {
  TRendererState& s = *state_;
  TDisplayHost& host = GetDisplayHost();
  s.overlay_created = true;
  TString text = TString::Format(
      "Brambleton Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
      "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
      4, 0, 23, 1, static_cast<double>(s.frames_per_second), GetConfig("current_sprite_count").ToInt(),
      static_cast<int>(GetTrackedAllocatedBytes() / 1024), GetConfig("texture_ram_allocated").ToInt() / 1024,
      static_cast<int>(GetTrackedPeakAllocatedBytes() / 1024), GetConfig("max_texture_ram_allocated").ToInt() / 1024);
  // When the client left a bracket open, Begin2d traces a refusal and answers false. The overlay
  // is then drawn inside that bracket, which stays open for its owner to close.
  const bool began = Begin2d();
  FillRect(TRect{0, 0, 300, 64}, TVec4(0, 0, 0, 0));
  host.DrawStatsOverlayText(text);
  if (began) End2d();
}

// Refused for a simple texture, inside a frame and inside another target. Success sets in_frame as
// well, so a target cannot be begun within a target.
bool TRenderer::BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int32_t mode) {
  if (IsSimple(texture.get()) || state_->in_frame || state_->in_render_target) return false;
  const bool ok = handler_->BeginRenderTarget(texture, mode);
  state_->in_render_target = ok;
  state_->in_frame = ok;
  return ok;
}

// Clears both flags without checking that a target was open, so call it only after a
// BeginRenderTarget that returned true.
void TRenderer::EndRenderTarget() {
  handler_->EndRenderTarget();
  state_->in_render_target = false;
  state_->in_frame = false;
}

bool TRenderer::Begin2d() {
  return EnterBracket(&state_->in_2d, "Begin2d called when already in Begin2d state",
                      "Begin2d called when already in Begin3d state",
                      "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!",
                      &TDxDisplayHandler::Begin2d);
}

bool TRenderer::Begin3d() {
  return EnterBracket(&state_->in_3d, "Begin3d called when already in Begin2d state",
                      "Begin3d called when already in Begin3d state",
                      "ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!",
                      &TDxDisplayHandler::Begin3d);
}

// The open brackets are tested before IsDrawing, so 2D and 3D exclude each other and nesting gets
// its own message. The flag points into the state and takes the handler's answer: after false
// there is no bracket to end.
bool TRenderer::EnterBracket(bool* flag, const char* in_2d, const char* in_3d, const char* outside,
                             bool (TDxDisplayHandler::*begin)()) {
  if (state_->in_2d) {
    TraceLog("%s", in_2d);
  } else if (state_->in_3d) {
    TraceLog("%s", in_3d);
  } else if (!IsDrawing()) {
    TraceLog("%s", outside);
  } else {
    *flag = (handler_.get()->*begin)();
    return *flag;
  }
  return false;
}

void TRenderer::End2d() {
  if (!state_->in_2d) {
    TraceLog("End2d called when not in Begin2d state");
    return;
  }
  // A late end is traced but still carried out. Otherwise in_2d would stay set and refuse every
  // later Begin2d and Begin3d.
  if (!IsDrawing()) TraceLog("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
  handler_->End2d();
  state_->in_2d = false;
}

void TRenderer::End3d() {
  if (!state_->in_3d) {
    TraceLog("End3d called when not in Begin3d state");
    return;
  }
  if (!IsDrawing()) TraceLog("Calling End3d after EndDraw or EndRenderTarget!");
  handler_->End3d();
  state_->in_3d = false;
}

// [SECTION] Drawing

void TRenderer::DrawVertices(int32_t primitive_type, const TVertexData& vertices) {
  if (!state_->in_2d && !state_->in_3d) {
    TraceLog("DrawVertices called when not in Begin2d or Begin3d state");
    return;
  }
  handler_->DrawVertices(primitive_type, vertices);
}

// A simple texture is bound as no texture. The handler is told on every call, even when the
// remembered texture is unchanged.
void TRenderer::SetTexture(const std::shared_ptr<TTexture>& texture) {
  static const std::shared_ptr<TTexture> kNone;
  const std::shared_ptr<TTexture>& bound = IsSimple(texture.get()) ? kNone : texture;
  if (state_->current_texture != bound) state_->current_texture = bound;
  handler_->SetTexture(bound);
}

void TRenderer::SetBlendMode(int32_t mode) { handler_->SetBlendMode(mode); }

// Without a target the rectangle is moved by the viewport's origin and cut to it: {0, 0, 300, 64}
// in a viewport {100, 50, 300, 200} becomes {100, 50, 300, 114}. With a target it goes through as
// given.
void TRenderer::FillRect(const TRect& rect, const TVec4& color, const std::shared_ptr<TTexture>& target) {
  if (target) {
    handler_->FillRect(rect, color, target);
    return;
  }
  const TRect viewport = handler_->GetViewport();
  handler_->FillRect(IntersectRects(OffsetRect(rect, viewport.left, viewport.top), viewport), color, nullptr);
}

void TRenderer::ClearRect(const TRect& rect, const TVec4& color) {
  const TRect viewport = handler_->GetViewport();
  handler_->ClearRect(IntersectRects(OffsetRect(rect, viewport.left, viewport.top), viewport), color);
}

// [SECTION] Clip rectangles and viewports

void TRenderer::PushClipRect(const TRect& rect) {
  // The rectangle replaces the one below it as given; the two are not intersected.
  state_->clip_stack.push_back(rect);
  handler_->SetClipRect(rect);
}

// With two entries or more, one is left after the pop, so back() is valid and the rectangle
// beneath is set again.
void TRenderer::PopClipRect() {
  std::vector<TRect>& stack = state_->clip_stack;
  if (stack.size() < 2) return;  // the bottom rectangle stays
  stack.pop_back();
  handler_->SetClipRect(stack.back());
}

TRect TRenderer::GetClipRect() const {
  return state_->clip_stack.empty() ? TRect{} : state_->clip_stack.back();
}

TRect TRenderer::GetViewport() const { return handler_->GetViewport(); }

void TRenderer::PushViewport(const TRect& rect) { handler_->PushViewport(rect); }

void TRenderer::PopViewport() { handler_->PopViewport(); }

// [SECTION] Device state

void TRenderer::SetCullMode(int32_t mode) { handler_->SetCullMode(mode); }
void TRenderer::SetZWrite(bool on) { handler_->SetZWrite(on); }
void TRenderer::SetZEnable(bool on) { handler_->SetZEnable(on); }
void TRenderer::SetTextureFilter(int32_t filter) { handler_->SetTextureFilter(filter); }
void TRenderer::SetTextureAddressMode(int32_t u_mode, int32_t v_mode) { handler_->SetTextureAddressMode(u_mode, v_mode); }
void TRenderer::SetShadeMode(int32_t mode) { handler_->SetShadeMode(mode); }
void TRenderer::SetViewTransform(const TMat4& matrix) { handler_->SetViewTransform(matrix); }
void TRenderer::GetViewTransform(TMat4* matrix) const { handler_->GetViewTransform(matrix); }
bool TRenderer::RequiresSquareTextures() const { return handler_->RequiresSquareTextures(); }

// [SECTION] Options and overlay

void TRenderer::SetOption(const TString& name, const TString& value) { handler_->SetOption(name, value); }

TString TRenderer::GetOption(const TString& name) const { return handler_->GetOption(name); }

bool TRenderer::ToggleStatsOverlay() {
  state_->stats_overlay_shown = !state_->stats_overlay_shown;
  return state_->stats_overlay_shown;
}
