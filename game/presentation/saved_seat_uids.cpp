/*
 * Finds the highest seat uid in the quick save and the save slots: each file is read, parsed and
 * checked, and one that fails any of these counts as 0, so it cannot change the maximum.
 */
#include "game/presentation/saved_seat_uids.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/player_profile_manager.h"
#include "game/rules/save_game_check.h"
#include "game/rules/user_file_reader.h"
#include "gen_src/GameModelData.pb.h"

namespace {

// Read without a word in the log: a slot that does not load is told where
// it is shown or loaded.
uint32_t HighestSeatUidIn(const std::string& path) {
  std::string bytes;
  GameModelData game;
  // Stops at the first failure: parsing needs the bytes, and the check needs the parsed game.
  if (ReadUserFile(path, GameModel::kMaxSaveFileBytes, &bytes) != UserFileRead::kRead ||
      !game.ParseFromString(bytes) || !CheckSavedGame(game, nullptr)) {
    return 0;
  }
  uint32_t highest = 0;
  for (const PlayerData& seat : game.players()) {
    // Uids from kFirstRunOnlyUid upwards are skipped; a file with no others gives 0.
    if (seat.uid() < PlayerProfileManager::kFirstRunOnlyUid) highest = std::max(highest, seat.uid());
  }
  return highest;
}

}  // namespace

uint32_t HighestSavedSeatUid() {
  std::vector<std::string> names = {kQuickSaveFile};
  for (int slot = KestraneGame::kNewGameSlot; slot <= KestraneGame::kLastSaveSlot; ++slot) {
    names.push_back(SaveSlotFileName(slot));
  }
  uint32_t highest = 0;
  for (const std::string& name : names) highest = std::max(highest, HighestSeatUidIn(UserFilePath(name)));
  return highest;
}
