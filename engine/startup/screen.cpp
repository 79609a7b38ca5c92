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
    TRenderer* renderer = TRenderer::Instance();
    renderer->FillRect(renderer->GetViewport(), TVec4{0.0f, 0.0f, 0.0f, 0.0f}, nullptr);
  }
  if (TWindow* shared = manager->GetSharedWindow()) shared->Draw();
}
