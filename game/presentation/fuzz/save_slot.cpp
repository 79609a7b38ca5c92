// Feeds arbitrary bytes to the game object as a save slot's file and as the
// profiles file. The input is a two-byte little-endian header (the slot
// file's length in the low 15 bits; the top bit picks slot 0, the new-game
// slot, over slot 1), the slot file, then the profiles file (none when
// empty). The three readers of a slot must agree on whether it opens, and a
// game that opens, with its players' profiles merged in, must start and
// play its first frames.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"

namespace {

const std::string& UserFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "");
  }();
  return folder;
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(UserFolder() + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (UserFolder().empty()) __builtin_trap();
  static bool ready = [] {
    InstallComputerPlayers();
    SetDataFolders(UserFolder().c_str(), "", "");
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  const unsigned header = data[0] | (data[1] << 8);
  const int slot = (header & 0x8000) ? 0 : 1;
  const size_t slot_size = std::min<size_t>(header & 0x7fff, size - 2);
  const uint8_t* slot_bytes = data + 2;
  const uint8_t* profile_bytes = slot_bytes + slot_size;
  const size_t profiles_size = size - 2 - slot_size;

  // A fresh folder each time: a damaged profiles file is set aside beside it.
  for (const auto& entry : std::filesystem::directory_iterator(UserFolder())) {
    std::filesystem::remove_all(entry.path());
  }
  WriteFile(KestraneGame::GetSaveFileName(slot), slot_bytes, slot_size);
  if (profiles_size > 0) WriteFile("PROFILES", profile_bytes, profiles_size);

  KestraneGame* game = KestraneGame::Instance();
  game->LoadProfiles();
  const bool valid = game->IsSaveSlotValid(slot);
  std::vector<std::string> names;
  uint32_t game_time = 0;
  std::string time_stamp;
  const bool summary = game->ReadSaveSummary(slot, &names, &game_time, &time_stamp);
  const bool loaded = game->LoadGame(slot);
  if (valid != summary || valid != loaded) __builtin_trap();
  if (!loaded) return 0;

  QMGameController* controller = game->GetController();
  GameModel* model = controller->GetModel();
  if (model == nullptr || names.size() != static_cast<size_t>(model->GetPlayerCount())) __builtin_trap();
  controller->Start();
  for (int frame = 0; frame < 60 && controller->GetRunState() == kRunRunning; ++frame) controller->Update(16);
  controller->Quit();
  return 0;
}
