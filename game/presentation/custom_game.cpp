#include "game/presentation/custom_game.h"

#include "engine/foundation/event.h"
#include "engine/render/renderer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "entity/collision_context.h"
#include "entity/entity.h"
#include "entity/mouse_context.h"
#include "entity/time_context.h"
#include "game/presentation/window_script_state.h"

CustomGame::CustomGame() {
  KVMouseContext::Reset();
  KVTimeContext::Reset();
  if (lua_State* L = WindowScriptState()) bindings_.Add(L, "DoUnPause", this, &CustomGame::Unpause);
}

CustomGame::~CustomGame() { bindings_.RemoveAll(); }

TWindow* CustomGame::Create() { return new CustomGame(); }

// ---------------------------------------------------------------------------
// [SECTION] Window operations
// ---------------------------------------------------------------------------

void CustomGame::Init(TWindowStyle* style) {
  CustomWindow::Init(style);
  if (TModalWindow* host = GetModalParent()) host->SetPlaysSprites(true);
}

void CustomGame::PostDraw() {
  TRenderer* renderer = TRenderer::Existing();
  const bool bracket = renderer && renderer->Begin2d();
  CustomWindow::PostDraw();
  if (const std::shared_ptr<KVEntity>& captured = KVMouseContext::Instance()->GetCapturedEntity()) {
    captured->Draw(GetDrawParams());
  }
  if (bracket) renderer->End2d();
}

bool CustomGame::Update() {
  RunPhase();
  // The handlers above read the elapsed time of the previous frame: the
  // clock ticks after them, on the screen's modal clock, which stands while
  // a dialog covers the screen (the pause menu and what it opens, the quit
  // question): the game's time does not run in a pause.
  std::shared_ptr<KVTimeContext> clock = KVTimeContext::Instance();
  if (TModalWindow* host = GetModalParent()) {
    clock->Tick(*host->GetClock());
  } else {
    clock->Tick();
  }
  KVCollisionContext::Instance()->Step(clock->GetLastElapsed());
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  return true;
}

bool CustomGame::OnMouseDown(TPoint point) {
  KVMouseContext::Instance()->MouseDown(point);
  return false;
}

bool CustomGame::OnMouseUp(TPoint point) {
  KVMouseContext::Instance()->MouseUp(point);
  return false;
}

bool CustomGame::OnMouseMove(TPoint point) {
  KVMouseContext::Instance()->MouseMove(point);
  return CustomWindow::OnMouseMove(point);
}

bool CustomGame::OnKeyDown(int8_t key, int /*modifiers*/) {
  if (key != kKeyEscape) return false;
  if (TWindowManager* manager = GetWindowManager()) manager->RunScriptString(this, kPauseCommand);
  // The character of this press must not reach the pause layout, whose
  // cancel button it would press: the menu closed as it opened.
  TModalWindow::SetHotKeyFired(true);
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Modes
// ---------------------------------------------------------------------------

void CustomGame::OnModeMessage(const TString& message) {
  if (message == TString("Start_Play_Mode")) {
    StartPlayMode();
  } else if (message == TString("Start_Outro_Mode")) {
    StartOutroMode();
  } else {
    CustomWindow::OnModeMessage(message);
  }
}

// The mode is parked only when the base acts: a second pause or freeze
// would otherwise park mode 5 over the real one and the game would never
// play again.
void CustomGame::Freeze() {
  if (GetPhase() == kPhaseFrozen) return;
  mode_before_freeze_ = IsMode(mode_) ? mode_ : kModeNone;
  mode_ = kModeNone;
  CustomWindow::Freeze();
}

void CustomGame::Pause() {
  if (GetPhase() == kPhasePaused) return;
  mode_before_pause_ = IsMode(mode_) ? mode_ : kModeNone;
  mode_ = kModeNone;
  CustomWindow::Pause();
}

void CustomGame::Unpause() {
  if (GetPhase() != kPhasePaused) return;
  mode_ = IsMode(mode_before_pause_) ? mode_before_pause_ : kModeNone;
  mode_before_pause_ = kModeNone;
  CustomWindow::Unpause();
}

void CustomGame::Unfreeze() {
  if (GetPhase() != kPhaseFrozen) return;
  mode_ = IsMode(mode_before_freeze_) ? mode_before_freeze_ : kModeNone;
  mode_before_freeze_ = kModeNone;
  CustomWindow::Unfreeze();
}

void CustomGame::OnEntered() {
  CustomWindow::OnEntered();
  StartMode9();
}

bool CustomGame::RunPhase() {
  switch (mode_) {
    case kModePlay:
      UpdateMode6();
      break;
    case kMode7:
      UpdateMode7();
      break;
    case kMode8:
      UpdateMode8();
      break;
    case kModeStart:
      UpdateMode9();
      break;
    case kModeOutro:
      UpdateMode10();
      break;
    default:
      break;
  }
  return CustomWindow::RunPhase();
}

void CustomGame::ResetState() {
  CustomWindow::ResetState();
  mode_ = kModeNone;
}

int32_t CustomGame::SetState(int32_t state) {
  if (!IsMode(state)) return CustomWindow::SetState(state);
  ResetState();
  mode_ = state;
  return state;
}
