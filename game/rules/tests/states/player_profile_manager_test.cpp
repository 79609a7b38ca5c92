// Player profiles: uids, order of records, searches, the file and its text
// dump, what happens to a damaged profiles file, and two copies of the
// program sharing one.
#include "engine/foundation/tests/temp_folder.h"
#include "game/rules/player_profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/folder_lock.h"
#include "game/rules/career_gains.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "game/rules/tests/fake_computer_player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"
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

// A first start: no file yet, which is no warning or error in the log.
TEST_F(ProfilesTest, MissingFileLeavesAnEmptyManagerThatCanSave) {
  std::ostringstream log;
  SetDebugLogStream(&log);
  SetDebugLogLevelMask(kLogWarning | kLogError);
  PlayerProfileManager m;
  m.AddProfile(kProfileHuman);
  std::string error;
  EXPECT_FALSE(m.Load(path_, &error));
  ResetDebugLog();
  EXPECT_EQ(log.str(), "");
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

// Only the text form for people cannot be written: the profiles are saved.
TEST_F(ProfilesTest, ATextFormThatCannotBeWrittenStillSaves) {
  PlayerProfileManager m;
  m.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Kim");
  fs::create_directories(path_ + ".txt.tmp");
  std::string error;
  EXPECT_TRUE(m.Save(path_, &error)) << error;
  PlayerProfileManager loaded;
  ASSERT_TRUE(loaded.Load(path_));
  EXPECT_NE(loaded.FindByName("Kim"), nullptr);
  EXPECT_FALSE(fs::exists(path_ + ".txt"));
}

// Two copies of the program, each with the list it loaded from one file
// (Ann, human, uid 1; Default, computer, uid 2): whatever the order of
// their changes and saves, neither drops, renames or counts again what the
// other did, and no uid is handed out twice.
TEST_F(ProfilesTest, TwoManagersOnOneFileKeepEachOthersChanges) {
  // uid, name, wins, achievements; by uid
  using Stored = std::vector<std::tuple<uint32_t, std::string, uint32_t, uint32_t>>;
  const auto named = [](PlayerProfileManager& m, int kind, const char* name) {
    m.AddProfile(kind)->GetPlayer()->GetData()->set_name(name);
  };
  const auto add_wins = [](PlayerProfileManager& m, const char* name, uint32_t wins) {
    PlayerData::PersistentStats* stats = m.FindByName(name)->GetPlayer()->GetData()->mutable_persistent_stats();
    stats->set_wins(stats->wins() + wins);
  };
  const auto rename = [](PlayerProfileManager& m, const char* name, const char* to) {
    m.FindByName(name)->GetPlayer()->GetData()->set_name(to);
  };
  struct Case {
    const char* name;
    std::function<void(PlayerProfileManager& a, PlayerProfileManager& b)> steps;
    Stored stored;
  };
  const Case cases[] = {
      {"each makes a profile and saves",
       [&](auto& a, auto& b) {
         named(a, kProfileComputer, "Zed");
         ASSERT_TRUE(a.Save(path_));
         named(b, kProfileComputer, "Yan");
         EXPECT_EQ(b.FindByName("Yan")->GetUid(), 4u) << "after the uids the file holds";
         ASSERT_TRUE(b.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Default", 0, 0}, {3, "Zed", 0, 0}, {4, "Yan", 0, 0}}},
      {"both make a profile before either saves",
       [&](auto& a, auto& b) {
         named(a, kProfileComputer, "Zed");
         named(b, kProfileHuman, "Yan");
         ASSERT_TRUE(b.Save(path_));
         ASSERT_TRUE(a.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Default", 0, 0}, {3, "Zed", 0, 0}, {4, "Yan", 0, 0}}},
      {"one renames, the other saves its own change",
       [&](auto& a, auto& b) {
         b.FindByName("Ann")->GetPlayer()->GetData()->set_name("Anna");
         ASSERT_TRUE(b.Save(path_));
         add_wins(a, "Default", 1);
         ASSERT_TRUE(a.Save(path_));
         EXPECT_NE(a.FindByName("Anna"), nullptr) << "the other's change reaches this copy";
       },
       {{1, "Anna", 0, 0}, {2, "Default", 1, 0}}},
      {"one deletes, the other saves",
       [&](auto& a, auto& b) {
         b.RemoveProfile(b.FindByName("Default"));
         ASSERT_TRUE(b.Save(path_));
         ASSERT_TRUE(a.Save(path_));
         EXPECT_EQ(a.FindByName("Default"), nullptr);
       },
       {{1, "Ann", 0, 0}}},
      {"one deletes what the other played: it stays deleted",
       [&](auto& a, auto& b) {
         b.RemoveProfile(b.FindByName("Default"));
         ASSERT_TRUE(b.Save(path_));
         add_wins(a, "Default", 1);
         ASSERT_TRUE(a.Save(path_));
         EXPECT_EQ(a.FindByName("Default"), nullptr);
       },
       {{1, "Ann", 0, 0}}},
      {"one plays what the other then deletes",
       [&](auto& a, auto& b) {
         add_wins(b, "Default", 1);
         ASSERT_TRUE(b.Save(path_));
         a.RemoveProfile(a.FindByName("Default"));
         ASSERT_TRUE(a.Save(path_));
       },
       {{1, "Ann", 0, 0}}},
      {"one renames, the other plays the same profile: both stay",
       [&](auto& a, auto& b) {
         rename(b, "Default", "Dora");
         ASSERT_TRUE(b.Save(path_));
         add_wins(a, "Default", 1);
         ASSERT_TRUE(a.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Dora", 1, 0}}},
      {"one plays and earns an achievement, the other renames: both stay",
       [&](auto& a, auto& b) {
         add_wins(b, "Default", 2);
         b.FindByName("Default")->GetPlayer()->GetData()->set_achievements(4);
         ASSERT_TRUE(b.Save(path_));
         rename(a, "Default", "Dex");
         ASSERT_TRUE(a.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Dex", 2, 4}}},
      {"both rename one profile: the later save's name",
       [&](auto& a, auto& b) {
         rename(b, "Default", "Dora");
         add_wins(b, "Dora", 1);
         ASSERT_TRUE(b.Save(path_));
         rename(a, "Default", "Dina");
         ASSERT_TRUE(a.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Dina", 1, 0}}},
      {"both play one profile",
       [&](auto& a, auto& b) {
         add_wins(b, "Default", 3);
         ASSERT_TRUE(b.Save(path_));
         add_wins(a, "Default", 2);
         ASSERT_TRUE(a.Save(path_));
         ASSERT_TRUE(a.Save(path_));
         ASSERT_TRUE(b.Save(path_));
       },
       {{1, "Ann", 0, 0}, {2, "Default", 5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    {
      PlayerProfileManager first;
      named(first, kProfileHuman, "Ann");
      named(first, kProfileComputer, "Default");
      ASSERT_TRUE(first.Save(path_));
    }
    PlayerProfileManager a;
    PlayerProfileManager b;
    ASSERT_TRUE(a.Load(path_));
    ASSERT_TRUE(b.Load(path_));
    c.steps(a, b);
    PlayerProfileManager loaded;
    ASSERT_TRUE(loaded.Load(path_));
    Stored stored;
    for (const auto& profile : loaded.GetProfiles()) {
      const PlayerData& data = profile->GetRecord()->player_data();
      stored.emplace_back(data.uid(), data.name(), data.persistent_stats().wins(), data.achievements());
    }
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, c.stored);
  }
}

// A reset of a career is an edit: the copy that reset keeps it, with only
// the play saved after the reset added, whichever copy saves first.
TEST_F(ProfilesTest, AResetCareerStaysWithOnlyThePlaySavedAfterIt) {
  // wins, games played, cash record
  using Career = std::tuple<uint32_t, uint32_t, uint32_t>;
  enum class Act { kReset, kPlay, kSave };
  // A game ended adds the wins and takes the cash as a record when higher.
  struct Step {
    int copy;
    Act act;
    uint32_t wins = 0;
    uint32_t cash = 0;
  };
  constexpr int kA = 0;
  constexpr int kB = 1;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Career career;
  };
  const Case cases[] = {
      {"one resets, the other then ends a game: the reset and that game",
       {{kA, Act::kReset}, {kA, Act::kSave}, {kB, Act::kPlay, 1, 40000}, {kB, Act::kSave}},
       {1, 1, 37700}},
      {"one resets, the other then ends a game with a cash record",
       {{kA, Act::kReset}, {kA, Act::kSave}, {kB, Act::kPlay, 0, 120000}, {kB, Act::kSave}},
       {0, 1, 120000}},
      {"one ends a game, the other then resets: the reset",
       {{kB, Act::kPlay, 1, 120000}, {kB, Act::kSave}, {kA, Act::kReset}, {kA, Act::kSave}, {kB, Act::kSave}},
       {0, 0, 37700}},
      {"both play on after one reset: each game once",
       {{kA, Act::kReset}, {kA, Act::kSave}, {kB, Act::kPlay, 1}, {kB, Act::kSave}, {kA, Act::kPlay, 1},
        {kA, Act::kSave}, {kB, Act::kPlay}, {kB, Act::kSave}},
       {2, 3, 37700}},
      {"both reset: the later save's, with its play",
       {{kB, Act::kReset}, {kB, Act::kPlay, 1}, {kB, Act::kSave}, {kA, Act::kReset}, {kA, Act::kPlay}, {kA, Act::kSave},
        {kB, Act::kSave}},
       {0, 1, 37700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    {
      PlayerProfileManager first;
      Profile* bob = first.AddProfile(kProfileHuman);
      bob->GetPlayer()->GetData()->set_name("Bob");
      PlayerData::PersistentStats* stats = bob->GetPlayer()->GetData()->mutable_persistent_stats();
      stats->set_wins(5);
      stats->set_games_played(8);
      stats->set_highest_cash(90000);
      ASSERT_TRUE(first.Save(path_));
    }
    PlayerProfileManager copies[2];
    for (PlayerProfileManager& copy : copies) ASSERT_TRUE(copy.Load(path_));
    for (const Step& step : c.steps) {
      PlayerProfileManager& copy = copies[step.copy];
      PlayerData::PersistentStats* stats = copy.FindByName("Bob")->GetPlayer()->GetData()->mutable_persistent_stats();
      switch (step.act) {
        case Act::kReset:
          ResetCareer(stats);
          break;
        case Act::kPlay:
          stats->set_wins(stats->wins() + step.wins);
          stats->set_games_played(stats->games_played() + 1);
          stats->set_highest_cash(std::max(stats->highest_cash(), step.cash));
          break;
        case Act::kSave:
          ASSERT_TRUE(copy.Save(path_));
          break;
      }
    }
    PlayerProfileManager loaded;
    ASSERT_TRUE(loaded.Load(path_));
    ASSERT_EQ(loaded.CountProfiles(), 1);
    const PlayerData::PersistentStats& stats = loaded.FindByName("Bob")->GetRecord()->player_data().persistent_stats();
    EXPECT_EQ(Career(stats.wins(), stats.games_played(), stats.highest_cash()), c.career);
  }
}

// A uid once given is never given again: besides the profiles file, the
// seats of the saved games hold uids, which a file that is gone (set aside
// as damaged, or deleted) no longer shows; a new file then also leaps past
// any uid a running copy may still hold from the old one. A first start
// (nothing saved anywhere) begins at 1.
TEST_F(ProfilesTest, NoUidASavedGameHoldsIsGivenAgain) {
  struct Case {
    const char* name;
    std::function<void()> change_file;
    uint32_t highest_seat;
    uint32_t uid;  // 0: past the leap
  };
  const Case cases[] = {
      {"the file is there", [] {}, 7, 8},
      {"the file is damaged", [&] { WriteAll(path_, ""); }, 7, 0},
      {"the file is damaged, nothing saved", [&] { WriteAll(path_, ""); }, 0, 0},
      {"the file is deleted", [&] { fs::remove(path_); }, 7, 0},
      {"a first start", [&] { fs::remove(path_); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    {
      PlayerProfileManager first;
      first.AddProfile(kProfileHuman);
      first.AddProfile(kProfileComputer);
      ASSERT_TRUE(first.Save(path_));
    }
    c.change_file();
    PlayerProfileManager m;
    m.SetHighestUidElsewhere([&c] { return c.highest_seat; });
    m.Load(path_);
    const uint32_t uid = m.AddProfile(kProfileHuman)->GetUid();
    if (c.uid != 0) {
      EXPECT_EQ(uid, c.uid);
    } else {
      EXPECT_GT(uid, c.highest_seat + (1u << 20));
      EXPECT_LT(uid, PlayerProfileManager::kFirstRunOnlyUid);
    }
    EXPECT_FALSE(m.IsRunOnly(*m.FindByUid(uid)));
    EXPECT_EQ(m.AddProfile(kProfileHuman)->GetUid(), uid + 1) << "the new file keeps it";
  }
}

// Copy A found the profiles file both copies read damaged (or gone) and
// started a new one with two profiles of its own; copy B, with six, saves
// after. None of B's is taken for deleted, or for edited by A's of its
// uid: both copies' profiles stay, each under its uid, so that each
// copy's saved games still credit its own, and B's log says what happened.
// A file from before the mark counts as one as much as a marked one.
TEST_F(ProfilesTest, AFileStartedAnewByAnotherCopyTakesNoneOfThisCopysProfiles) {
  const char* const b_names[] = {"Ann", "Default", "Carl", "Dee", "Eve", "Fay"};
  for (const bool marked : {true, false}) {
    for (const bool damaged : {true, false}) {
      SCOPED_TRACE(std::string(marked ? "marked" : "unmarked") + (damaged ? ", damaged" : ", deleted"));
      for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
      {
        PlayerProfileManager first;
        for (const char* name : b_names) {
          first.AddProfile(name == std::string("Default") ? kProfileComputer : kProfileHuman)
              ->GetPlayer()->GetData()->set_name(name);
        }
        ASSERT_TRUE(first.Save(path_));
      }
      if (!marked) {
        PlayerProfilesData old;
        ASSERT_TRUE(old.ParseFromString(ReadAll(path_)));
        ASSERT_TRUE(old.has_file_mark());
        old.clear_file_mark();
        WriteAll(path_, old.SerializeAsString());
      }
      const auto seats_of_slots = [] { return 2u; };  // Ann and Default
      PlayerProfileManager b;
      b.SetHighestUidElsewhere(seats_of_slots);
      ASSERT_TRUE(b.Load(path_));
      if (damaged) {
        WriteAll(path_, "");
      } else {
        fs::remove(path_);
      }
      PlayerProfileManager a;
      a.SetHighestUidElsewhere(seats_of_slots);
      EXPECT_FALSE(a.Load(path_));
      a.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Xena");
      a.AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name("Default");
      ASSERT_TRUE(a.Save(path_));

      PlayerData::PersistentStats* ann = b.FindByName("Ann")->GetPlayer()->GetData()->mutable_persistent_stats();
      ann->set_wins(ann->wins() + 1);
      std::ostringstream log;
      SetDebugLogStream(&log);
      SetDebugLogLevelMask(kLogWarning);
      ASSERT_TRUE(b.Save(path_));
      ResetDebugLog();
      EXPECT_NE(log.str().find("is not the file this copy of the game read"), std::string::npos) << log.str();
      ASSERT_TRUE(a.Save(path_));

      PlayerProfileManager loaded;
      ASSERT_TRUE(loaded.Load(path_));
      for (uint32_t uid = 1; uid <= 6; ++uid) {
        ASSERT_NE(loaded.FindByUid(uid), nullptr) << uid;
        EXPECT_EQ(loaded.FindByUid(uid)->GetPlayer()->GetName(), b_names[uid - 1]);
      }
      EXPECT_EQ(loaded.FindByUid(1)->GetRecord()->player_data().persistent_stats().wins(), 1u);
      EXPECT_GT(loaded.FindByName("Xena")->GetUid(), 6u);
      EXPECT_EQ(loaded.CountProfiles(), 8);
      for (const PlayerProfileManager* copy : {&a, &b}) {
        EXPECT_EQ(copy->CountProfiles(), 8);
        EXPECT_EQ(copy->FindByUid(3)->GetPlayer()->GetName(), "Carl");
      }
    }
  }
}

// Two managers that read no file hand out the same uid: the second save
// gives its profile a new uid rather than two records one.
TEST_F(ProfilesTest, TwoProfilesOfOneUidFromUnreadFilesBothStay) {
  PlayerProfileManager a;
  PlayerProfileManager b;
  a.AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name("Zed");
  b.AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name("Yan");
  ASSERT_TRUE(a.Save(path_));
  ASSERT_TRUE(b.Save(path_));
  EXPECT_EQ(b.FindByName("Yan")->GetUid(), 2u);
  PlayerProfileManager loaded;
  ASSERT_TRUE(loaded.Load(path_));
  ASSERT_EQ(loaded.CountProfiles(), 2);
  EXPECT_EQ(loaded.FindByUid(1)->GetRecord()->player_data().name(), "Zed");
  EXPECT_EQ(loaded.FindByUid(2)->GetRecord()->player_data().name(), "Yan");
  EXPECT_EQ(loaded.GetData()->last_uid(), 2u);
}

// A uid counts once the file holds it. While another holds the folder's
// lock, new profiles in two copies last for their run only: uids no file
// holds, never written, so no saved game's seat binds the other's profile.
TEST_F(ProfilesTest, AUidTheFileCannotKeepMakesAProfileOfThisRunOnly) {
  {
    PlayerProfileManager first;
    first.Load(path_);
    first.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Ann");
    ASSERT_TRUE(first.Save(path_));
  }
  PlayerProfileManager a;
  PlayerProfileManager b;
  ASSERT_TRUE(a.Load(path_));
  ASSERT_TRUE(b.Load(path_));
  Profile* pia = nullptr;
  Profile* quin = nullptr;
  {
    std::string problem;
    const auto lock = platform::FolderLock::Take(dir_.string(), std::chrono::milliseconds(0), &problem);
    ASSERT_NE(lock, nullptr) << problem;
    pia = a.AddProfile(kProfileHuman);
    quin = b.AddProfile(kProfileHuman);
  }
  pia->GetPlayer()->GetData()->set_name("Pia");
  quin->GetPlayer()->GetData()->set_name("Quin");
  EXPECT_TRUE(a.IsRunOnly(*pia));
  EXPECT_TRUE(b.IsRunOnly(*quin));
  EXPECT_NE(pia->GetUid(), quin->GetUid());
  EXPECT_EQ(a.FindByName("Pia"), pia) << "kept for the run";
  ASSERT_TRUE(b.Save(path_));
  ASSERT_TRUE(a.Save(path_));
  PlayerProfileManager loaded;
  ASSERT_TRUE(loaded.Load(path_));
  EXPECT_EQ(loaded.FindByName("Pia"), nullptr);
  EXPECT_EQ(loaded.FindByName("Quin"), nullptr);
  EXPECT_EQ(loaded.FindByUid(pia->GetUid()), nullptr);
  EXPECT_EQ(loaded.GetData()->last_uid(), 1u) << "a run-only uid is never the file's last";

  // With the lock free again the file keeps each new uid: no other copy
  // hands it out.
  Profile* rex = b.AddProfile(kProfileHuman);
  EXPECT_FALSE(b.IsRunOnly(*rex));
  EXPECT_EQ(rex->GetUid(), 2u);
  EXPECT_EQ(a.AddProfile(kProfileHuman)->GetUid(), 3u);
  ASSERT_TRUE(loaded.Load(path_));
  EXPECT_EQ(loaded.GetData()->last_uid(), 3u);
}

// The first profile of a new user folder marks its uid in a new file too.
TEST_F(ProfilesTest, TheFirstUidIsKeptInANewFile) {
  PlayerProfileManager a;
  PlayerProfileManager b;
  EXPECT_FALSE(a.Load(path_));
  EXPECT_FALSE(b.Load(path_));
  EXPECT_EQ(a.AddProfile(kProfileComputer)->GetUid(), 1u);
  EXPECT_EQ(b.AddProfile(kProfileComputer)->GetUid(), 2u);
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
