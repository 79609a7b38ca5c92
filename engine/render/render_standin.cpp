// STAND-IN bodies of the renderer and display-handler calls the window
// system makes (render_standin.h).
#include "engine/render/render_standin.h"

#include "engine/render/dxdisplayhandler.h"
#include "engine/render/renderer.h"

// The initialiser runs on the first call, so both stacks have a base rectangle before a caller can
// read them.
TRenderStandIn& RenderStandIn() {
  static TRenderStandIn state = [] {
    TRenderStandIn fresh;
    fresh.clip_stack.push_back(TRect{0, 0, 800, 600});
    fresh.viewport_stack.push_back(TRect{0, 0, 800, 600});
    return fresh;
  }();
  return state;
}

// Assigns over the one shared object, so references to it stay valid while its counters, flags and
// recorded fills return to their defaults.
void ResetRenderStandIn(int width, int height) {
  TRenderStandIn& state = RenderStandIn();
  state = TRenderStandIn();
  state.clip_stack.push_back(TRect{0, 0, width, height});
  state.viewport_stack.push_back(TRect{0, 0, width, height});
}

TRenderer* TRenderer::Instance() {
  static TRenderer renderer;
  return &renderer;
}

// The call is counted even when the configured result is false.
bool TRenderer::BeginDraw(bool) {
  ++RenderStandIn().begin_draws;
  return RenderStandIn().begin_draw_result;
}

void TRenderer::EndDraw(bool) { ++RenderStandIn().end_draws; }

// Records the rectangle as passed, not cut to the clip rectangle, and drops the texture.
void TRenderer::FillRect(const TRect& rect, const TVec4& colour, TTexture*) {
  RenderStandIn().fills.push_back(TRenderStandIn::Fill{rect, colour});
}

// The new rectangle is not intersected with the one below it, so GetClipRect returns exactly what
// was pushed last.
void TRenderer::PushClipRect(const TRect& rect) { RenderStandIn().clip_stack.push_back(rect); }

void TRenderer::PopClipRect() {
  std::vector<TRect>& stack = RenderStandIn().clip_stack;
  // The base rectangle stays: after one push, the first pop removes it and a second does nothing.
  if (stack.size() >= 2) stack.pop_back();
}

TRect TRenderer::GetClipRect() const {
  const std::vector<TRect>& stack = RenderStandIn().clip_stack;
  return stack.empty() ? TRect{} : stack.back();
}

TRect TRenderer::GetViewport() const {
  const std::vector<TRect>& stack = RenderStandIn().viewport_stack;
  return stack.empty() ? TRect{} : stack.back();
}

// PopViewport leaves viewport_pushes alone, so it counts pushes made, not the current depth.
void TRenderer::PushViewport(const TRect& rect) {
  RenderStandIn().viewport_stack.push_back(rect);
  ++RenderStandIn().viewport_pushes;
}

void TRenderer::PopViewport() {
  std::vector<TRect>& stack = RenderStandIn().viewport_stack;
  if (stack.size() >= 2) stack.pop_back();
}

TDxDisplayHandler* TDxDisplayHandler::Instance() {
  static TDxDisplayHandler handler;
  return &handler;
}

bool TDxDisplayHandler::IsDeviceValid() const { return RenderStandIn().device_valid; }
