// Player profiles: uids, order of records, searches, the file and its text
// dump, and what happens to a damaged profiles file.
#include "engine/foundation/tests/temp_folder.h"
#include "game/rules/player_profile_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "game/rules/tests/fake_computer_player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerProfilesData.pb.h"

namespace fs = std::filesystem;

namespace {

class ProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFakeComputerPlayers();
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
    path_ = (dir_ / "PROFILES").string();
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  TempFolder folder_;
  fs::path dir_;
  std::string path_;
};

std::vector<uint32_t> RecordUids(const PlayerProfileManager& m) {
  std::vector<uint32_t> uids;
  for (const auto& r : m.GetData()->profiles()) uids.push_back(r.player_data().uid());
  return uids;
}

TEST_F(ProfilesTest, UidsAreNeverReusedAndTheLastRecordFillsAGap) {
  PlayerProfileManager m;
  Profile* a = m.AddProfile(kProfileHuman);
  Profile* b = m.AddProfile(kProfileHuman);
  Profile* c = m.AddProfile(kProfileComputer);
  EXPECT_EQ(a->GetUid(), 1u);
  EXPECT_EQ(b->GetUid(), 2u);
  EXPECT_EQ(c->GetUid(), 3u);
  EXPECT_EQ(m.GetData()->last_uid(), 3u);

  m.RemoveProfile(b);
  EXPECT_EQ(m.AddProfile(kProfileHuman)->GetUid(), 4u);

  // Removing the first record: the former last record takes its place in
  // the file, while the list keeps its order.
  PlayerProfileManager n;
  Profile* first = n.AddProfile(kProfileHuman);
  n.AddProfile(kProfileHuman);
  Profile* third = n.AddProfile(kProfileComputer);
  n.RemoveProfile(first);
  EXPECT_EQ(RecordUids(n), (std::vector<uint32_t>{3, 2}));
  ASSERT_EQ(n.CountProfiles(), 2);
  EXPECT_EQ(n.GetProfiles()[0]->GetUid(), 2u);
  // The moved record is still the one the profile views.
  EXPECT_EQ(third->GetPlayer()->GetData()->uid(), 3u);
  EXPECT_TRUE(third->GetPlayer()->IsComputer());

  // A profile the manager does not hold changes nothing.
  PlayerProfileManager other;
  n.RemoveProfile(other.AddProfile(kProfileHuman));
  EXPECT_EQ(n.CountProfiles(), 2);
}

TEST_F(ProfilesTest, KindsCreateAdvisorOrComputerPlayer) {
  PlayerProfileManager m;
  Profile* human = m.AddProfile(kProfileHuman);
  Profile* computer = m.AddProfile(kProfileComputer);
  Profile* plain = m.AddProfile(7);
  EXPECT_NE(human->GetPlayer()->GetAdvisor(), nullptr);
  EXPECT_FALSE(human->GetPlayer()->IsComputer());
  EXPECT_TRUE(computer->GetPlayer()->IsComputer());
  const auto& ch = computer->GetRecord()->player_data().ai().characterism();
  EXPECT_TRUE(ch.has_personality_flags());
  EXPECT_EQ(ch.personality_flags(), 0u);
  EXPECT_FALSE(plain->GetPlayer()->IsComputer());
  EXPECT_EQ(plain->GetPlayer()->GetAdvisor(), nullptr);
  // Defaults of a fresh record.
  const PlayerData& d = human->GetRecord()->player_data();
  EXPECT_EQ(d.money(), 37700u);
  EXPECT_TRUE(d.active());
  EXPECT_TRUE(d.is_mutable());
}

TEST_F(ProfilesTest, SearchesMatchWholeNamesCaseSensitively) {
  PlayerProfileManager m;
  Profile* a = m.AddProfile(kProfileHuman);
  a->GetPlayer()->GetData()->set_name("Ada");
  a->GetPlayer()->GetData()->set_setup_name("ada-setup");
  Profile* b = m.AddProfile(kProfileHuman);
  b->GetPlayer()->GetData()->set_name("Ada");
  EXPECT_EQ(m.FindByName("Ada"), a);  // the first in list order
  EXPECT_EQ(m.FindByName("ada"), nullptr);
  EXPECT_EQ(m.FindByName("Ad"), nullptr);
  EXPECT_EQ(m.FindBySetupName("ada-setup"), a);
  EXPECT_EQ(m.FindBySetupName("Ada"), nullptr);
  EXPECT_EQ(m.FindByUid(2), b);
  EXPECT_EQ(m.FindByUid(9), nullptr);
}

TEST_F(ProfilesTest, SaveAndLoadKeepCharacterAndWriteTheTextDump) {
  {
    PlayerProfileManager m;
    Profile* human = m.AddProfile(kProfileHuman);
    human->GetPlayer()->GetData()->set_name("Human");
    Profile* computer = m.AddProfile(kProfileComputer);
    computer->GetPlayer()->GetData()->set_name("Bot");
    auto* character = computer->GetPlayer()->GetData()->mutable_ai()->mutable_characterism();
    character->set_personality_flags(8 | 32);
    character->set_risk_strategy(AIData::RISKSTRATEGY_HIGHRISK);
    character->set_planning_permission_strategy(AIData::PLANNINGPERMISSIONSTRATEGY_BALANCED);
    std::string error;
    ASSERT_TRUE(m.Save(path_, &error)) << error;
  }
  EXPECT_NE(ReadAll(path_ + ".txt").find("name: \"Bot\""), std::string::npos);
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));

  PlayerProfileManager loaded;
  ASSERT_TRUE(loaded.Load(path_));
  ASSERT_EQ(loaded.CountProfiles(), 2);
  Player* human = loaded.FindByName("Human")->GetPlayer();
  Player* bot = loaded.FindByName("Bot")->GetPlayer();
  EXPECT_NE(human->GetAdvisor(), nullptr);
  EXPECT_FALSE(human->IsComputer());
  ASSERT_TRUE(bot->IsComputer());
  const auto& character = bot->GetData()->ai().characterism();
  EXPECT_EQ(character.personality_flags(), 8u | 32u);
  EXPECT_EQ(character.risk_strategy(), AIData::RISKSTRATEGY_HIGHRISK);
  EXPECT_EQ(character.planning_permission_strategy(), AIData::PLANNINGPERMISSIONSTRATEGY_BALANCED);
  EXPECT_EQ(loaded.GetData()->last_uid(), 2u);
  EXPECT_EQ(loaded.AddProfile(kProfileHuman)->GetUid(), 3u);
}

TEST_F(ProfilesTest, MissingFileLeavesAnEmptyManagerThatCanSave) {
  PlayerProfileManager m;
  m.AddProfile(kProfileHuman);
  std::string error;
  EXPECT_FALSE(m.Load(path_, &error));
  EXPECT_EQ(m.CountProfiles(), 0);
  EXPECT_TRUE(m.GetSetAsidePath().empty());
  m.AddProfile(kProfileHuman);
  EXPECT_TRUE(m.Save(path_));
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(ProfilesTest, DamagedFileIsSetAsideAndNeverOverwritten) {
  const std::string garbage = "\xff\xff\xff\xff this is not a profiles message";
  WriteAll(path_, garbage);
  PlayerProfileManager m;
  std::string error;
  EXPECT_FALSE(m.Load(path_, &error));
  EXPECT_EQ(m.CountProfiles(), 0);
  EXPECT_EQ(m.GetSetAsidePath(), path_ + ".corrupt");
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_NE(error.find(path_ + ".corrupt"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(ReadAll(path_ + ".corrupt"), garbage);

  // A new list is started beside the kept copy.
  m.AddProfile(kProfileHuman);
  ASSERT_TRUE(m.Save(path_));
  EXPECT_EQ(ReadAll(path_ + ".corrupt"), garbage);

  // A second damaged file does not replace the first copy.
  WriteAll(path_, garbage + "2");
  EXPECT_FALSE(m.Load(path_));
  EXPECT_EQ(m.GetSetAsidePath(), path_ + ".corrupt.1");
  EXPECT_EQ(ReadAll(path_ + ".corrupt"), garbage);
  EXPECT_EQ(ReadAll(path_ + ".corrupt.1"), garbage + "2");
}

// An empty file was cut short (a full disk, a write that stopped): it is
// set aside like any damaged one. So no save writes an empty file, not
// even of a list that never held a profile, which loads back as no error.
TEST_F(ProfilesTest, AnEmptyFileIsDamagedAndNoSaveWritesOne) {
  WriteAll(path_, "");
  PlayerProfileManager m;
  std::string error;
  EXPECT_FALSE(m.Load(path_, &error));
  EXPECT_EQ(m.GetSetAsidePath(), path_ + ".corrupt");
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
  EXPECT_FALSE(fs::exists(path_));

  PlayerProfileManager never_held;
  ASSERT_TRUE(never_held.Save(path_));
  EXPECT_FALSE(ReadAll(path_).empty());
  EXPECT_TRUE(m.Load(path_, &error)) << error;
  EXPECT_EQ(m.CountProfiles(), 0);
  EXPECT_TRUE(m.GetSetAsidePath().empty());
}

TEST_F(ProfilesTest, FailedSaveKeepsThePreviousFile) {
  PlayerProfileManager m;
  m.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Kept");
  ASSERT_TRUE(m.Save(path_));
  const std::string before = ReadAll(path_);

  // The temporary file cannot be created where a folder stands in its way.
  fs::create_directories(path_ + ".tmp");
  m.AddProfile(kProfileHuman);
  std::string error;
  EXPECT_FALSE(m.Save(path_, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadAll(path_), before);

  EXPECT_FALSE(m.Save((dir_ / "no_such_dir" / "PROFILES").string()));
}

// The profile takes what the seat played since it took the profile's
// career (added, so a second call adds nothing more); a counter that went
// down takes nothing from the career; achievements are added to.
TEST_F(ProfilesTest, UpdateFromGameAddsTheSeatsPlayAndAchievements) {
  PlayerProfileManager m;
  Profile* known = m.AddProfile(kProfileHuman);
  known->GetRecord()->mutable_player_data()->mutable_persistent_stats()->set_losses(9);
  known->GetRecord()->mutable_player_data()->mutable_persistent_stats()->set_wins(2);
  known->GetPlayer()->SetAchievements(0x8);

  GameModel model(1234);
  Player* p0 = model.AddPlayerFromProfile(known->GetPlayer());
  Player* stranger = model.AddPlayer();
  stranger->GetData()->set_uid(77);
  p0->GetData()->mutable_persistent_stats()->set_wins(3);
  p0->GetData()->mutable_persistent_stats()->clear_losses();
  p0->SetAchievements(0x5);

  for (int call = 0; call < 2; ++call) {
    m.UpdateFromGame(&model);
    const PlayerData& d = known->GetRecord()->player_data();
    EXPECT_EQ(d.persistent_stats().wins(), 3u) << call;
    EXPECT_EQ(d.persistent_stats().losses(), 9u) << call;
    EXPECT_EQ(d.achievements(), 0xDu) << call;
  }
  EXPECT_EQ(m.CountProfiles(), 1);
}

TEST_F(ProfilesTest, ClearThenAddStartsAFreshMessage) {
  PlayerProfileManager m;
  m.AddProfile(kProfileHuman);
  m.Clear();
  EXPECT_EQ(m.GetData(), nullptr);
  EXPECT_FALSE(m.Save(path_));  // nothing to save: never an empty file
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(m.AddProfile(kProfileHuman)->GetUid(), 1u);
}

}  // namespace
