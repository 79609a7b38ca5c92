#include "game/rules/career_gains.h"

#include <algorithm>
#include <cstdint>

namespace {

uint32_t AddGain(uint32_t total, uint32_t now, uint32_t start) {
  const uint64_t gain = now > start ? now - start : 0;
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
  if (now.highest_cash() > total->highest_cash()) total->set_highest_cash(now.highest_cash());
}
