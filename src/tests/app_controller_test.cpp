// The application controller over a preference store in a temporary user
// folder, the window script, a sound manager on a fake device and the
// recording platform: users and their volumes, the display mode, the
// high scores and medals, the menus' window functions, and its script
// functions' life.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/prefs.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/online/hiscore_services.h"
#include "engine/online/qm_hiscores.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "engine/windows/game_state.h"
#include "engine/windows/image.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/app_services.h"
#include "game/menus/results_score.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_profile_manager.h"
#include "gen_src/PlayerData.pb.h"
#include "src/app_controller.h"
#include "src/configure_engine_settings.h"

namespace {

class AppControllerTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    StartWindowScript();
    root_ = MakeRoot("_screen_");
    SetConfig(kCipherKeyConstantSetting, "Qz7");
    SetConfig("encryptionkey", "qzvkmrtwXJQN");
    SetDataFolders(user_.Path().c_str(), "", "");
    sound_ = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    ASSERT_TRUE(sound_->Start());
    TGameState::Instance();
  }
  void TearDown() override {
    AppController::Destroy();
    KestraneGame::Release();
    sound_.reset();
    SetDataFolders("", "", "");
    WindowSystemTest::TearDown();
  }

  AppController* Start() {
    AppController* app = AppController::Create();
    app->ApplyDisplayMode();
    return app;
  }
  // The effective volumes of effects, unsorted sounds and music.
  std::string Volumes() {
    const auto level = [&](int group) { return std::to_string(static_cast<int>(sound_->GetGroupVolume(group) * 1000 + 0.5f)); };
    return level(kEffectVolumeGroup) + " " + level(0) + " " + level(kMusicVolumeGroup);
  }
  TPrefs& Prefs() { return *AppController::Instance()->GetPrefs(); }

  TempFolder user_;
  std::unique_ptr<TSoundManager> sound_;
  TModalWindow* root_ = nullptr;
};

// A first start: no user, full screen 800 x 600, volumes 750 and sound on;
// the controller is the application's services until it goes.
TEST_F(AppControllerTest, AFirstStartIsFullScreenWithDefaultVolumesAndNoUser) {
  AppController* app = Start();
  EXPECT_EQ(AppServices::Instance(), app);
  EXPECT_EQ(app->GetCurrentUser(), -1);
  EXPECT_EQ(platform_.mode.width, 800);
  EXPECT_EQ(platform_.mode.height, 600);
  EXPECT_TRUE(platform_.mode.full_screen);
  EXPECT_EQ(Volumes(), "750 750 750");
  EXPECT_EQ(Eval("GetNumUsers()"), "0");
  EXPECT_EQ(Eval("CanShowSplash()"), "true");
  AppController::Destroy();
  EXPECT_EQ(AppServices::Instance(), nullptr);
  EXPECT_EQ(AppController::Instance(), nullptr);
}

// The full-screen preference follows the toggles and the platform's own
// switches, and the next start uses it.
TEST_F(AppControllerTest, TheFullScreenPreferenceFollowsTheSwitches) {
  AppController* app = Start();
  EXPECT_EQ(Eval("ToggleFullScreen()"), "true");
  EXPECT_FALSE(platform_.mode.full_screen);
  EXPECT_EQ(Prefs().GetInt("fullscreen", 7, -1), 0);
  platform_.SetFullScreen(true);
  app->SaveFullScreen();
  EXPECT_EQ(Prefs().GetInt("fullscreen", 7, -1), 1);
  platform_.SetFullScreen(false);
  app->SaveFullScreen();
  Start();
  EXPECT_FALSE(platform_.mode.full_screen) << "the stored state";
}

// Activation changes raise the pending pause only when the state changes.
TEST_F(AppControllerTest, ActivationChangesRaiseThePendingPause) {
  AppController* app = Start();
  app->SetInactive(false);
  EXPECT_FALSE(app->IsPausePending());
  app->SetInactive(true);
  EXPECT_TRUE(app->IsPausePending());
  EXPECT_TRUE(manager_->IsInactive());
  app->SetPausePending(false);
  app->SetInactive(true);
  EXPECT_FALSE(app->IsPausePending());
  app->SetInactive(false);
  EXPECT_TRUE(app->IsPausePending());
  EXPECT_FALSE(manager_->IsInactive());
}

// Users: a new user inherits the current user's sound settings and becomes
// current; deleting selects the one before, or the last one left.
TEST_F(AppControllerTest, UsersAreCreatedSelectedAndDeleted) {
  AppController* app = Start();
  Run("CreateNewUser('Ann')");
  EXPECT_EQ(app->GetCurrentUser(), 0);
  Prefs().SetInt("soundlevel", 400, 0, true);
  Prefs().SetInt("soundoff", 1, 0, true);
  Run("CreateNewUser('Bob') CreateNewUser('Cy')");
  EXPECT_EQ(std::string(app->GetCurrentUserName().CStr()), "Cy");
  EXPECT_EQ(Prefs().GetInt("soundlevel", 0, 2), 400);
  EXPECT_EQ(Prefs().GetInt("soundoff", 0, 2), 1) << "a new user of a muted one starts muted";
  EXPECT_EQ(sound_->GetGroupVolume(-1), 0.0f);
  EXPECT_EQ(Eval("IsNameInUse('Cy')"), "true") << "the current user's own name too";
  EXPECT_EQ(Eval("IsNameInUse('cy')"), "false");

  Run("DeleteUser(0)");
  EXPECT_EQ(Eval("GetNumUsers()"), "2");
  EXPECT_EQ(app->GetCurrentUser(), 1) << "the last user, not user 0";
  EXPECT_EQ(std::string(app->GetUserName(0).CStr()), "Bob");
  Run("DeleteUser(1) DeleteUser(0)");
  EXPECT_EQ(app->GetCurrentUser(), -1) << "none left";

  Run("ChangeCurrentUserName('Dee')");
  EXPECT_EQ(std::string(app->GetCurrentUserName().CStr()), "Dee") << "without a user, the install-wide name";
}

// The mended edges: an index below -1 selects no user; one out of range
// selects or deletes nothing (a deletion would have erased the empty
// name's scores); stored levels outside 0..1000 are clamped.
TEST_F(AppControllerTest, OutOfRangeUsersAndLevelsAreRefusedOrClamped) {
  AppController* app = Start();
  Run("CreateNewUser('Ann') CreateNewUser('Bob')");
  Run("SetCurrentUser(2)");
  EXPECT_EQ(app->GetCurrentUser(), 1);
  Run("SetCurrentUser(-7)");
  EXPECT_EQ(Prefs().GetInt("curuser", 99, -1), -1);

  // A score under the empty name survives deletions out of range.
  app->GetHiscores()->SetParameter(1, "");
  Run("LogHighScore(5, false, false)");
  const int empty_name_rows = app->GetHiscores()->GetTableCount(true);
  ASSERT_EQ(empty_name_rows, 1);
  for (const char* index : {"2", "-1", "-2", "1e12"}) Run(std::string("DeleteUser(") + index + ")");
  EXPECT_EQ(Eval("GetNumUsers()"), "2");
  EXPECT_EQ(app->GetHiscores()->GetTableCount(true), empty_name_rows);

  Run("SetCurrentUser(0)");
  const std::pair<int, const char*> cases[] = {{5000, "1000 1000 "}, {-3, "0 0 "}, {500, "500 500 "}};
  for (const auto& [level, expected] : cases) {
    Prefs().SetInt("soundlevel", level, 0, true);
    Prefs().SetInt("musiclevel", 250, 0, true);
    app->ApplyUserVolumes();
    EXPECT_EQ(Volumes(), std::string(expected) + "250") << level;
  }
}

// Muting flips the user's switch, tells the game-state board and sets the
// master volume.
TEST_F(AppControllerTest, ToggleSoundMuteFlipsTheSwitch) {
  Start();
  Run("CreateNewUser('Ann')");
  Run("ToggleSoundMute()");
  EXPECT_EQ(Prefs().GetInt("soundoff", 0, 0), 1);
  EXPECT_EQ(std::string(TGameState::Instance()->GetState("mute").CStr()), "1");
  EXPECT_EQ(sound_->GetGroupVolume(-1), 0.0f);
  Run("ToggleSoundMute()");
  EXPECT_EQ(Prefs().GetInt("soundoff", 1, 0), 0);
  EXPECT_EQ(sound_->GetGroupVolume(-1), 1.0f);
  EXPECT_FALSE(AppController::Instance()->IsSoundOff());

  // Another copy sharing the store muted the user since: this copy's switch,
  // still on, is the one flipped, and its new state is stored.
  TPrefs other_copy(true);
  other_copy.SetInt("soundoff", 1, 0, true);
  Run("ToggleSoundMute()");
  EXPECT_TRUE(AppController::Instance()->IsSoundOff());
  EXPECT_EQ(sound_->GetGroupVolume(-1), 0.0f);
  EXPECT_EQ(other_copy.GetInt("soundoff", 0, 0), 1);
}

// Game modes, scores and medals; the medal getters without a medal.
TEST_F(AppControllerTest, ScoresAndMedals) {
  AppController* app = Start();
  Run("CreateNewUser('Ann')");
  const std::pair<const char*, const char*> names[] = {
      {"GetQMGameModeName(0)", "brambleton_gamemode1"}, {"GetQMGameModeName(1)", "brambleton_gamemode2"},
      {"GetQMGameModeName(2)", ""},                     {"GetQMMedalName(1)", "brambleton_medal2"},
      {"GetQMMedalName(-1)", ""},                       {"GetMedalName(0)", ""},
      {"GetMedalType(0)", "-1"},                        {"GetMedalGameMode(0)", ""},
      {"GetMedalGameData(0)", ""},                      {"NumEarnedMedals()", "0"},
  };
  for (const auto& [call, expected] : names) EXPECT_EQ(Eval(call), expected) << call;

  Run("SetCurrentGameMode(2)");
  EXPECT_EQ(app->GetGameMode(), 2) << "the first medal table";
  Run("SetCurrentGameMode(4) SetCurrentGameMode(-1)");
  EXPECT_EQ(app->GetGameMode(), 2);

  Run("SetCurrentGameMode(0) LogHighScore(300, true, 1) LogHighScore(200, 0, false)");
  EXPECT_EQ(std::string(TGameState::Instance()->GetState("LastGameHiScore").CStr()), "200");
  EXPECT_EQ(Eval("NumEarnedMedals()"), "2") << "true and 1 award, 0 does not";
  EXPECT_EQ(Eval("GetMedalName(0)"), "brambleton_medal1");
  EXPECT_EQ(Eval("GetMedalType(0)"), "0");
  EXPECT_EQ(Eval("GetMedalType(1)"), "1");
  EXPECT_EQ(Eval("GetMedalGameData(1)"), "12345");
  EXPECT_EQ(Eval("NumMedalsToSubmit()"), "2");
  EXPECT_EQ(app->GetHiscores()->GetTableCount(true), 1) << "the user's best only";
}

// The high-score and submission windows reach the client, the game mode and
// the current user's preferences through the controller.
TEST_F(AppControllerTest, TheHighScoreWindowsReachTheControllersServices) {
  AppController* app = Start();
  ASSERT_EQ(GetHiscoreServices(), app);
  EXPECT_EQ(GetServicesHiscores(), app->GetHiscores());
  Run("CreateNewUser('Ann') CreateNewUser('Bob')");
  HiscoreServices* services = GetHiscoreServices();
  services->SetGameMode(1);
  EXPECT_EQ(app->GetGameMode(), 1);
  services->SetUserPreference("_anonusername", "Bobby");
  EXPECT_STREQ(services->GetUserPreference("_anonusername").CStr(), "Bobby");
  EXPECT_STREQ(Prefs().GetString("_anonusername", "", 1).CStr(), "Bobby") << "the current user's";
  EXPECT_STREQ(Prefs().GetString("_anonusername", "", 0).CStr(), "");
  EXPECT_STREQ(services->FormatScore(37700).CStr(), "$37.7{") << "net worth, as the results screen writes it";
  AppController::Destroy();
  EXPECT_EQ(GetHiscoreServices(), nullptr);
}

// A finished game's score goes to the local table of the current user's
// seat through the controller's "LogHighScore"; a lone human player becomes
// the user when the current one did not play.
TEST_F(AppControllerTest, AFinishedGameRecordsTheCurrentUsersNetWorth) {
  struct Case {
    const char* why;
    std::vector<const char*> users;  // made in order; the last is current
    std::vector<const char*> seats;  // nullptr: a computer seat
    int recorded_seat;
    const char* user_after;
  } cases[] = {
      {"the lone human, no user yet", {}, {nullptr, "Ann"}, 1, "Ann"},
      {"the current user among two humans", {"Ann", "Bob"}, {"Ann", "Bob"}, 1, "Bob"},
      {"the lone human, the current user absent", {"Ann"}, {"Zed", nullptr}, 0, "Zed"},
      {"two humans, neither the current user", {}, {"Ann", "Bob"}, -1, ""},
      {"only computers", {"Ann"}, {nullptr, nullptr}, -1, "Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    SetDataFolders(folder.Path().c_str(), "", "");
    AppController* app = Start();
    for (const char* name : c.users) Run(std::string("CreateNewUser('") + name + "')");
    SimulationSetup setup;
    setup.seed = 3;
    setup.seats.clear();
    for (const char* name : c.seats) setup.seats.push_back(name ? SeatKind::kRandom : SeatKind::kComputer);
    std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
    for (size_t i = 0; i < c.seats.size(); ++i) {
      model->GetPlayer(static_cast<int>(i))->GetData()->set_name(c.seats[i] ? c.seats[i] : "Computer");
    }
    EXPECT_EQ(RecordResultScore(*model), c.recorded_seat);
    EXPECT_STREQ(app->GetCurrentUserName().CStr(), c.user_after);
    TQmHiscores* scores = app->GetHiscores();
    ASSERT_EQ(scores->GetTableCount(true), c.recorded_seat >= 0 ? 1 : 0);
    if (c.recorded_seat >= 0) {
      char name[64] = "";
      int score = 0;
      ASSERT_TRUE(scores->GetEntry(true, 0, nullptr, name, sizeof name, nullptr, &score, nullptr, 0));
      EXPECT_STREQ(name, c.user_after);
      EXPECT_EQ(score, model->GetPlayer(c.recorded_seat)->GetWorth());
    }
    AppController::Destroy();
    SetDataFolders(user_.Path().c_str(), "", "");
  }
}

// A folder under the high-score file's name keeps the score from being
// stored: "LogHighScore" answers so, for the results screen to say it.
TEST_F(AppControllerTest, AScoreThatCannotBeStoredIsReported) {
  TempFolder folder;
  SetDataFolders(folder.Path().c_str(), "", "");
  const std::filesystem::path file = std::filesystem::path(folder.Path()) / "hiscore.dat";
  ASSERT_TRUE(std::filesystem::create_directory(file));
  Start();
  SimulationSetup setup;
  setup.seed = 3;
  setup.seats = {SeatKind::kRandom, SeatKind::kComputer};
  std::unique_ptr<GameModel> model = MakeSimulatedGame(setup);
  model->GetPlayer(0)->GetData()->set_name("Ann");
  bool not_stored = false;
  EXPECT_EQ(RecordResultScore(*model, &not_stored), 0);
  EXPECT_TRUE(not_stored);
  EXPECT_EQ(Eval("LogHighScore(5, false, false)"), "false");
  std::filesystem::remove(file);
  EXPECT_EQ(RecordResultScore(*model, &not_stored), 0);
  EXPECT_FALSE(not_stored);
  EXPECT_EQ(Eval("LogHighScore(5, false, false)"), "true");
  AppController::Destroy();
  SetDataFolders(user_.Path().c_str(), "", "");
}

// The menus' window functions: back to the root screen, the generic
// pop-up's title, whether a game screen is open.
TEST_F(AppControllerTest, WindowFunctionsOfTheMenus) {
  Start();
  EXPECT_EQ(Eval("IsInGame()"), "false");
  Run("AjustGenericPopupPosition()");  // the root only: no title anywhere

  auto* menu = new TModalWindow();
  manager_->PushModal(menu);
  auto* game = Add(menu, new TWindow(), TRect{0, 0, 10, 10});
  game->SetName("KestraneGameWindow");
  EXPECT_EQ(Eval("IsInGame()"), "true");

  auto* popup = new TModalWindow();
  manager_->PushModal(popup);
  auto* title = Add(popup, new TImage(true), TRect{100, 10, 400, 50});
  title->SetName("generic_title");
  const std::pair<int, int> cases[] = {{300, 58}, {216, 100}, {100, 158}, {217, 100}};
  for (const auto& [width, x] : cases) {
    title->SetPosition(100, 10);
    title->SetSize(width, 40);
    Run("AjustGenericPopupPosition()");
    EXPECT_EQ(title->GetRect().left, x) << width;
    EXPECT_EQ(title->GetRect().top, 10);
  }

  Run("QuitToMainMenu()");
  EXPECT_EQ(manager_->GetTopModal(), root_);
  EXPECT_EQ(Eval("IsInGame()"), "false");
  Run("QuitToMainMenu()");
  EXPECT_EQ(manager_->GetTopModal(), root_);
}

// The flags of the menus, the game object's slot and its profiles.
TEST_F(AppControllerTest, FlagsSlotAndProfiles) {
  AppController* app = Start();
  Run("SetGameSavedFlag(true)");
  EXPECT_TRUE(app->IsGameSaved());
  Run("SetGameSavedFlag(false)");
  EXPECT_FALSE(app->IsGameSaved());
  EXPECT_EQ(Eval("GetCurrentGameSlot()"), "0");
  EXPECT_EQ(Eval("HasNoHumanProfiles()"), "true") << "no profiles";
  InstallComputerPlayers();
  KestraneGame::Instance()->GetProfiles().AddProfile(kProfileComputer);
  EXPECT_EQ(Eval("HasNoHumanProfiles()"), "true");
  KestraneGame::Instance()->GetProfiles().AddProfile(kProfileHuman);
  EXPECT_EQ(Eval("HasNoHumanProfiles()"), "false");
}

// Its functions go with it: a call afterwards is a script error, never a
// call into the freed controller; a new controller binds them again.
TEST_F(AppControllerTest, AScriptCallAfterDestroyIsAScriptError) {
  Start();
  Run("gKept = GetNumUsers");
  AppController::Destroy();
  EXPECT_EQ(Eval("type(GetNumUsers)"), "nil");
  EXPECT_FALSE(script_->DoLuaString("gKept()"));
  Start();
  EXPECT_EQ(Eval("GetNumUsers()"), "0");
}

}  // namespace
