/*
 * Brings the game screen into play over a run of frames and builds what play needs. EnteringStep
 * attaches the controller and its model first, then makes the views one per frame, and once both
 * picture loads have nothing left it calls StartGame, which binds the panels, creates the board,
 * registers the listeners and starts the controller. The views_ table holds plain pointers to
 * objects that the screen's own members keep alive, so an entry must be cleared before its owner
 * lets go. A change of game during play goes through AttachController, which rebuilds those views
 * around the new model.
 */
#include "game/presentation/game_window.h"

#include "engine/render/animated_texture.h"
#include "engine/script/lua_table.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "entity/collision_context.h"
#include "game/base/asset_cache.h"
#include "game/base/kestrane_button.h"
#include "game/base/sound_bank.h"
#include "game/base/tooltip_window.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window_lookup.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/history_dialog_interface.h"
#include "game/windows/auction_dialog.h"
#include "game/windows/buy_view.h"
#include "game/windows/dice_view.h"
#include "game/windows/player_view.h"
#include "game/windows/rent_view.h"
#include "game/windows/trade_unit_view.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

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
  // Step 0 has attached the controller by now, so the rent view can be given the model.
  if (step >= kFirstViewStep && step <= kLastViewStep) MakeInGameView(step);
  game_window_lookup::Ticks()->Tick();
  // Steps count from 0, so with 10 transition frames, steps 0 to 8 stop here and step 9 is the
  // first to go on.
  if (step + 1 < kTransitionFrames) return false;
  // True means there is more to load, so the screen stays in loading for another frame. The play
  // pictures get their turn only after the cache has finished.
  if (AssetCache::Instance().LoadStep(kLoadBudgetMs)) return false;
  if (play_pictures_.LoadStep(kLoadBudgetMs)) return false;
  StartGame();
  OnEntered();
  // The first frame of play, drawn once unseen: the loading screen still
  // shows while what it needs is made.
  if (TWindowManager* manager = GetWindowManager()) manager->DrawUnseen();
  return true;
}

// Makes the one view that belongs to the step and enters it in views_. Each branch also tests that
// its view does not exist yet, so a repeated step makes nothing twice and never replaces a live
// view.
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

// Runs all the view steps at once. After a normal load they find everything made and only the
// auction dialog's model is set; after ReleaseInGameViews they make the views anew.
void GameWindow::MakeInGameViews() {
  for (int step = kFirstViewStep; step <= kLastViewStep; ++step) MakeInGameView(step);
  if (auto* auction = game_window_lookup::BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetModel(Model());
}

// Needs the rent view in place first, since each player view is given its pointer. Makes one view
// per player up to kMaxPlayerViews, and none without a model.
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
  // The listener list was given the bare dice pointer, so it must be taken out before the dice are
  // destroyed below.
  if (dice_) RemoveInputListener(dice_.get());
  if (trade_unit_) trade_unit_->Stop();
  views_.dice = nullptr;
  views_.buy = nullptr;
  views_.rent = nullptr;
  views_.trade_unit = nullptr;
  if (auto* auction = game_window_lookup::BoundAs<AuctionDialog>(*this, "auctiondialog")) auction->SetModel(nullptr);
  for (PlayerViewInterface*& view : views_.player_views) view = nullptr;
  // The player views were made with the rent view's pointer, so they go before it.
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
  // Without a model the hints get null, and the advisor below is switched off.
  hints_.SetModel(model);
  if (Advisor* advisor = GetAdvisor()) {
    advisor->SetEnabled(model && model->GetData()->use_advisor());
    advisor->PlaceAtRest();
  }
  // Another game under a screen already in play: the views that hold its
  // players are made and bound afresh.
  if (!player_views_.empty()) {
    // Release must come first: MakeInGameView skips a view that still exists, so the rent view
    // would otherwise keep the former game's model. The player views come last because they take
    // the new rent view.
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
  // Leaves board_ empty when there is no model, so the zoom control may be handed null next.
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

  TickController* ticks = game_window_lookup::Ticks();
  // The loading animation leaves the tick list before it is released, so no tick reaches it
  // afterwards.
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

// Builds the board from the model as it stands, so a game resumed midway shows its movers, owners
// and mortgages at once. Without a model no board is made.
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
  // The zoom range is set before the zoom that relies on it, and the starting pan is applied last,
  // from the centred camera.
  board_->SetZoomRange(kMinimumZoom, kMaximumZoom, kZoomLevels);
  board_->ZoomOut(kZoomOutPoint, kMinimumZoom);
  board_->CenterCamera();
  board_->Pan(kStartPan);
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    const int position = static_cast<int>(player->GetData()->board_position());
    // Only active players get a mover, which must be added before it can be placed. Ownership
    // below is set for inactive players too.
    if (player->IsActive()) {
      board_->AddMover(i, player->GetData()->mover_type());
      board_->PlaceMover(i, position);
      board_->PlayMoverAnimation(i, position, kIdleAnimation);
    }
    for (District* district : player->GetDistricts()) board_->SetDistrictOwner(district->GetId(), i);
  }
  for (const auto& [position, district] : model->GetDistricts()) {
    // Only mortgaged districts are reported; the others keep the state the board gave them.
    if (district->IsMortgaged()) board_->SetDistrictMortgaged(district->GetId(), true);
  }
  if (BoardInputManagerInterface* input = board_->GetInputManager()) AddInputListener(input);
}

// Files each animation under the name it has in the cache. StartGame calls this after the cache
// has finished its load steps.
void GameWindow::RegisterPreloadedImages() {
  for (const char* name : kGameScreenAnimations) {
    preloaded_images_.AddAsset(name, AssetCache::Instance().GetAnimation(name));
  }
}
