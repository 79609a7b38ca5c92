// Names come back from a saved game and from the profiles file as a name
// field could have given them: valid UTF-8, at most 16 characters. A name
// crafted to break out of its escaping (a lone lead byte before a tag) is
// text again, and nothing else of the file changes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_profile_manager.h"
#include "game/rules/profile.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerProfilesData.pb.h"
#include "model_fixture.h"

namespace {

const std::string kR = "\xEF\xBF\xBD";

struct NameCase {
  std::string stored;
  std::string read;
};

const std::vector<NameCase>& NameCases() {
  static const std::vector<NameCase> cases = {
      {"Mal1\xC3<font face=\"user:PROFILES\">x", "Mal1" + kR + "<font face="},
      {"Ann\xE2\x82\\<b>", "Ann" + kR + "\\<b>"},
      {"\xC0\xBC" "b>", kR + "b>"},
      {"Bo\xF0\x9F", "Bo" + kR},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},
      {std::string(40, 'x'), std::string(16, 'x')},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"", ""},
  };
  return cases;
}

TEST(SavedNames, ASavedGamesNamesReadAsTyped) {
  TempFolder folder;
  const std::string path = folder.Path() + "/SAVE_01";
  for (const NameCase& c : NameCases()) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    std::unique_ptr<GameModel> model = MakeGame(2);
    model->GetPlayer(0)->GetData()->set_name(c.stored);
    model->GetPlayer(0)->GetData()->set_setup_name(c.stored);
    ASSERT_TRUE(GameModel::Save(path, model.get()));
    std::unique_ptr<GameModel> loaded = GameModel::Load(path, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPlayer(0)->GetData()->name(), c.read);
    EXPECT_EQ(loaded->GetPlayer(0)->GetData()->setup_name(), c.read);
    // Nothing else changes: the game loads as one saved with the names as
    // they read.
    model->GetPlayer(0)->GetData()->set_name(c.read);
    model->GetPlayer(0)->GetData()->set_setup_name(c.read);
    ASSERT_TRUE(GameModel::Save(path, model.get()));
    std::unique_ptr<GameModel> typed = GameModel::Load(path, false);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(loaded->GetData()->SerializeAsString(), typed->GetData()->SerializeAsString());
  }
}

TEST(SavedNames, TheProfilesFilesNamesReadAsTyped) {
  TempFolder folder;
  const std::string path = folder.Path() + "/PROFILES";
  // The profiles file with a profile of that name, read back.
  auto read = [&path](const std::string& name) {
    PlayerProfilesData stored;
    PlayerData* player = stored.add_profiles()->mutable_player_data();
    player->set_uid(7);
    player->set_name(name);
    player->set_setup_name(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << stored.SerializeAsString();
    auto profiles = std::make_unique<PlayerProfileManager>();
    EXPECT_TRUE(profiles->Load(path));
    return profiles;
  };
  for (const NameCase& c : NameCases()) {
    SCOPED_TRACE(testing::PrintToString(c.stored));
    const std::unique_ptr<PlayerProfileManager> profiles = read(c.stored);
    ASSERT_EQ(profiles->GetData()->profiles_size(), 1);
    const PlayerData& player = profiles->GetData()->profiles(0).player_data();
    EXPECT_EQ(player.name(), c.read);
    EXPECT_EQ(player.setup_name(), c.read);
    // Nothing else changes: the file reads as one written with the names
    // as they read.
    EXPECT_EQ(profiles->GetData()->SerializeAsString(), read(c.read)->GetData()->SerializeAsString());
  }
}

}  // namespace
