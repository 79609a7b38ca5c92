/*
 * Each presenter here reads the changed model through its PresenterFrame, passes the new state to
 * the views that exist and, for most commands, ends with a log line. Mortgage, removal, swap and
 * end of game do their work in a single call, while the trade-unit sequence and the feedback
 * notice return false from UpdateHuman until they have run out. Views, window and controller may
 * be null; the output concerned is then skipped and the phase still ends, so a command cannot hang
 * on a screen that is not there.
 */
#include "game/presentation/commands/qm_bookkeeping_commands.h"

#include <memory>

#include "engine/foundation/platform.h"
#include "entity/time_context.h"
#include "game/base/sound_bank.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/unlock_achievement.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_stats.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/trade_unit_view_interface.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int kLogLandedMortgaged = 20;
constexpr int kLogEarthquakeRemoval = 45;
constexpr int kLogMortgage = 58;
constexpr int kLogUnmortgage = 59;
constexpr int kLogRemoveHazard = 63;
// Rent levels above this count towards the skyline achievement, on more
// than this many districts.
constexpr int kSkylineRentLevel = 7;
// Both limits are exclusive: it takes at least three districts at rent level 8 or more.
constexpr int kSkylineDistricts = 2;

// A sound of the list, picked by the platform's generator (never the
// game's: the rules' dice must not move with the screen).
template <size_t N>
void PlayOneOf(const int (&sounds)[N]) {
  // Without a platform the first sound plays. The remainder keeps the pick inside the list: a draw
  // of 7 over four sounds gives index 3.
  TPlatform* platform = TPlatform::Instance();
  const size_t pick = platform ? platform->Random() % N : 0;
  PlaySound(sounds[pick]);
}

// Relies on the hazard types being numbered consecutively, so a new hazard has to go between these
// two ends.
bool IsHazardPiece(int type) { return type >= kPowerStation && type <= kRubbishDump; }

// The category the earthquake's line names: bonus, hazard or neither.
int PieceCategory(int type) {
  // The first type of a range stands for the whole category, so a park also yields kSchool.
  if (type >= kSchool && type <= kPark) return kSchool;
  if (IsHazardPiece(type)) return kPowerStation;
  return -1;
}

// The first selected district, or null.
District* SelectedDistrict(GameModel* model) {
  if (model == nullptr || model->GetSelectedDistricts().empty()) return nullptr;
  return model->GetDistrictById(model->GetSelectedDistricts().front());
}

// The build level follows the player's allowance while it is in force.
void ShowBuildLevel(const PresenterFrame& frame, const Player* player) {
  ActionBarViewInterface* bar = frame.Views().action_bar;
  // With no allowance in force the bar keeps the level it has. Otherwise it shows the unit value
  // plus one: a value of 3 gives level 4.
  if (bar != nullptr && player != nullptr && player->GetData()->trade_united()) {
    bar->SetBuildLevel(player->GetData()->trade_unit_value() + 1);
  }
}

// Detaches the piece's view from the district and lets it fall down.
void Demolish(BoardViewInterface* board, int piece, const District* district) {
  BuildingViewInterface* view = board ? board->FindBuildingView(piece) : nullptr;
  if (view == nullptr) return;
  // The view is detached before its state changes. With no district the detaching is skipped, but
  // the piece still falls.
  if (district != nullptr) board->DetachBuildingView(view, district->GetId());
  view->SetState(BuildingViewInterface::kDemolish);
}

}  // namespace

// [Mortgage]

QMMortgageCommand::QMMortgageCommand(QMGameController* controller) : MortgageCommand(controller), frame_(controller) {}

bool QMMortgageCommand::UpdateHuman() {
  GameModel* model = frame_.GetModel();
  District* district = model ? model->GetDistrictById(GetDistrictId()) : nullptr;
  if (district == nullptr) {
    Log(kLogTrace, "Mortgage of district %d not shown: no such district", GetDistrictId());
    // True ends the phase; false would have it called again for a district that does not exist.
    return true;
  }
  // The same command serves both directions: GetMortgaged() decides what the board shows and which
  // of the two log lines is written.
  if (BoardViewInterface* board = frame_.GetBoard()) board->SetDistrictMortgaged(district->GetId(), GetMortgaged());
  if (GameWindow* window = frame_.GetWindow()) window->RefreshPlayerViews();
  frame_.WriteLogLine(GetMortgaged() ? kLogMortgage : kLogUnmortgage, GetCurrentPlayer(), {district, GetValue()});
  return true;
}

// [Remove building]

QMRemoveBuildingCommand::QMRemoveBuildingCommand(QMGameController* controller)
    : RemoveBuildingCommand(controller), frame_(controller) {}

bool QMRemoveBuildingCommand::UpdateHuman() {
  GameModel* model = frame_.GetModel();
  Building* piece = model ? model->GetBuilding(GetPiece()) : nullptr;
  if (piece == nullptr) {
    Log(kLogTrace, "Removal of piece %d not shown: no such piece", GetPiece());
    return true;
  }
  PlayOneOf(kRemoveSounds);
  // The district comes from the model's selection, not from the piece, so the selection must still
  // stand when this phase runs.
  District* district = SelectedDistrict(model);
  Demolish(frame_.GetBoard(), GetPiece(), district);
  Player* player = GetCurrentPlayer();
  ShowBuildLevel(frame_, player);
  if (GameWindow* window = frame_.GetWindow()) window->RefreshPlayerViews();
  // Sound, fall and refreshed panels do not need the district; only the log line does, so only
  // that is dropped.
  if (district == nullptr) return true;
  const int type = piece->GetType();
  // Ownership tells the two causes apart. On the player's own district only a hazard gets a line,
  // with its removal cost, and other pieces go unmentioned. On a district that is not the player's
  // the removal is logged as the earthquake's, naming category and owner.
  if (district->GetOwner() == player) {
    if (IsHazardPiece(type)) {
      frame_.WriteLogLine(kLogRemoveHazard, player,
                          {type, district, Building::GetHazardRemovalCost(type)});
    }
  } else {
    frame_.WriteLogLine(kLogEarthquakeRemoval, player, {PieceCategory(type), district->GetOwner(), district});
  }
  return true;
}

// [Swap building]

QMSwapBuildingCommand::QMSwapBuildingCommand(QMGameController* controller)
    : SwapBuildingCommand(controller), frame_(controller) {}

// Does everything at the start of the turn phase: the old piece falls, the new one rises, then
// come achievement, build level, sound and log line. If the new piece or the district is unknown,
// none of this happens.
bool QMSwapBuildingCommand::BeginHuman() {
  GameModel* model = frame_.GetModel();
  Building* piece = model ? model->GetBuilding(GetNewPiece()) : nullptr;
  District* district = GetWorkedDistrict();
  if (piece == nullptr || district == nullptr) {
    Log(kLogTrace, "Swap of piece %d for %d not shown", GetReplacedPiece(), GetNewPiece());
    return true;
  }
  BoardViewInterface* board = frame_.GetBoard();
  Demolish(board, GetReplacedPiece(), district);
  if (board != nullptr) {
    // The new piece may already have a view on the board, and attaching is done only when it has
    // none. The view is then looked up again, because attaching may still leave none to animate.
    if (board->FindBuildingView(GetNewPiece()) == nullptr) board->AttachBuildingView(GetNewPiece(), district->GetId());
    if (BuildingViewInterface* view = board->FindBuildingView(GetNewPiece())) {
      view->SetState(BuildingViewInterface::kConstruct);
    }
  }
  Player* player = GetCurrentPlayer();
  if (player != nullptr && !player->IsComputer()) {
    int high = 0;
    // Counts the player's districts above the level limit. Levels 8, 9, 8 and 7 count as three,
    // which is more than two and unlocks the achievement.
    for (const District* owned : player->GetDistricts()) high += owned->GetRentLevel(false) > kSkylineRentLevel ? 1 : 0;
    if (high > kSkylineDistricts) UnlockAchievement(player, kSkylineAchievement);
  }
  ShowBuildLevel(frame_, player);
  PlayOneOf(kSwapSounds);
  // The line names the family (0 residential, 1 industrial) and what the
  // added units cost there, or that a free-build card paid for them.
  frame_.WriteUnitsLine(player, Building::GetFamily(piece->GetType()), district, GetUnitChange(),
                        district->GetUnitCost(piece->GetType()) * GetUnitChange(), GetNewPiece());
  return true;
}

// [Trade unit]

QMTradeUnitCommand::QMTradeUnitCommand(QMGameController* controller)
    : TradeUnitCommand(controller), frame_(controller) {}

QMTradeUnitCommand::~QMTradeUnitCommand() { Stop(); }

// Starts the picture sequence on the player's panel for a computer player and on the whole screen
// for a human. Only the human gets the start sound and the builder hint.
bool QMTradeUnitCommand::BeginHuman() {
  Player* player = GetCurrentPlayer();
  const bool computer = player != nullptr && player->IsComputer();
  if (TradeUnitViewInterface* view = frame_.Views().trade_unit) {
    if (computer) {
      PlayerView2Interface* panel = frame_.GetPanelOf(player);
      // A player without a panel passes a null image, which replaces whatever image was set
      // before.
      view->SetPanelImage(panel ? panel->GetMoverImage() : nullptr);
    }
    view->Start(computer ? TradeUnitViewInterface::kOnPanel : TradeUnitViewInterface::kOnScreen, GetTradeUnits());
    // Set only when a view was started; otherwise UpdateHuman finishes on its first call.
    running_ = true;
  }
  if (!computer) {
    PlaySound(kStartSound);
    frame_.OfferHint(HintSlot::kBuilder);
  }
  return true;
}

bool QMTradeUnitCommand::UpdateHuman() {
  TradeUnitViewInterface* view = frame_.Views().trade_unit;
  if (view == nullptr || !running_) return true;
  const std::shared_ptr<KVTimeContext> time = KVTimeContext::Instance();
  // The view is advanced by the time of the last frame, or by 0 when there is no time context.
  view->Update(time ? time->GetLastElapsed() : 0);
  // Depends on the phases being ordered, with all unfinished ones numbered below kDone.
  if (view->GetPhase() < TradeUnitViewInterface::kDone) return false;
  Stop();
  return true;
}

bool QMTradeUnitCommand::EndHuman() {
  PlaySound(kEndSound);
  Player* player = GetCurrentPlayer();
  ActionBarViewInterface* bar = frame_.Views().action_bar;
  // The test here is the value itself, not the trade_united flag that ShowBuildLevel asks for. A
  // value of 0 leaves the bar alone; 2 shows level 3.
  if (bar != nullptr && player != nullptr && player->GetData()->trade_unit_value() != 0) {
    bar->SetBuildLevel(player->GetData()->trade_unit_value() + 1);
  }
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  return true;
}

void QMTradeUnitCommand::Stop() {
  // The flag makes a second call harmless: after UpdateHuman has stopped the sequence, the
  // destructor does not stop the view again.
  if (!running_) return;
  running_ = false;
  if (TradeUnitViewInterface* view = frame_.Views().trade_unit) view->Stop();
}

// [Feedback]

QMFeedbackCommand::QMFeedbackCommand(QMGameController* controller) : FeedbackCommand(controller), frame_(controller) {}

bool QMFeedbackCommand::BeginHuman() {
  const int kind = GetFeedbackId();
  remaining_ms_ = kShownMs;
  // A kind that is not shown gets no time, so UpdateHuman ends at once. Only a number outside the
  // known range is traced; the one known kind left out on purpose passes silently.
  if (!IsShown(kind)) {
    if (kind < 0 || kind >= kFeedbackCount) Log(kLogTrace, "Feedback of kind %d not shown", kind);
    remaining_ms_ = 0;
    return true;
  }
  ShowLine(PresenterFrame::Text(GetFeedbackKey(kind)));
  WriteLine();
  return true;
}

bool QMFeedbackCommand::BeginAI() {
  WriteLine();
  return true;
}

// Every player's landing on a mortgaged district is in the log: no rent.
void QMFeedbackCommand::WriteLine() const {
  if (GetFeedbackId() != kFeedbackNoRentMortgaged) return;
  Player* player = GetCurrentPlayer();
  GameModel* model = frame_.GetModel();
  // The command carries no district, so it is found from where the player stands. If none is
  // found, both owner and district go to the log as null.
  District* district =
      player && model ? model->GetDistrictAtPosition(static_cast<int>(player->GetData()->board_position())) : nullptr;
  frame_.WriteLogLine(kLogLandedMortgaged, player, {district ? district->GetOwner() : nullptr, district});
}

bool QMFeedbackCommand::UpdateHuman() {
  QMGameController* controller = frame_.GetController();
  // Counts down by the controller's frame time: at 16 ms a frame, 2000 ms are used up on the 125th
  // call. Without a controller the whole time is taken off at once, so the notice cannot stay for
  // good.
  remaining_ms_ -= controller ? static_cast<int>(controller->GetLastDelta()) : kShownMs;
  return remaining_ms_ <= 0;
}

bool QMFeedbackCommand::EndHuman() {
  const int kind = GetFeedbackId();
  // An empty text clears the line. The same test as in BeginHuman keeps a kind that showed nothing
  // from wiping another text.
  if (IsShown(kind)) ShowLine(TString());
  return true;
}

void QMFeedbackCommand::ShowLine(const TString& text) const {
  // Showing and clearing both pass through here, so the notice is cleared on the line where it was
  // put.
  if (UsesLowerLine(GetFeedbackId())) {
    frame_.ShowLowerNotice(text);
  } else {
    frame_.ShowUpperText(text, GameWindow::kNoticeColor);
  }
}

// [End game]

QMEndGameCommand::QMEndGameCommand(QMGameController* controller) : EndGameCommand(controller), frame_(controller) {}

bool QMEndGameCommand::BeginHuman() {
  Player* winner = GetWinner();
  // Achievements come before the results are stored. Storing does not depend on them: it also runs
  // when a computer player won or there is no winner.
  if (winner != nullptr && !winner->IsComputer()) UnlockWinnerAchievements(*winner);
  KestraneGame* game = KestraneGame::Existing();
  if (game == nullptr) return true;
  // The results screen says so when they cannot be stored.
  if (!game->SaveGameResults(frame_.GetModel())) Log(kLogError, "The profiles could not be saved after the game");
  return true;
}

// The conditions are tested independently, so one win can unlock several achievements. Exactly one
// of the timed and elimination wins is among them.
void QMEndGameCommand::UnlockWinnerAchievements(Player& winner) const {
  GameModel* model = frame_.GetModel();
  if (model == nullptr) return;
  const auto unlock = [&winner](int id) { UnlockAchievement(&winner, id); };
  const PlayerData& data = *winner.GetData();
  const auto& stats = data.volatile_stats();
  PlayerStats* builds = winner.GetStats();
  unlock(model->GetGameMode() == GameModelData::GAMEMODE_TIMED ? kWonTimed : kWonElimination);
  // The limit is inclusive: a timer of exactly 1800000 ms, thirty minutes, still counts as quick.
  if (model->GetData()->game_timer() <= kQuickGameMs) unlock(kWonQuickly);
  if (stats.railroad_used_count() == 0 && stats.taxi_used_count() == 0) unlock(kWonWithoutTravel);
  if (stats.mortgage_count() == 0) unlock(kWonWithoutMortgage);
  // Without build statistics the three achievements that rest on them are withheld, as a missing
  // count does not prove that nothing was built.
  if (builds != nullptr && builds->GetBuildCount(kIndustrial) == 0) unlock(kWonWithoutIndustry);
  if (builds != nullptr && builds->GetBuildCount(kResidential) == 0) unlock(kWonWithoutHouses);
  // Takes three skyscrapers or more; two are not enough.
  if (builds != nullptr && builds->GetBuildCount(kSkyscraper) > 2) unlock(kWonWithSkyscrapers);
  // The limits are exclusive, so worth has to reach 100000 here and cash 50000 below.
  if (winner.GetWorth() > kRichWorth) unlock(kWonRich);
  if (winner.GetMoney() > kCashAtHand) unlock(kWonWithCash);
}
