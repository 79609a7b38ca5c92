// Players of one name: seats of one game (one profile in several seats, or
// two profiles of one name) are told apart on the results screen and in the
// saved games' summaries, and two profiles of one name are both listed,
// told apart, and each can be chosen, viewed and played; the names stored
// in the seats, the slots and the profiles stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/button.h"
#include "game/menus/computer_profile_menu.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/profile_hand_over.h"
#include "game/menus/setup_menu.h"
#include "game/menus/tests/support/setup_menu_fixture.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class SameNamesTest : public SetupMenuTest {
 protected:
  // Seat 0 "Ann" and three computer seats "Default", as a first start makes
  // them.
  static std::unique_ptr<GameModel> ThreeDefaults() {
    auto model = MakeGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
    model->GetPlayer(0)->GetData()->set_name("Ann");
    for (int seat = 1; seat < 4; ++seat) model->GetPlayer(seat)->GetData()->set_name("Default");
    return model;
  }
  static void ExpectStoredNames(const GameModel& model) {
    const std::vector<std::string> stored = {"Ann", "Default", "Default", "Default"};
    ASSERT_EQ(model.GetPlayerCount(), 4);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(model.GetPlayer(seat)->GetName(), stored[seat]) << seat;
  }
  Profile* WithWins(Profile* profile, uint32_t wins) {
    profile->GetPlayer()->GetData()->mutable_persistent_stats()->set_wins(wins);
    return profile;
  }
};

TEST_F(SameNamesTest, TheResultsTellSeatsOfOneNameApart) {
  auto game = ThreeDefaults();
  game->GetData()->mutable_stats()->set_biggest_investor(3);
  game->GetPlayer(3)->GetData()->mutable_volatile_stats()->set_money_invested(500);
  EndedGame(std::move(game));
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  MenuWindow* results = root->GetScreen("resultsmenu");
  ASSERT_TRUE(results->IsShown());
  std::vector<std::string> rows;
  for (int row = 1; row <= 4; ++row) rows.push_back(Label(results, "player" + std::to_string(row) + "_name"));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"Ann", "Default", "Default 2", "Default 3"}));
  EXPECT_EQ(Label(results, "biggest.investor"), Text("investor") + ": Default 3");
  ASSERT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  ExpectStoredNames(*KestraneGame::Instance()->GetController()->GetModel());
}

TEST_F(SameNamesTest, TheSavedGamesSummariesTellSeatsOfOneNameApart) {
  auto game = ThreeDefaults();
  SaveSlot(2, game.get());
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  Run("OnMainMenuButtonLoad()");
  EXPECT_EQ(Label(root, "saveslot.02.names"), "Ann\nDefault\nDefault 2\nDefault 3");
  EXPECT_EQ(Eval("OnLoadMenuBtnSaveSlot(1)"), "true") << "the second row, slot 2";
  MenuWindow* confirm = root->GetLoadConfirmMenu();
  ASSERT_TRUE(confirm->IsShown());
  const char* const shown[] = {"Ann", "Default", "Default 2", "Default 3"};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Label(confirm, "playername_" + std::to_string(k)), shown[k - 1]) << k;
  // The loaded game keeps the names it was saved with.
  ASSERT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  ExpectStoredNames(*KestraneGame::Instance()->GetController()->GetModel());
}

// Two computer profiles "Default" (two copies of the program each made
// one): both listed, told apart; the second chosen is the one played,
// viewed, restored and written to slot 0, under its stored name.
TEST_F(SameNamesTest, EachOfTwoProfilesOfOneNameCanBeChosen) {
  AddProfile(kProfileHuman, "Ann");
  Profile* first = WithWins(AddProfile(kProfileComputer, "Default"), 2);
  Profile* second = WithWins(AddProfile(kProfileComputer, "Default"), 9);
  const uint32_t second_uid = second->GetUid();
  ASSERT_NE(first->GetUid(), second_uid);
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  EXPECT_EQ(Label(Entry(2, 0), "label"), "Default");
  EXPECT_EQ(Label(Entry(2, 1), "label"), "Default 2");

  Run("OnSetupSetProfile(2, 1)");
  EXPECT_EQ(setup->GetRowProfile(2), second);
  EXPECT_EQ(Label(setup, "player2_profile_name"), "Default 2");
  EXPECT_EQ(RowName(setup, 2), "Default") << "the stored setup name";

  Run("OnSetupViewProfile(2)");
  auto* editor = static_cast<ComputerProfileMenu*>(root_->GetComputerProfileMenu());
  ASSERT_TRUE(editor->IsShown());
  EXPECT_EQ(editor->GetProfile(), second);
  Run("OnComputerProfileBtnReturn(false)");
  Frame();
  ASSERT_TRUE(setup->IsShown());
  // The editor may have built the profile anew: it is known by its uid.
  ASSERT_NE(setup->GetRowProfile(2), nullptr);
  EXPECT_EQ(setup->GetRowProfile(2)->GetUid(), second_uid) << "back from the editor";

  setup = ReopenInFreshMenus();
  ASSERT_TRUE(setup && setup->IsShown());
  ASSERT_NE(setup->GetRowProfile(2), nullptr);
  EXPECT_EQ(setup->GetRowProfile(2)->GetUid(), second_uid) << "restored from slot 0";
  EXPECT_EQ(Label(setup, "player2_profile_name"), "Default 2");

  ASSERT_EQ(Eval("OnSetupStartGame()"), "true");
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  ASSERT_EQ(slot->GetPlayerCount(), 2);
  const PlayerData* seat = slot->GetPlayer(1)->GetData();
  EXPECT_EQ(seat->uid(), second_uid);
  EXPECT_EQ(seat->persistent_stats().wins(), 9u);
  EXPECT_EQ(seat->name(), "Default");
  EXPECT_EQ(seat->setup_name(), "Default");
}

// Each of two profiles of one name (two copies of the program each made a
// "Default") is edited and accepted under the name it has, in either
// editor: keeping its name makes no clash. Taking another profile's name
// still does.
TEST_F(SameNamesTest, EachOfTwoProfilesOfOneNameIsEditedUnderItsName) {
  AddProfile(kProfileHuman, "Ann");
  Profile* pias[] = {AddProfile(kProfileHuman, "Pia"), AddProfile(kProfileHuman, "Pia")};
  Profile* defaults[] = {AddProfile(kProfileComputer, "Default"), AddProfile(kProfileComputer, "Default")};
  root_ = OpenMenus();
  ASSERT_NE(root_, nullptr);
  struct Editor {
    MenuWindow* screen;
    Profile* const* same_named;
    const char* name_field;
    const char* name_check;
    const char* accept;
  };
  const Editor editors[] = {
      {root_->GetPlayerProfileMenu(), pias, "1_profile_name", "PlayerCheckNameDuplicated()",
       "OnPlayerProfileBtnAccept()"},
      {root_->GetComputerProfileMenu(), defaults, "profile_name", "ComputerCheckNameDuplicated()",
       "OnComputerProfileBtnAccept()"},
  };
  for (const Editor& editor : editors) {
    for (int which = 0; which < 2; ++which) {
      Profile* profile = editor.same_named[which];
      const std::string own = profile->GetPlayer()->GetName();
      const std::pair<std::string, bool> names[] = {{"Ann", false}, {own, true}};
      for (const auto& [name, accepted] : names) {
        SCOPED_TRACE(own + " " + std::to_string(which) + " as " + name);
        dynamic_cast<ProfileEditor*>(editor.screen)->SetProfile(profile, ProfileEditor::kExistingProfile);
        editor.screen->Show();
        Child<TCustomTextEdit>(editor.screen, editor.name_field)->SetLabel(name.c_str());
        EXPECT_EQ(Eval(editor.name_check), accepted ? "false" : "true");
        Run(editor.accept);
        EXPECT_NE(editor.screen->IsShown(), accepted);
        EXPECT_EQ(Shown(editor.screen, "profile_problem"), !accepted);
        EXPECT_EQ(profile->GetPlayer()->GetName(), own);
      }
    }
  }
}

// Two human profiles of one name: the one a row plays is disabled in the
// other rows' lists, the other stays free there.
TEST_F(SameNamesTest, AHumanRowTakesOnlyTheProfileOfOneNameThatAnotherRowDoesNotPlay) {
  Profile* first = AddProfile(kProfileHuman, "Pia");
  Profile* second = AddProfile(kProfileHuman, "Pia");
  AddProfile(kProfileComputer, "Cpu");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  ASSERT_EQ(setup->GetRowProfile(1), first);
  Run("OnSetupChoosePlayerType(2, 0)");
  EXPECT_EQ(setup->GetRowProfile(2), second);
  EXPECT_EQ(Label(setup, "player2_profile_name"), "Pia 2");
  EXPECT_FALSE(Entry(2, 0)->IsShown()) << "row 1 plays the first";
  EXPECT_EQ(Label(setup, "player2_profile0_disabled"), "Pia");
  EXPECT_TRUE(Entry(2, 1)->IsShown());
  Frame();
  EXPECT_TRUE(Shown(setup, "start"));
  ASSERT_EQ(Eval("OnSetupStartGame()"), "true");
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  ASSERT_EQ(slot->GetPlayerCount(), 2);
  EXPECT_EQ(slot->GetPlayer(0)->GetData()->uid(), first->GetUid());
  EXPECT_EQ(slot->GetPlayer(1)->GetData()->uid(), second->GetUid());
}

}  // namespace
