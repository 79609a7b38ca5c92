/*
 * Carries a game screen from construction to teardown. Init and PostInit prepare the window, after
 * which each play frame goes through UpdateMode6: StepGame advances listeners and the controller,
 * then the fades, the lower text and the HUD's card follow. The pause handling in StepGame only
 * changes over_fade_state_, and StepFade does the blending, so the two work together through that
 * state. A stopped controller leads to the main menu, and CloseGame, called from OnLeft and from
 * the destructor, takes the game apart in an order that lets users of the board go before the
 * board.
 */
#include "game/presentation/game_window.h"

#include <algorithm>
#include <chrono>

#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "entity/time_context.h"
#include "game/base/app_services.h"
#include "game/base/asset_cache.h"
#include "game/base/sound_bank.h"
#include "game/presentation/game_window_lookup.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/presentation/window_script_state.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"
#include "game/view_interfaces/history_dialog_interface.h"
#include "game/view_interfaces/railroad_panel_interface.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/build/build_view.h"
#include "game/windows/buy_view.h"
#include "game/windows/dice_view.h"
#include "game/windows/district_card.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"
#include "game/windows/player_view.h"
#include "game/windows/rent_view.h"
#include "game/windows/trade_unit_view.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Not owned. A second window initialised while the first is open leaves this pointer alone, and
// closing that second one does not clear it.
GameWindow* g_current = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

GameWindow::GameWindow() {
  // Without a script state the window goes without these functions; the achievement listener below
  // is set either way.
  if (lua_State* L = WindowScriptState()) {
    bindings_.Add(L, "OnButtonTaxi", this, &GameWindow::OnButtonTaxi);
    bindings_.Add(L, "OnGameQuit", this, &GameWindow::OnGameQuit);
    bindings_.Add(L, "OnGameOver", this, &GameWindow::OnGameOver);
    bindings_.Add(L, "OnActionBarButtonLog", this, &GameWindow::OnActionBarButtonLog);
    bindings_.Add(L, "OnActionBarButtonMenu", this, &GameWindow::OnActionBarButtonMenu);
  }
  // Paired with RemoveListener in the destructor, since the manager is not owned by the window and
  // can outlive it.
  KestraneGame::Instance()->GetAchievementManager().SetListener(this);
}

GameWindow::~GameWindow() {
  cursor_.Set(CursorMode::kArrow);
  KVTimeContext::Reset();
  // Returns at once when OnLeft has already closed the game; a window destroyed without leaving is
  // closed here.
  CloseGame();
  if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().RemoveListener(this);
}

// The address of this function is also the class identity that IsKindOf compares.
TWindow* GameWindow::Create() { return new GameWindow(); }

GameWindow* GameWindow::GetCurrent() { return g_current; }

void GameWindow::Init(TWindowStyle* style) {
  CustomGame::Init(style);
  RemoveQuickSave();
  if (g_current == nullptr) g_current = this;
  input_listeners_.Clear();
  // The window owns the table from here on; without a style it holds none.
  board_layout_.reset(style ? style->GetTable("sprites") : nullptr);
  LoadingAnimation::LoadPackTextures();
  // Registered by address: loading_ is a member, so it must be off the listener list before the
  // window is destroyed.
  game_window_lookup::Ticks()->AddListener(&loading_);
}

void GameWindow::PostInit(TWindowStyle* style) {
  CustomGame::PostInit(style);
  // Binding comes first: it fills paused_text_, fade_ and over_fade_, which the checks below would
  // otherwise find null and skip.
  BindWindows();
  if (paused_text_) paused_text_->Hide();
  buttons_ = ButtonBuffer::Create();
  // Alpha 0 matches the initial kFadeOff state, so the first fade in starts from nothing.
  if (fade_) fade_->SetAlpha(0.0f);
  if (over_fade_) over_fade_->SetAlpha(0.0f);
  ShowSelectCancel(false, 0);
}

// Null before a controller is attached and again after CloseGame, so callers check it.
GameModel* GameWindow::Model() const { return controller_ ? controller_->GetModel() : nullptr; }

// ---------------------------------------------------------------------------
// [SECTION] Play
// ---------------------------------------------------------------------------

bool GameWindow::UpdateMode6() {
  // StepGame may return early, while paused for instance, yet the fades still move: the pause fade
  // in depends on that.
  StepGame();
  StepFades();
  PlaceLowerText();
  // The log lies over the board: a card the pointer opened there would
  // stay under it.
  if (hud_ && IsLogShown()) {
    hud_->CloseHoverCard();
  } else if (hud_) {
    hud_->PlaceDistrictCard();
  }
  return true;
}

bool GameWindow::UpdateMode9() {
  StartPlayMode();
  return true;
}

void GameWindow::KeepLoaded(const std::shared_ptr<TAnimatedTexture>& animation) {
  if (!animation) return;
  // Compared by pointer, so an animation played again is held only once.
  if (std::find(kept_animations_.begin(), kept_animations_.end(), animation) != kept_animations_.end()) return;
  kept_animations_.push_back(animation);
}

void GameWindow::StepGame() {
  AppServices* app = AppServices::Instance();
  if (app && app->IsInactive()) {
    // The pause begins here once: the state leaves kFadeOff, so later inactive frames only return.
    // Ticks, controller and zoom stand still meanwhile.
    if (over_fade_state_ == kFadeOff && app->IsPausePending()) {
      over_fade_state_ = kFadingIn;
      if (paused_text_) paused_text_->Show();
    }
    return;
  }
  game_window_lookup::Ticks()->Tick();
  // Comes before the pop-up check, so that a pop-up opened by this notification holds the
  // controller back in the same frame.
  KestraneGame::Instance()->GetAchievementManager().NotifyNext();
  TWindow* achievement_popup = GetBoundWindow("achievement_popup");
  // An open pop-up also delays the end of a pause, since the fade out and the hiding of the text
  // lie below.
  if (achievement_popup && achievement_popup->IsShown()) return;
  RunController();
  zoom_.Update();
  // If the application wakes during the fade in, the request stays pending until the fade has
  // reached kFadeShown, and only then does the fade out begin.
  if (app && over_fade_state_ == kFadeShown && app->IsPausePending()) {
    over_fade_state_ = kFadingOut;
    app->SetPausePending(false);
  }
  if (paused_text_) paused_text_->Hide();
}

// The run state is read again after the update, so a game that stops during this frame leaves in
// the same frame.
void GameWindow::RunController() {
  if (!controller_) return;
  if (controller_->GetRunState() == kRunRunning) {
    const int32_t elapsed = KVTimeContext::Instance()->GetLastElapsed();
    // Play goes on: a save made before holds an older game than the one
    // that will leave the screen.
    AppServices* app = AppServices::Instance();
    // A frame with no elapsed time does not count as play and leaves the flag as it was.
    if (app && elapsed > 0) app->SetGameSaved(false);
    // The clock is read only when a timer is installed; otherwise the empty time point goes
    // unused.
    const auto start = update_timer_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    // Negative times are clamped before the cast: -1 would turn into 4294967295 as an unsigned
    // value.
    controller_->Update(static_cast<uint32_t>(std::max(elapsed, 0)));
    if (update_timer_) update_timer_(std::chrono::steady_clock::now() - start);
    GameModel* model = controller_->GetModel();
    if (model && model->GetGameMode() == GameModelData::GAMEMODE_TIMED) {
      // Read after the update, so it is this frame's value: 1001 gives no sound, 1000 down to 1
      // the last-second sound, 0 the time-out sound.
      const uint32_t left = model->GetTimedModeTimer();
      if (left == 0) {
        PlaySound(kTimeOutSound);
      } else if (left <= 1000) {
        PlaySound(kLastSecondSound);
      }
    }
  }
  // Leaving sets mode 5: play, and with it this, does not run again.
  if (controller_->GetRunState() == kRunStopped) GoMainMenu();
}

void GameWindow::StepFades() {
  StepFade(fade_, fade_state_);
  StepFade(over_fade_, over_fade_state_);
}

// Moves alpha by kFadeStep per call and clamps it at the end. A fade in from 0 goes 0.1, 0.2, 0.3,
// 0.4 and ends at 0.5 as kFadeShown, after about five frames. Without an image the state jumps to
// its end in one call, so code waiting for kFadeShown, as the pause does, is not held up.
void GameWindow::StepFade(TImage* image, int32_t& state) {
  if (state != kFadingIn && state != kFadingOut) return;
  float alpha = image ? image->GetAlpha() : 0.0f;
  if (state == kFadingIn) {
    alpha += kFadeStep;
    if (alpha >= kFadeMax || !image) {
      alpha = kFadeMax;
      state = kFadeShown;
    }
  } else {
    alpha -= kFadeStep;
    if (alpha <= 0.0f || !image) {
      alpha = 0.0f;
      state = kFadeOff;
    }
  }
  if (image) image->SetAlpha(alpha);
}

// ---------------------------------------------------------------------------
// [SECTION] Leaving
// ---------------------------------------------------------------------------

bool GameWindow::LeavingStep() {
  // Releases the loaded assets on one step only; the other steps just run the base class's part.
  if (GetFrameCounter() == 0) {
    AssetCache::Instance().Clear();
    play_pictures_.Release();
  }
  return CustomGame::LeavingStep();
}

void GameWindow::OnLeft() {
  CloseGame();
  CustomGame::OnLeft();
}

// The build panels and the deal screen, which hold pieces of the board,
// close here before the board goes, once they exist.
void GameWindow::CloseGame() {
  // Both OnLeft and the destructor come through here, and the second call must find nothing to do.
  if (closed_) return;
  if (KestraneGame* game = KestraneGame::Existing()) {
    // Empties the whole list, not just the loading_ entry that Init added.
    if (TickController* ticks = game->GetTickController().get()) ticks->RemoveAllListeners();
  }
  overlay_sprites_.clear();
  // The HUD leaves the board's picking while the board is still there.
  DetachBoardHUD();
  hud_.reset();
  // The views go below: none may hear of input again.
  input_listeners_.Clear();
  // Takes back the pointer to this screen that BindViews gave the dialog.
  if (auto* auction = game_window_lookup::BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetGameScreen(nullptr);
  if (views_.deal) views_.deal->ReleaseBoard();
  // These names must match the binding table's; a panel that is missing or is no BuildView is
  // skipped.
  for (const char* name : {"buildnormalview", "buildspecialview", "buildrailroadview", "buildsewagedialog",
                           "earthquakeview", "planningpermissionview"}) {
    if (auto* panel = game_window_lookup::BoundAs<BuildView>(*this, name)) panel->ReleaseBoard();
  }
  ReleaseInGameViews();
  intervention_keys_.reset();
  // The zoom refers to the board without owning it, so it must forget the board before the reset
  // below destroys it.
  zoom_.SetBoardView(nullptr);
  board_.reset();
  RemoveQuickSave();
  // The game object may have gone first (at the program's end), and with
  // it the controller.
  if (KestraneGame* game = KestraneGame::Existing()) {
    QMGameController* controller = game->GetController();
    // Cleared only if it still points here, so that another screen's registration survives.
    if (controller && controller->GetGameWindow() == this) controller->SetGameWindow(nullptr);
  }
  // From here Model() gives null and RunController returns at once.
  controller_ = nullptr;
  closed_ = true;
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Script functions and listeners
// ---------------------------------------------------------------------------

void GameWindow::OnButtonTaxi(int player_index) {
  PlayerView2Interface* panel = GetPlayerPanel(player_index);
  if (!panel) return;
  panel->OnTaxiButton();
  panel->HideTaxiButton();
}

void GameWindow::OnActionBarButtonLog() {
  // Must come before Open: SetCursorMode is ignored while the log is shown, so the arrow could no
  // longer be set afterwards.
  if (!IsLogShown()) SetCursorMode(CursorMode::kArrow);
  GameModel* model = Model();
  auto* log = static_cast<HistoryDialog*>(GetBoundWindow("historylog_dialog"));
  if (log) log->Open(model ? model->GetData()->game_timer() : 0);
}

// The log shows exactly the saved lines, a new game's none.
void GameWindow::ReplayHistory() {
  auto* log = static_cast<HistoryDialog*>(GetBoundWindow("historylog_dialog"));
  GameModel* model = Model();
  if (log) log->SetText(model ? HistoryReplay::Of(model->GetData()->history_entry()) : TString());
}

void GameWindow::OnActionBarButtonMenu() {
  if (!IsLogShown()) SetCursorMode(CursorMode::kArrow);
}

void GameWindow::OnAchievementUnlocked(const AchievementNotification& notification) {
  PlaySound(kAchievementSound);
  // The pop-up reports when it closes; without one the notification counts
  // as shown at once, so that the next one is not held up behind it.
  if (auto* popup = game_window_lookup::BoundAs<AchievementPopup>(*this, "achievement_popup")) {
    // Done follows later, from the handler that BindViews gave the pop-up.
    popup->Show(TString(notification.player_name.c_str()), notification.achievement_id);
    return;
  }
  KestraneGame::Instance()->GetAchievementManager().Done();
}

GameModel* GameWindow::GetInterventionModel() { return Model(); }

void GameWindow::ShowInterventionIcon(int player_index, bool shown) {
  // A player without a panel is passed over, as the layout may hold fewer panels than there are
  // players.
  PlayerView2Interface* panel = GetPlayerPanel(player_index);
  if (!panel) return;
  if (shown) {
    panel->ShowInterventionIcon();
  } else {
    panel->HideInterventionIcon();
  }
}

const District* GameWindow::FindDistrict(int district_id) const {
  GameModel* model = Model();
  // Null means either no game or no such district; callers cannot tell the two apart.
  return model ? model->GetDistrictById(district_id) : nullptr;
}
