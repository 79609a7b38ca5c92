#pragma once
// What the whole-game tests compare of a game's record and history, and
// how long they let it run.
#include <algorithm>
#include <string>
#include <vector>

#include "game/ai/simulated_game.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// The record without what only the screen writes or counts: the log lines,
// the clocks, the save stamp, the random stream's place and the chosen
// districts that a save notes, and a human's achievements (the screen's
// achievement manager awards them; a game without a screen has none).
inline GameModelData WithoutScreenMarks(const GameModelData& data) {
  GameModelData copy = data;
  copy.clear_history_entry();
  copy.clear_game_timer();
  copy.clear_time_stamp();
  copy.clear_random_state();
  copy.clear_selected_district();
  for (PlayerData& player : *copy.mutable_players()) {
    player.mutable_persistent_stats()->clear_time_played();
    player.clear_achievements();
    player.clear_new_achivements();
  }
  return copy;
}

// Where two command histories part: empty when they are the same, else the
// index and the two entries there ("(end)" past the end of one).
inline std::string HistoryParting(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (parted.first == a.end() && parted.second == b.end()) return "";
  return "parted at " + std::to_string(parted.first - a.begin()) + " of " + std::to_string(a.size()) + " / " +
         std::to_string(b.size()) + ": " + (parted.first == a.end() ? std::string("(end)") : *parted.first) +
         " / " + (parted.second == b.end() ? std::string("(end)") : *parted.second);
}

// Whether a game on the screen still moves, by the simulator's own rule for
// a hung game: nothing recorded for its idle frames, or one turn going on
// for its turn frames. A game that moves plays on however long it is.
class HangWatch {
 public:
  // After each frame, with the history as it stands: false once it hung.
  bool Moves(const std::vector<std::string>& history) {
    idle_frames_ = history.size() == seen_ ? idle_frames_ + 1 : 0;
    ++turn_frames_;
    for (; seen_ < history.size(); ++seen_) {
      if (history[seen_] == "NEW_TURN_COMMAND") turn_frames_ = 0;
    }
    return idle_frames_ < kLimits.max_idle_frames && turn_frames_ < kLimits.max_turn_frames;
  }
  std::string Why() const {
    return "hung: " + std::to_string(idle_frames_) + " frames without a command, " + std::to_string(turn_frames_) +
           " frames in the turn";
  }

 private:
  static inline const SimulationSetup kLimits{};
  size_t seen_ = 0;
  int idle_frames_ = 0;
  int turn_frames_ = 0;
};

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
