/*
 * Shows a change of district ownership in two phases that keep no state between them: each looks
 * up the district and players again from the ids the base command holds. The begin phase only
 * writes a log line. The update phase then makes the board match what the model holds by now, and
 * only after that gives a human taker hints and the achievement check. Both phases finish on their
 * first call, so nothing here waits for an effect to end.
 */
#include "game/presentation/commands/qm_district_transaction_command.h"

#include <algorithm>

#include "game/presentation/commands/unlock_achievement.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/building.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "gen_src/DistrictData.pb.h"

namespace {

constexpr int kLogInherited = 38;
constexpr int kLogSteal = 39;
constexpr int kLogRepossessed = 40;
constexpr int kColorGroupCount = 8;

// One district per group is enough, not a full set: holding groups 0 to 6 but none of group 7
// still gives false.
bool OwnsEveryColorGroup(const Player& player) {
  for (int group = 0; group < kColorGroupCount; ++group) {
    if (player.CountDistrictsInGroup(group) == 0) return false;
  }
  return true;
}

}  // namespace

QMDistrictTransactionCommand::QMDistrictTransactionCommand(QMGameController* controller)
    : DistrictTransactionCommand(controller), frame_(controller) {}

bool QMDistrictTransactionCommand::BeginHuman() {
  GameModel* model = frame_.GetModel();
  District* district = model ? model->GetDistrictById(GetDistrictId()) : nullptr;
  Player* taker = frame_.FindPlayer(GetTaker());
  switch (GetKind()) {
    case kDistrictTheft:
      frame_.WriteLogLine(kLogSteal, taker, {district, frame_.FindPlayer(GetGiver())});
      break;
    case kDistrictRepossessed:
      // The taker is the bank: the line names whose district it was.
      frame_.WriteLogLine(kLogRepossessed, frame_.FindPlayer(GetGiver()), {district});
      break;
    case kDistrictGift:
      frame_.WriteLogLine(kLogInherited, taker, {district});
      break;
    // Other kinds, purchases among them, pass without a log line.
    default:
      break;
  }
  return true;
}

bool QMDistrictTransactionCommand::UpdateHuman() {
  GameModel* model = frame_.GetModel();
  District* district = model ? model->GetDistrictById(GetDistrictId()) : nullptr;
  if (district == nullptr) {
    Log(kLogTrace, "District transaction of district %d: nothing shown", GetDistrictId());
    return true;
  }
  UpdateBoard(district);
  Player* taker = frame_.FindPlayer(GetTaker());
  if (taker != nullptr && !taker->IsComputer()) {
    if (GameWindow* window = frame_.GetWindow()) window->GetHintManager().OnDistrictBought(taker, district);
    // Checked for every kind of transaction, since a stolen or inherited district can fill the
    // last missing group just as a bought one can.
    if (OwnsEveryColorGroup(*taker)) UnlockAchievement(taker, kCollectorAchievement);
  }
  return true;
}

void QMDistrictTransactionCommand::UpdateBoard(District* district) const {
  BoardViewInterface* board = frame_.GetBoard();
  if (board != nullptr) {
    const int id = district->GetId();
    const std::vector<Building*>& pieces = district->GetBuildings();
    // A copy: detaching changes the district view's own list.
    const std::vector<BuildingViewInterface*> views = board->GetDistrictBuildingViews(id);
    for (BuildingViewInterface* view : views) {
      // Views are matched to pieces by building id: with pieces 4 and 7 and views 4, 7 and 9, only
      // view 9 is detached. No views are added here.
      const bool kept = std::any_of(pieces.begin(), pieces.end(), [view](const Building* piece) {
        return piece != nullptr && piece->GetId() == view->GetBuildingId();
      });
      if (!kept) board->DetachBuildingView(view, id);
    }
    board->SetDistrictMortgaged(id, district->GetData()->mortgage_value() >= 1);
    // A taker that matches no player, such as the bank, is passed as owner -1.
    board->SetDistrictOwner(id, frame_.FindPlayer(GetTaker()) ? GetTaker() : -1);
  }
  if (GameWindow* window = frame_.GetWindow()) window->RefreshPlayerViews();
  if (GetKind() == kDistrictPurchase && board != nullptr) {
    const CityCell anchor = board->GetDistrictAnchorCell(district->GetId());
    if (GameWindow* window = frame_.GetWindow()) {
      window->GetBoardAnimation(1).Start(kBuyingEffect, board->DistrictCellToScreen(anchor.x, anchor.y));
    }
  }
}
