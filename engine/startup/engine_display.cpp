/*
 * Carries out the platform's display calls on the renderer's TDxDisplayHandler, which it looks up
 * afresh for each call. While there is no handler, actions do nothing, yes-or-no questions answer
 * false, and position or mode queries return default values.
 */
#include "engine/startup/engine_display.h"

#include "engine/foundation/platform.h"
#include "engine/render/dx_display_handler.h"

namespace {

// May be null, so each caller tests the result; it is not stored, which lets the handler be made
// or destroyed between calls.
TDxDisplayHandler* Handler() { return TDxDisplayHandler::Instance(); }

}  // namespace

bool TEngineDisplay::IsDeviceValid() {
  TDxDisplayHandler* handler = Handler();
  return handler && handler->IsDeviceValid();
}

bool TEngineDisplay::IsActive() {
  TDxDisplayHandler* handler = Handler();
  return handler && handler->IsActive();
}

void TEngineDisplay::Restore() {
  if (TDxDisplayHandler* handler = Handler()) handler->Restore();
}

void TEngineDisplay::WindowDeactivated() {
  if (TDxDisplayHandler* handler = Handler()) handler->ResetWorkingCount();
}

bool TEngineDisplay::IsFullscreen() {
  TDxDisplayHandler* handler = Handler();
  return handler && handler->IsFullscreen();
}

bool TEngineDisplay::SetFullscreen(bool on) {
  TDxDisplayHandler* handler = Handler();
  return handler && handler->SetFullscreen(on);
}

TMousePosition TEngineDisplay::GetMousePosition() {
  TDxDisplayHandler* handler = Handler();
  if (!handler) return {};
  const TPoint at = handler->GetMousePosition();
  return {at.x, at.y};
}

int32_t TEngineDisplay::UpdateMouse(int32_t x, int32_t y) {
  TDxDisplayHandler* handler = Handler();
  // Only the x of the handler's answer is passed on; -1 stands for no handler.
  return handler ? handler->UpdateMouse(x, y).x : -1;
}

bool TEngineDisplay::SetDisplay(int width, int height, bool full_screen, bool host_window) {
  TDxDisplayHandler* handler = Handler();
  if (!handler) return false;
  handler->SetDisplay(width, height, full_screen, false, false, host_window);
  // The platform is told whatever the outcome, since the handler may have changed the display even
  // if it is not active afterwards. The result is the handler's state after the change, not a
  // value returned by SetDisplay.
  if (TPlatform* platform = TPlatform::Instance()) platform->NoteDisplayChanged();
  return handler->IsActive();
}

TDisplayMode TEngineDisplay::GetDisplayMode() {
  TDisplayMode mode;
  // Without a handler the mode goes back as TDisplayMode's own initial values.
  if (TDxDisplayHandler* handler = Handler()) handler->GetDisplayMode(&mode.width, &mode.height, &mode.full_screen);
  return mode;
}

bool TEngineDisplay::IsReady() { return IsActive() && IsDeviceValid(); }

void TEngineDisplay::SetVsync(bool on) {
  if (TDxDisplayHandler* handler = Handler()) handler->SetVSync(on);
}

void TEngineDisplay::SetCursorImage(const std::shared_ptr<TTexture>& image, int hot_x, int hot_y, bool secondary) {
  if (TDxDisplayHandler* handler = Handler()) handler->SetCursorImage(image, hot_x, hot_y, secondary);
}

void TEngineDisplay::AfterSetDisplay() {
  if (TDxDisplayHandler* handler = Handler()) handler->CalibrateTexelOffset();
}

void TEngineDisplay::OutOfVideoMemory() {
  if (TDxDisplayHandler* handler = Handler()) handler->OutOfVideoMemory();
}
