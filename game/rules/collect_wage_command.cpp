/*
 * Counts one wage for the current player, in the pass count and the salary total, without touching
 * the player's cash.
 */
#include "game/rules/collect_wage_command.h"

#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

CollectWageCommand::CollectWageCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
CollectWageCommand::~CollectWageCommand() = default;

std::string CollectWageCommand::ToString() const { return "COLLECT_WAGE_COMMAND"; }

void CollectWageCommand::Apply() {
  Player* player = GetCurrentPlayer();
  if (player == nullptr) return;
  PlayerData* data = player->GetData();
  auto* volatile_stats = data->mutable_volatile_stats();
  volatile_stats->set_passed_go_count(volatile_stats->passed_go_count() + 1);
  // This record has the type AddCareerGains works on, so three wages since a starting point appear
  // there as a salary gain of 6000.
  auto* persistent = data->mutable_persistent_stats();
  persistent->set_total_salary(persistent->total_salary() + kWageStatistic);
}
