// The game object on a temporary user folder: slot names, which slots open
// and how, the profiles merged into a loaded game and its summary, saves
// into slots of the game's last checkpoint (and what a missing one, or a
// failing write, leaves; two copies of the program on one folder, with
// their profiles), the
// achievements dropped with a game, restarts, and the tuning values read
// from the window script.
#include "game/presentation/kestrane_game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/foundation/game_random.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/tests/support/child_process.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "game/ai/ai.h"
#include "game/ai/ai_parameters.h"
#include "game/ai/simulated_game.h"
#include "game/base/tests/support/sound_bank_fixture.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/support/user_folder_game_fixture.h"
#include "game/rules/debug_log.h"
#include "game/rules/end_game_command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "gen_src/PlayerProfilesData.pb.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class KestraneGameTest : public UserFolderGameTest {
 protected:
  // A new game of three seats: 0 human, 1 computer, 2 human; each seat i
  // with uid 101 + i and the name "Seat<i>"; 90 s played.
  std::unique_ptr<GameModel> MakeGame(uint32_t seed = 3) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom};
    std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
    for (int i = 0; i < model->GetPlayerCount(); ++i) {
      PlayerData* data = model->GetPlayer(i)->GetData();
      data->set_uid(101 + i);
      data->set_name("Seat" + std::to_string(i));
    }
    model->GetData()->set_game_timer(90000);
    return model;
  }
  void SaveGameFile(const std::string& name, uint32_t seed = 3) {
    std::unique_ptr<GameModel> model = MakeGame(seed);
    ASSERT_TRUE(GameModel::Save(UserFile(name), model.get()));
  }

  // Profiles for seats 0 ("Ada", human) and 1 ("Bot", computer, gambler);
  // seat 2's uid has none.
  void SaveProfiles() {
    PlayerProfileManager profiles;
    Profile* ada = profiles.AddProfile(kProfileHuman);
    Profile* bot = profiles.AddProfile(kProfileComputer);
    for (auto [profile, uid, name] : {std::tuple{ada, 101u, "Ada"}, std::tuple{bot, 102u, "Bot"}}) {
      PlayerData* data = profile->GetPlayer()->GetData();
      data->set_uid(uid);
      data->set_name(name);
      data->mutable_persistent_stats()->set_wins(uid - 100);
      data->mutable_persistent_stats()->set_games_played(7);
      profile->GetPlayer()->SetAchievements(1u << (uid - 100));
    }
    bot->GetPlayer()->GetData()->mutable_ai()->mutable_characterism()->set_personality_flags(
        AIData::PERSONALITYTRAIT_GAMBLER);
    ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
  }

};

// A new profile's uid comes after every uid a seat of a saved game holds:
// a slot's (the set-up's slot 0 among them) or the running game's
// checkpoint's, even above the profiles file's last uid; a file that is no
// slot, and a seat of a profile of its run only, count for nothing.
TEST_F(KestraneGameTest, ANewProfileTakesNoUidASavedSeatHolds) {
  struct Case {
    const char* file;
    uint32_t first_seat;
    uint32_t uid;
  };
  const Case cases[] = {
      {"SAVE_00", 200, 203},
      {"SAVE_05", 300, 303},
      {kQuickSaveFile, 400, 403},
      {"SAVE_06", 500, 3},
      {"SAVE_01", PlayerProfileManager::kFirstRunOnlyUid + 16, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    KestraneGame::Release();
    fs::remove(UserFile("PROFILES"));
    {
      PlayerProfileManager profiles;
      profiles.AddProfile(kProfileHuman);
      profiles.AddProfile(kProfileComputer);
      ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
    }
    std::unique_ptr<GameModel> model = MakeGame();
    for (int i = 0; i < model->GetPlayerCount(); ++i) model->GetPlayer(i)->GetData()->set_uid(c.first_seat + i);
    ASSERT_TRUE(GameModel::Save(UserFile(c.file), model.get()));
    EXPECT_EQ(KestraneGame::Instance()->GetProfiles().AddProfile(kProfileHuman)->GetUid(), c.uid);
    fs::remove(UserFile(c.file));
  }
}

// The profiles file was emptied: the next start sets it aside, and Xena,
// made then, takes no uid of the profiles that went with it. Ann's game in
// a slot, loaded, keeps Ann's career, not Xena's.
TEST_F(KestraneGameTest, AProfileMadeAfterTheProfilesWereLostTakesNoneOfTheirUids) {
  {
    PlayerProfileManager profiles;
    profiles.Load(UserFile("PROFILES"));
    profiles.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Ann");
    ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
  }
  std::unique_ptr<GameModel> model = MakeGame();
  PlayerData* ann = model->GetPlayer(0)->GetData();
  ann->set_uid(1);
  ann->mutable_persistent_stats()->set_wins(4);
  ASSERT_TRUE(GameModel::Save(UserFile("SAVE_02"), model.get()));
  WriteBytes(UserFile("PROFILES"), "");

  KestraneGame* game = KestraneGame::Instance();
  ASSERT_EQ(game->GetProfilesSetAside(), UserFile("PROFILES.corrupt"));
  Profile* xena = game->GetProfiles().AddProfile(kProfileHuman);
  xena->GetPlayer()->GetData()->set_name("Xena");
  ASSERT_TRUE(game->SaveProfiles());
  ASSERT_TRUE(game->LoadGame(2));
  const GameModel* loaded = game->GetController()->GetModel();
  for (int i = 0; i < loaded->GetPlayerCount(); ++i) EXPECT_NE(loaded->GetPlayer(i)->GetData()->uid(), xena->GetUid());
  EXPECT_EQ(loaded->GetPlayer(0)->GetData()->persistent_stats().wins(), 4u);
}

TEST_F(KestraneGameTest, SlotFileNames) {
  const std::pair<int, const char*> cases[] = {{0, "SAVE_00"}, {1, "SAVE_01"}, {3, "SAVE_03"}, {5, "SAVE_05"}};
  for (const auto& [slot, name] : cases) EXPECT_EQ(KestraneGame::GetSaveFileName(slot), name);
}

// Only what LoadGame opens counts as a valid slot or has a summary; slot 0
// opens as a new game, the others resumed at their checkpoint.
TEST_F(KestraneGameTest, WhichSlotsOpenAndHow) {
  SaveGameFile("SAVE_00");
  SaveGameFile("SAVE_02");
  SaveGameFile("SAVE_06");
  WriteBytes(UserFile("SAVE_03"), "not a saved game");
  WriteBytes(UserFile("SAVE_04"), "");
  KestraneGame* game = KestraneGame::Instance();
  struct Case {
    int slot;
    bool opens;
    bool resumed;
  };
  const Case cases[] = {
      {0, true, false}, {1, false, false}, {2, true, true},    {3, false, false},
      {4, false, false}, {5, false, false}, {6, false, false}, {-1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(game->IsSaveSlotValid(c.slot), c.opens);
    std::vector<std::string> names;
    uint32_t time = 0;
    std::string stamp;
    EXPECT_EQ(game->ReadSaveSummary(c.slot, &names, &time, &stamp), c.opens);
    EXPECT_EQ(names.size(), c.opens ? 3u : 0u);
    EXPECT_EQ(game->LoadGame(c.slot), c.opens);
    EXPECT_EQ(game->GetCurrentSlot(), c.slot);
    QMGameController* controller = game->GetController();
    EXPECT_EQ(controller->GetModel() != nullptr, c.opens);
    EXPECT_EQ(controller->IsLoaded(), c.resumed);
    if (!c.opens) {
      // Nothing to start: the controller refuses and stays stopped.
      controller->Start();
      EXPECT_EQ(controller->GetRunState(), kRunStopped);
    }
  }
}

// A new user's first game finds no set-up in slot 0 and no game in slot 1
// to continue: that is no fault, and the log says none.
TEST_F(KestraneGameTest, SlotsNotSavedYetAreNoError) {
  std::ostringstream log;
  SetDebugLogStream(&log);
  SetDebugLogLevelMask(kLogError | kLogWarning);
  KestraneGame* game = KestraneGame::Instance();
  EXPECT_FALSE(game->LoadGame(KestraneGame::kNewGameSlot));
  EXPECT_FALSE(game->LoadGame(1));
  EXPECT_EQ(log.str(), "");
  // A slot that is there but does not open is still one.
  WriteBytes(UserFile("SAVE_01"), "not a saved game");
  EXPECT_FALSE(game->LoadGame(1));
  EXPECT_NE(log.str().find("SAVE_01"), std::string::npos) << log.str();
  ResetDebugLog();
}

// A loaded player whose uid has a profile takes its career, achievements
// and (a computer player) character, keeping its name as the slot holds it
// (the summary too); a player without a profile keeps what the save holds.
TEST_F(KestraneGameTest, LoadingMergesTheProfilesByUid) {
  SaveProfiles();
  SaveGameFile("SAVE_01");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_EQ(game->GetProfiles().CountProfiles(), 2);

  std::vector<std::string> names;
  uint32_t time = 0;
  std::string stamp;
  ASSERT_TRUE(game->ReadSaveSummary(1, &names, &time, &stamp));
  EXPECT_EQ(names, (std::vector<std::string>{"Seat0", "Seat1", "Seat2"}));
  EXPECT_EQ(time, 90000u);
  EXPECT_FALSE(stamp.empty());

  ASSERT_TRUE(game->LoadGame(1));
  GameModel* model = game->GetController()->GetModel();
  const Player* ada = model->GetPlayer(0);
  const Player* bot = model->GetPlayer(1);
  const Player* seat2 = model->GetPlayer(2);
  EXPECT_EQ(ada->GetName(), "Seat0");
  EXPECT_EQ(ada->GetData()->persistent_stats().wins(), 1u);
  EXPECT_EQ(ada->GetData()->persistent_stats().games_played(), 7u);
  EXPECT_EQ(ada->GetAchievements(), 2u);
  EXPECT_EQ(bot->GetName(), "Seat1");
  EXPECT_EQ(bot->GetAchievements(), 4u);
  EXPECT_EQ(bot->GetData()->ai().characterism().personality_flags(),
            static_cast<uint32_t>(AIData::PERSONALITYTRAIT_GAMBLER));
  EXPECT_EQ(seat2->GetName(), "Seat2");
  EXPECT_EQ(seat2->GetData()->persistent_stats().games_played(), 0u);
  EXPECT_EQ(seat2->GetAchievements(), 0u);
}

// A save loaded after another game was played: the computer player takes
// its profile's character but keeps the memories of its own game (the
// profile's, from an older file, are another game's), and the career goes
// on from the profile's, so across save, other game and load each game's
// share is counted once.
TEST_F(KestraneGameTest, ALoadedGameKeepsItsMemoriesAndCountsTheCareerOnce) {
  SaveProfiles();
  {
    PlayerProfileManager profiles;
    ASSERT_TRUE(profiles.Load(UserFile("PROFILES")));
    AIData* stored = profiles.FindByUid(102)->GetPlayer()->GetData()->mutable_ai();
    stored->mutable_static_memory()->set_last_player_who_attacked_me(0);
    stored->mutable_turn_memory()->set_deal_player_request(2);
    ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
  }
  {
    std::unique_ptr<GameModel> model = MakeGame();
    AIData* ai = model->GetPlayer(1)->GetData()->mutable_ai();
    ai->mutable_static_memory()->set_last_player_who_attacked_me(2);
    ai->mutable_static_memory()->add_district_previously_dealt(4);
    ai->mutable_turn_memory()->set_deal_player_request(0);
    ASSERT_TRUE(GameModel::Save(UserFile("SAVE_01"), model.get()));
  }
  KestraneGame* game = KestraneGame::Instance();
  QMGameController* controller = game->GetController();
  const auto bot = [&] { return controller->GetModel()->GetPlayer(1)->GetData(); };
  // Plays ms of the game (the bot's time and its salary grow), ends it when
  // asked (as the end of a game does), then reaches a checkpoint.
  const auto play = [&](uint32_t ms, bool end) {
    PlayerData::PersistentStats* stats = bot()->mutable_persistent_stats();
    stats->set_time_played(stats->time_played() + ms);
    stats->set_total_salary(stats->total_salary() + 2);
    if (end) {
      stats->set_games_played(stats->games_played() + 1);
      game->GetProfiles().UpdateFromGame(controller->GetModel());
      ASSERT_TRUE(game->SaveProfiles());
    }
    Command::Step(controller->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  };
  const auto career = [&] {
    PlayerProfileManager profiles;
    EXPECT_TRUE(profiles.Load(UserFile("PROFILES")));
    const PlayerData::PersistentStats& stats = profiles.FindByUid(102)->GetPlayer()->GetData()->persistent_stats();
    return std::tuple{stats.time_played(), stats.total_salary(), stats.games_played()};
  };

  ASSERT_TRUE(game->LoadGame(1));
  EXPECT_EQ(bot()->ai().characterism().personality_flags(), static_cast<uint32_t>(AIData::PERSONALITYTRAIT_GAMBLER));
  EXPECT_EQ(bot()->ai().static_memory().last_player_who_attacked_me(), 2);
  ASSERT_EQ(bot()->ai().static_memory().district_previously_dealt_size(), 1);
  EXPECT_EQ(bot()->ai().turn_memory().deal_player_request(), 0);
  play(1000, false);
  ASSERT_TRUE(game->SaveGame(2));
  EXPECT_EQ(career(), std::tuple(1000u, 2u, 7u));

  // Another game of the same players, played to its end.
  ASSERT_TRUE(game->LoadGame(1));
  play(500, true);
  EXPECT_EQ(career(), std::tuple(1500u, 4u, 8u));

  // The first game again, from its save: the other game is kept, the
  // first game's share before the save is not counted again.
  ASSERT_TRUE(game->LoadGame(2));
  EXPECT_EQ(bot()->persistent_stats().time_played(), 1500u);
  EXPECT_EQ(bot()->ai().static_memory().last_player_who_attacked_me(), 2);
  EXPECT_EQ(bot()->ai().turn_memory().deal_player_request(), 0);
  EXPECT_EQ(bot()->ai().characterism().personality_flags(), static_cast<uint32_t>(AIData::PERSONALITYTRAIT_GAMBLER));
  play(200, true);
  EXPECT_EQ(career(), std::tuple(1700u, 6u, 9u));
  ASSERT_TRUE(game->SaveGame(3));
  EXPECT_EQ(career(), std::tuple(1700u, 6u, 9u));
}

// One computer profile may sit in several seats of a game (the human
// profile in one). Whatever the seats play is added to their profile once:
// across saves, a save again without play, a save loaded and saved, the
// game's end (a seat of the shared profile wins, the others lose) and a
// restart, each profile's career is its career before plus what its seats
// played, and a record or an achievement of any seat stays.
TEST_F(KestraneGameTest, SeatsSharingAProfileAddEachSeatsPlayToItsCareer) {
  // wins, losses, ties, games played, time played, salary, highest cash,
  // achievements.
  using Career = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
  const auto career_of = [](const PlayerData& data) {
    const PlayerData::PersistentStats& s = data.persistent_stats();
    return Career{s.wins(),        s.losses(),       s.ties(),         s.games_played(),
                  s.time_played(), s.total_salary(), s.highest_cash(), data.achievements()};
  };
  struct Case {
    const char* name;
    std::vector<uint32_t> uids;  // by seat; 201 and up have no profile
  };
  const Case cases[] = {
      {"one seat each", {101, 102, 203, 204}},
      {"two seats share the computer profile", {101, 102, 102, 204}},
      {"three seats share the computer profile", {101, 102, 102, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(UserFile("~SAVE"));
    SaveProfiles();
    {
      SimulationSetup setup;
      setup.seed = 5;
      setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer};
      std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
      for (int i = 0; i < 4; ++i) model->GetPlayer(i)->GetData()->set_uid(c.uids[i]);
      ASSERT_TRUE(GameModel::Save(UserFile("SAVE_01"), model.get()));
    }
    KestraneGame::Release();
    KestraneGame* game = KestraneGame::Instance();
    QMGameController* controller = game->GetController();
    std::map<uint32_t, Career> expected;
    for (uint32_t uid : {101u, 102u}) expected[uid] = career_of(*game->GetProfiles().FindByUid(uid)->GetPlayer()->GetData());
    const auto stored = [&] {
      PlayerProfileManager profiles;
      EXPECT_TRUE(profiles.Load(UserFile("PROFILES")));
      std::map<uint32_t, Career> careers;
      for (uint32_t uid : {101u, 102u}) careers[uid] = career_of(*profiles.FindByUid(uid)->GetPlayer()->GetData());
      return careers;
    };
    // Each seat i plays (i + 1) x 100 ms and earns (i + 1) x 10 in
    // salary; its cash record is 50000 - 1000 i (the first seat's is the
    // highest) and it unlocks achievement 8 + i.
    int round = 0;
    const auto play = [&] {
      ++round;
      GameModel* model = controller->GetModel();
      for (int i = 0; i < model->GetPlayerCount(); ++i) {
        PlayerData* data = model->GetPlayer(i)->GetData();
        PlayerData::PersistentStats* s = data->mutable_persistent_stats();
        const uint32_t time = 100u * (i + 1), salary = 10u * (i + 1), cash = 50000u - 1000u * i + round;
        s->set_time_played(s->time_played() + time);
        s->set_total_salary(s->total_salary() + salary);
        s->set_highest_cash(std::max(s->highest_cash(), cash));
        data->set_achievements(data->achievements() | (1u << (8 + i)));
        auto it = expected.find(data->uid());
        if (it == expected.end()) continue;
        Career& e = it->second;
        std::get<4>(e) += time;
        std::get<5>(e) += salary;
        std::get<6>(e) = std::max(std::get<6>(e), cash);
        std::get<7>(e) |= 1u << (8 + i);
      }
      Command::Step(controller->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
    };

    ASSERT_TRUE(game->LoadGame(1));
    play();
    ASSERT_TRUE(game->SaveGame(2));
    EXPECT_EQ(stored(), expected) << "a save";
    ASSERT_TRUE(game->SaveGame(3));
    EXPECT_EQ(stored(), expected) << "the same game saved again";
    play();
    ASSERT_TRUE(game->SaveGame(2));
    EXPECT_EQ(stored(), expected) << "a save after more play";

    ASSERT_TRUE(game->LoadGame(2));
    play();
    ASSERT_TRUE(game->SaveGame(3));
    EXPECT_EQ(stored(), expected) << "a save of a loaded game";

    // Seat 1 (the computer profile's first seat) wins; the others lose.
    GameModel* model = controller->GetModel();
    for (int i = 0; i < model->GetPlayerCount(); ++i) {
      model->GetPlayer(i)->GetData()->set_active(i == 1);
      auto it = expected.find(c.uids[i]);
      if (it == expected.end()) continue;
      ++(i == 1 ? std::get<0>(it->second) : std::get<1>(it->second));
      ++std::get<3>(it->second);
    }
    Command::Step(controller->PostEndGameCommand());
    EXPECT_EQ(stored(), expected) << "the game's end";
    ASSERT_TRUE(game->SaveGame(4));
    EXPECT_EQ(stored(), expected) << "a save after the game's end";

    ASSERT_TRUE(game->RestartGame());
    for (int i = 0; i < controller->GetModel()->GetPlayerCount(); ++i) {
      const PlayerData& seat = *controller->GetModel()->GetPlayer(i)->GetData();
      auto it = expected.find(seat.uid());
      if (it != expected.end()) {
        EXPECT_EQ(career_of(seat), it->second) << "seat " << i << " starts from its profile";
      }
    }
    play();
    ASSERT_TRUE(game->SaveGame(5));
    EXPECT_EQ(stored(), expected) << "a save of the restarted game";
  }
}

// A save into a slot is the quick-save file byte for byte (the game as at
// its last checkpoint), with its text dump; the profiles take the results
// the slot holds, the play since counting at the next save, and the saved
// sound plays.
TEST_F(KestraneGameTest, SavingIntoASlotCopiesTheQuickSaveFile) {
  SaveProfiles();
  SaveGameFile("SAVE_01");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  QMGameController* controller = game->GetController();
  Command* checkpoint = controller->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START);
  Command::Step(checkpoint);
  const std::string quick_save = ReadBytes(UserFile("~SAVE"));
  ASSERT_FALSE(quick_save.empty());
  // The game moves on after its checkpoint; the slot keeps the checkpoint.
  controller->GetModel()->GetData()->set_game_timer(123456);
  PlayerData* seat = controller->GetModel()->GetPlayer(0)->GetData();
  seat->mutable_persistent_stats()->set_wins(40);
  seat->mutable_persistent_stats()->set_time_played(seat->persistent_stats().time_played() + 7000);
  seat->set_achievements(seat->achievements() | 1u << 9);
  const auto stored = [this] {
    PlayerProfileManager profiles;
    EXPECT_TRUE(profiles.Load(UserFile("PROFILES")));
    const PlayerData& data = *profiles.FindByUid(101)->GetPlayer()->GetData();
    return std::tuple{data.persistent_stats().wins(), data.persistent_stats().time_played(), data.achievements()};
  };

  const int sounding = Playing(KestraneGame::kSavedSound);
  ASSERT_TRUE(game->SaveGame(2));
  EXPECT_EQ(ReadBytes(UserFile("SAVE_02")), quick_save);
  EXPECT_TRUE(fs::exists(UserFile("SAVE_02.txt")));
  EXPECT_EQ(Playing(KestraneGame::kSavedSound), sounding + 1);
  std::unique_ptr<GameModel> slot = GameModel::Load(UserFile("SAVE_02"), false);
  ASSERT_NE(slot, nullptr);
  const PlayerData& slot_seat = *slot->GetPlayer(0)->GetData();
  EXPECT_EQ(stored(), std::tuple(slot_seat.persistent_stats().wins(), slot_seat.persistent_stats().time_played(),
                                 slot_seat.achievements()))
      << "the profiles take what the slot holds";
  EXPECT_EQ(seat->persistent_stats().wins(), 40u) << "the game plays on as it was";

  // The play since that checkpoint counts at the next save, once.
  Command::Step(controller->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  ASSERT_TRUE(game->SaveGame(3));
  EXPECT_EQ(stored(), std::tuple(40u, seat->persistent_stats().time_played(), seat->achievements()));

  // Slot 0 is written from the running game itself.
  ASSERT_TRUE(game->SaveGame(0));
  std::unique_ptr<GameModel> fresh = GameModel::Load(UserFile("SAVE_00"), true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetData()->game_timer(), 123456u);
}

// No save replaces a slot unless the game reached a checkpoint and the
// slot is written whole; nothing else happens then (no profiles, no sound).
TEST_F(KestraneGameTest, AFailedSaveLeavesTheSlotTheProfilesAndTheSpeakersAlone) {
  SaveGameFile("SAVE_01");
  SaveGameFile("SAVE_02", 9);
  const std::string slot2 = ReadBytes(UserFile("SAVE_02"));
  fs::create_directory(UserFile("SAVE_03"));
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  const int sounding = Playing(KestraneGame::kSavedSound);

  EXPECT_FALSE(game->SaveGame(2)) << "no checkpoint";
  // A quick-save file this game did not write (another copy of the
  // program's) is no checkpoint of this game.
  WriteBytes(UserFile("~SAVE"), ReadBytes(UserFile("SAVE_01")));
  EXPECT_FALSE(game->SaveGame(2)) << "another's checkpoint";
  EXPECT_EQ(ReadBytes(UserFile("SAVE_02")), slot2);

  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  EXPECT_FALSE(game->SaveGame(3)) << "the slot cannot be written";
  EXPECT_TRUE(fs::is_directory(UserFile("SAVE_03")));
  for (int slot : {-1, 6}) EXPECT_FALSE(game->SaveGame(slot)) << slot;

  EXPECT_FALSE(fs::exists(UserFile("PROFILES")));
  EXPECT_EQ(Playing(KestraneGame::kSavedSound), sounding);
}

// What a slot's file holds: no file is an empty slot; a file that does not
// open (empty, cut short, not a saved game) is a damaged one.
TEST_F(KestraneGameTest, SlotStatesTellEmptyFromDamaged) {
  SaveGameFile("SAVE_01");
  const std::string whole = ReadBytes(UserFile("SAVE_01"));
  WriteBytes(UserFile("SAVE_02"), "");
  WriteBytes(UserFile("SAVE_03"), whole.substr(0, whole.size() / 2));
  WriteBytes(UserFile("SAVE_04"), "not a saved game");
  SaveGameFile("SAVE_06");
  using State = KestraneGame::SlotState;
  const std::pair<int, State> cases[] = {{1, State::kReadable}, {2, State::kDamaged}, {3, State::kDamaged},
                                         {4, State::kDamaged},  {5, State::kEmpty},   {6, State::kEmpty},
                                         {-1, State::kEmpty}};
  KestraneGame* game = KestraneGame::Instance();
  for (const auto& [slot, state] : cases) EXPECT_EQ(game->GetSlotState(slot), state) << slot;
}

// Reading, checking and saving slots build no game over the running one:
// its random stream (the next dice) stays where it was.
TEST_F(KestraneGameTest, ReadingAndSavingSlotsLeaveTheRunningGamesDice) {
  SaveGameFile("SAVE_01");
  SaveGameFile("SAVE_03", 11);
  WriteBytes(UserFile("SAVE_04"), "not a saved game");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  ASSERT_TRUE(fs::exists(UserFile("~SAVE")));
  std::vector<std::string> names;
  uint32_t time = 0;
  std::string stamp;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"IsSaveSlotValid", [&] { game->IsSaveSlotValid(3); }},
      {"GetSlotState", [&] { game->GetSlotState(4); }},
      {"ReadSaveSummary", [&] { game->ReadSaveSummary(3, &names, &time, &stamp); }},
      {"ReadSlotGame", [&] { EXPECT_NE(game->ReadSlotGame(3), nullptr); }},
      {"SaveGame", [&] { EXPECT_TRUE(game->SaveGame(2)); }},
  };
  for (const auto& [name, call] : cases) {
    GameSrand(777);
    GameRand();
    const uint32_t stream = GameRandState();
    call();
    EXPECT_EQ(GameRandState(), stream) << name;
  }
}

// "Continue" on a slot saved while the game ran throws the dice the game
// would have thrown next, however often it is pressed, and never again
// those the game opened with.
TEST_F(KestraneGameTest, ASlotLoadedTwiceThrowsTheDiceThatFollowedItsSave) {
  const auto next_rolls = [] {
    std::vector<int> rolls;
    for (int r = 0; r < 10; ++r) rolls.push_back(GameRand() % 6 + 1);
    return rolls;
  };
  SaveGameFile("SAVE_01");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  const std::vector<int> opening = next_rolls();
  for (int r = 0; r < 25; ++r) GameRand();  // the game plays on
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  ASSERT_TRUE(game->SaveGame(2));
  const std::vector<int> unsaved = next_rolls();
  ASSERT_NE(unsaved, opening);
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(game->LoadGame(2));
    EXPECT_EQ(next_rolls(), unsaved) << press;
  }
}

// A save reports each step: the slot written while its text form or the
// profiles could not be is still a save made (and sounds), and says what
// failed.
TEST_F(KestraneGameTest, ASaveReportsWhatItWrote) {
  SaveGameFile("SAVE_01");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  // A folder in the place of a file's temporary: nothing is written there.
  const auto block = [this](const std::string& name) {
    fs::create_directory(UserFile(name + ".tmp"));
    WriteBytes(UserFile(name + ".tmp/held"), "held");
  };
  const int sounding = Playing(KestraneGame::kSavedSound);
  KestraneGame::SaveReport report;
  ASSERT_TRUE(game->SaveGame(2, &report));
  EXPECT_TRUE(report.slot_written && report.text_written && report.profiles_saved);
  EXPECT_EQ(report.problem, "");

  block("SAVE_03.txt");
  ASSERT_TRUE(game->SaveGame(3, &report));
  EXPECT_TRUE(report.slot_written);
  EXPECT_FALSE(report.text_written);
  EXPECT_TRUE(report.profiles_saved);
  EXPECT_NE(report.problem.find("text form"), std::string::npos) << report.problem;
  EXPECT_EQ(ReadBytes(UserFile("SAVE_03")), ReadBytes(UserFile("~SAVE")));

  block("PROFILES");
  ASSERT_TRUE(game->SaveGame(4, &report));
  EXPECT_TRUE(report.slot_written && report.text_written);
  EXPECT_FALSE(report.profiles_saved);
  EXPECT_NE(report.problem.find("profiles"), std::string::npos) << report.problem;
  EXPECT_EQ(Playing(KestraneGame::kSavedSound), sounding + 3);

  EXPECT_FALSE(game->SaveGame(7, &report));
  EXPECT_FALSE(report.slot_written);
  EXPECT_FALSE(report.problem.empty());
}

// A game's notifications of achievements go with the game: the next one,
// loaded or a rematch, starts with none (the one shown too, whose late
// closing then leaves the new game's alone).
TEST_F(KestraneGameTest, TheNextGameDropsTheAchievementsQueuedInTheLastOne) {
  SaveGameFile("SAVE_01");
  SaveGameFile("SAVE_02", 9);
  KestraneGame* game = KestraneGame::Instance();
  AchievementManager& achievements = game->GetAchievementManager();
  const auto unlock = [&](int seat, int id) {
    achievements.Unlock(game->GetController()->GetModel()->GetPlayer(seat), id);
  };
  const std::pair<const char*, std::function<bool()>> next_games[] = {
      {"a load", [&] { return game->LoadGame(2); }},
      {"a rematch", [&] { return game->RestartGame(); }},
  };
  for (const auto& [name, next_game] : next_games) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(game->LoadGame(1));
    unlock(0, 4);
    unlock(2, 5);
    ASSERT_TRUE(achievements.NotifyNext());
    ASSERT_EQ(achievements.GetQueue().size(), 2u);
    ASSERT_TRUE(next_game());
    EXPECT_TRUE(achievements.GetQueue().empty());
    EXPECT_EQ(achievements.GetCurrent(), nullptr);
    unlock(0, 7);
    achievements.Done();
    ASSERT_EQ(achievements.GetQueue().size(), 1u);
    EXPECT_EQ(achievements.GetQueue().front().achievement_id, 7);
  }
}

// Without a user folder nothing opens and nothing is written.
TEST_F(KestraneGameTest, WithoutAUserFolderNothingOpensOrIsWritten) {
  SaveGameFile("SAVE_01");
  WriteBytes(UserFile("~SAVE"), ReadBytes(UserFile("SAVE_01")));
  SetDataFolders("", "", "");
  KestraneGame* game = KestraneGame::Instance();
  EXPECT_FALSE(game->IsSaveSlotValid(1));
  EXPECT_FALSE(game->LoadGame(1));
  EXPECT_EQ(game->GetController()->GetModel(), nullptr);
  EXPECT_FALSE(game->SaveGame(2));
  EXPECT_FALSE(game->SaveProfiles());
  EXPECT_FALSE(fs::exists(UserFile("SAVE_02")));
}

// A restart plays a new game of the same players from slot 0.
TEST_F(KestraneGameTest, RestartingStartsANewGameWithTheSamePlayers) {
  SaveGameFile("SAVE_02");
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(2));
  ASSERT_TRUE(game->RestartGame());
  EXPECT_EQ(game->GetCurrentSlot(), 0);
  GameModel* model = game->GetController()->GetModel();
  ASSERT_EQ(model->GetPlayerCount(), 3);
  EXPECT_EQ(model->GetPlayer(1)->GetName(), "Seat1");
  EXPECT_EQ(model->GetData()->game_timer(), 0u);
}

// The game object is one, made on first use; a release makes the next use
// build a fresh one.
TEST_F(KestraneGameTest, OneGameObjectMadeOnFirstUse) {
  EXPECT_EQ(KestraneGame::Existing(), nullptr);
  KestraneGame* game = KestraneGame::Instance();
  EXPECT_EQ(KestraneGame::Instance(), game);
  EXPECT_NE(game->GetController(), nullptr);
  EXPECT_NE(game->GetTickController(), nullptr);
  EXPECT_EQ(TickController::Current(), game->GetTickController().get());
  KestraneGame::Release();
  EXPECT_EQ(KestraneGame::Existing(), nullptr);
  EXPECT_EQ(TickController::Current(), nullptr);
}

// Two copies of the program on one user folder, each with its game object
// (the second in a child process): both write the one quick-save file,
// yet each saves its own game into its slot and loads it back, and the
// first one's screen, closing, leaves the second one's checkpoint alone.
class TwoCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallComputerPlayers();
    SetDataFolders(folder_.Path().c_str(), "", "");
  }
  void TearDown() override {
    KestraneGame::Release();
    SetDataFolders("", "", "");
  }
  std::string UserFile(const std::string& name) const { return folder_.Path() + "/" + name; }
  // A game of the seeds's four computer players, with that time played.
  void SaveGameFile(const std::string& name, uint32_t seed, uint32_t game_time) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats.assign(4, SeatKind::kComputer);
    std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
    model->GetData()->set_game_timer(game_time);
    ASSERT_TRUE(GameModel::Save(UserFile(name), model.get()));
  }
  // The slot's game time once loaded, or 0.
  static uint32_t LoadedTime(KestraneGame* game, int slot) {
    return game->LoadGame(slot) ? game->GetController()->GetModel()->GetData()->game_timer() : 0;
  }

  TempFolder folder_;
};

TEST_F(TwoCopiesTest, EachCopySavesAndLoadsItsOwnGame) {
  SaveGameFile("SAVE_01", 3, 1000);
  SaveGameFile("SAVE_04", 9, 4000);
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(1));
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  const std::string ours = ReadBytes(UserFile("~SAVE"));
  ASSERT_FALSE(ours.empty());

  // The second copy plays the game of slot 4, reaches a checkpoint, saves
  // into slot 3 and loads slot 3 back. Its exit status names the first
  // step that failed.
  ChildProcess other = ChildProcess::Fork([this] {
    KestraneGame::Release();
    KestraneGame* second = KestraneGame::Instance();
    if (!second->LoadGame(4)) return 1;
    Command::Step(second->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
    if (!second->SaveGame(3)) return 2;
    if (ReadBytes(UserFile("SAVE_03")) != ReadBytes(UserFile("~SAVE"))) return 3;
    if (LoadedTime(second, 3) != 4000) return 4;
    return 0;
  });
  ASSERT_GT(other.Pid(), 0);
  const int status = other.WaitFor(std::chrono::minutes(2));
  ASSERT_NE(status, -1) << "the second copy did not end";
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the second copy failed at step " << WEXITSTATUS(status);
  const std::string theirs = ReadBytes(UserFile("~SAVE"));
  ASSERT_NE(theirs, ours) << "the second copy's checkpoint is the file's now";

  ASSERT_TRUE(game->SaveGame(2));
  EXPECT_EQ(ReadBytes(UserFile("SAVE_02")), ours);
  RemoveQuickSave();
  EXPECT_EQ(ReadBytes(UserFile("~SAVE")), theirs) << "the first copy's screen closed";
  EXPECT_TRUE(fs::exists(UserFile("~SAVE.txt")));
  EXPECT_EQ(LoadedTime(game, 2), 1000u);
  EXPECT_EQ(LoadedTime(game, 3), 4000u);
}

// Two copies on one folder that each loaded the profiles (Ann, human, uid
// 1; Default, computer, uid 2) make a computer profile each: the second
// copy "Yan" and saves, then the first "Zed" and saves: both profiles stay,
// each with a uid of its own.
TEST_F(TwoCopiesTest, EachCopyKeepsTheOthersProfiles) {
  {
    PlayerProfileManager profiles;
    profiles.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Ann");
    profiles.AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name("Default");
    ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
  }
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_EQ(game->GetProfiles().CountProfiles(), 2);
  const auto make = [](KestraneGame* copy, const char* name) {
    copy->GetProfiles().AddProfile(kProfileComputer)->GetPlayer()->GetData()->set_name(name);
    return copy->SaveProfiles();
  };
  ChildProcess other = ChildProcess::Fork([&] {
    KestraneGame::Release();
    return make(KestraneGame::Instance(), "Yan") ? 0 : 1;
  });
  ASSERT_GT(other.Pid(), 0);
  const int status = other.WaitFor(std::chrono::minutes(1));
  ASSERT_NE(status, -1) << "the second copy did not end";
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the second copy could not save its profile";
  ASSERT_TRUE(make(game, "Zed"));

  PlayerProfileManager stored;
  ASSERT_TRUE(stored.Load(UserFile("PROFILES")));
  std::vector<std::pair<uint32_t, std::string>> profiles;
  for (const auto& profile : stored.GetProfiles()) profiles.emplace_back(profile->GetUid(), profile->GetPlayer()->GetName());
  std::sort(profiles.begin(), profiles.end());
  EXPECT_EQ(profiles, (std::vector<std::pair<uint32_t, std::string>>{{1, "Ann"}, {2, "Default"}, {3, "Yan"}, {4, "Zed"}}));
}

// The first copy loads slot 2; the second saves its own game there. The
// first no longer holds its own game in slot 2 (the save menu then asks
// before writing over it), and again does once it saved there itself.
TEST_F(TwoCopiesTest, ASlotTheOtherCopySavedIntoIsNoLongerThisCopysGame) {
  SaveGameFile("SAVE_02", 3, 1000);
  SaveGameFile("SAVE_04", 9, 4000);
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(2));
  EXPECT_TRUE(game->HoldsOwnGame(2));
  EXPECT_TRUE(game->HoldsOwnGame(3)) << "an empty slot holds no one's game";
  ChildProcess other = ChildProcess::Fork([] {
    KestraneGame::Release();
    KestraneGame* second = KestraneGame::Instance();
    if (!second->LoadGame(4)) return 1;
    Command::Step(second->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
    return second->SaveGame(2) ? 0 : 2;
  });
  ASSERT_GT(other.Pid(), 0);
  const int status = other.WaitFor(std::chrono::minutes(2));
  ASSERT_NE(status, -1) << "the second copy did not end";
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the second copy failed at step " << WEXITSTATUS(status);
  EXPECT_FALSE(game->HoldsOwnGame(2));
  Command::Step(game->GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
  ASSERT_TRUE(game->SaveGame(2));
  EXPECT_TRUE(game->HoldsOwnGame(2));
  EXPECT_FALSE(game->HoldsOwnGame(4)) << "a slot this copy never had";
}

// While another process holds the user folder's lock, a second copy makes
// a profile: it lasts for that run only and never reaches the file, so no
// other profile can take its uid or be bound by it.
TEST_F(TwoCopiesTest, AProfileMadeWhileTheFolderIsLockedLastsForTheRun) {
  {
    PlayerProfileManager profiles;
    profiles.AddProfile(kProfileHuman)->GetPlayer()->GetData()->set_name("Ann");
    ASSERT_TRUE(profiles.Save(UserFile("PROFILES")));
  }
  std::string problem;
  auto lock = platform::FolderLock::Take(folder_.Path(), std::chrono::milliseconds(0), &problem);
  ASSERT_NE(lock, nullptr) << problem;
  ChildProcess other = ChildProcess::Fork([] {
    KestraneGame::Release();
    KestraneGame* second = KestraneGame::Instance();
    Profile* quin = second->GetProfiles().AddProfile(kProfileHuman);
    quin->GetPlayer()->GetData()->set_name("Quin");
    return second->GetProfiles().IsRunOnly(*quin) ? 0 : 1;
  });
  ASSERT_GT(other.Pid(), 0);
  const int status = other.WaitFor(std::chrono::minutes(1));
  lock.reset();
  ASSERT_NE(status, -1) << "the second copy did not end";
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the second copy's profile took a uid the file does not hold";
  KestraneGame* game = KestraneGame::Instance();
  Profile* pia = game->GetProfiles().AddProfile(kProfileHuman);
  EXPECT_FALSE(game->GetProfiles().IsRunOnly(*pia));
  EXPECT_EQ(pia->GetUid(), 2u);
  PlayerProfileManager stored;
  ASSERT_TRUE(stored.Load(UserFile("PROFILES")));
  EXPECT_EQ(stored.GetData()->last_uid(), 2u);
}

class KestraneGameScriptTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void TearDown() override {
    KestraneGame::Release();
    WindowSystemTest::TearDown();
  }
};

// The tuning values come from the window script's table "AIParameters",
// a missing key reading its marker value; without the table the computer
// players keep the shipped values.
TEST_F(KestraneGameScriptTest, TheTuningValuesComeFromTheScriptsTable) {
  StartWindowScript();
  const AIParameters* parameters = KestraneGame::Instance()->GetAIParameters();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->ParBid01, ShippedAIParameters().ParBid01);
  KestraneGame::Release();

  Run("AIParameters = { ParBid01 = 0.25, ParTaxi01 = '3' }");
  parameters = KestraneGame::Instance()->GetAIParameters();
  EXPECT_FLOAT_EQ(parameters->ParBid01, 0.25f);
  EXPECT_FLOAT_EQ(parameters->ParTaxi01, 3.0f);
  EXPECT_FLOAT_EQ(parameters->ParInJail01, static_cast<float>(kMissingAIParameter));
}

}  // namespace
