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
  if (manager->GetTopModal() == this) {
    // FillRect takes viewport-relative rectangles: the whole viewport starts
    // at its own origin.
    const TRect viewport = TRenderer::Instance()->GetViewport();
    TRenderer::Instance()->FillRect(TRect{0, 0, viewport.right - viewport.left, viewport.bottom - viewport.top},
                                    TVec4{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
  }
  if (TWindow* shared = manager->GetSharedWindow()) shared->Draw();
}
