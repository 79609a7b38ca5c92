#pragma once
// CustomGame: the game screen's base over CustomWindow. It adds a game mode
// beside the phase (5 none, 6 play, 7 and 8 spare, 9 start, 10 outro; a mode
// and a phase exclude each other) and drives the entity layer each frame:
// its clock ticks, its moving entities walk, and the mouse reaches its
// listening entities. Escape opens the pause layout.
//
// Building one starts the entity layer's mouse and clock afresh (the
// collision lists survive from screen to screen). It binds "DoUnPause"
// while it lives.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "game/presentation/custom_window.h"

class CustomGame : public CustomWindow {
 public:
  enum Mode : int32_t {
    kModeNone = 5,
    kModePlay = 6,
    kMode7 = 7,
    kMode8 = 8,
    kModeStart = 9,
    kModeOutro = 10,
  };
  static constexpr const char* kPauseCommand = "DoModal('scripts/pause.lua')";

  CustomGame();
  ~CustomGame() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "CustomGame"; }
  // Its own identity or TWindow's: not recognised as a CustomWindow.
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Its modal window plays the screen's sprites: they stand with its clock.
  void Init(TWindowStyle* style) override;
  // The captured entity over the timed actions, in a 2D bracket.
  void PostDraw() override;
  // The mode handler, the phase handler, then the entity layer's clock and
  // motion; requests a redraw.
  bool Update() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  // Escape opens the pause layout.
  bool OnKeyDown(int8_t key, int modifiers) override;

  // "Start_Play_Mode" and "Start_Outro_Mode" switch the mode.
  void OnModeMessage(const TString& message) override;
  void OnPauseRequest() override { Pause(); }
  // Each of these also parks or restores the mode.
  void Freeze() override;
  void Pause() override;
  void Unpause() override;
  void Unfreeze() override;
  // Then mode 9.
  void OnEntered() override;
  bool RunPhase() override;
  void ResetState() override;
  // States 6 to 10 are modes.
  int32_t SetState(int32_t state) override;
  int32_t GetState() const override { return mode_ != kModeNone ? mode_ : GetPhase(); }

  virtual void StartPlayMode() { SetState(kModePlay); }
  virtual void StartMode7() { SetState(kMode7); }
  virtual void StartMode8() { SetState(kMode8); }
  virtual void StartMode9() { SetState(kModeStart); }
  virtual void StartOutroMode() { SetState(kModeOutro); }
  // The mode handlers; each answers true.
  virtual bool UpdateMode6() { return true; }
  virtual bool UpdateMode7() { return true; }
  virtual bool UpdateMode8() { return true; }
  virtual bool UpdateMode9() { return true; }
  virtual bool UpdateMode10() { return true; }

  int32_t GetMode() const { return mode_; }
  int32_t GetModeBeforePause() const { return mode_before_pause_; }
  int32_t GetModeBeforeFreeze() const { return mode_before_freeze_; }

 private:
  static bool IsMode(int32_t value) { return value >= kModePlay && value <= kModeOutro; }

  int32_t mode_ = kModeNone;
  int32_t mode_before_pause_ = kModeNone;
  int32_t mode_before_freeze_ = kModeNone;
  TScriptBindings bindings_;
};
