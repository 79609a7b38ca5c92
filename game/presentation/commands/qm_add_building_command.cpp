/*
 * Shows a newly added piece in a single UpdateHuman call. It looks the piece up in the model,
 * makes sure the board has a view for it, refreshes the player views, writes the log line, plays
 * the sound and starts the construction state. Only then does it turn to the current player, for
 * the action bar and the achievements. The price in the log comes from the transaction cart, so
 * the cart must still hold the piece's item when this runs.
 */
#include "game/presentation/commands/qm_add_building_command.h"

#include <algorithm>

#include "game/base/sound_bank.h"
#include "game/presentation/animation_rand.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_stats.h"
#include "game/rules/selected_district.h"
#include "game/rules/transaction_cart.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// The sounds of the pieces.
constexpr int kTowerSizeSound = 13;
constexpr int kSkyscraperSound = 11;
constexpr int kStadiumSound = 12;
constexpr int kBonusSound = 14;
constexpr int kHazardSound = 21;
// One of these, at random, for the small residential and industrial
// pieces and the railroad.
constexpr int kSmallPieceSounds[] = {16, 17, 18, 15};

}  // namespace

QMAddBuildingCommand::QMAddBuildingCommand(QMGameController* controller, int piece, District* district)
    : AddBuildingCommand(controller), frame_(controller) {
  Init(piece, district);
}

int QMAddBuildingCommand::SoundOfType(int building_type) {
  switch (building_type) {
    case kResidentialTour:
    case kIndustrialTour:
    case kKestraneTower:
      return kTowerSizeSound;
    case kSkyscraper:
      return kSkyscraperSound;
    case kStadium:
      return kStadiumSound;
    default:
      break;
  }
  if (Building::IsBonusType(building_type)) return kBonusSound;
  if (Building::IsHazardType(building_type)) return kHazardSound;
  // The engine's generator, never the game's: a sound must not move the dice.
  return kSmallPieceSounds[AnimationRand() % std::size(kSmallPieceSounds)];
}

int QMAddBuildingCommand::AmountPaid() const {
  const GameModel* model = GetModel();
  // The model is used without a null check because this is reached only through WriteLogLine,
  // after UpdateHuman has found the piece in the model. Kind and piece must both match, so an item
  // of another kind that carries the same piece number is passed over.
  for (const TransactionCartItem& item : model->GetTransactionCart().GetItems()) {
    if (item.kind == kCartBuild && item.piece == GetPiece()) return item.amount;
  }
  return 0;
}

bool QMAddBuildingCommand::UpdateHuman() {
  GameModel* model = GetModel();
  Building* piece = model != nullptr ? model->GetBuilding(GetPiece()) : nullptr;
  const District* district = GetSelectedDistrict(model);
  if (piece == nullptr || district == nullptr) {
    Log(kLogTrace, "Piece %d added without a selected district: nothing shown", GetPiece());
    return true;
  }
  const int type = piece->GetType();
  BoardViewInterface* board = frame_.GetBoard();
  // A view is attached only when the board has none for this piece, so a piece that already has
  // one does not get a second. This comes before the construction state is set below, which needs
  // the view to exist.
  if (board != nullptr && board->FindBuildingView(piece->GetId()) == nullptr) {
    board->AttachBuildingView(piece->GetId(), district->GetId());
  }
  if (GameWindow* window = frame_.GetWindow()) window->RefreshPlayerViews();
  WriteLogLine(piece, district);
  PlaySound(SoundOfType(type));
  if (BuildingViewInterface* view = board != nullptr ? board->GetBuildingView(piece->GetId()) : nullptr) {
    view->SetState(BuildingViewInterface::kConstruct);
  }
  Player* player = GetCurrentPlayer();
  // The steps above do not depend on this pointer; those below read the player's data and
  // statistics.
  if (player == nullptr) return true;
  const PlayerData* data = player->GetData();
  if (ActionBarViewInterface* bar = frame_.Views().action_bar; bar != nullptr && data->trade_united()) {
    // The bar gets one more than the stored value: a trade unit value of 2 sets build level 3.
    // Without a united trade the bar is left as it is.
    bar->SetBuildLevel(data->trade_unit_value() + 1);
  }
  if (player->IsHuman()) UnlockAchievements(player, type);
  return true;
}

void QMAddBuildingCommand::WriteLogLine(const Building* piece, const District* district) const {
  const Player* player = GetCurrentPlayer();
  const int type = piece->GetType();
  // Only these pieces are logged by family and unit count. A skyscraper's line also takes its
  // price from the cart, the stadium and the tower state fixed prices, and bonus and hazard pieces
  // state none. A type that fits no branch leaves no line.
  if (Building::IsResidentialType(type) || Building::IsIndustrialType(type)) {
    frame_.WriteUnitsLine(player, Building::GetFamily(type), district, Building::GetUnits(type), AmountPaid(),
                          piece->GetId());
  } else if (type == kSkyscraper) {
    frame_.WriteLogLine(kBuildSpecialLogLine, player, {type, district, AmountPaid()});
  } else if (type == kStadium) {
    frame_.WriteLogLine(kBuildSpecialLogLine, player, {type, district, kStadiumLogPrice});
  } else if (type == kKestraneTower) {
    frame_.WriteLogLine(kBuildSpecialLogLine, player, {type, district, kTowerLogPrice});
  } else if (Building::IsBonusType(type) || Building::IsHazardType(type)) {
    frame_.WriteLogLine(kPlacePieceLogLine, player, {type, district});
  }
}

void QMAddBuildingCommand::UnlockAchievements(Player* player, int building_type) const {
  KestraneGame* game = KestraneGame::Existing();
  if (game == nullptr) return;
  AchievementManager& achievements = game->GetAchievementManager();
  if (building_type == kKestraneTower) achievements.Unlock(player, kTowerAchievement);
  // Unlike the tower check, this one and the rent check below look at the player's totals and not
  // at the piece just built. They can therefore hold after any piece, and Unlock is called again
  // on later builds while they do.
  if (player->GetStats()->GetBuildCount(kStadium) >= kStadiumsForAchievement) {
    achievements.Unlock(player, kStadiumsAchievement);
  }
  const std::vector<District*>& districts = player->GetDistricts();
  const auto top_rent = std::count_if(districts.begin(), districts.end(), [](const District* district) {
    return district->GetRentLevel(false) >= kTopRentLevel;
  });
  // Districts at rent levels 8, 8, 8 and 5 give a count of 3, which is enough; 8, 8 and 7 give 2,
  // which is not.
  if (top_rent >= kTopRentDistrictsForAchievement) achievements.Unlock(player, kTopRentAchievement);
}
