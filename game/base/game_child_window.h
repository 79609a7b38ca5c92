#pragma once
// GameChildWindow: the base of windows that live inside the game screen
// (the action bar, the generic dialog). At initialisation it finds the
// window named "KestraneGameWindow" below its modal window and keeps it
// when it is a game screen; outside the game screen it keeps none.
#include "engine/windows/window.h"

class GameScreen;

class GameChildWindow : public TWindow {
 public:
  static constexpr const char* kGameScreenName = "KestraneGameWindow";

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "GameChildWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  virtual void Show() { TWindow::Show(); }
  virtual void Hide() { TWindow::Hide(); }

  // The game screen, or null.
  GameScreen* GetGameScreen() const { return game_screen_; }

 private:
  GameScreen* game_screen_ = nullptr;
};
