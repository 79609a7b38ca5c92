/*
 * Puts the current player's token on a new space and updates the state that depends on it: the
 * previous position, the wage and deal flags, the selected spaces, the travel counters and the
 * move target. Init describes the move and Apply carries it out in one step, rejecting a bad
 * destination before anything changes. LandingCommand leaves the model alone.
 */
#include "game/rules/move_command.h"

#include "game/rules/board_tables.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

MoveCommand::MoveCommand(KestraneController* controller) : GameCommand(controller, true) {}
MoveCommand::~MoveCommand() = default;

void MoveCommand::Init(int kind, int destination, int final_position, int flags) {
  kind_ = kind;
  destination_ = destination;
  final_position_ = final_position < 0 ? destination : final_position;
  flags_ = flags;
}

std::string MoveCommand::ToString() const { return "MOVE_COMMAND"; }

void MoveCommand::Apply() {
  GameModel* model = GetModel();
  Player* player = GetCurrentPlayer();
  if (player == nullptr) {
    Log(kLogError, "%s", "MoveCommand: no current player");
    return;
  }
  // Checked before the cast to unsigned below, which would turn the initial -1 into a huge
  // position.
  if (destination_ < 0 || destination_ >= kBoardSpaceCount) {
    Log(kLogError, "MoveCommand: no board position %d", destination_);
    return;
  }
  PlayerData* data = player->GetData();
  // The old position must be saved before the next line overwrites it.
  data->set_last_board_position(data->board_position());
  data->set_board_position(static_cast<uint32_t>(destination_));

  // Stopping on Go while moving forward, other than on the way to jail, is
  // what earns the wage.
  player->SetWageOnLanding(false);
  if ((flags_ & kMoveFlagBackward) == 0 && destination_ == 0 && kind_ != kMoveToJail) {
    player->SetWageOnLanding(true);
  }

  model->SetSelectedSpaces({});

  // A deal made after arriving on someone else's district is what clears
  // the rent due there.
  if (const District* district = model->GetDistrictAtPosition(destination_)) {
    if (district->GetOwner() != nullptr && district->GetOwner() != player) {
      player->SetDealFlag(false);
    }
  }

  auto* stats = data->mutable_volatile_stats();
  if (kind_ == kMoveByTaxi) stats->set_taxi_used_count(stats->taxi_used_count() + 1);
  if (kind_ == kMoveByRailroad) stats->set_railroad_used_count(stats->railroad_used_count() + 1);

  // A first leg to Go with final position 5 leaves the old target in place, since 0 is not 5; the
  // second move, to 5, records 5.
  if (destination_ == final_position_) player->SetMoveTarget(destination_);
}

LandingCommand::LandingCommand(KestraneController* controller) : GameCommand(controller, true) {}
LandingCommand::~LandingCommand() = default;

std::string LandingCommand::ToString() const { return "LANDING_COMMAND:"; }

void LandingCommand::Apply() {}
