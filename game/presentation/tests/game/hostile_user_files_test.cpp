// Every file the game reads or writes in the user folder, against what a
// hostile folder may hold under its name (a FIFO, a folder, a link to a
// FIFO, an empty file, another owner's file): nothing waits on a FIFO, and
// what is not a regular file is refused like a damaged file (a slot shows
// as damaged) or replaced by the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/foundation/prefs_db.h"
#include "engine/foundation/tests/hostile_files.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/tests/support/sound_bank_fixture.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/tests/support/user_folder_game_fixture.h"
#include "game/rules/checkpoint_command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class HostileUserFilesTest : public UserFolderGameTest {
 protected:
  // An empty user folder with a good game in slot 5, a fresh game object,
  // and the good bytes of the file of that name.
  std::string Reset(const std::string& name) {
    KestraneGame::Release();
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
    SimulationSetup setup;
    setup.seed = 3;
    setup.seats = {SeatKind::kRandom, SeatKind::kComputer};
    std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
    EXPECT_TRUE(GameModel::Save(UserFile("SAVE_05"), model.get()));
    PlayerProfileManager profiles;
    profiles.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Ada");
    EXPECT_TRUE(profiles.Save(UserFile("PROFILES.good")));
    KestraneGame::Instance();
    return ReadAll(UserFile(name.starts_with("PROFILES") ? "PROFILES.good" : "SAVE_05"));
  }
};

// Readers: true when the file was taken. Only another owner's file (which
// root may read) holds what the reader wants.
TEST_F(HostileUserFilesTest, ReadersTakeOnlyRegularFilesAndNeverWait) {
  const struct {
    const char* file;
    std::function<bool(KestraneGame*)> read;
  } readers[] = {
      {"SAVE_01", [](KestraneGame* game) { return game->GetSlotState(1) == KestraneGame::SlotState::kReadable; }},
      {"SAVE_00", [](KestraneGame* game) { return game->IsSaveSlotValid(0) && game->LoadGame(0); }},
      {"PROFILES", [](KestraneGame* game) { return game->LoadProfiles(); }},
  };
  for (HostileFile kind : AllHostileFiles()) {
    for (const auto& reader : readers) {
      SCOPED_TRACE(std::string(reader.file) + " is " + HostileFileName(kind));
      const std::string good = Reset(reader.file);
      const std::string path = UserFile(reader.file);
      ASSERT_TRUE(MakeHostileFile(path, kind, good));
      KestraneGame* game = KestraneGame::Instance();
      bool taken = false;
      KestraneGame::SlotState slot1 = KestraneGame::SlotState::kEmpty;
      EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
        taken = reader.read(game);
        slot1 = game->GetSlotState(1);
      }));
      // An empty profiles file is an empty list of profiles.
      if (!(kind == HostileFile::kEmpty && reader.file == std::string("PROFILES"))) {
        EXPECT_EQ(taken, kind == HostileFile::kOtherOwner);
      }
      if (reader.file == std::string("SAVE_01")) {
        EXPECT_EQ(slot1, kind == HostileFile::kOtherOwner ? KestraneGame::SlotState::kReadable
                                                         : KestraneGame::SlotState::kDamaged);
      }
    }
  }
}

// Writers replace whatever stands under the names they write, a text dump
// included, without waiting; a folder may keep its name (the write fails).
// A slot holds the game as at its last checkpoint, which writes "~SAVE".
void SaveAtACheckpoint(KestraneGame* game, int slot) {
  game->LoadGame(5);
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  game->SaveGame(slot);
}

TEST_F(HostileUserFilesTest, WritersReplaceWhatStandsThereWithoutWaiting) {
  const struct {
    const char* file;
    std::function<void(KestraneGame*)> write;
  } writers[] = {
      {"SAVE_02", [](KestraneGame* game) { SaveAtACheckpoint(game, 2); }},
      {"SAVE_02.txt", [](KestraneGame* game) { SaveAtACheckpoint(game, 2); }},
      {"SAVE_00", [](KestraneGame* game) { SaveAtACheckpoint(game, 0); }},
      {"~SAVE", [](KestraneGame* game) { SaveAtACheckpoint(game, 2); }},
      {"PROFILES", [](KestraneGame* game) { game->SaveProfiles(); }},
      {"PROFILES.txt", [](KestraneGame* game) { game->SaveProfiles(); }},
      {"prefsdb.dat", [](KestraneGame*) {}},
  };
  for (HostileFile kind : AllHostileFiles()) {
    for (const auto& writer : writers) {
      SCOPED_TRACE(std::string(writer.file) + " is " + HostileFileName(kind));
      const std::string good = Reset(writer.file);
      const std::string path = UserFile(writer.file);
      ASSERT_TRUE(MakeHostileFile(path, kind, good));
      KestraneGame* game = KestraneGame::Instance();
      EXPECT_TRUE(EndsWithoutWaiting(path, [&] {
        writer.write(game);
        // The preference store reads and writes its file at once.
        if (writer.file == std::string("prefsdb.dat")) {
          TPrefsDB store(true);
          store.Open(TString(path.c_str()));
          store.SetMetaValue("k", "v");
        }
      }));
      // The store keeps preferences in memory for the run when it cannot
      // use its file, which it leaves as it is.
      if (kind != HostileFile::kFolder && writer.file != std::string("prefsdb.dat")) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
      }
    }
  }
}

}  // namespace
