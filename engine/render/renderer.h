#pragma once
// TRenderer: the engine's drawing interface.
//
// STAND-IN: only the calls the window system makes exist yet. They keep the
// clip and viewport stacks and count frames and fills (render_standin.h)
// instead of drawing. The renderer replaces this file and render_standin.*
// with the real facade over the display back end; the signatures here are
// the real ones, so callers stay as they are.
#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"

class TTexture;

class TRenderer {
 public:
  static TRenderer* Instance();

  // Opens a frame; false means no frame this time.
  bool BeginDraw(bool preserve);
  void EndDraw(bool present);

  // Fills the rectangle, given relative to the current viewport, with the
  // colour (red, green, blue, alpha, 0 to 1), or a texture's pixels when a
  // target is given.
  void FillRect(const TRect& rect, const TVec4& colour, TTexture* target);

  // The clip stack: its last rectangle is the current clip rectangle; the
  // bottom one is never popped; empty gives the empty rectangle.
  void PushClipRect(const TRect& rect);
  void PopClipRect();
  TRect GetClipRect() const;

  // The viewport in screen pixels, and its stack.
  TRect GetViewport() const;
  void PushViewport(const TRect& rect);
  void PopViewport();
};
