#include "engine/startup/screen.h"

#include "engine/render/renderer.h"
#include "engine/windows/window_manager.h"

TScreen::TScreen() {
  flags_ |= kWindowOpaque | kWindowStatic;
  SetName(kScreenWindowName);
}

void TScreen::Draw() {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  // Drawn first when drawn at all: an opaque full-screen window above
  // covers the whole frame anyway.
  if (always_clear_ || manager->GetTopModal() == this) ClearFrame();
  if (TWindow* shared = manager->GetSharedWindow()) shared->Draw();
}

void TScreen::ClearFrame() {
  // FillRect takes viewport-relative rectangles: the whole viewport starts
  // at its own origin.
  const TRect viewport = TRenderer::Instance()->GetViewport();
  TRenderer::Instance()->FillRect(TRect{0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top},
                                  clear_colour_, nullptr);
}
