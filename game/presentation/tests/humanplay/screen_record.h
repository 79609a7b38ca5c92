#pragma once
// What the human seat's whole-game tests compare of a game's record, and
// how long they let it run.
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// The record without what only the screen writes or counts: the log lines,
// the clocks, the save stamp and a human's achievements (the screen's
// achievement manager awards them; a game without a screen has none).
inline GameModelData WithoutScreenMarks(const GameModelData& data) {
  GameModelData copy = data;
  copy.clear_history_entry();
  copy.clear_game_timer();
  copy.clear_time_stamp();
  for (PlayerData& player : *copy.mutable_players()) {
    player.mutable_persistent_stats()->clear_time_played();
    player.clear_achievements();
    player.clear_new_achivements();
  }
  return copy;
}

// The sanitized build, whose frames cost many times more: shorter games.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif
