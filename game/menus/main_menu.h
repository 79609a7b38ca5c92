#pragma once
// TMainMenu ("MainMenu", instance "mainmenu"): the first screen of the
// front end. Its Show plays the menu music, stops any game the game object
// still holds, shows "btn.load" only when a slot file exists (a damaged
// save too), and shows the game-saved notice "game_saved" once after a
// game was saved and left with no play since; the notice hides again on
// the 202nd tick. The same notice says so when "Continue" finds no game in
// slot 1, or a damaged one. A line ("txt.nodatafolder") stays while the
// start-up could not make the data folder, or while the folder takes no new
// file: nothing the player does is kept.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"

class TMainMenu : public MenuWindow {
 public:
  static constexpr int kMenuMusic = 103;
  static constexpr int kOkSound = 0;
  // The notice hides on the tick after this count.
  static constexpr uint32_t kNoticeTicks = 200;

  TMainMenu();
  ~TMainMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TMainMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  bool Update() override;
  void Show() override;

  // [Script functions]
  void OnButtonLoad();
  // True when slot 1's game is loaded for the game screen to play;
  // otherwise the notice says there is none or it is damaged.
  bool OnButtonContinue();
  void OnButtonNew();
  void OnButtonRules();
  void OnButtonOptions();

  static uint32_t GetGameSavedTicks() { return game_saved_ticks_; }

 private:
  void ShowNotice(const char* label);
  void SwitchToScreen(MenuWindow* (MenuRoot::*getter)());

  static inline uint32_t game_saved_ticks_ = 0;
  TScriptBindings bindings_;
};
