#pragma once
// TOptionsMenu ("OptionsMenu", instance "optionsmenu" in the front end; the
// in-game variant has the style's "ingame" true and lives in a modal
// window): full screen or window, the running game's advisor, and the
// current user's music and effect levels with a live preview while the
// sliders move.
//
// Children, each handled only when present and of its class:
// "fullscreen.yes"/"fullscreen.no" and "advice.yes"/"advice.no" (TButton),
// "mus.slider" and "sfx.slider" (TSlider). Levels are stored as slider
// value x 1000 under "musiclevel" and "soundlevel" of the user "curuser",
// each only when its slider was moved (shown_volume_level.h).
// The advice pair needs a game: without a model it is skipped.
#include "engine/script/script_bindings.h"
#include "game/base/volume_levels.h"
#include "game/menus/menu_window.h"
#include "game/menus/shown_volume_level.h"

class TSlider;

class TOptionsMenu : public MenuWindow {
 public:
  static constexpr int kOkSound = 85;
  static constexpr int kCancelSound = 79;
  static constexpr int kMusicGroup = 1001;
  static constexpr int kEffectsGroup = 1000;

  TOptionsMenu();
  ~TOptionsMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TOptionsMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // The volumes follow the sliders while the screen shows.
  bool Update() override;

  // The controls back to the display mode, the game's advisor setting and
  // the stored levels.
  void RefreshOptions();

  // [Script functions]
  void OnOptionsCancel();
  void OnSave();
  void OnFullScreen(bool wanted);

  bool IsInGame() const { return in_game_; }

 private:
  void SetSlidersFromStore();

  bool in_game_ = false;
  ShownVolumeLevel music_level_{kMusicLevelKey};
  ShownVolumeLevel effects_level_{kSoundLevelKey};
  TScriptBindings bindings_;
};
