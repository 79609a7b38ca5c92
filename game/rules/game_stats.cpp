/*
 * Reads and writes the statistics record in place through a borrowed pointer, so a changed number
 * is at once part of the game's data, and the record must outlive the view.
 */
#include "game/rules/game_stats.h"

#include "game/rules/board_tables.h"
#include "gen_src/GameModelData.pb.h"

GameStats::GameStats(GameModel* model, GameModelData_Stats* stats) : model_(model), stats_(stats) {
  // Only an empty list is filled, so tallies loaded from a saved game keep their counts.
  if (stats_->districts_rentcount_size() == 0) {
    for (int group = 0; group < kColorGroupCount; ++group) stats_->add_districts_rentcount(0);
  }
}

GameStats::~GameStats() = default;

uint32_t GameStats::GetBiggestRentPaid() const { return stats_->biggest_rent_paid(); }
void GameStats::SetBiggestRentPaid(uint32_t rent) { stats_->set_biggest_rent_paid(rent); }
uint32_t GameStats::GetBiggestInvestor() const { return stats_->biggest_investor(); }
void GameStats::SetBiggestInvestor(uint32_t player_index) { stats_->set_biggest_investor(player_index); }

uint32_t GameStats::GetRentCount(int group) const {
  if (group < 0 || group >= stats_->districts_rentcount_size()) return 0;
  return stats_->districts_rentcount(group);
}

int GameStats::GetMostProfitableGroup() const {
  int best_group = -1;
  uint32_t best = 0;
  for (int group = 0; group < kColorGroupCount; ++group) {
    // The strict comparison keeps the first of equals: tallies 0, 3, 3 give group 1, and all zeros
    // leave -1.
    if (GetRentCount(group) > best) {
      best = GetRentCount(group);
      best_group = group;
    }
  }
  return best_group;
}

void GameStats::AddRentCount(int group) {
  if (group < 0 || group >= stats_->districts_rentcount_size()) return;
  stats_->set_districts_rentcount(group, stats_->districts_rentcount(group) + 1);
}
