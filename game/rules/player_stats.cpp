/*
 * Tallies builds per type and tests a four-seat bit mask, working directly on the stats messages
 * passed in, so counts added here are what later reads find.
 */
#include "game/rules/player_stats.h"

#include "gen_src/PlayerData.pb.h"

PlayerStats::PlayerStats(PlayerData_VolatileStats* volatile_stats,
                         PlayerData_PersistentStats* persistent_stats)
    : volatile_(volatile_stats), persistent_(persistent_stats) {}

PlayerStats::~PlayerStats() = default;

// Seat 2 needs exactly 0xF ^ 4 = 0xB, the bits of seats 0, 1 and 3; its own bit set would make
// this false.
bool PlayerStats::HasDealtWithAll(int player_index) const {
  if (player_index < 0 || player_index > 3) return false;
  // Always the four-seat mask, so with fewer players this is never true.
  return volatile_->dealed_with_players() == (0xFu ^ (1u << player_index));
}

void PlayerStats::AddBuildCount(int type) {
  for (auto& entry : *volatile_->mutable_build_stats()) {
    if (entry.type() == static_cast<uint32_t>(type)) {
      entry.set_count(entry.count() + 1);
      return;
    }
  }
  // Reached only when no entry has this type, so this method adds no duplicates; GetBuildCount
  // relies on that, returning the first match.
  auto* entry = volatile_->add_build_stats();
  entry->set_type(static_cast<uint32_t>(type));
  entry->set_count(1);
}

int PlayerStats::GetBuildCount(int type) const {
  for (const auto& entry : volatile_->build_stats()) {
    if (entry.type() == static_cast<uint32_t>(type)) return static_cast<int>(entry.count());
  }
  return 0;
}
