/*
 * Connects the options controls to three places: the application's display mode, the running
 * game's advisor flag and the stored volume levels. RefreshOptions fills the controls from all
 * three, and from then on each tick sends the slider values to the sound groups, so a change is
 * heard before it is stored. Saving writes the advisor flag and the levels, cancelling fills the
 * controls again, and both then leave the screen. The display mode stands apart: OnFullScreen
 * changes it at once, and neither saving nor cancelling touches it.
 */
#include "game/menus/options_menu.h"

#include "engine/sound/sound_manager.h"
#include "engine/windows/button.h"
#include "engine/windows/slider.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"
#include "game/base/app_services.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_leave.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_prefs.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "gen_src/GameModelData.pb.h"

namespace {

constexpr int32_t kOptionsTickMs = 16;

// Null when there is no game object or it has no controller, so callers test only the result.
GameModel* RunningModel() {
  KestraneGame* game = KestraneGame::Existing();
  return game && game->GetController() ? game->GetController()->GetModel() : nullptr;
}

// Accepts a null slider, so a lookup can be passed straight in; the group then keeps its volume.
void SetGroupVolume(int group, const TSlider* slider) {
  TSoundManager* sounds = TSoundManager::Instance();
  if (sounds && slider) sounds->SetGroupVolume(group, slider->GetValue());
}

}  // namespace

TOptionsMenu::TOptionsMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnOptionsCancel", this, &TOptionsMenu::OnOptionsCancel);
    bindings_.Add(L, "OnSave", this, &TOptionsMenu::OnSave);
    bindings_.Add(L, "OnFullScreen", this, &TOptionsMenu::OnFullScreen);
  }
}

// The script names were bound to this object, so they have to go before it does.
TOptionsMenu::~TOptionsMenu() { bindings_.RemoveAll(); }

TWindow* TOptionsMenu::Create() { return new TOptionsMenu(); }

void TOptionsMenu::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kOptionsTickMs, true, true, false);
}

void TOptionsMenu::PostInit(TWindowStyle* style) {
  in_game_ = style->GetBool("ingame", false);
  // Only the front-end variant starts hidden and waits for a Show; the in-game one keeps its shown
  // flag.
  if (!in_game_) Hide();
  MenuWindow::PostInit(style);
  RefreshOptions();
}

void TOptionsMenu::SetSlidersFromStore() {
  music_level_.Show(FindTyped<TSlider>(this, "mus.slider"), MenuPrefs(), MenuCurrentUser());
  effects_level_.Show(FindTyped<TSlider>(this, "sfx.slider"), MenuPrefs(), MenuCurrentUser());
}

void TOptionsMenu::RefreshOptions() {
  TButton* full_yes = FindTyped<TButton>(this, "fullscreen.yes");
  TButton* full_no = FindTyped<TButton>(this, "fullscreen.no");
  if (full_yes && full_no) {
    // Without the application services the mode counts as windowed.
    AppServices* app = AppServices::Instance();
    (app && app->IsFullScreen() ? full_yes : full_no)->Press();
  }
  TButton* advice_yes = FindTyped<TButton>(this, "advice.yes");
  TButton* advice_no = FindTyped<TButton>(this, "advice.no");
  if (GameModel* model = RunningModel(); model && advice_yes && advice_no) {
    TButton* pressed = model->GetData()->use_advisor() ? advice_yes : advice_no;
    pressed->Press();
    pressed->SetToggleState(true);
  }
  SetSlidersFromStore();
}

void TOptionsMenu::OnSave() {
  PlaySound(kOkSound);
  TButton* advice_yes = FindTyped<TButton>(this, "advice.yes");
  TButton* advice_no = FindTyped<TButton>(this, "advice.no");
  if (GameModel* model = RunningModel(); model && advice_yes && advice_no) {
    const bool advice = advice_yes->IsToggledOn();
    model->GetData()->set_use_advisor(advice);
    // The model's flag is written in both variants, but a live advisor is switched only from the
    // in-game one.
    GameWindow* screen = in_game_ ? GameWindow::GetCurrent() : nullptr;
    if (screen && screen->GetAdvisor()) screen->GetAdvisor()->SetEnabled(advice);
  }
  if (TSlider* music = FindTyped<TSlider>(this, "mus.slider")) {
    music_level_.Store(*music, MenuPrefs(), MenuCurrentUser());
    // Update does this too, but the last slider move may not have been followed by a tick.
    SetGroupVolume(kMusicGroup, music);
  }
  if (TSlider* effects = FindTyped<TSlider>(this, "sfx.slider")) {
    effects_level_.Store(*effects, MenuPrefs(), MenuCurrentUser());
    SetGroupVolume(kEffectsGroup, effects);
  }
  menus::LeaveScreen(this, in_game_);
}

void TOptionsMenu::OnOptionsCancel() {
  PlaySound(kCancelSound);
  RefreshOptions();
  SetSlidersFromStore();
  menus::LeaveScreen(this, in_game_);
}

void TOptionsMenu::OnFullScreen(bool wanted) {
  PlaySound(kOkSound);
  AppServices* app = AppServices::Instance();
  // The services offer only a toggle, so the wanted state is compared first: asking for full
  // screen while already in it must not switch back to the window.
  if (app && wanted != app->IsFullScreen()) app->ToggleFullScreen();
}

bool TOptionsMenu::Update() {
  if (in_game_) {
    if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  }
  // A hidden screen must not drive the volumes, or it would overwrite them on each tick with its
  // own slider values.
  if (IsShown()) {
    SetGroupVolume(kMusicGroup, FindTyped<TSlider>(this, "mus.slider"));
    SetGroupVolume(kEffectsGroup, FindTyped<TSlider>(this, "sfx.slider"));
  }
  return true;
}
