#pragma once
// CustomWindow: the window base of the game screen. It lives through a small
// life cycle of its own: it enters over a fixed number of frames, runs, can
// be paused or frozen, and leaves over a fixed number of frames, after which
// it pops its modal window and opens the next script. It draws the entity
// layer inside the window tree and keeps the layer's per-screen state (the
// parked collision lists of a freeze, its timed overlay actions).
//
// The phase: -1 none, 0 entering, 1 paused, 2 running, 3 leaving, 4 frozen.
// Every frame the window animation (16 ms) runs the handler of the phase.
//
// It binds the script functions "GoMainMenu" and "SendCustomGameMessage"
// while it lives (the newest screen answers them) and registers with the
// entity layer's window list once initialised.
//
// Main thread only.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/render/draw_params.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "entity/collision_context.h"
#include "entity/managed_window.h"
#include "game/presentation/timed_action_map.h"

class CustomWindow : public TWindow, public core::ManagedWindow {
 public:
  enum Phase : int32_t {
    kPhaseNone = -1,
    kPhaseEntering = 0,
    kPhasePaused = 1,
    kPhaseRunning = 2,
    kPhaseLeaving = 3,
    kPhaseFrozen = 4,
  };
  // Frames of the entering and of the leaving phase.
  static constexpr int32_t kTransitionFrames = 10;
  static constexpr int32_t kFrameIntervalMs = 16;
  static constexpr const char* kPauseScript = "assets/scripts/pause.lua";
  static constexpr const char* kMainMenuScript = "scripts/menus.lua";

  CustomWindow();
  ~CustomWindow() override;

  // Not registered as a window type; the factory is the class identity.
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "CustomWindow"; }
  // Its own identity or TWindow's, none between.
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Becomes its modal window's focus child, registers with the entity
  // layer's window list and keeps the script's global "path".
  void Init(TWindowStyle* style) override;
  // Starts the frame animation, enters and takes the focus.
  void PostInit(TWindowStyle* style) override;
  // The entity layer's scene.
  void Draw() override;
  // The timed actions.
  void PostDraw() override;
  // One frame: the phase handler. Keeps the animation running.
  bool Update() override;
  bool OnMouseMove(TPoint point) override;

  // [The entity layer's window list]
  void OnQuitRequest() override {}
  // At shut-down and on the last leaving frame.
  void OnRelease() override {}
  // A pop-up's message for the screen.
  void SendCustomGameMessage(const TString& message) override { (void)message; }

  // [Life cycle]
  // "Start_Unload" leaves.
  virtual void OnModeMessage(const TString& message);
  // Leaves towards the menus.
  virtual void GoMainMenu();
  virtual void OnPauseRequest() {}
  // Pauses or resumes the animations of every registered entity.
  virtual void PauseEntities(bool paused);
  // Closes the dialogs stacked over the screen (the pause menu and what it
  // opened), then leaves towards the script.
  virtual void LeaveTo(const TString& script);
  virtual void Enter();
  virtual void Leave();
  // Parks the entity layer at the next frame and opens the next script;
  // nothing when already frozen.
  virtual void Freeze();
  // Opens the pause layout in a modal window over the screen; nothing when
  // already paused.
  virtual void Pause();
  // Back to the phase before the pause; nothing unless paused.
  virtual void Unpause();
  virtual void OnEntered();
  // Pops the screen's modal window and opens the next script.
  virtual void OnLeft();
  // Back to the phase before the freeze with the entity layer as it was
  // parked; nothing unless frozen.
  virtual void Unfreeze();
  virtual bool RunPhase();
  virtual bool EnteringStep();
  virtual bool LeavingStep();
  virtual bool PausedStep() { return true; }
  virtual bool RunningStep();
  virtual bool FrozenStep();
  virtual void ResetState();
  // Resets the state, then the phase is the state.
  virtual int32_t SetState(int32_t state);
  virtual int32_t GetState() const { return phase_; }

  int32_t GetPhase() const { return phase_; }
  int32_t GetFrameCounter() const { return frame_counter_; }
  int32_t GetPhaseBeforePause() const { return phase_before_pause_; }
  int32_t GetPhaseBeforeFreeze() const { return phase_before_freeze_; }
  bool IsFreezePending() const { return freeze_pending_; }
  const TString& GetLayoutPath() const { return layout_path_; }
  const TString& GetNextScript() const { return next_script_; }
  TPoint GetLastMousePosition() const { return last_mouse_; }
  const TDrawParams& GetDrawParams() const { return draw_params_; }
  const KVCollisionSnapshot& GetEntitySnapshot() const { return snapshot_; }
  TimedActionMap& GetTimedActions() { return timed_actions_; }

 protected:
  // The frame counter before it counts this frame.
  int32_t CountFrame() { return frame_counter_++; }
  static bool IsPhase(int32_t value) { return value >= kPhaseEntering && value <= kPhaseFrozen; }
  // Runs DoModal with the next script's name, when there is one.
  void OpenNextScript();

 private:
  // Pops the modal windows stacked over the screen's own; nothing when
  // none is or the screen's is not stacked.
  void CloseCoveringDialogs();
  // The name DoPopModal finds the modal window by.
  static TString ModalKey(const TWindow& modal);

  int32_t frame_counter_ = 0;
  int32_t phase_ = kPhaseNone;
  int32_t phase_before_pause_ = kPhaseNone;
  int32_t phase_before_freeze_ = kPhaseNone;
  TDrawParams draw_params_;
  TString layout_path_;
  TString next_script_;
  bool freeze_pending_ = false;
  KVCollisionSnapshot snapshot_;
  TimedActionMap timed_actions_;
  TPoint last_mouse_;
  TScriptBindings bindings_;
};
