// The player profile editor (new and existing profiles, names, tokens,
// statistics, leaving, why Accept does not go on) and the results screen
// (ranking, records, achievement notifications, results not stored).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/tests/hostile_files.h"
#include "engine/online/qm_hiscores.h"
#include "engine/render/text_layout.h"
#include "engine/windows/button.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "game/base/tick_controller.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/player_profile_menu.h"
#include "game/menus/results_menu.h"
#include "game/menus/results_ranking.h"
#include "game/menus/tests/support/menu_screens_fixture.h"
#include "game/rules/command.h"
#include "game/rules/end_game_command.h"
#include "game/rules/game_stats.h"
#include "game/rules/money_text.h"
#include "game/rules/profile.h"
#include "game/windows/achievement_popup.h"

namespace {

namespace fs = std::filesystem;

class ProfileMenuTest : public MenuScreensTest {
 protected:
  PlayerProfileManager& Profiles() { return KestraneGame::Instance()->GetProfiles(); }
  Profile* AddHuman(const std::string& name) {
    Profile* profile = Profiles().AddProfile(kProfileHuman);
    profile->GetPlayer()->GetData()->set_name(name);
    return profile;
  }
  // The menus with the editor shown for the profile, as the set-up screen
  // opens it from the main menu.
  PlayerProfileMenu* OpenEditor(Profile* profile, int mode) {
    MenuRoot* root = OpenMenus();
    if (!root) return nullptr;
    auto* editor = static_cast<PlayerProfileMenu*>(root->GetPlayerProfileMenu());
    editor->SetProfile(profile, mode);
    root->GetMainMenu()->SwitchTo(editor);
    return editor;
  }
  TCustomTextEdit* NameField(TWindow* editor, int mode) {
    return Child<TCustomTextEdit>(editor, std::to_string(mode) + "_profile_name");
  }
  void Type(TWindow* editor, int mode, const std::string& text) {
    TCustomTextEdit* field = NameField(editor, mode);
    for (char c : text) field->OnChar(c);
  }
};

// Profiles that could not be read were set aside: the first new profile's
// tutorial says so and where the old file is, the next one's no longer.
TEST_F(ProfileMenuTest, AfterDamagedProfilesTheFirstNewProfileSaysWhereTheOldFileIs) {
  WriteFile("PROFILES", "not the profiles");
  KestraneGame::Instance()->LoadProfiles();
  ASSERT_TRUE(FileExists("PROFILES.corrupt"));
  // Loaded again (a cancelled edit does), the profiles file is simply
  // missing: the game object keeps the first load's word.
  KestraneGame::Instance()->LoadProfiles();
  EXPECT_EQ(KestraneGame::Instance()->GetProfilesSetAside(), UserFile("PROFILES.corrupt"));
  const std::string tutorial = Text("firstprofile.tuto.1") + "\n" + Text("firstprofile.tuto.2");
  Profile* first = AddHuman("");
  PlayerProfileMenu* editor = OpenEditor(first, PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Label(editor, "profile_tutorial"),
            Text("firstprofile.damaged", UserFile("PROFILES.corrupt").c_str()) + "\n" + tutorial);

  // A second profile is made once the first exists: the word has been said.
  first->GetPlayer()->GetData()->set_name("Ann");
  editor->SetProfile(AddHuman(""), PlayerProfileMenu::kNewProfile);
  editor->Show();
  EXPECT_EQ(Label(editor, "profile_tutorial"), tutorial);
}

// A profiles file that exists but cannot be read (a link to itself, which
// not even root opens) is said at once on a new profile, not at Accept.
TEST_F(ProfileMenuTest, UnreadableProfilesAreSaidBeforeANewProfileIsNamed) {
  fs::create_symlink("PROFILES", UserFile("PROFILES"));
  KestraneGame::Instance()->LoadProfiles();
  PlayerProfileMenu* editor = OpenEditor(AddHuman(""), PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Label(editor, "profile_tutorial"), Text("firstprofile.unreadable", UserFile("PROFILES").c_str()) + "\n" +
                                                   Text("firstprofile.tuto.1") + "\n" + Text("firstprofile.tuto.2"));
}

TEST_F(ProfileMenuTest, ANewProfileShowsThePromptTheTutorialAndARandomToken) {
  Profile* profile = AddHuman("");
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Shown(editor, "Panel_0"));
  EXPECT_FALSE(Shown(editor, "Panel_1"));
  EXPECT_EQ(Label(editor, "0_profile_name"), Text("enternameprompt"));
  EXPECT_FALSE(NameField(editor, 0)->IsInitialCleared());
  EXPECT_EQ(Label(editor, "profile_tutorial"),
            Text("firstprofile.tuto.1") + "\n" + Text("firstprofile.tuto.2"));
  const int token = profile->GetPlayer()->GetData()->favorite_mover_type();
  EXPECT_TRUE(Child<TButton>(editor, "0_token_btn_" + std::to_string(token + 1))->IsToggledOn());
  Frame();
  EXPECT_FALSE(Shown(editor, "0_accept_btn"));
  Type(editor, 0, "Ann");
  Frame();
  EXPECT_TRUE(Shown(editor, "0_accept_btn"));
  Run("OnPlayerProfileBtnToken(4, false)");
  EXPECT_EQ(profile->GetPlayer()->GetData()->favorite_mover_type(), 4);
  EXPECT_TRUE(ShowsPicture(editor, "mover_icon", "menu/ico_lplayericon_k"));
  Run("OnPlayerProfileBtnToken(6, false) OnPlayerProfileBtnToken(-1, false)");
  EXPECT_EQ(profile->GetPlayer()->GetData()->favorite_mover_type(), 4) << "tokens outside 0..5 refused";
}

TEST_F(ProfileMenuTest, AcceptRefusesAnEmptyPromptOrDuplicateName) {
  AddHuman("Ann");
  Profile* profile = AddHuman("");
  const uint32_t uid = profile->GetUid();
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  Run("OnPlayerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown()) << "the prompt is no name";
  Type(editor, 0, "aNN");
  EXPECT_EQ(Eval("PlayerCheckNameDuplicated()"), "true") << "letter case aside";
  Run("OnPlayerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(Profiles().FindByUid(uid)->GetPlayer()->GetData()->name(), "");

  NameField(editor, 0)->SetLabel("\xC3\x89mile");
  EXPECT_EQ(Eval("PlayerCheckNameDuplicated()"), "false");
  Run("OnPlayerProfileBtnAccept()");
  EXPECT_FALSE(editor->IsShown());
  EXPECT_EQ(Profiles().FindByUid(uid)->GetPlayer()->GetData()->name(), "\xC3\x89mile");
  EXPECT_EQ(Profiles().FindByUid(uid)->GetPlayer()->GetData()->setup_name(), "\xC3\x89mile");
  EXPECT_TRUE(FileExists("PROFILES"));
  EXPECT_EQ(UpperCaseName("\xC3\xA9mile ann"), "\xC3\xA9MILE ANN") << "bytes above 127 stay";
}

// Accept that does not go on says why on the editor: the new-profile
// entry's name or another profile's (in both modes, through the layout's
// buttons), and once that the profiles could not be saved (a folder where
// their temporary file goes); Accept again then plays on with the profile
// for this run.
TEST_F(ProfileMenuTest, AcceptSaysWhyItDoesNotGoOn) {
  AddHuman("Ann");
  Profile* bob = AddHuman("Bob");
  Profile* profile = AddHuman("");
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  // The program's script loop, which runs the commands of pressed buttons.
  Start("while true do WaitForMessage() end");
  const auto accept = [&](int mode, const std::string& name) {
    NameField(editor, mode)->SetLabel(name.c_str());
    Frame();
    ASSERT_TRUE(Child<TButton>(editor, std::to_string(mode) + "_accept_btn")->Press());
    manager_->DestroyPendingWindows();
  };
  EXPECT_FALSE(Shown(editor, "profile_problem"));
  const std::string reserved = Text("menu.profile.namereserved", Text("player.new").c_str());
  const std::pair<std::string, std::string> names[] = {{"new PROFILE", reserved},
                                                       {"aNN", Text("menu.profile.nametaken")}};
  for (const auto& [name, said] : names) {
    for (int mode : {PlayerProfileMenu::kNewProfile, PlayerProfileMenu::kExistingProfile}) {
      SCOPED_TRACE(name + " " + std::to_string(mode));
      editor->SetProfile(mode == PlayerProfileMenu::kNewProfile ? profile : bob, mode);
      editor->Show();
      accept(mode, name);
      EXPECT_TRUE(editor->IsShown());
      EXPECT_TRUE(Shown(editor, "profile_problem"));
      EXPECT_EQ(Label(editor, "profile_problem"), said);
    }
  }
  EXPECT_EQ(bob->GetPlayer()->GetName(), "Bob");

  fs::create_directory(UserFile("PROFILES.tmp"));
  WriteFile("PROFILES.tmp/held", "held");
  editor->SetProfile(profile, PlayerProfileMenu::kNewProfile);
  editor->Show();
  EXPECT_FALSE(Shown(editor, "profile_problem")) << "a new showing says nothing yet";
  accept(PlayerProfileMenu::kNewProfile, "Kim");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(Label(editor, "profile_problem"), Text("menu.profile.notsaved"));
  PlayerProfileManager stored;
  stored.Load(UserFile("PROFILES"));
  EXPECT_EQ(stored.CountProfiles(), 0) << "the file holds the uids handed out, no profile";
  accept(PlayerProfileMenu::kNewProfile, "Kim");
  EXPECT_FALSE(editor->IsShown()) << "said once";
  EXPECT_EQ(profile->GetPlayer()->GetName(), "Kim");
}

// A profile made while the profiles file cannot record its uid lasts for
// this run only: its editor says so as it opens.
TEST_F(ProfileMenuTest, AProfileOfThisRunOnlySaysSoInItsEditor) {
  fs::create_directory(UserFile("PROFILES.tmp"));
  WriteFile("PROFILES.tmp/held", "held");
  Profile* profile = AddHuman("");
  ASSERT_TRUE(Profiles().IsRunOnly(*profile));
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Shown(editor, "profile_problem"));
  EXPECT_EQ(Label(editor, "profile_problem"), Text("menu.profile.runonly"));
}

// Profiles kept for this run only (they could not be saved) stay when an
// edit of one is cancelled; the edit goes.
TEST_F(ProfileMenuTest, CancelKeepsTheProfilesThatCouldNotBeSaved) {
  fs::create_directory(UserFile("PROFILES.tmp"));
  WriteFile("PROFILES.tmp/held", "held");
  PlayerProfileMenu* editor = OpenEditor(AddHuman(""), PlayerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  Start("while true do WaitForMessage() end");
  const auto press = [&](const std::string& button) {
    Frame();
    ASSERT_TRUE(Child<TButton>(editor, button)->Press());
    manager_->DestroyPendingWindows();
  };
  for (const char* name : {"Kim", "Lee"}) {
    if (!editor->IsShown()) {
      editor->SetProfile(AddHuman(""), PlayerProfileMenu::kNewProfile);
      editor->Show();
    }
    NameField(editor, PlayerProfileMenu::kNewProfile)->SetLabel(name);
    press("0_accept_btn");
    press("0_accept_btn");
    ASSERT_FALSE(editor->IsShown()) << name;
  }
  Profile* kim = Profiles().FindByName("Kim");
  ASSERT_NE(kim, nullptr);
  const int token = kim->GetPlayer()->GetData()->favorite_mover_type();
  editor->SetProfile(kim, PlayerProfileMenu::kExistingProfile);
  editor->Show();
  editor->OnToken((token + 1) % 6, false);
  press("btn.cancel");
  ASSERT_NE(Profiles().FindByName("Kim"), nullptr);
  EXPECT_NE(Profiles().FindByName("Lee"), nullptr);
  EXPECT_EQ(Profiles().FindByName("Kim")->GetPlayer()->GetData()->favorite_mover_type(), token);
  EXPECT_FALSE(FileExists("PROFILES"));
}

TEST_F(ProfileMenuTest, AnExistingProfileShowsItsStatisticsAndAchievements) {
  Profile* profile = AddHuman("Bob");
  PlayerData* data = profile->GetPlayer()->GetData();
  data->mutable_persistent_stats()->set_wins(3);
  data->mutable_persistent_stats()->set_time_played(3725000);
  data->set_favorite_mover_type(PlayerData::CAGE_DOG);
  profile->GetPlayer()->SetAchievement(19);
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kExistingProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Shown(editor, "Panel_1"));
  EXPECT_EQ(Label(editor, "1_profile_name"), "Bob");
  EXPECT_TRUE(NameField(editor, 1)->IsInitialCleared());
  EXPECT_EQ(Label(editor, "profile_stats_wins"), Text("profilestats.wins") + ": 3");
  EXPECT_EQ(Label(editor, "profile_stats_time_played"), Text("profilestats.timeplayed") + ": 1:02:05");
  EXPECT_TRUE(Shown(editor, "icon_ach20"));
  EXPECT_FALSE(Shown(editor, "icon_ach1"));
  EXPECT_TRUE(ShowsPicture(editor, "mover_icon", "menu/ico_lplayericon_h"));

  Run("OnPlayerProfileBtnReset()");
  EXPECT_EQ(Label(editor, "profile_stats_wins"), Text("profilestats.wins") + ": 0");
  EXPECT_EQ(Label(editor, "profile_stats_highest_cash"),
            Text("profilestats.highestcash") + ": " + FormatMoney(37700));
}

TEST_F(ProfileMenuTest, LeavingANewProfileOtherThanByAcceptRemovesIt) {
  struct Case {
    const char* call;
    bool other_human;
    const char* lands_on;
  };
  const Case cases[] = {
      {"OnPlayerProfileBtnCancel()", false, "mainmenu"},
      {"OnPlayerProfileBtnCancel()", true, "setupmenu"},
      {"OnPlayerProfileBtnDelete()", false, "mainmenu"},
  };
  for (const Case& c : cases) {
    Profiles().Clear();
    if (c.other_human) AddHuman("Ann");
    Profile* profile = AddHuman("");
    const uint32_t uid = profile->GetUid();
    PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kNewProfile);
    ASSERT_NE(editor, nullptr);
    const int deleted_sounds = Played(PlayerProfileMenu::kDeletedSound);
    Run(c.call);
    EXPECT_EQ(Profiles().FindByUid(uid), nullptr) << c.call;
    EXPECT_EQ(Played(PlayerProfileMenu::kDeletedSound), deleted_sounds) << "no delete sound for a new profile";
    EXPECT_FALSE(editor->IsShown()) << c.call;
    MenuRoot* root = editor->GetMenuRoot();
    // The set-up screen is not in these menus yet: switching to it only hides.
    EXPECT_EQ(root->GetMainMenu()->IsShown(), std::string(c.lands_on) == "mainmenu") << c.call;
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

TEST_F(ProfileMenuTest, AStaleProfileAfterReloadIsFoundAgainByUid) {
  Profile* profile = AddHuman("Cid");
  const uint32_t uid = profile->GetUid();
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  PlayerProfileMenu* editor = OpenEditor(profile, PlayerProfileMenu::kExistingProfile);
  ASSERT_NE(editor, nullptr);
  Run("OnPlayerProfileBtnToken(2, false)");
  // Cancel undoes the edit: the profile's Profile object is replaced.
  Run("OnPlayerProfileBtnCancel()");
  EXPECT_EQ(editor->GetProfile(), nullptr);
  EXPECT_NE(Profiles().FindByUid(uid)->GetPlayer()->GetData()->favorite_mover_type(), 2) << "not kept";
  editor->SetProfile(Profiles().FindByUid(uid), PlayerProfileMenu::kExistingProfile);
  ASSERT_TRUE(KestraneGame::Instance()->LoadProfiles());
  Run("OnPlayerProfileBtnReset() OnPlayerProfileBtnToken(1, false)");
  EXPECT_EQ(Profiles().FindByUid(uid)->GetPlayer()->GetData()->favorite_mover_type(), 1);
  const int sounds = Played(PlayerProfileMenu::kDeletedSound);
  Run("OnPlayerProfileBtnDelete()");
  EXPECT_EQ(Profiles().FindByUid(uid), nullptr);
  EXPECT_EQ(Played(PlayerProfileMenu::kDeletedSound), sounds + 1);
}

// [Results]

class ResultsTest : public MenuScreensTest {
 protected:
  MenuRoot* OpenResults(std::unique_ptr<GameModel> model) {
    EndedGame(std::move(model));
    return OpenMenus();
  }
};

TEST(ResultsRanking, ActivePlayersRankFirstThenBySeatOnTies) {
  using menus::RankedSeat;
  struct Case {
    std::vector<RankedSeat> seats;
    std::vector<int> rows;
    const char* why;
  };
  const Case cases[] = {
      {{{true, 500, 0}, {false, 0, 1}, {true, 900, 2}}, {2, 0, 1}, "three players, one bankrupt"},
      {{{false, 0, 0}, {true, -4200, 1}, {false, 0, 2}}, {1, 0, 2}, "a negative worth still before bankrupt seat 0"},
      {{{true, 700, 0}, {true, 700, 1}, {false, 0, 3}, {false, 0, 2}}, {0, 1, 2, 3}, "ties by seat"},
      {{}, {}, "no players"},
  };
  for (const Case& c : cases) EXPECT_EQ(menus::RankSeats(c.seats), c.rows) << c.why;
}

TEST_F(ResultsTest, RowsRecordsAndTheMostProfitableGroup) {
  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom});
  model->GetPlayer(1)->GetData()->set_active(false);
  model->GetPlayer(2)->GetData()->set_new_achivements(true);
  model->GetPlayer(1)->GetData()->set_new_achivements(true);
  model->GetData()->set_game_timer(5400000);
  GameModelData_Stats* stats = model->GetData()->mutable_stats();
  const uint32_t tallies[] = {0, 5, 5, 2, 0, 0, 0, 0};
  for (int g = 0; g < 8; ++g) stats->set_districts_rentcount(g, tallies[g]);
  stats->set_biggest_investor(7);
  const int32_t worth0 = model->GetPlayer(0)->GetWorth();
  const int32_t worth2 = model->GetPlayer(2)->GetWorth();
  MenuRoot* root = OpenResults(std::move(model));
  ASSERT_NE(root, nullptr);
  MenuWindow* results = root->GetScreen("resultsmenu");
  ASSERT_TRUE(results->IsShown());
  EXPECT_EQ(bank_->GetMusicIndex(), TResultsMenu::kResultsMusic);

  const int first = worth2 > worth0 ? 2 : 0;
  EXPECT_EQ(Label(results, "player1_name"), "Seat" + std::to_string(first));
  EXPECT_EQ(Label(results, "player3_name"), "Seat1");
  EXPECT_EQ(Label(results, "player3_networth"), Text("result.bankrupted"));
  EXPECT_TRUE(ShowsPicture(results, "player_color_3", "menu/ico_playername_02"));
  EXPECT_FALSE(Shown(results, "player4_name"));
  EXPECT_FALSE(Shown(results, "avatar_4"));
  EXPECT_TRUE(Shown(results, first == 2 ? "fx_new01" : "fx_new02")) << "the human with new achievements";
  EXPECT_FALSE(Shown(results, "fx_new03")) << "a computer gets no mark";
  EXPECT_EQ(Label(results, "txt.playtime"), Text("playtime", "1:30:00"));
  EXPECT_EQ(Label(results, "biggest.investor"), Text("investor")) << "a seat outside the players";
  EXPECT_TRUE(ShowsPicture(results, "biggest.profitable.img", "menu/ico_azure"));
}

// A game in which nobody paid rent has no most profitable group: the line
// says so rather than ending in a colon with nothing after it.
TEST_F(ResultsTest, WithoutRentNoGroupIsTheMostProfitable) {
  MenuRoot* root = OpenResults(MakeGame({SeatKind::kRandom, SeatKind::kComputer}));
  ASSERT_NE(root, nullptr);
  MenuWindow* results = root->GetScreen("resultsmenu");
  EXPECT_EQ(Label(results, "biggest.profitable"), Text("mostprofitable") + ": " + Text("mostprofitable.none"));
  EXPECT_FALSE(ShowsPicture(results, "biggest.profitable.img", "menu/ico_brown"));
}

// A name wider than its plate keeps to one line, shortened with "…":
// wrapped, it showed only the bottoms of its first line's letters.
TEST_F(ResultsTest, ALongNameKeepsToOneLineOnItsPlate) {
  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  model->GetPlayer(0)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  model->GetPlayer(1)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  MenuRoot* root = OpenResults(std::move(model));
  ASSERT_NE(root, nullptr);
  MenuWindow* results = root->GetScreen("resultsmenu");
  const auto* name = dynamic_cast<TText*>(results->FindChild("player1_name", -1));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->GetLayout(), nullptr);
  EXPECT_EQ(name->GetLayout()->GetLineCount(), 1) << Label(results, "player1_name");
}

// A finished game left no score: the lone human player becomes the user
// and their final net worth goes to "LogHighScore", once however often the
// screen shows.
TEST_F(ResultsTest, TheLoneHumanPlayersNetWorthIsLoggedOnce) {
  ASSERT_TRUE(script_->DoLuaString(
      "gCalls = ''\n"
      "function CreateNewUser(name) gCalls = gCalls .. 'user ' .. name .. ';' end\n"
      "function SetCurrentUser(index) gCalls = gCalls .. 'select ' .. index .. ';' end\n"
      "function LogHighScore(score, medal1, medal2)\n"
      "  gCalls = gCalls .. 'log ' .. score .. ' ' .. tostring(medal1) .. ' ' .. tostring(medal2) .. ';'\n"
      "end"));
  auto model = MakeGame({SeatKind::kComputer, SeatKind::kRandom, SeatKind::kComputer});
  const int32_t worth = model->GetPlayer(1)->GetWorth();
  MenuRoot* root = OpenResults(std::move(model));
  ASSERT_NE(root, nullptr);
  MenuWindow* results = root->GetScreen("resultsmenu");
  ASSERT_TRUE(results->IsShown());
  results->Show();
  EXPECT_EQ(std::string(script_->GetGlobalString("gCalls").CStr()),
            "user Seat1;log " + std::to_string(worth) + " false false;");
  EXPECT_TRUE(Shown(results, "btn.hiscores"));
}

// A score the high-score file could not take is said on the screen; a
// stored one (or a script that answers nothing) leaves the line hidden.
TEST_F(ResultsTest, AScoreThatCouldNotBeStoredIsSaid) {
  for (const char* answer : {"false", "true", "nil"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(script_->DoLuaString((std::string("function CreateNewUser() end function LogHighScore() return ") + answer + " end").c_str()));
    MenuRoot* root = OpenResults(MakeGame({SeatKind::kComputer, SeatKind::kRandom}));
    ASSERT_NE(root, nullptr);
    MenuWindow* results = root->GetScreen("resultsmenu");
    EXPECT_EQ(Shown(results, "txt.hiscore.notstored"), answer == std::string("false"));
    EXPECT_EQ(Label(results, "txt.hiscore.notstored"), Text("result.hiscore.notstored"));
    results->Show();
    EXPECT_EQ(Shown(results, "txt.hiscore.notstored"), answer == std::string("false")) << "shown again";
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

// A high-score table the player could not read, or a damaged one, was set
// aside at start: the results screen says under which name it is kept, on
// the line of a score not stored, which takes precedence.
TEST_F(ResultsTest, ATableSetAsideAtStartIsSaid) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "unreadable");
    std::filesystem::remove(UserFile("hiscore.dat.unreadable"));
    if (damaged) {
      WriteFile("hiscore.dat", "abc");
    } else {
      ASSERT_TRUE(MakeHostileFile(UserFile("hiscore.dat"), HostileFile::kUnreadable, "scores"));
    }
    std::unique_ptr<TQmHiscores> hiscores;
    std::async(std::launch::async, [&] {
      if (!damaged) {
        ASSERT_TRUE(ReadAsPlainUser());
      }
      hiscores = std::make_unique<TQmHiscores>(false);
    }).get();
    ASSERT_NE(hiscores, nullptr);
    app_->hiscores_ = hiscores.get();
    for (const char* answer : {"true", "false"}) {
      SCOPED_TRACE(answer);
      ASSERT_TRUE(script_->DoLuaString(
          (std::string("function CreateNewUser() end function LogHighScore() return ") + answer + " end").c_str()));
      MenuRoot* root = OpenResults(MakeGame({SeatKind::kComputer, SeatKind::kRandom}));
      ASSERT_NE(root, nullptr);
      MenuWindow* results = root->GetScreen("resultsmenu");
      EXPECT_TRUE(Shown(results, "txt.hiscore.notstored"));
      EXPECT_EQ(Label(results, "txt.hiscore.notstored"), answer == std::string("true")
                                                             ? Text("hiscore.setaside", "hiscore.dat.unreadable")
                                                             : Text("result.hiscore.notstored"));
      manager_->PopModal();
      manager_->DestroyPendingWindows();
    }
    app_->hiscores_ = nullptr;
  }
}

// The game's end names seat 0 when nobody invested: no name shows then.
TEST_F(ResultsTest, TheBiggestInvestorIsNamedOnlyWhenSomebodyInvested) {
  struct Case {
    uint32_t invested[2];
    uint32_t seat;
    const char* name;
  };
  for (const Case& c : {Case{{0, 0}, 0, ""}, Case{{0, 300}, 1, "Seat1"}, Case{{100, 0}, 0, "Seat0"}}) {
    auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
    for (int i = 0; i < 2; ++i) {
      model->GetPlayer(i)->GetData()->mutable_volatile_stats()->set_money_invested(c.invested[i]);
    }
    model->GetData()->mutable_stats()->set_biggest_investor(c.seat);
    MenuRoot* root = OpenResults(std::move(model));
    ASSERT_NE(root, nullptr);
    const std::string expected = *c.name ? Text("investor") + ": " + c.name : Text("investor");
    EXPECT_EQ(Label(root->GetScreen("resultsmenu"), "biggest.investor"), expected) << c.seat;
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

// The game's end stores the players' results in their profiles; when it
// cannot (a folder where their temporary file goes), the results screen
// says so.
TEST_F(ResultsTest, ResultsThatCouldNotBeStoredAreSaid) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    if (blocked) {
      fs::create_directory(UserFile("PROFILES.tmp"));
      WriteFile("PROFILES.tmp/held", "held");
    }
    EndedGame(MakeGame({SeatKind::kRandom, SeatKind::kComputer}));
    Command::Step(KestraneGame::Instance()->GetController()->PostEndGameCommand());
    MenuRoot* root = OpenMenus();
    ASSERT_NE(root, nullptr);
    MenuWindow* results = root->GetScreen("resultsmenu");
    ASSERT_TRUE(results->IsShown());
    EXPECT_EQ(Shown(results, "results.notice"), blocked);
    if (blocked) {
      EXPECT_EQ(Label(results, "results.notice"), Text("menu.results.notsaved"));
    }
    manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

TEST(MostProfitableGroup, TheFirstLargestTallyOrNone) {
  GameModelData_Stats stats;
  GameStats view(nullptr, &stats);
  EXPECT_EQ(view.GetMostProfitableGroup(), -1);
  const uint32_t tallies[] = {0, 5, 5, 2, 0, 0, 0, 0};
  for (int g = 0; g < 8; ++g) stats.set_districts_rentcount(g, tallies[g]);
  EXPECT_EQ(view.GetMostProfitableGroup(), 1);
  stats.clear_districts_rentcount();
  stats.add_districts_rentcount(0);
  stats.add_districts_rentcount(3);
  EXPECT_EQ(view.GetMostProfitableGroup(), 1) << "missing tallies count 0";
}

// The layout's pop-up names the player and the achievement over its shade
// with sound 49; the next notification waits until the medal has ended and
// the pop-up has told the achievement manager.
TEST_F(ResultsTest, NotificationsGoToThePopupOneAtATime) {
  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  AchievementManager& achievements = KestraneGame::Instance()->GetAchievementManager();
  achievements.Unlock(model->GetPlayer(0), 3);
  achievements.Unlock(model->GetPlayer(0), 7);
  MenuRoot* root = OpenResults(std::move(model));
  ASSERT_NE(root, nullptr);
  auto* popup = Child<AchievementPopup>(root, "achievement_popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(Shown(root, AchievementPopup::kShadeName));

  Frame(3);
  ASSERT_TRUE(popup->IsShown());
  EXPECT_TRUE(Shown(root, AchievementPopup::kShadeName));
  EXPECT_EQ(Label(popup, "player_name"), Text("achievement.unlocked", "Seat0"));
  EXPECT_EQ(Label(popup, "achievement_text"), Text("achievement.title.04"));
  EXPECT_EQ(Played(TResultsMenu::kUnlockedSound), 1);
  Frame(10);
  EXPECT_EQ(achievements.GetQueue().size(), 2u) << "the next waits for the pop-up";
  EXPECT_EQ(Played(TResultsMenu::kUnlockedSound), 1);

  // The medal ends, the pop-up closes and reports, and the next one shows.
  int frames = 0;
  while (achievements.GetQueue().size() == 2u && frames < 400) {
    Frame();
    platform_.tasks.Run(0);  // the medal's frames
    ++frames;
  }
  EXPECT_GT(frames, 100);
  Frame(2);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(Label(popup, "achievement_text"), Text("achievement.title.08"));
  EXPECT_EQ(achievements.GetQueue().size(), 1u);
  EXPECT_EQ(Played(TResultsMenu::kUnlockedSound), 2);

  // Gone: the screen is no longer the listener, nor the pop-up a tick
  // listener.
  manager_->PopModal();
  manager_->DestroyPendingWindows();
  platform_.tasks.Run(0);
  EXPECT_EQ(achievements.GetListener(), nullptr);
  const std::vector<TickListener*> listeners = KestraneGame::Instance()->GetTickController()->GetListeners();
  EXPECT_EQ(std::count(listeners.begin(), listeners.end(), static_cast<TickListener*>(popup)), 0);
}

TEST_F(ResultsTest, WithoutAPopupNotificationsAreDropped) {
  auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  AchievementManager& achievements = KestraneGame::Instance()->GetAchievementManager();
  achievements.Unlock(model->GetPlayer(0), 3);
  EndedGame(std::move(model));
  auto* modal = new TModalWindow();
  manager_->PushModal(modal);
  ASSERT_TRUE(manager_->RunScriptString(
      modal,
      "ReadFile('scripts/menu_widgets.lua') MakeDialog { MenuRoot { name = 'menuroot', w = 800, h = 600,"
      " Build(MainMenu, { name = 'mainmenu', w = 800, h = 600 }),"
      " Build(ResultsMenu, { name = 'resultsmenu', w = 800, h = 600 }) } }"))
      << LogText();
  auto* root = static_cast<MenuRoot*>(modal->FindChild("menuroot", -1));
  ASSERT_TRUE(root && root->IsKindOf(MenuRoot::GetFactory()));
  ASSERT_TRUE(root->GetScreen("resultsmenu")->IsShown());
  Frame(3);
  EXPECT_TRUE(achievements.GetQueue().empty());
  EXPECT_EQ(Played(TResultsMenu::kUnlockedSound), 0);
  Run("OnDone()");
  EXPECT_TRUE(root->GetMainMenu()->IsShown());
}

}  // namespace
