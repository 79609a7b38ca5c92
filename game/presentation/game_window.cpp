#include "game/presentation/game_window.h"

#include <algorithm>
#include <chrono>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/render/animated_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/script/lua_table.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "entity/collision_context.h"
#include "entity/time_context.h"
#include "game/presentation/advisor.h"
#include "game/presentation/animated_sprites.h"
#include "game/presentation/base/app_services.h"
#include "game/presentation/base/asset_cache.h"
#include "game/presentation/base/kestrane_button.h"
#include "game/presentation/base/local_text.h"
#include "game/presentation/base/popup_buttons.h"
#include "game/presentation/base/shown_name.h"
#include "game/presentation/base/sound_bank.h"
#include "game/presentation/base/tooltip_window.h"
#include "game/presentation/base/typed_child.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/save_files.h"
#include "game/presentation/views/action_bar_view_interface.h"
#include "game/presentation/views/auction_dialog_interface.h"
#include "game/presentation/views/board_input_manager_interface.h"
#include "game/presentation/views/build_view_interfaces.h"
#include "game/presentation/views/choice_view_interfaces.h"
#include "game/presentation/views/deal_interface.h"
#include "game/presentation/views/dialog_interfaces.h"
#include "game/presentation/views/district_card_interface.h"
#include "game/presentation/views/history_dialog_interface.h"
#include "game/presentation/views/railroad_panel_interface.h"
#include "game/presentation/window_script_state.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/action_bar_view.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/build/build_hazard_dialog.h"
#include "game/windows/build/build_normal_view.h"
#include "game/windows/build/build_railroad_view.h"
#include "game/windows/build/build_special_view.h"
#include "game/windows/build/earthquake_view.h"
#include "game/windows/build/planning_permission_view.h"
#include "game/windows/buy_view.h"
#include "game/windows/card_window.h"
#include "game/windows/chance_view.h"
#include "game/windows/confirm_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/dice_view.h"
#include "game/windows/district_card.h"
#include "game/windows/generic_dialog.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"
#include "game/windows/industry_tax_view.h"
#include "game/windows/intervention_dialog.h"
#include "game/windows/jail_view.h"
#include "game/windows/mortgage_view.h"
#include "game/windows/negative_balance_dialog.h"
#include "game/windows/notice_dialogs.h"
#include "game/windows/player_view.h"
#include "game/windows/rent_view.h"
#include "game/windows/trade_unit_view.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

GameWindow* g_current = nullptr;

// The in-game windows bound by instance name, in binding order. A null
// class binds nothing: those in-game windows have no class yet.
struct Binding {
  const char* name;
  TWindowFactory class_id;
};
constexpr Binding kBindings[] = {
    {"actionbarview", &ActionBarView::Create},
    {"auctiondialog", &AuctionDialog::Create},
    {"bidpopupdialog", &TWindow::Create},  // any window, for the auction window
    {"auctionwindialog", &TWindow::Create},
    {"buildrailroadview", &BuildRailroadView::Create},
    {"buildnormalview", &BuildNormalView::Create},
    {"buildspecialview", &BuildSpecialView::Create},
    {"chanceview", &ChanceView::Create},
    {"chancecardwindow", &CardWindow::Create},
    {"districtcardwindow", &DistrictCard::Create},
    {"freeparkingdialog", &FreeParkingDialog::Create},
    {"godialog", &GoDialog::Create},
    {"gotojaildialog", &GoToJailDialog::Create},
    {"jailview", &JailView::Create},
    {"justvisitingdialog", &JustVisitingDialog::Create},
    {"mortgageview", &MortgageView::Create},
    {"negativebalancedialog", &NegativeBalanceDialog::Create},
    {"industrytaxview", &IndustryTaxView::Create},
    {"interventiondialog", &InterventionDialog::Create},
    {"planningpermissionview", &PlanningPermissionView::Create},
    {"earthquakeview", &EarthquakeView::Create},
    {"buildsewagedialog", &BuildHazardDialog::Create},
    {"tooltip", &TooltipWindow::Create},
    {"deal_interface", &DealInterfaceWindow::Create},
    {"resigndialog", &ConfirmDialog::Create},
    {"achievement_popup", &AchievementPopup::Create},
    {"historylog_dialog", &HistoryDialog::Create},
    {"generic_dialog", &GenericDialog::Create},
};

TickController* Ticks() { return KestraneGame::Instance()->GetTickController().get(); }

// The bound window of that name as a T, or null.
template <class T>
T* BoundAs(const GameWindow& screen, const char* name) {
  return dynamic_cast<T*>(screen.GetBoundWindow(name));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

GameWindow::GameWindow() {
  if (lua_State* L = WindowScriptState()) {
    bindings_.Add(L, "OnButtonTaxi", this, &GameWindow::OnButtonTaxi);
    bindings_.Add(L, "OnGameQuit", this, &GameWindow::OnGameQuit);
    bindings_.Add(L, "OnGameOver", this, &GameWindow::OnGameOver);
    bindings_.Add(L, "OnActionBarButtonLog", this, &GameWindow::OnActionBarButtonLog);
    bindings_.Add(L, "OnActionBarButtonMenu", this, &GameWindow::OnActionBarButtonMenu);
  }
  KestraneGame::Instance()->GetAchievementManager().SetListener(this);
}

GameWindow::~GameWindow() {
  cursor_.Set(CursorMode::kArrow);
  KVTimeContext::Reset();
  CloseGame();
  if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().RemoveListener(this);
}

TWindow* GameWindow::Create() { return new GameWindow(); }

GameWindow* GameWindow::GetCurrent() { return g_current; }

void GameWindow::Init(TWindowStyle* style) {
  CustomGame::Init(style);
  RemoveQuickSave();
  if (g_current == nullptr) g_current = this;
  input_listeners_.Clear();
  board_layout_.reset(style ? style->GetTable("sprites") : nullptr);
  LoadingAnimation::LoadPackTextures();
  Ticks()->AddListener(&loading_);
}

void GameWindow::PostInit(TWindowStyle* style) {
  CustomGame::PostInit(style);
  BindWindows();
  if (paused_text_) paused_text_->Hide();
  buttons_ = ButtonBuffer::Create();
  if (fade_) fade_->SetAlpha(0.0f);
  if (over_fade_) over_fade_->SetAlpha(0.0f);
  ShowSelectCancel(false, 0);
}

void GameWindow::BindWindows() {
  bound_.clear();
  for (const Binding& binding : kBindings) {
    TWindow* window = binding.class_id ? FindChild(binding.name, -1) : nullptr;
    bound_.push_back({binding.name, window && window->IsKindOf(binding.class_id) ? window : nullptr});
  }
  BindViews();
  upper_text_ = FindTyped<TText>(this, "upper_text");
  lower_text_ = FindTyped<TText>(this, "lower_text");
  player_turn_text_ = FindTyped<TText>(this, "player_turn_text");
  paused_text_ = FindTyped<TText>(this, "paused_text");
  save_notice_.Bind(FindTyped<TText>(this, "save_notice"));
  fade_ = FindTyped<TImage>(this, "fade");
  over_fade_ = FindTyped<TImage>(this, "over_fade");
  // The hint manager forgets the panel when it goes, so the screen asks it.
  if (Advisor* advisor = FindTyped<Advisor>(this, "advisor")) hints_.SetAdvisor(advisor);
}

void GameWindow::BindViews() {
  const auto view = [this]<class View>(const char* name, View*& slot) {
    slot = dynamic_cast<View*>(GetBoundWindow(name));
  };
  views_ = GameViews();
  view("actionbarview", views_.action_bar);
  view("auctiondialog", views_.auction);
  view("generic_dialog", views_.generic_dialog);
  view("resigndialog", views_.resign_dialog);
  view("negativebalancedialog", views_.negative_balance);
  view("interventiondialog", views_.intervention);
  view("chanceview", views_.chance);
  view("industrytaxview", views_.industry_tax);
  view("jailview", views_.jail);
  view("mortgageview", views_.mortgage);
  view("godialog", views_.go_notice);
  view("freeparkingdialog", views_.free_parking_notice);
  view("gotojaildialog", views_.go_to_jail_notice);
  view("justvisitingdialog", views_.just_visiting_notice);
  view("districtcardwindow", views_.district_card);
  view("historylog_dialog", views_.history);
  view("buildnormalview", views_.build_normal);
  view("buildspecialview", views_.build_special);
  view("buildrailroadview", views_.railroad_panel);
  view("buildsewagedialog", views_.build_hazard);
  view("earthquakeview", views_.earthquake);
  view("planningpermissionview", views_.planning_permission);
  view("deal_interface", views_.deal);
  if (auto* auction = BoundAs<AuctionDialog>(*this, "auctiondialog")) {
    auction->SetGameScreen(this);
    auction->BindBidPopup(GetBoundWindow("bidpopupdialog"));
    auction->BindWinPopup(GetBoundWindow("auctionwindialog"));
  }
  if (auto* chance = BoundAs<ChanceView>(*this, "chanceview")) {
    chance->SetCardWindow(BoundAs<CardFaceInterface>(*this, "chancecardwindow"));
  }
  if (auto* popup = BoundAs<AchievementPopup>(*this, "achievement_popup")) {
    popup->SetDoneHandler([] {
      if (KestraneGame* game = KestraneGame::Existing()) game->GetAchievementManager().Done();
    });
  }
}

// Compared as C strings: the cursor asks for the log window at every
// change, and two strings per entry were made for it.
TWindow* GameWindow::GetBoundWindow(const char* instance_name) const {
  for (const BoundWindow& bound : bound_) {
    if (TString::Compare(bound.name, instance_name) == 0) return bound.window;
  }
  return nullptr;
}

GameModel* GameWindow::Model() const { return controller_ ? controller_->GetModel() : nullptr; }

// ---------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------

// The loading step, one per entering frame, numbered from 0. The pop-up
// views and the dice are made one a step from step 1 on, once the
// controller has its model.
bool GameWindow::EnteringStep() {
  const int32_t step = CountFrame();
  if (step == 0) {
    AssetCache::Instance().AddPreloadLists();
    AttachController();
  }
  if (step >= kFirstViewStep && step <= kLastViewStep) MakeInGameView(step);
  Ticks()->Tick();
  if (step + 1 < kTransitionFrames) return false;
  if (AssetCache::Instance().LoadStep(kLoadBudgetMs)) return false;
  if (play_pictures_.LoadStep(kLoadBudgetMs)) return false;
  StartGame();
  OnEntered();
  return true;
}

void GameWindow::MakeInGameView(int step) {
  if (step == kFirstViewStep && !buy_) {
    buy_ = std::make_unique<BuyView>();
    views_.buy = buy_.get();
  } else if (step == kFirstViewStep + 1 && !rent_) {
    rent_ = std::make_unique<RentView>(Model());
    views_.rent = rent_.get();
  } else if (step == kFirstViewStep + 2 && !trade_unit_) {
    trade_unit_ = std::make_unique<TradeUnitView>(this);
    views_.trade_unit = trade_unit_.get();
  } else if (step == kLastViewStep && !dice_) {
    dice_ = std::make_unique<DiceView>();
    AddInputListener(dice_.get());
    views_.dice = dice_.get();
  }
}

void GameWindow::MakeInGameViews() {
  for (int step = kFirstViewStep; step <= kLastViewStep; ++step) MakeInGameView(step);
  if (auto* auction = BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetModel(Model());
}

void GameWindow::MakePlayerViews() {
  player_views_.clear();
  GameModel* model = Model();
  for (int i = 0; model && i < model->GetPlayerCount() && i < GameViews::kMaxPlayerViews; ++i) {
    player_views_.push_back(std::make_unique<PlayerView>(model->GetPlayer(i), rent_.get()));
    views_.player_views[i] = player_views_.back().get();
  }
}

// The views leave the presenters' reach before they go.
void GameWindow::ReleaseInGameViews() {
  if (dice_) RemoveInputListener(dice_.get());
  if (trade_unit_) trade_unit_->Stop();
  views_.dice = nullptr;
  views_.buy = nullptr;
  views_.rent = nullptr;
  views_.trade_unit = nullptr;
  if (auto* auction = BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetModel(nullptr);
  for (PlayerViewInterface*& view : views_.player_views) view = nullptr;
  player_views_.clear();
  trade_unit_.reset();
  rent_.reset();
  buy_.reset();
  dice_.reset();
}

void GameWindow::AttachController() {
  KestraneGame* game = KestraneGame::Instance();
  controller_ = game->GetController();
  GameModel* model = controller_->GetModel();
  // The game object keeps the values; every computer player points at them.
  if (model) model->SetAIParameters(game->GetAIParameters());
  controller_->SetGameWindow(this);
  hints_.SetModel(model);
  if (Advisor* advisor = GetAdvisor()) {
    advisor->SetEnabled(model && model->GetData()->use_advisor());
    advisor->SetPlayerCount(model ? model->GetPlayerCount() : 0);
    advisor->PlaceForPlayerCount();
  }
  // Another game under a screen already in play: the views that hold its
  // players are made and bound afresh.
  if (!player_views_.empty()) {
    ReleaseInGameViews();
    MakeInGameViews();
    BindPlayerPanels();
    MakePlayerViews();
  }
}

void GameWindow::StartGame() {
  PlayMusic(kInGameMusic);
  KVCollisionContext::Instance()->ClearLayeredEntities();
  MakeInGameViews();
  BindPlayerPanels();
  MakePlayerViews();
  CreateBoardView();
  RegisterPreloadedImages();
  zoom_.SetBoardView(board_.get());
  hud_ = BoardHUDControllerInterface::Create(this, GetBoundWindow("districtcardwindow"));
  // Another screen may still hold the keys: the game goes on without them.
  intervention_keys_ = InterventionRequestManager::Create(this);
  if (intervention_keys_) {
    AddInputListener(intervention_keys_.get());
    intervention_keys_->SetEnabled(true);
  }
  if (controller_) controller_->SetInitialRoll(true);
  ReplayHistory();
  if (TWindow* action_bar = GetBoundWindow("actionbarview")) action_bar->Show();
  TooltipWindow::SetBackgroundColor(kTooltipBackground.x, kTooltipBackground.y, kTooltipBackground.z,
                                    kTooltipBackground.w);
  KestraneButton::SetTooltipWindow(static_cast<TooltipWindow*>(GetBoundWindow("tooltip")));

  TickController* ticks = Ticks();
  ticks->RemoveListener(&loading_);
  loading_.Release();
  ticks->AddListener(&spinner_);
  ticks->AddListener(&money_);
  for (BoardAnimation& animation : board_animations_) ticks->AddListener(&animation);

  // Without a game the controller refuses to start; the first frame of
  // play then leaves for the menus.
  if (controller_) controller_->Start();
  ShowLowerText(TString(), kNoticeColor);
}

void GameWindow::BindPlayerPanels() {
  panels_.clear();
  if (TWindow* holder = FindChild("playerpanels", -1)) {
    for (TWindow* child : holder->GetChildren()) {
      if (auto* panel = dynamic_cast<PlayerView2Interface*>(child)) panels_.push_back(panel);
    }
  }
  GameModel* model = Model();
  if (!model) return;
  const bool resumed = controller_->IsLoaded();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    PlayerView2Interface* panel = GetPlayerPanel(i);
    if (!panel) continue;
    Player* player = model->GetPlayer(i);
    panel->SetPlayer(i, player);
    if (resumed && i == model->GetCurrentPlayerId()) panel->SetSelected(true);
    panel->BindDistrictThumbnails(GetBoundWindow("districtcardwindow"));
    panel->BindCardThumbnails(GetBoundWindow("chancecardwindow"));
    if (!player->IsActive()) {
      panel->HideMover();
      panel->SetActive(false);
    }
  }
}

void GameWindow::CreateBoardView() {
  // The layout table goes once the board has read it, or with no board.
  std::unique_ptr<TLuaTable> layout = std::move(board_layout_);
  GameModel* model = Model();
  if (!model) return;
  board_ = BoardViewInterface::Create(model, KestraneGame::Instance()->GetTickController());
  if (!board_) return;
  board_->Init(layout.get());
  layout.reset();
  board_->SetWorldRect(kWorldLeft, kWorldTop, kWorldRight, kWorldBottom);
  board_->SetZoomRange(kMinimumZoom, kMaximumZoom, kZoomLevels);
  board_->ZoomOut(kZoomOutPoint, kMinimumZoom);
  board_->CenterCamera();
  board_->Pan(kStartPan);
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    const int position = static_cast<int>(player->GetData()->board_position());
    if (player->IsActive()) {
      board_->AddMover(i, player->GetData()->mover_type());
      board_->PlaceMover(i, position);
      board_->PlayMoverAnimation(i, position, kIdleAnimation);
    }
    for (District* district : player->GetDistricts()) board_->SetDistrictOwner(district->GetId(), i);
  }
  for (const auto& [position, district] : model->GetDistricts()) {
    if (district->IsMortgaged()) board_->SetDistrictMortgaged(district->GetId(), true);
  }
  if (BoardInputManagerInterface* input = board_->GetInputManager()) AddInputListener(input);
}

void GameWindow::RegisterPreloadedImages() {
  for (const char* name : kGameScreenAnimations) {
    preloaded_images_.AddAsset(name, AssetCache::Instance().GetAnimation(name));
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Play
// ---------------------------------------------------------------------------

bool GameWindow::UpdateMode6() {
  StepGame();
  StepFades();
  if (hud_) hud_->PlaceDistrictCard();
  return true;
}

bool GameWindow::UpdateMode9() {
  StartPlayMode();
  return true;
}

void GameWindow::KeepLoaded(const std::shared_ptr<TAnimatedTexture>& animation) {
  if (!animation) return;
  if (std::find(kept_animations_.begin(), kept_animations_.end(), animation) != kept_animations_.end()) return;
  kept_animations_.push_back(animation);
}

void GameWindow::StepGame() {
  AppServices* app = AppServices::Instance();
  if (app && app->IsInactive()) {
    if (over_fade_state_ == kFadeOff && app->IsPausePending()) {
      over_fade_state_ = kFadingIn;
      if (paused_text_) paused_text_->Show();
    }
    return;
  }
  Ticks()->Tick();
  KestraneGame::Instance()->GetAchievementManager().NotifyNext();
  TWindow* achievement_popup = GetBoundWindow("achievement_popup");
  if (achievement_popup && achievement_popup->IsShown()) return;
  RunController();
  zoom_.Update();
  if (app && over_fade_state_ == kFadeShown && app->IsPausePending()) {
    over_fade_state_ = kFadingOut;
    app->SetPausePending(false);
  }
  if (paused_text_) paused_text_->Hide();
}

void GameWindow::RunController() {
  if (!controller_) return;
  if (controller_->GetRunState() == kRunRunning) {
    const int32_t elapsed = KVTimeContext::Instance()->GetLastElapsed();
    const auto start = update_timer_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    controller_->Update(static_cast<uint32_t>(std::max(elapsed, 0)));
    if (update_timer_) update_timer_(std::chrono::steady_clock::now() - start);
    GameModel* model = controller_->GetModel();
    if (model && model->GetGameMode() == GameModelData::GAMEMODE_TIMED) {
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
// [SECTION] Input and messages
// ---------------------------------------------------------------------------

bool GameWindow::OnMouseDown(TPoint point) {
  if (input_listeners_.MouseDown(point)) return true;
  return CustomGame::OnMouseDown(point);
}

bool GameWindow::OnMouseButton(TPoint point, int code) {
  input_listeners_.OtherMouseButton(point, code);
  return false;
}

bool GameWindow::OnMouseUp(TPoint point) {
  input_listeners_.MouseUp(point);
  return CustomGame::OnMouseUp(point);
}

bool GameWindow::OnMouseMove(TPoint point) {
  input_listeners_.MouseMove(point);
  return CustomGame::OnMouseMove(point);
}

bool GameWindow::OnKeyDown(int8_t key, int modifiers) {
  input_listeners_.KeyDown(key, modifiers);
  return CustomGame::OnKeyDown(key, modifiers);
}

bool GameWindow::OnKeyUp(int8_t key) {
  input_listeners_.KeyUp(key);
  return false;
}

void GameWindow::SendCustomGameMessage(const TString& message) {
  const int32_t id = FindPopupButtonId(message);
  if (id < 0) {
    input_listeners_.CustomMessage(message);
  } else if (buttons_) {
    buttons_->Push(id, 0);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

// The board, under the entity layer, then the trade-unit wheel.
void GameWindow::Draw() {
  TRenderer* renderer = TRenderer::Existing();
  const bool bracket = renderer && renderer->Begin2d();
  if (board_) board_->Draw();
  CustomGame::Draw();
  if (trade_unit_) trade_unit_->Draw();
  if (bracket) renderer->End2d();
}

// Over the windows: the overlay sprites, the animations, the dice and,
// while the screen loads, the piles of money; then the entity layer's
// captured entity over the timed actions.
void GameWindow::PostDraw() {
  TRenderer* renderer = TRenderer::Existing();
  const bool bracket = renderer && renderer->Begin2d();
  for (const TSpritePtr& sprite : overlay_sprites_) DrawAtIdentity(sprite);
  spinner_.Draw();
  board_animations_[0].Draw();
  board_animations_[1].Draw();
  money_.Draw();
  board_animations_[2].Draw();
  board_animations_[3].Draw();
  if (dice_) dice_->Draw();
  DrawAtIdentity(loading_.GetRoot());
  if (bracket) renderer->End2d();
  CustomGame::PostDraw();
}

// ---------------------------------------------------------------------------
// [SECTION] Leaving
// ---------------------------------------------------------------------------

bool GameWindow::LeavingStep() {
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
  if (closed_) return;
  if (KestraneGame* game = KestraneGame::Existing()) {
    if (TickController* ticks = game->GetTickController().get()) ticks->RemoveAllListeners();
  }
  overlay_sprites_.clear();
  // The HUD leaves the board's picking while the board is still there.
  DetachBoardHUD();
  hud_.reset();
  // The views go below: none may hear of input again.
  input_listeners_.Clear();
  if (auto* auction = BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetGameScreen(nullptr);
  if (views_.deal) views_.deal->ReleaseBoard();
  for (const char* name : {"buildnormalview", "buildspecialview", "buildrailroadview", "buildsewagedialog",
                           "earthquakeview", "planningpermissionview"}) {
    if (auto* panel = BoundAs<BuildView>(*this, name)) panel->ReleaseBoard();
  }
  ReleaseInGameViews();
  intervention_keys_.reset();
  zoom_.SetBoardView(nullptr);
  board_.reset();
  RemoveQuickSave();
  // The game object may have gone first (at the program's end), and with
  // it the controller.
  if (KestraneGame* game = KestraneGame::Existing()) {
    QMGameController* controller = game->GetController();
    if (controller && controller->GetGameWindow() == this) controller->SetGameWindow(nullptr);
  }
  controller_ = nullptr;
  closed_ = true;
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Operations for the presenters
// ---------------------------------------------------------------------------

void GameWindow::SetAdvisorPortrait(int kind) {
  if (Advisor* advisor = GetAdvisor()) advisor->SetPortrait(kind);
}

void GameWindow::ClearAdvisorMessages() {
  if (Advisor* advisor = GetAdvisor()) advisor->ClearMessages();
}

PlayerView2Interface* GameWindow::GetPlayerPanel(int player_index) const {
  if (player_index < 0 || player_index >= GetPlayerPanelCount()) return nullptr;
  return panels_[static_cast<size_t>(player_index)];
}

void GameWindow::SelectPlayerPanel(int player_index) {
  GameModel* model = Model();
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->SetSelected(i == player_index);
  }
}

void GameWindow::ShowPlayerPanels(bool show) {
  GameModel* model = Model();
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) {
    auto* window = dynamic_cast<TWindow*>(GetPlayerPanel(i));
    if (!window) continue;
    if (show) {
      window->Show();
    } else {
      window->Hide();
    }
  }
}

// The sprite panels first, then the panel windows.
void GameWindow::RefreshPlayerViews() {
  for (const std::unique_ptr<PlayerView>& view : player_views_) view->Refresh();
  for (PlayerView2Interface* panel : panels_) panel->Refresh();
}

void GameWindow::AddPlayerViewListener(PlayerViewListener* listener) {
  for (int i = 0; i < 4; ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->AddListener(listener);
  }
}

void GameWindow::RemovePlayerViewListener(PlayerViewListener* listener) {
  for (int i = 0; i < 4; ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->RemoveListener(listener);
  }
}

void GameWindow::AddOverlaySprite(const TSpritePtr& sprite) {
  if (sprite) overlay_sprites_.push_back(sprite);
}

void GameWindow::RemoveOverlaySprite(const TSpritePtr& sprite) { std::erase(overlay_sprites_, sprite); }

void GameWindow::AttachBoardHUD() {
  if (!hud_) return;
  AddInputListener(hud_.get());
  if (BoardInputManagerInterface* input = board_ ? board_->GetInputManager() : nullptr) {
    input->AddDistrictListener(hud_.get());
    input->AddSpaceListener(hud_.get());
  }
  hud_->SetActive(true);
}

void GameWindow::DetachBoardHUD() {
  if (!hud_) return;
  RemoveInputListener(hud_.get());
  if (BoardInputManagerInterface* input = board_ ? board_->GetInputManager() : nullptr) {
    input->RemoveDistrictListener(hud_.get());
    input->RemoveSpaceListener(hud_.get());
  }
  hud_->SetActive(false);
}

// The notices lie over the board, light on light ground in places: an ink
// outline, as the turn banner has, keeps them readable.
void GameWindow::ShowText(TText* text, const TString& label, const TVec4& color) {
  if (!text) return;
  text->SetLabel(label.IsEmpty() ? label : TString("<outline color=\"333f3b\" size=\"3\">") + label + "</outline>");
  text->SetColor(color);
  text->Show();
}

void GameWindow::ShowUpperText(const TString& text, const TVec4& color) { ShowText(upper_text_, text, color); }

void GameWindow::ShowLowerText(const TString& text, const TVec4& color) { ShowText(lower_text_, text, color); }

void GameWindow::HideUpperText() {
  if (upper_text_) upper_text_->Hide();
}

void GameWindow::HidePlayerTurnText() {
  if (player_turn_text_) player_turn_text_->Hide();
}

void GameWindow::ShowPlayerTurnText() {
  GameModel* model = Model();
  Player* player = model ? model->GetCurrentPlayer() : nullptr;
  if (!player || !player_turn_text_) return;
  const TString text = LocalText("ui.ingame.playerturn", ShownUpperName(*player));
  player_turn_text_->SetLabel(TString("<outline color=\"333f3b\" size=\"3\">") + text + "</outline>");
  player_turn_text_->Show();
}

void GameWindow::SetFade(bool on, bool over) {
  (over ? over_fade_state_ : fade_state_) = on ? kFadingIn : kFadingOut;
}

bool GameWindow::IsLogShown() const {
  TWindow* log = GetBoundWindow("historylog_dialog");
  return log && log->IsShown();
}

void GameWindow::SetCursorMode(int32_t mode) {
  if (!IsLogShown()) cursor_.Set(mode);
}

// The generic dialog of the in-game windows asks the question once it
// exists: the player's name as the title, the key's text as the body, "OK"
// and "Cancel".
bool GameWindow::ConfirmSpending(int32_t amount, Player* player) {
  if (!player || player->GetOwnComputerPlayer()) return false;
  const int32_t money = player->GetMoney();
  if (money <= 0) return false;
  const int32_t worth = player->GetWorth();
  if (amount <= worth && amount <= money) return false;
  if (views_.generic_dialog) {
    views_.generic_dialog->Setup(ShownName(*player),
                                 LocalText(amount <= worth ? "negbal.money" : "negbal.worth"),
                                 LocalText("common.ok.label"), LocalText("common.cancel.label"));
  }
  return true;
}

void GameWindow::ShowSelectCancel(bool show, int kind) {
  TWindow* button = FindChild("select_district_cancel", -1);
  if (!button) return;
  if (!show || kind < 0 || kind > kSelectCancelTaxi) {
    button->Hide();
    return;
  }
  // At the control that started the selection: the action bar's button of
  // the choice, or the current player's taxi button. Placement 0 (the
  // earthquake card's choice, which may be cancelled) leaves it where it
  // stands: hidden, a human could not cancel what the rules let him.
  static constexpr int kBarButtonOfKind[kSelectCancelTaxi] = {7, 8, 4, 2, 5};
  if (kind >= 1 && kind < kSelectCancelTaxi && views_.action_bar) {
    const TPoint point = views_.action_bar->GetButtonPosition(kBarButtonOfKind[kind - 1]);
    button->SetPosition(point.x, point.y);
  } else if (kind == kSelectCancelTaxi) {
    GameModel* model = Model();
    if (PlayerView2Interface* panel = model ? GetPlayerPanel(model->GetCurrentPlayerId()) : nullptr) {
      const TPoint point = panel->GetTaxiButtonPosition();
      button->SetPosition(point.x, point.y);
    }
  }
  const char* format = kind == kSelectCancelTaxi ? "hud/btn_taxiundo_0%d" : "hud/btn_undo_0%d";
  for (int i = 0; i < 3; ++i) {
    TImage* image = FindTyped<TImage>(button, TString::Format("image%d", i).CStr());
    std::shared_ptr<TTexture> texture = TTexture::Get(TString::Format(format, i + 1));
    // A missing picture keeps the button's look and size.
    if (!image || !texture) continue;
    image->SetImage(texture, 1.0f);
    if (i > 0) continue;
    button->SetSize(texture->GetWidth(), texture->GetHeight());
    // Its hint below it, half its height in from its left.
    if (button->IsKindOf(KestraneButton::GetFactory())) {
      const int32_t height = texture->GetHeight();
      const TRect& at = button->GetRect();
      static_cast<KestraneButton*>(button)->SetTooltipOffset(TPoint{at.left + height / 2, at.top + height * 3 / 2});
    }
  }
  button->Show();
}

bool GameWindow::IsFirstPlayerComputer() const {
  GameModel* model = Model();
  Player* first = model ? model->GetPlayer(0) : nullptr;
  return first && first->GetOwnComputerPlayer() != nullptr;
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
  if (auto* popup = BoundAs<AchievementPopup>(*this, "achievement_popup")) {
    popup->Show(TString(notification.player_name.c_str()), notification.achievement_id);
    return;
  }
  KestraneGame::Instance()->GetAchievementManager().Done();
}

GameModel* GameWindow::GetInterventionModel() { return Model(); }

void GameWindow::ShowInterventionIcon(int player_index, bool shown) {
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
  return model ? model->GetDistrictById(district_id) : nullptr;
}

