/*
 * The controls are filled once in PostInit, and after that the window works from slider messages.
 * A move reaches the sound groups through OnMessage and leaves the preferences alone; SaveVolumes
 * later reads the sliders themselves, so no pending value is kept between the two. Sliders are
 * looked up by name at each use and may be missing.
 */
#include "game/menus/options_window.h"

#include "engine/sound/sound_manager.h"
#include "engine/windows/button.h"
#include "engine/windows/message.h"
#include "engine/windows/slider.h"
#include "game/base/app_services.h"
#include "game/menus/menu_prefs.h"
#include "game/presentation/window_script_state.h"

namespace {

constexpr int kEffectsGroup = 1000;
constexpr int kUngroupedSounds = 0;
constexpr int kMusicGroup = 1001;

// The class is tested before the cast, so a window of another class with this name counts as
// missing.
TSlider* FindSlider(TWindow* window, const char* name) {
  TWindow* found = window->FindChild(name, -1);
  return found && found->IsKindOf(TSlider::GetFactory()) ? static_cast<TSlider*>(found) : nullptr;
}

void SetGroupVolume(int group, float volume) {
  if (TSoundManager* sounds = TSoundManager::Instance()) sounds->SetGroupVolume(group, volume);
}

}  // namespace

TOptions::TOptions() {
  if (lua_State* L = WindowScriptState()) bindings_.Add(L, "SaveVolumes", this, &TOptions::SaveVolumes);
}

TWindow* TOptions::Create() { return new TOptions(); }

void TOptions::PostInit(TWindowStyle*) {
  if (TButton* full_screen = TButton::Cast(FindChild("fullscreen", -1))) {
    AppServices* services = AppServices::Instance();
    // Without the services the button shows as off, and so does the mute button below.
    full_screen->SetToggleState(services && services->IsFullScreen());
  }
  if (TButton* mute = TButton::Cast(FindChild("mutebox", -1))) {
    AppServices* services = AppServices::Instance();
    mute->SetToggleState(services && services->IsSoundOff());
  }
  effects_level_.Show(FindSlider(this, "sfxlevelslider"), MenuPrefs(), MenuCurrentUser());
  music_level_.Show(FindSlider(this, "musiclevelslider"), MenuPrefs(), MenuCurrentUser());
}

// Claims each slider change, even from a slider with an unknown name, which then changes nothing.
// Other message types are left to others by returning false.
bool TOptions::OnMessage(TMessage* message) {
  if (message->type != kSliderValChanged) return false;
  const bool effects = message->name == "sfxlevelslider";
  const bool music = message->name == "musiclevelslider";
  TSlider* slider = effects || music ? FindSlider(this, message->name.CStr()) : nullptr;
  if (slider && effects) {
    SetGroupVolume(kEffectsGroup, slider->GetValue());
    // One slider drives two groups, so both must get the same value.
    SetGroupVolume(kUngroupedSounds, slider->GetValue());
  }
  if (slider && music) SetGroupVolume(kMusicGroup, slider->GetValue());
  return true;
}

void TOptions::SaveVolumes() {
  TPrefs* prefs = MenuPrefs();
  if (!prefs) return;
  const int user = MenuCurrentUser();
  if (TSlider* effects = FindSlider(this, "sfxlevelslider")) effects_level_.Store(*effects, prefs, user);
  if (TSlider* music = FindSlider(this, "musiclevelslider")) music_level_.Store(*music, prefs, user);
}
