#include "game/presentation/custom_window.h"

#include "engine/foundation/vector.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/entity_registry.h"
#include "entity/layer_window_manager.h"
#include "entity/time_context.h"
#include "game/presentation/window_script_state.h"

CustomWindow::CustomWindow() : draw_params_(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0) {
  if (lua_State* L = WindowScriptState()) {
    bindings_.Add(L, "GoMainMenu", this, &CustomWindow::GoMainMenu);
    bindings_.Add(L, "SendCustomGameMessage", this, &CustomWindow::SendCustomGameMessage);
  }
}

CustomWindow::~CustomWindow() {
  core::WindowManager::UnregisterWindow(this);
  bindings_.RemoveAll();
}

TWindow* CustomWindow::Create() { return new CustomWindow(); }

// ---------------------------------------------------------------------------
// [SECTION] Window operations
// ---------------------------------------------------------------------------

void CustomWindow::Init(TWindowStyle* style) {
  TWindow::Init(style);
  if (TModalWindow* modal = GetModalParent()) modal->SetFocusChild(this);
  core::WindowManager::RegisterWindow(this);
  TWindowManager* manager = GetWindowManager();
  if (manager && manager->GetScript()) layout_path_ = manager->GetScript()->GetGlobalString("path");
}

void CustomWindow::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  StartAnimation(kFrameIntervalMs, true, true, false);
  Enter();
  if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(this);
}

void CustomWindow::Draw() { KVCollisionContext::Instance()->Draw(draw_params_); }

void CustomWindow::PostDraw() { timed_actions_.DrawAll(1.0f, 0); }

bool CustomWindow::Update() {
  RunPhase();
  return true;
}

bool CustomWindow::OnMouseMove(TPoint point) {
  last_mouse_ = point;
  return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Life cycle
// ---------------------------------------------------------------------------

void CustomWindow::OnModeMessage(const TString& message) {
  if (message == TString("Start_Unload")) Leave();
}

void CustomWindow::GoMainMenu() { LeaveTo(kMainMenuScript); }

void CustomWindow::PauseEntities(bool paused) {
  if (KVEntityRegistry::Exists()) KVEntityRegistry::PauseAll(paused);
}

void CustomWindow::LeaveTo(const TString& script) {
  next_script_ = script;
  CloseCoveringDialogs();
  Leave();
}

// Only the top modal window runs its frames: under the pause menu, or what
// it opened, the screen would not leave until the player closed them.
void CustomWindow::CloseCoveringDialogs() {
  TWindowManager* manager = GetWindowManager();
  TModalWindow* host = GetModalParent();
  if (!manager || !host) return;
  // Each modal window is stacked as a child of the one below it.
  TWindow* lowest = nullptr;
  for (TWindow* modal = manager->GetTopModal(); modal; modal = modal->GetParent()) {
    if (modal == host) {
      if (lowest) manager->DoPopModal(ModalKey(*lowest));
      return;
    }
    lowest = modal;
  }
}

// An unnamed modal window is popped by its id string: an empty name would
// match the first unnamed window below it instead.
TString CustomWindow::ModalKey(const TWindow& modal) {
  TString name = modal.GetName();
  if (name.IsEmpty()) name = modal.GetIdString();
  return name;
}

void CustomWindow::Enter() {
  ResetState();
  frame_counter_ = 0;
  phase_ = kPhaseEntering;
}

void CustomWindow::Leave() {
  ResetState();
  frame_counter_ = 0;
  phase_ = kPhaseLeaving;
}

void CustomWindow::Freeze() {
  if (phase_ == kPhaseFrozen) return;
  freeze_pending_ = true;
  phase_before_freeze_ = IsPhase(phase_) ? phase_ : kPhaseNone;
  phase_ = kPhaseFrozen;
}

void CustomWindow::Pause() {
  if (phase_ == kPhasePaused) return;
  phase_before_pause_ = IsPhase(phase_) ? phase_ : kPhaseNone;
  phase_ = kPhasePaused;
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  auto* modal = new TModalWindow();
  manager->RunScriptFile(modal, kPauseScript);
  manager->PushModal(modal);
}

void CustomWindow::Unpause() {
  if (phase_ != kPhasePaused) return;
  phase_ = IsPhase(phase_before_pause_) ? phase_before_pause_ : kPhaseNone;
  phase_before_pause_ = kPhaseNone;
}

void CustomWindow::OnEntered() { phase_ = kPhaseNone; }

void CustomWindow::OnLeft() {
  phase_ = kPhaseNone;
  // Without a parent there is no modal window of this screen to pop, and
  // nothing to open the next script over.
  TWindow* parent = GetParent();
  if (!parent) return;
  if (TWindowManager* manager = GetWindowManager()) manager->DoPopModal(ModalKey(*parent));
  OpenNextScript();
}

void CustomWindow::Unfreeze() {
  if (phase_ != kPhaseFrozen) return;
  // A freeze not yet carried out parked nothing: the layer stays as it is.
  const bool parked = !freeze_pending_;
  freeze_pending_ = false;
  phase_ = IsPhase(phase_before_freeze_) ? phase_before_freeze_ : kPhaseNone;
  if (!parked) return;
  KVCollisionContext::Reset();
  KVCollisionContext::Instance()->Restore(snapshot_);
  snapshot_ = KVCollisionSnapshot();
}

bool CustomWindow::RunPhase() {
  switch (phase_) {
    case kPhaseEntering:
      return EnteringStep();
    case kPhasePaused:
      return PausedStep();
    case kPhaseRunning:
      return RunningStep();
    case kPhaseLeaving:
      return LeavingStep();
    case kPhaseFrozen:
      return FrozenStep();
    default:
      return false;
  }
}

bool CustomWindow::EnteringStep() {
  CountFrame();
  if (frame_counter_ < kTransitionFrames) return false;
  OnEntered();
  return true;
}

bool CustomWindow::LeavingStep() {
  if (CountFrame() == kTransitionFrames - 1) OnRelease();
  if (frame_counter_ < kTransitionFrames) return false;
  OnLeft();
  return true;
}

bool CustomWindow::RunningStep() {
  timed_actions_.Update(static_cast<float>(KVTimeContext::Instance()->GetLastElapsed()) * 0.001f);
  return false;
}

bool CustomWindow::FrozenStep() {
  if (freeze_pending_) {
    freeze_pending_ = false;
    KVCollisionContext::Instance()->Save(snapshot_);
    KVCollisionContext::Reset();
    OpenNextScript();
  }
  return false;
}

void CustomWindow::ResetState() { phase_ = kPhaseNone; }

int32_t CustomWindow::SetState(int32_t state) {
  ResetState();
  phase_ = state;
  return state;
}

void CustomWindow::OpenNextScript() {
  if (next_script_.IsEmpty()) return;
  // The name goes to DoModal as a value: a quote in it cannot turn into code.
  if (TWindowManager* manager = GetWindowManager()) manager->RunScriptFunction(nullptr, "DoModal", next_script_);
}
