/*
 * Folds the play between two snapshots of a career into a running total, and starts a career
 * again. Each counter passes through AddGain on its own, while the cash record is a maximum and so
 * is replaced rather than added to.
 */
#include "game/rules/career_gains.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

uint32_t AddGain(uint32_t total, uint32_t now, uint32_t start) {
  // Compared before subtracting because unsigned 3 - 5 would wrap to 4294967294; here it counts as
  // 0.
  const uint64_t gain = now > start ? now - start : 0;
  // Summed in 64 bits, so 4294967290 + 10 is seen to pass the limit and gives 4294967295, where 32
  // bits would give 4.
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{total} + gain, UINT32_MAX));
}

}  // namespace

void AddCareerGains(PlayerData::PersistentStats* total, const PlayerData::PersistentStats& now,
                    const PlayerData::PersistentStats& start) {
  total->set_wins(AddGain(total->wins(), now.wins(), start.wins()));
  total->set_losses(AddGain(total->losses(), now.losses(), start.losses()));
  total->set_ties(AddGain(total->ties(), now.ties(), start.ties()));
  total->set_games_played(AddGain(total->games_played(), now.games_played(), start.games_played()));
  total->set_time_played(AddGain(total->time_played(), now.time_played(), start.time_played()));
  total->set_total_salary(AddGain(total->total_salary(), now.total_salary(), start.total_salary()));
  // A record held before start (a reset may have cleared it since) is not
  // one set since.
  if (now.highest_cash() > start.highest_cash() && now.highest_cash() > total->highest_cash()) {
    total->set_highest_cash(now.highest_cash());
  }
}

void ResetCareer(PlayerData::PersistentStats* stats) {
  const uint32_t before = stats->reset_mark();
  stats->set_wins(0);
  stats->set_losses(0);
  stats->set_ties(0);
  stats->set_games_played(0);
  stats->set_time_played(0);
  // The field's default is the money every player starts with.
  stats->set_highest_cash(PlayerData::PersistentStats::default_instance().highest_cash());
  stats->set_total_salary(0);
  std::random_device draw;
  // Zero and the previous mark are drawn again, so two resets in a row never share a mark.
  uint32_t mark = 0;
  while (mark == 0 || mark == before) mark = draw();
  stats->set_reset_mark(mark);
}
