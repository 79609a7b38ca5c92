#pragma once
// TOptions ("OptionsWindow"): the engine template's options window. It
// shows the display mode and the current user's sound options in the
// layout's "fullscreen" and "mutebox" buttons and "sfxlevelslider" and
// "musiclevelslider" sliders (each optional, at any depth), applies slider
// moves to the sound groups at once, and stores the levels only when a
// script calls "SaveVolumes" (each only when its slider was moved).
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/base/volume_levels.h"
#include "game/menus/shown_volume_level.h"

class TOptions : public TWindow {
 public:
  TOptions();

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TOptions"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  // Fills the controls; without TWindow's ("fit", the second placement).
  void PostInit(TWindowStyle* style) override;
  // Slider moves set the effects (1000 and 0) or music (1001) volume.
  bool OnMessage(TMessage* message) override;

  // The sliders' values x 1000 as the current user's "soundlevel" and
  // "musiclevel".
  void SaveVolumes();

 private:
  ShownVolumeLevel effects_level_{kSoundLevelKey};
  ShownVolumeLevel music_level_{kMusicLevelKey};
  TScriptBindings bindings_;
};
