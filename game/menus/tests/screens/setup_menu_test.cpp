// The set-up screen (rows, types, tokens, validity, game length, advice),
// its profile lists, its persistence in slot 0 with the editors' hand-over,
// and the computer profile editor.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/windows/button.h"
#include "engine/windows/slider.h"
#include "game/ai/ai.h"
#include "game/menus/computer_profile_menu.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/menu_summary.h"
#include "game/menus/player_profile_menu.h"
#include "game/menus/setup_drop_downs.h"
#include "game/menus/setup_menu.h"
#include "game/menus/tests/support/setup_menu_fixture.h"
#include "game/rules/headless_controller.h"
#include "game/rules/money_text.h"
#include "game/rules/profile.h"

namespace {

// Starts from an empty profile store, so opening the set-up leads to the player editor first. Two
// profiles exist by then: the human being named, at index 0, and the computer profile "Default" at
// index 1. The set-up itself appears once the human's name is accepted.
TEST_F(SetupMenuTest, TheFirstShowingMakesAProfileThenSetsTheDefaults) {
  SetupMenu* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  auto* editor = static_cast<PlayerProfileMenu*>(root_->GetPlayerProfileMenu());
  EXPECT_TRUE(editor->IsShown());
  EXPECT_FALSE(setup->IsShown());
  ASSERT_EQ(Profiles().CountProfiles(), 2);
  EXPECT_FALSE(Profiles().GetProfiles()[0]->GetPlayer()->IsComputer());
  EXPECT_EQ(Profiles().GetProfiles()[1]->GetPlayer()->GetData()->setup_name(), "Default");

  Child<TCustomTextEdit>(editor, "0_profile_name")->SetLabel("Ann");
  Run("OnPlayerProfileBtnAccept()");
  Frame();
  ASSERT_TRUE(setup->IsShown());
  EXPECT_EQ(setup->GetRowType(1), SetupMenu::kHuman);
  EXPECT_EQ(RowName(setup, 1), "Ann");
  EXPECT_EQ(setup->GetRowType(2), SetupMenu::kComputer);
  EXPECT_EQ(RowName(setup, 2), "Default");
  EXPECT_EQ(setup->GetRowType(3), SetupMenu::kNone);
  EXPECT_EQ(setup->GetRowType(4), SetupMenu::kNone);
  // Row 4's panel stays hidden as long as row 3 is empty, so rows fill from the top.
  EXPECT_FALSE(Shown(setup, "gamesetup_player4_panel"));
  EXPECT_TRUE(Child<TButton>(setup, "gamelength_0")->IsToggledOn());
  EXPECT_TRUE(Child<TButton>(setup, "advice_on")->IsToggledOn());
  EXPECT_TRUE(setup->IsAdviceOn());
  EXPECT_NE(setup->GetRowToken(1), setup->GetRowToken(2));
  EXPECT_TRUE(Shown(setup, "start"));
  EXPECT_FALSE(Shown(setup, "start_disabled"));

  // Starting writes the game to slot 0, which is read back here. Rows of type kNone give no
  // player, hence two players from four rows; row 1 becomes player 0.
  EXPECT_EQ(Eval("OnSetupStartGame()"), "true");
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  ASSERT_EQ(slot->GetPlayerCount(), 2);
  EXPECT_EQ(slot->GetPlayer(0)->GetData()->name(), "Ann");
  EXPECT_TRUE(slot->GetPlayer(1)->IsComputer());
  EXPECT_TRUE(slot->GetData()->use_advisor());
}

// In the script calls the second argument of OnSetupChoosePlayerType is 0 for a human, 1 for a
// computer and 2 for an empty row. Rows count from 1.
TEST_F(SetupMenuTest, RowTypesTokensAndValidity) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileHuman, "Bob");
  AddProfile(kProfileComputer, "Cpu");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());

  // The type a row has already: nothing, not even the drop-downs close.
  Run("OnSetupChooseProfile(1)");
  Run("OnSetupChoosePlayerType(1, 0)");
  EXPECT_TRUE(Shown(setup, "profilechooser_1"));
  Run("OnSetupChoosePlayerType(2, 0)");
  EXPECT_FALSE(Shown(setup, "profilechooser_1"));
  EXPECT_EQ(RowName(setup, 2), "Bob") << "Ann plays row 1: row 2 takes the first free human";

  Run("OnSetupChoosePlayerType(3, 1)");
  EXPECT_TRUE(Shown(setup, "gamesetup_player4_panel"));
  EXPECT_EQ(RowName(setup, 3), "Cpu");
  // Row 4 is filled first, so that emptying row 3 has something to take with it: the hidden panel
  // must not leave a player behind. The queued commands run before the result is read.
  Run("OnSetupChoosePlayerType(4, 1)");
  Run("OnSetupChoosePlayerType(3, 2)");
  RunQueuedCommands();
  EXPECT_FALSE(Shown(setup, "gamesetup_player4_panel"));
  EXPECT_EQ(setup->GetRowType(4), SetupMenu::kNone);
  EXPECT_TRUE(Child<TButton>(setup, "player4_type_selector_2")->IsToggledOn());
  Run("OnSetupChoosePlayerType(3, 1)");
  EXPECT_TRUE(Shown(setup, "gamesetup_player4_panel"));
  EXPECT_EQ(setup->GetRowType(4), SetupMenu::kNone) << "row 4 stays empty until chosen";

  // Every row shown holds a distinct token; the icons and choosers follow.
  std::vector<int> tokens;
  for (int row = 1; row <= 3; ++row) tokens.push_back(setup->GetRowToken(row));
  EXPECT_NE(tokens[0], tokens[1]);
  EXPECT_NE(tokens[1], tokens[2]);
  EXPECT_NE(tokens[0], tokens[2]);
  // Widget names count tokens from 1, GetRowToken from 0, hence the + 1: if row 2 holds token 1,
  // row 1's widget is "underbutton_1_2". For a token held by another row, row 1's button gives way
  // to that picture.
  const std::string taken = "underbutton_1_" + std::to_string(tokens[1] + 1);
  EXPECT_TRUE(Shown(setup, taken));
  EXPECT_FALSE(Shown(setup, "token_btn_1_" + std::to_string(tokens[1] + 1)));
  EXPECT_TRUE(ShowsPicture(setup, "taken_1_" + std::to_string(tokens[1] + 1), "menu/btn_tframehighlight_02"));

  // Picking a token another row holds gives the next free one, wrapping.
  for (int row = 1; row <= 3; ++row) Run("OnSetupSetAvatar(" + std::to_string(row) + ", " + std::to_string(row + 3) + ")");
  // OnSetupSetAvatar also counts from 1: row 1 asked for 4 and holds 3, row 2 asked for 5 and
  // holds 4, row 3 asked for 6 and holds 5.
  EXPECT_EQ(setup->GetRowToken(1), 3);
  EXPECT_EQ(setup->GetRowToken(2), 4);
  EXPECT_EQ(setup->GetRowToken(3), 5);
  // Asks for token index 5, which row 3 holds. The search goes on past the last index to 0, which
  // is free because the rows have moved to 3, 4 and 5.
  Run("OnSetupSetAvatar(1, 6)");
  EXPECT_EQ(setup->GetRowToken(1), 0) << "5 is row 3's: wraps to 0";
  Frame();
  EXPECT_TRUE(Shown(setup, "start"));

  // Set directly, past the drop-downs, to get a computer row without a name. The start button and
  // the script call must both refuse it, since a script can call OnSetupStartGame whatever button
  // is shown.
  setup->SetRowProfileName(3, "");
  Frame();
  EXPECT_FALSE(Shown(setup, "start"));
  EXPECT_TRUE(Shown(setup, "start_disabled"));
  EXPECT_EQ(Eval("OnSetupStartGame()"), "false");
  // Row 3 still has its empty name but is now of type kNone, which makes the set-up valid again.
  Run("OnSetupChoosePlayerType(3, 2)");
  Frame();
  EXPECT_TRUE(Shown(setup, "start")) << "an empty row's name does not count";
  // A human profile in two rows (a script may pick a disabled entry).
  setup->SetRowProfileName(2, "Ann");
  // Row 1 is Ann as well. Unlike a computer profile, a human may hold one row only, and the start
  // checks this itself without relying on the list's disabled entries.
  EXPECT_EQ(Eval("OnSetupStartGame()"), "false");
}

TEST_F(SetupMenuTest, GameLengthAdviceAndRefusedNumbers) {
  AddProfile(kProfileHuman, "Ann");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  struct Length {
    int n;
    int mode;
    uint32_t timer;
  };
  // The length is a count of steps of 1800000: 2 gives 3600000 in timed mode 1, and 0 switches to
  // mode 0 with no timer. The largest accepted count is 1193, giving 2147400000; 1194 would give
  // 2149200000, beyond a signed 32-bit integer.
  for (const Length& c : {Length{2, 1, 3600000}, Length{0, 0, 0}, Length{1193, 1, 1193u * 1800000u}}) {
    Run("OnSetupSetGameLength(" + std::to_string(c.n) + ")");
    EXPECT_EQ(Model()->GetGameMode(), c.mode) << c.n;
    EXPECT_EQ(Model()->GetTimedModeTimer(), c.timer) << c.n;
  }
  // The timer stands at 1193 steps before this script, so reading 3600000 afterwards shows that
  // 2.9 was taken as 2.
  Run("OnSetupSetGameLength(1194) OnSetupSetGameLength(-1) OnSetupSetGameLength(2.9)");
  EXPECT_EQ(Model()->GetTimedModeTimer(), 3600000u) << "2.9 truncates; the others are refused";
  Run("OnSetupAdvice(false)");
  EXPECT_FALSE(setup->IsAdviceOn());

  const int token1 = setup->GetRowToken(1);
  // Arguments outside the accepted ranges: rows run from 1 to 4, types from 0 to 2, list entries
  // from 0 to 5 and tokens from 1 to 6.
  const std::string refused[] = {
      "OnSetupChoosePlayerType(0, 1)", "OnSetupChoosePlayerType(5, 1)", "OnSetupChoosePlayerType(1, 3)",
      "OnSetupChoosePlayerType(1, -1)", "OnSetupSetProfile(1, 6)",      "OnSetupSetProfile(0, 0)",
      "OnSetupSetAvatar(1, 0)",         "OnSetupSetAvatar(1, 7)",       "OnSetupScrollProfile(9, 1)",
      "OnSetupChooseProfile(-3)",       "OnSetupChooseAvatar(12)",      "OnSetupViewProfile(0)",
      "OnSetupNewProfile(0)",           "OnSetupNewProfile(-2)",        "OnSetupNewProfile(5)",
  };
  for (const std::string& call : refused) {
    // A refused call must leave row 1 as it was and open no editor, which is why the set-up has to
    // be still shown after each one.
    Run(call);
    EXPECT_TRUE(setup->IsShown()) << call;
    EXPECT_EQ(setup->GetRowType(1), SetupMenu::kHuman) << call;
    EXPECT_EQ(setup->GetRowToken(1), token1) << call;
  }
}

TEST_F(SetupMenuTest, ProfileListsFillScrollAndFollowTheSlider) {
  struct Case {
    int profiles;
    bool slider;
    int max_offset;
  };
  // The list shows six entries and ends with the new-profile entry, so the last offset is profiles
  // + 1 - 6. Five profiles just fit; six give 7 entries and offset 1; nine give 10 entries and
  // offset 4.
  for (const Case& c : {Case{5, false, 0}, Case{6, true, 1}, Case{9, true, 4}}) {
    // Each case starts from its own store. Ann is added because the set-up opens straight away
    // when there is a human profile; she is not counted in row 2's list, which holds computer
    // profiles.
    Profiles().Clear();
    AddProfile(kProfileHuman, "Ann");
    for (int i = 0; i < c.profiles; ++i) AddProfile(kProfileComputer, "C" + std::to_string(i));
    SetupMenu* setup = OpenSetup();
    ASSERT_TRUE(setup && setup->IsShown());
    ProfileSelectionDropDown* list = setup->GetProfileChooser(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetProfileCount(), c.profiles);
    for (int e = 0; e < 6; ++e) {
      // With five profiles the sixth entry is already the new-profile one. With six or more, names
      // fill the whole view and that entry is reached by scrolling.
      const std::string expected = e < c.profiles ? "C" + std::to_string(e) : Text("player.new");
      EXPECT_EQ(std::string(Entry(2, e)->GetLabel().CStr()), expected) << c.profiles << " entry " << e;
    }
    EXPECT_EQ(Shown(list, "profile_slider"), c.slider) << c.profiles;
    Run("OnSetupChooseProfile(2)");
    Frame();
    EXPECT_FALSE(Shown(setup, "upbutton_2"));
    EXPECT_EQ(Shown(setup, "downbutton_2"), c.profiles >= 6) << c.profiles;
    // A step far larger than the list is cut to the last offset, here and in the other direction
    // below, where -100 stops at 0.
    Run("OnSetupScrollProfile(2, 100)");
    Frame();
    EXPECT_EQ(list->GetScrollOffset(), c.max_offset) << c.profiles;
    EXPECT_EQ(Shown(setup, "upbutton_2"), c.max_offset > 0);
    EXPECT_FALSE(Shown(setup, "downbutton_2") && c.profiles > 6) << "at the end the down button hides";
    if (c.max_offset > 0) {
      // At the last offset the bottom entry is the new-profile one: with nine profiles, offset 4
      // plus entry 5 is index 9, the tenth and last.
      EXPECT_EQ(std::string(Entry(2, 5)->GetLabel().CStr()), Text("player.new")) << c.profiles;
      EXPECT_FLOAT_EQ(Child<TSlider>(list, "profile_slider")->GetValue(), 1.0f);
    }
    Run("OnSetupScrollProfile(2, -100)");
    EXPECT_EQ(list->GetScrollOffset(), 0);

    // The slider: a list of six snaps back; a longer one follows a drag.
    auto* slider = Child<TSlider>(list, "profile_slider");
    slider->SetValue(1.0f, true);
    Frame();
    // With six profiles the dragged slider returns to 0 and the list stays where it was. With
    // nine, a drag to the end moves the list to its last offset, 4.
    if (c.profiles == 6) {
      EXPECT_EQ(slider->GetValue(), 0.0f);
      EXPECT_EQ(list->GetScrollOffset(), 0);
    } else if (c.profiles == 9) {
      EXPECT_EQ(list->GetScrollOffset(), 4);
    }
  }
  // The suggested rule's mapping, and no scroll within a step.
  EXPECT_EQ(SliderScrollDelta(1.0f, 0.0f, 0, 9), 5);
  // A move of 0.1 is too small for one step. The mapping does not stop at the last offset: the
  // full drag above gives 5 for nine profiles, although that list scrolls no further than 4.
  EXPECT_EQ(SliderScrollDelta(0.1f, 0.0f, 0, 9), 0);
  EXPECT_EQ(SliderScrollDelta(0.5f, 0.0f, 0, 5), 0) << "the list does not move with five";
}

// A human in use elsewhere is shown by a disabled widget in place of the entry, so the entry
// numbers stay the same: Ann keeps number 0 in row 2's list although she cannot be picked there.
TEST_F(SetupMenuTest, AHumanListDisablesAProfileOfAnotherRowAndANewEntryWritesTheSetup) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileHuman, "Bob");
  AddProfile(kProfileComputer, "Cpu");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  Run("OnSetupChoosePlayerType(2, 0)");
  EXPECT_EQ(RowName(setup, 2), "Bob");
  EXPECT_FALSE(Entry(2, 0)->IsShown()) << "Ann plays row 1";
  EXPECT_TRUE(Shown(setup, "player2_profile0_disabled"));
  EXPECT_EQ(Label(setup, "player2_profile0_disabled"), "Ann");
  Run("OnSetupChoosePlayerType(3, 1) OnSetupChoosePlayerType(4, 1)");
  EXPECT_EQ(RowName(setup, 3), "Cpu");
  EXPECT_EQ(RowName(setup, 4), "Cpu") << "a computer profile may play several rows";

  // Cpu is the one computer profile, at entry 0, so entry 1 is the new-profile one. As row 3 is a
  // computer row, it opens the computer editor.
  Run("OnSetupSetProfile(3, 1)");  // the new-profile entry
  auto* editor = static_cast<ComputerProfileMenu*>(root_->GetComputerProfileMenu());
  EXPECT_TRUE(editor->IsShown());
  // The set-up must be in slot 0 before the editor takes over, because that is where its rows are
  // restored from on the way back.
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->GetPlayerCount(), 4) << "written before the editor opened";
}

TEST_F(SetupMenuTest, TheSetupIsRestoredFromSlotZeroWithItsTokens) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileComputer, "Cpu");
  AddProfile(kProfileComputer, "Max");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  Run("OnSetupChoosePlayerType(3, 1) OnSetupSetProfile(3, 1)");
  // Order matters: row 1 leaves token 0 before row 3 asks for it. Otherwise row 3 would be moved
  // on to the next free token. The rows end with 4, 5 and 0.
  Run("OnSetupSetAvatar(1, 5) OnSetupSetAvatar(2, 6) OnSetupSetAvatar(3, 1)");
  Run("OnSetupSetGameLength(2) OnSetupAdvice(false)");
  Child<TButton>(setup, "advice_off")->SetToggleState(true);
  // Kept out of row order on purpose for the check: tokens handed out afresh by row would not
  // match them.
  const int tokens[3] = {setup->GetRowToken(1), setup->GetRowToken(2), setup->GetRowToken(3)};
  EXPECT_EQ(tokens[0], 4);
  EXPECT_EQ(tokens[2], 0);

  // Twice: a return must not move the tokens back to 0, 1, 2.
  for (int visit = 0; visit < 2; ++visit) {
    // The setup pointer is used again after the return, so the window must outlive leaving the
    // screen.
    ReturnAndReopen();
    ASSERT_TRUE(setup->IsShown());
    EXPECT_EQ(RowName(setup, 1), "Ann");
    EXPECT_EQ(RowName(setup, 2), "Cpu");
    EXPECT_EQ(RowName(setup, 3), "Max");
    EXPECT_EQ(setup->GetRowType(3), SetupMenu::kComputer);
    EXPECT_EQ(setup->GetRowType(4), SetupMenu::kNone);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(setup->GetRowToken(row), tokens[row - 1]) << "visit " << visit;
    EXPECT_TRUE(Child<TButton>(setup, "gamelength_2")->IsToggledOn());
    EXPECT_EQ(Model()->GetTimedModeTimer(), 3600000u);
    EXPECT_EQ(Model()->GetGameMode(), 1);
    EXPECT_FALSE(setup->IsAdviceOn());
  }

  // An invalid set-up is saved all the same.
  setup->SetRowProfileName(3, "");
  // Returning to the menu does not ask for a valid set-up as starting does: row 3 is written as
  // player 2 with an empty name.
  Run("OnSetupReturnToMenu()");
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  ASSERT_EQ(slot->GetPlayerCount(), 3);
  EXPECT_EQ(slot->GetPlayer(2)->GetData()->setup_name(), "");
  EXPECT_TRUE(root_->GetMainMenu()->IsShown());
}

TEST_F(SetupMenuTest, EditorsHandOverNewAndDeletedProfiles) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileHuman, "Bob");
  AddProfile(kProfileComputer, "Cpu");
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  auto* computer_editor = static_cast<ComputerProfileMenu*>(root_->GetComputerProfileMenu());
  auto* player_editor = static_cast<PlayerProfileMenu*>(root_->GetPlayerProfileMenu());

  // A new computer profile for row 3 while slot 0 holds two players.
  Run("OnSetupChoosePlayerType(3, 1) OnSetupReturnToMenu() OnMainMenuButtonNew()");
  // The set-up remembers which row asked for the profile. Accept gives the new profile to that row
  // and clears the memory; GetPendingRow is 0 when no row waits, as rows start at 1.
  Run("OnSetupNewProfile(3)");
  ASSERT_TRUE(computer_editor->IsShown());
  Child<TCustomTextEdit>(computer_editor, "profile_name")->SetLabel("Rex");
  Run("OnComputerProfileBtnAccept()");
  ASSERT_TRUE(setup->IsShown());
  EXPECT_EQ(RowName(setup, 3), "Rex");
  EXPECT_EQ(setup->GetPendingRow(), 0);

  // Deleting the profile a human row shows: the first free human takes it.
  Run("OnSetupChoosePlayerType(2, 0)");
  EXPECT_EQ(RowName(setup, 2), "Bob");
  // Row 1 shows Ann, a human, so viewing it opens the player editor on her and the delete below
  // removes her profile.
  Run("OnSetupViewProfile(1)");
  ASSERT_TRUE(player_editor->IsShown());
  Run("OnPlayerProfileBtnDelete()");
  ASSERT_TRUE(setup->IsShown());
  EXPECT_EQ(Profiles().FindBySetupName("Ann"), nullptr);
  EXPECT_EQ(RowName(setup, 2), "Bob");
  // Row 2 keeps its own valid choice. Row 1 may not take Bob too, so it is left without a name,
  // and that blocks the start.
  EXPECT_EQ(RowName(setup, 1), "") << "Bob plays row 2: no human is left for row 1";
  Frame();
  EXPECT_FALSE(Shown(setup, "start"));

  // Deleting the last computer profiles: the next showing makes "Default".
  for (const char* name : {"Cpu", "Rex"}) Profiles().RemoveProfile(Profiles().FindBySetupName(name));
  // The profiles were removed from the store directly, with no editor to tell the set-up, so the
  // next showing has to notice that no computer profile is left.
  ReturnAndReopen();
  EXPECT_NE(Profiles().FindBySetupName("Default"), nullptr);
}

// Opens the computer editor straight from the main menu, without a set-up row waiting for the
// result.
class ComputerProfileMenuTest : public SetupMenuTest {
 protected:
  // The profile and mode are set before the switch, so the editor is filled when it appears. The
  // mode decides whether the profile counts as new, which hides the delete and reset buttons and
  // makes Return drop it. Gives null if the menus cannot be opened.
  ComputerProfileMenu* OpenEditor(Profile* profile, int mode) {
    root_ = OpenMenus();
    if (!root_) return nullptr;
    auto* editor = static_cast<ComputerProfileMenu*>(root_->GetComputerProfileMenu());
    editor->SetProfile(profile, mode);
    root_->GetMainMenu()->SwitchTo(editor);
    return editor;
  }
  // The cast gives null for a player whose AI is not of this class, and callers use the result
  // unchecked, so pass computer profiles.
  AI* AIOf(Profile* profile) { return dynamic_cast<AI*>(profile->GetPlayer()->GetAI()); }
};

TEST_F(ComputerProfileMenuTest, ANewProfileShowsThePromptARandomTokenAndNoDelete) {
  AddProfile(kProfileHuman, "Ann");
  Profile* profile = Profiles().AddProfile(kProfileComputer);
  ComputerProfileMenu* editor = OpenEditor(profile, ComputerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Label(editor, "profile_name"), Text("enternameprompt"));
  EXPECT_FALSE(Shown(editor, "delete_btn"));
  EXPECT_FALSE(Shown(editor, "reset_btn"));
  // The token is random, so it is read back and used as an index from 0 to 5 into the letters:
  // token 2 picks "t" and the picture "menu/ico_lplayericon_t".
  const int token = profile->GetPlayer()->GetData()->favorite_mover_type();
  EXPECT_TRUE(ShowsPicture(editor, "mover_icon", std::string("menu/ico_lplayericon_") + "dvtpkh"[token]));
  Frame();
  EXPECT_FALSE(Shown(editor, "accept_btn"));
  EXPECT_TRUE(Shown(editor, "accept_static"));
  // The script call gets past the static picture shown in place of the button, so Accept has to
  // refuse the prompt by itself.
  Run("OnComputerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown()) << "the prompt is no name";

  // The Accept button appears for a name that differs from the prompt, even one already taken.
  // Duplicates are found on Accept, which can then tell the player the reason.
  Child<TCustomTextEdit>(editor, "profile_name")->SetLabel("aNN");
  Frame();
  EXPECT_TRUE(Shown(editor, "accept_btn"));
  EXPECT_EQ(Eval("ComputerCheckNameDuplicated()"), "true") << "letter case aside, human or computer";
  Run("OnComputerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(Label(editor, "profile_problem"), Text("menu.profile.nametaken")) << "Accept says why";
  // The label of the list's new-profile entry is reserved, whatever its letter case, so that a
  // profile cannot look like that entry.
  Child<TCustomTextEdit>(editor, "profile_name")->SetLabel("new PROFILE");
  Run("OnComputerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(Label(editor, "profile_problem"), Text("menu.profile.namereserved", Text("player.new").c_str()));

  // Traits toggle by exclusive or; strategies through the open combo.
  Run("OnComputerProfileBtnGambler() OnComputerProfileBtnEager() OnComputerProfileBtnGambler()");
  // Gambler was toggled twice, which clears bit 8 again; Eager was toggled once and leaves bit 64
  // set.
  EXPECT_FALSE(AIOf(profile)->HasTrait(8));
  EXPECT_TRUE(AIOf(profile)->HasTrait(64));
  Run("OnStrategyComboBtnChoice(2)");
  EXPECT_EQ(AIOf(profile)->RiskStrategy(), 0) << "no combo open: ignored";
  Run("OnBargainerComboBtnEdit()");
  EXPECT_TRUE(Shown(editor, "bargainer_combo"));
  // Strategies run from 0 to 2. The 3 and the -1 are ignored and the 2 stays.
  Run("OnStrategyComboBtnChoice(2) OnStrategyComboBtnChoice(3) OnStrategyComboBtnChoice(-1)");
  EXPECT_EQ(AIOf(profile)->BargainerStrategy(), 2);
  // Tokens count from 0 here, unlike in OnSetupSetAvatar: 6 is out of range and ignored, and 3 is
  // stored as 3.
  Run("OnComputerProfileBtnChooseToken() OnComputerProfileBtnToken(6) OnComputerProfileBtnToken(3)");
  EXPECT_EQ(profile->GetPlayer()->GetData()->favorite_mover_type(), 3);

  // Return, with or without undo, drops a new profile.
  const uint32_t uid = profile->GetUid();
  Run("OnComputerProfileBtnReturn(false)");
  EXPECT_EQ(Profiles().FindByUid(uid), nullptr);
}

// Profiles that cannot be saved (a folder where their temporary file
// goes) are said once on the editor; Accept again goes on with the
// profile for this run.
TEST_F(ComputerProfileMenuTest, AProfileThatCannotBeSavedIsSaidOnce) {
  Profile* profile = Profiles().AddProfile(kProfileComputer);
  ComputerProfileMenu* editor = OpenEditor(profile, ComputerProfileMenu::kNewProfile);
  ASSERT_NE(editor, nullptr);
  // The folder takes the path of the temporary file, and the file inside it keeps it from being
  // removed as an empty folder.
  std::filesystem::create_directory(UserFile("PROFILES.tmp"));
  WriteFile("PROFILES.tmp/held", "held");
  Child<TCustomTextEdit>(editor, "profile_name")->SetLabel("Kim");
  EXPECT_FALSE(Shown(editor, "profile_problem"));
  Run("OnComputerProfileBtnAccept()");
  EXPECT_TRUE(editor->IsShown());
  EXPECT_TRUE(Shown(editor, "profile_problem"));
  EXPECT_EQ(Label(editor, "profile_problem"), Text("menu.profile.notsaved"));
  // A second manager reads the file from disk, so the check does not depend on the profiles held
  // in memory.
  PlayerProfileManager stored;
  stored.Load(UserFile("PROFILES"));
  EXPECT_EQ(stored.CountProfiles(), 0) << "the file holds the uid handed out, no profile";
  Run("OnComputerProfileBtnAccept()");
  EXPECT_FALSE(editor->IsShown());
  EXPECT_EQ(profile->GetPlayer()->GetName(), "Kim");
}

TEST_F(ComputerProfileMenuTest, UndoRestoresTheProfileAndLaterCallsFindNothing) {
  Profile* profile = AddProfile(kProfileComputer, "Cpu");
  AIOf(profile)->ToggleTraits(1);
  // Undo goes back to the saved state, so the Vengeful trait, bit 1, has to be on disk before the
  // editor opens.
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  ComputerProfileMenu* editor = OpenEditor(profile, ComputerProfileMenu::kExistingProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Shown(editor, "delete_btn"));
  EXPECT_TRUE(Child<TButton>(editor, "vengeful_btn")->IsToggledOn());
  Run("OnComputerProfileBtnVengeful() OnComputerProfileBtnStingy() OnWealthComboBtnEdit() OnStrategyComboBtnChoice(1)");
  Run("OnComputerProfileBtnReturn(true)");
  // Looked up by name again, because undo replaces the profile object and the old pointer is no
  // longer valid.
  Profile* stored = Profiles().FindBySetupName("Cpu");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(AIOf(stored)->HasTrait(1));
  EXPECT_FALSE(AIOf(stored)->HasTrait(4));
  EXPECT_EQ(AIOf(stored)->RiskStrategy(), 0);
  // The freed profile is never reached again (ASan).
  Run("OnComputerProfileBtnEager() OnStrategyComboBtnChoice(1) OnComputerProfileBtnToken(2) "
      "OnComputerProfileBtnReset() OnComputerProfileBtnAccept() OnComputerProfileBtnDelete()");
  // Delete came last in that script; the restored profile must survive it, as the editor no longer
  // holds a profile to act on.
  EXPECT_NE(Profiles().FindBySetupName("Cpu"), nullptr);
}

// Undo takes back the edit only: profiles kept for this run (they could
// not be saved) stay.
TEST_F(ComputerProfileMenuTest, UndoKeepsTheProfilesThatCouldNotBeSaved) {
  std::filesystem::create_directory(UserFile("PROFILES.tmp"));
  WriteFile("PROFILES.tmp/held", "held");
  Profile* profile = AddProfile(kProfileComputer, "Cpu");
  AddProfile(kProfileComputer, "Rex");
  // The failed save leaves both profiles in memory only. An undo that reloaded the file would lose
  // them.
  ASSERT_FALSE(KestraneGame::Instance()->SaveProfiles());
  ComputerProfileMenu* editor = OpenEditor(profile, ComputerProfileMenu::kExistingProfile);
  ASSERT_NE(editor, nullptr);
  Run("OnComputerProfileBtnStingy()");
  Start("while true do WaitForMessage() end");
  Frame();
  // Here the edit is undone by pressing the button while a script waits for messages, not by
  // calling the return function directly.
  ASSERT_TRUE(Child<TButton>(editor, "cancel_btn")->Press());
  manager_->DestroyPendingWindows();
  Profile* kept = Profiles().FindBySetupName("Cpu");
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(AIOf(kept)->HasTrait(4));
  EXPECT_NE(Profiles().FindBySetupName("Rex"), nullptr);
}

TEST_F(ComputerProfileMenuTest, AReadOnlyProfileRefusesEditsButKeepsTokenAndReset) {
  Profile* profile = AddProfile(kProfileComputer, "Fixed");
  PlayerData* data = profile->GetPlayer()->GetData();
  data->set_is_mutable(false);
  // 3725000 milliseconds are 1 hour, 2 minutes and 5 seconds, shown below as "1:02:05".
  data->mutable_persistent_stats()->set_time_played(3725000);
  data->mutable_persistent_stats()->set_highest_cash(5);
  AIOf(profile)->ToggleTraits(16);
  ComputerProfileMenu* editor = OpenEditor(profile, ComputerProfileMenu::kExistingProfile);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Shown(editor, "readonly_cache"));
  EXPECT_TRUE(Shown(editor, "return_btn"));
  EXPECT_FALSE(Shown(editor, "accept_btn"));
  EXPECT_FALSE(Shown(editor, "delete_btn"));
  EXPECT_FALSE(Shown(editor, "schemer_btn"));
  // A read-only profile shows its traits as static pictures in place of buttons, and just those it
  // has: Schemer, bit 16, but not Eager.
  EXPECT_TRUE(Shown(editor, "schemer_static"));
  EXPECT_FALSE(Shown(editor, "eager_static"));
  EXPECT_NE(Label(editor, "profile_stats").find(Text("profilestats.timeplayed") + ": 1:02:05\n"), std::string::npos);

  Child<TCustomTextEdit>(editor, "profile_name")->SetLabel("Other");
  Run("OnComputerProfileBtnSchemer() OnExpansionComboBtnEdit() OnStrategyComboBtnChoice(2) "
      "OnComputerProfileBtnAccept() OnComputerProfileBtnDelete()");
  // The Schemer call would have cleared bit 16 had it been accepted. Name, strategy and the
  // profile's place in the store must be untouched too.
  EXPECT_TRUE(AIOf(profile)->HasTrait(16));
  EXPECT_EQ(AIOf(profile)->ExpansionStrategy(), 0);
  EXPECT_EQ(data->name(), "Fixed");
  EXPECT_EQ(Profiles().FindBySetupName("Fixed"), profile);
  Run("OnComputerProfileBtnChooseToken() OnComputerProfileBtnToken(5) OnComputerProfileBtnReset()");
  EXPECT_EQ(data->favorite_mover_type(), 5);
  // Reset does not put every figure to 0: the highest cash goes back to 37700, the time played to
  // 0.
  EXPECT_EQ(data->persistent_stats().highest_cash(), 37700u);
  EXPECT_EQ(data->persistent_stats().time_played(), 0u);
}

TEST_F(SetupMenuTest, FourComputerRowsCarryTheirCharactersIntoSlotZero) {
  AddProfile(kProfileHuman, "Ann");
  // Traits are bits joined by or, so 1 | 8 is 9. The four characters differ, so a mix-up between
  // rows would show.
  const SeatCharacter characters[4] = {{1 | 8, 2, 0, 1, 2}, {2, 1, 1, 1, 1}, {64 | 32, 0, 2, 0, 0}, {0, 2, 2, 2, 2}};
  for (int i = 0; i < 4; ++i) {
    AI* ai = dynamic_cast<AI*>(AddProfile(kProfileComputer, "C" + std::to_string(i))->GetPlayer()->GetAI());
    // Toggling sets exactly these traits, because a new computer profile starts with none.
    ai->ToggleTraits(characters[i].traits);
    ai->SetStrategies(characters[i].risk, characters[i].planning_permission, characters[i].bargainer,
                      characters[i].expansion);
  }
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  // Row 2 is a computer row by default, so rows 1, 3 and 4 are changed. Ann is there to let the
  // set-up open and does not play.
  Run("OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(3, 1) OnSetupChoosePlayerType(4, 1)");
  for (int row = 1; row <= 4; ++row) Run("OnSetupSetProfile(" + std::to_string(row) + ", " + std::to_string(row - 1) + ")");
  EXPECT_EQ(Eval("OnSetupStartGame()"), "true");
  std::unique_ptr<GameModel> slot = Slot0();
  ASSERT_TRUE(slot);
  ASSERT_EQ(slot->GetPlayerCount(), 4);
  for (int i = 0; i < 4; ++i) {
    AI* ai = dynamic_cast<AI*>(slot->GetPlayer(i)->GetAI());
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(slot->GetPlayer(i)->GetData()->name(), "C" + std::to_string(i));
    // Goes through the bits from 1 to 64, so a trait that was not chosen but appears in the slot
    // fails as well.
    for (uint32_t bit = 1; bit <= 64; bit <<= 1) EXPECT_EQ(ai->HasTrait(bit), (characters[i].traits & bit) != 0);
    EXPECT_EQ(ai->RiskStrategy(), characters[i].risk);
    EXPECT_EQ(ai->PlanningPermissionStrategy(), characters[i].planning_permission);
    EXPECT_EQ(ai->BargainerStrategy(), characters[i].bargainer);
    EXPECT_EQ(ai->ExpansionStrategy(), characters[i].expansion);
  }
}

// The four characters again, the computer profiles named as the simulator
// names its seats, and a fixed clock, from which a new game takes its seed:
// the game the set-up starts, played headless by the game object's
// controller (as the game screen plays it, without showing anything),
// records the simulator's command history, up to the same turn cap.
// Saved into a slot at its last checkpoint, its load confirmation shows
// each player with the token of its set-up row on its seat's name plate.
TEST_F(SetupMenuTest, FourComputerRowsStartTheSimulatorsGame) {
  constexpr uint32_t kSeed = 5;
  SimulationSetup simulation;
  simulation.seed = kSeed;
  simulation.seats.assign(4, SeatKind::kComputer);
  simulation.characters = {{1 | 8, 2, 0, 1, 2}, {2, 1, 1, 1, 1}, {64 | 32, 0, 2, 0, 0}, {0, 2, 2, 2, 2}};
  simulation.keep_history = true;
  simulation.max_turns = 30;
  simulation.parameters = KestraneGame::Instance()->GetAIParameters();
  // The advice setting is part of the game, so the simulator's value is read here and set on the
  // set-up screen below, to make both games start alike.
  const bool simulated_advice = MakeSimulatedGame(simulation)->GetData()->use_advisor();
  const SimulationResult simulated = RunSimulatedGame(simulation);
  // Ending at the turn cap shows that the reference run was still in play after 30 turns and did
  // not stop for another reason.
  ASSERT_EQ(simulated.end, SimulationResult::End::kTurnCap);

  AddProfile(kProfileHuman, "Ann");
  for (int i = 0; i < 4; ++i) {
    AI* ai = dynamic_cast<AI*>(AddProfile(kProfileComputer, "P" + std::to_string(i))->GetPlayer()->GetAI());
    const SeatCharacter& character = simulation.characters[i];
    ai->ToggleTraits(character.traits);
    ai->SetStrategies(character.risk, character.planning_permission, character.bargainer, character.expansion);
  }
  // The destructor clears the time source even when an ASSERT leaves the test early, so the fixed
  // time does not reach later tests. It is in place before the set-up opens and the game takes its
  // seed.
  struct FixedClock {
    FixedClock() { GameModel::SetTimeSource([] { return static_cast<std::time_t>(kSeed); }); }
    ~FixedClock() { GameModel::SetTimeSource(nullptr); }
  } clock;
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  Run("OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(3, 1) OnSetupChoosePlayerType(4, 1)");
  for (int row = 1; row <= 4; ++row) Run("OnSetupSetProfile(" + std::to_string(row) + ", " + std::to_string(row - 1) + ")");
  Run(std::string("OnSetupAdvice(") + (simulated_advice ? "true" : "false") + ")");
  ASSERT_EQ(Eval("OnSetupStartGame()"), "true");

  QMGameController* controller = KestraneGame::Instance()->GetController();
  ASSERT_NE(controller->GetModel(), nullptr);
  // As the game screen attaches the game object's tuning values.
  controller->GetModel()->SetAIParameters(KestraneGame::Instance()->GetAIParameters());
  controller->Start();
  const std::vector<std::string>& history = controller->GetHistory();
  // Runs until the history is as long as the simulator's or the controller stops running. The
  // limit of four times the simulator's frames keeps a stalled game from looping for ever.
  for (uint64_t frame = 0; frame < 4 * simulated.frames && history.size() < simulated.history.size() &&
                           controller->Update(HeadlessController::kFrameMs) == kRunRunning;
       ++frame) {
  }
  // Must hold before the comparison below, which takes that many entries from the front. The
  // history may be longer, so just the common part is compared.
  ASSERT_GE(history.size(), simulated.history.size());
  EXPECT_EQ(std::vector<std::string>(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(simulated.history.size())),
            simulated.history);

  // The numbers differ by one: the game saved as 2 is the load menu's slot button 1.
  ASSERT_TRUE(KestraneGame::Instance()->SaveGame(2));
  Run("OnLoadMenuBtnSaveSlot(1)");
  MenuWindow* confirm = root_->GetLoadConfirmMenu();
  ASSERT_TRUE(confirm->IsShown());
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    const std::string panel = std::to_string(row);
    EXPECT_EQ(Label(confirm, "playername_" + panel), "P" + std::to_string(row - 1));
    // The avatar follows the token chosen in the set-up row, while the name plate follows the
    // seat: row 1 has "menu/ico_playername_01" whatever its token.
    EXPECT_TRUE(ShowsPicture(confirm, "avatar_" + panel,
                             std::string("menu/ico_avatar_") + menus::TokenLetter(setup->GetRowToken(row))));
    EXPECT_TRUE(ShowsPicture(confirm, "player_color_" + panel, "menu/ico_playername_0" + panel));
  }
}

}  // namespace
