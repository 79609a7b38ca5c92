/*
 * Offers mouse, key and message input to the registered input listeners first, then passes most of
 * it on to CustomGame, and holds the test for an open game log that also freezes the cursor.
 */
#include "game/presentation/game_window.h"

#include "game/base/popup_buttons.h"

// ---------------------------------------------------------------------------
// [SECTION] Input and messages
// ---------------------------------------------------------------------------

bool GameWindow::OnMouseDown(TPoint point) {
  // Here alone a listener can end the event; the other handlers ignore what the listeners did.
  if (input_listeners_.MouseDown(point)) return true;
  return CustomGame::OnMouseDown(point);
}

bool GameWindow::OnMouseButton(TPoint point, int code) {
  input_listeners_.OtherMouseButton(point, code);
  return false;
}

bool GameWindow::OnMouseUp(TPoint point) {
  input_listeners_.MouseUp(point);
  return CustomGame::OnMouseUp(point);
}

bool GameWindow::OnMouseMove(TPoint point) {
  input_listeners_.MouseMove(point);
  return CustomGame::OnMouseMove(point);
}

bool GameWindow::OnKeyDown(int8_t key, int modifiers) {
  input_listeners_.KeyDown(key, modifiers);
  return CustomGame::OnKeyDown(key, modifiers);
}

bool GameWindow::OnKeyUp(int8_t key) {
  input_listeners_.KeyUp(key);
  return false;
}

void GameWindow::SendCustomGameMessage(const TString& message) {
  const int32_t id = FindPopupButtonId(message);
  // Below zero, the message names no popup button and goes to the listeners unchanged.
  if (id < 0) {
    input_listeners_.CustomMessage(message);
  } else if (buttons_) {
    buttons_->Push(id, 0);
  }
}

void GameWindow::SetCursorMode(int32_t mode) {
  // A mode asked for while the log is open is dropped, not kept for later.
  if (!IsLogShown()) cursor_.Set(mode);
}

bool GameWindow::IsLogShown() const {
  TWindow* log = GetBoundWindow("historylog_dialog");
  return log && log->IsShown();
}
