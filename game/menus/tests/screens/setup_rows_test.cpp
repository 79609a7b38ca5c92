// The set-up rows against profiles that change under them (renamed or
// deleted through the rows' own editors, the program started again), the
// least number of players, and names the set-up must show as typed. Each
// step is checked in menus built afresh too, where no text of an earlier
// visit can pass for a restored row.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "engine/windows/button.h"
#include "engine/windows/text.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/tests/support/setup_menu_fixture.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class SetupRowsTest : public SetupMenuTest {
 protected:
  struct Row {
    int type;
    std::string name;
  };
  // The rows as shown, and Start: offered, and a game of every row.
  void ExpectRowsAndStart(SetupMenu* setup, const std::vector<Row>& rows, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->IsShown());
    for (int row = 1; row <= SetupMenu::kRows; ++row) {
      const Row expected = row <= static_cast<int>(rows.size()) ? rows[row - 1] : Row{SetupMenu::kNone, ""};
      EXPECT_EQ(setup->GetRowType(row), expected.type) << "row " << row;
      EXPECT_EQ(RowName(setup, row), expected.name) << "row " << row;
      if (expected.type != SetupMenu::kNone) {
        // Escaped, after the smaller font of a long name.
        const std::string label = Label(setup, "player" + std::to_string(row) + "_profile_name");
        const std::string shown = EscapeMarkup(TString(expected.name.c_str())).CStr();
        EXPECT_TRUE(label.size() >= shown.size() && label.compare(label.size() - shown.size(), shown.size(), shown) == 0)
            << "row " << row << " shows " << label;
      }
    }
    Frame();
    EXPECT_TRUE(Shown(setup, "start"));
    ASSERT_EQ(Eval("OnSetupStartGame()"), "true");
    std::unique_ptr<GameModel> slot = Slot0();
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->GetPlayerCount(), static_cast<int>(rows.size()));
    for (int i = 0; i < slot->GetPlayerCount(); ++i) {
      EXPECT_EQ(slot->GetPlayer(i)->GetData()->setup_name(), rows[static_cast<size_t>(i)].name) << "seat " << i;
      EXPECT_EQ(slot->GetPlayer(i)->IsComputer(), rows[static_cast<size_t>(i)].type == SetupMenu::kComputer);
    }
  }
  // Leaves the set-up (as a started game does), then shows it again in
  // fresh menus and, last, after the program has started again.
  void ExpectEverywhere(SetupMenu* setup, const std::vector<Row>& rows) {
    ExpectRowsAndStart(setup, rows, "back from the editor");
    ExpectRowsAndStart(ReopenInFreshMenus(), rows, "in fresh menus");
  }
  SetupMenu* ReopenAfterRestart() {
    manager_->PopModal();
    manager_->DestroyPendingWindows();
    root_ = nullptr;
    KestraneGame::Release();
    return OpenSetup();
  }
  void Rename(int row, const std::string& name) {
    Run("OnSetupViewProfile(" + std::to_string(row) + ")");
    if (root_->GetComputerProfileMenu()->IsShown()) {
      Child<TCustomTextEdit>(root_->GetComputerProfileMenu(), "profile_name")->SetLabel(name.c_str());
      Run("OnComputerProfileBtnAccept()");
    } else {
      Child<TCustomTextEdit>(root_->GetPlayerProfileMenu(), "1_profile_name")->SetLabel(name.c_str());
      Run("OnPlayerProfileBtnAccept()");
    }
    Frame();
  }
  void Delete(int row) {
    Run("OnSetupViewProfile(" + std::to_string(row) + ")");
    Run(root_->GetComputerProfileMenu()->IsShown() ? "OnComputerProfileBtnDelete()" : "OnPlayerProfileBtnDelete()");
    Frame();
  }
  std::array<int, 3> Tokens(SetupMenu* setup) {
    return {setup->GetRowToken(1), setup->GetRowToken(2), setup->GetRowToken(3)};
  }
};

constexpr int kHumanRow = SetupMenu::kHuman;
constexpr int kComputerRow = SetupMenu::kComputer;

// The first profiles of each kind are not the ones the rows play: a row
// that loses its profile and takes the first one in the list is seen.
TEST_F(SetupRowsTest, RenamedAndDeletedProfilesKeepEveryRowPlaying) {
  AddProfile(kProfileHuman, "Zed");
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileComputer, "Max");
  AddProfile(kProfileComputer, "Cpu");
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  Run("OnSetupSetProfile(1, 1) OnSetupSetProfile(2, 1) OnSetupChoosePlayerType(3, 1) OnSetupSetProfile(3, 1)");
  Run("OnSetupSetAvatar(1, 6) OnSetupSetAvatar(2, 5) OnSetupSetAvatar(3, 4)");
  const std::array<int, 3> tokens = Tokens(setup);
  ExpectEverywhere(setup, {{kHumanRow, "Ann"}, {kComputerRow, "Cpu"}, {kComputerRow, "Cpu"}});

  Rename(1, "Annie");
  ExpectEverywhere(CurrentSetupMenu(), {{kHumanRow, "Annie"}, {kComputerRow, "Cpu"}, {kComputerRow, "Cpu"}});
  EXPECT_EQ(Tokens(CurrentSetupMenu()), tokens) << "a renamed profile keeps its rows' tokens";

  Rename(2, "Rex");
  ExpectEverywhere(CurrentSetupMenu(), {{kHumanRow, "Annie"}, {kComputerRow, "Rex"}, {kComputerRow, "Rex"}});
  ExpectRowsAndStart(ReopenAfterRestart(), {{kHumanRow, "Annie"}, {kComputerRow, "Rex"}, {kComputerRow, "Rex"}},
                     "after a restart");

  // Rows 2 and 3 played the deleted profile: both take the one left.
  Delete(3);
  ExpectEverywhere(CurrentSetupMenu(), {{kHumanRow, "Annie"}, {kComputerRow, "Max"}, {kComputerRow, "Max"}});

  Delete(1);
  ExpectEverywhere(CurrentSetupMenu(), {{kHumanRow, "Zed"}, {kComputerRow, "Max"}, {kComputerRow, "Max"}});
  ExpectRowsAndStart(ReopenAfterRestart(), {{kHumanRow, "Zed"}, {kComputerRow, "Max"}, {kComputerRow, "Max"}},
                     "after a restart");
}

// A human row whose profile went and finds no free human asks for one:
// Start is not offered, and a script's start is refused.
TEST_F(SetupRowsTest, ARowWithoutAProfileLeftAsksForOne) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileHuman, "Bob");
  AddProfile(kProfileComputer, "Cpu");
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  Run("OnSetupChoosePlayerType(2, 0)");
  ASSERT_EQ(RowName(setup, 2), "Bob");
  Run("OnSetupReturnToMenu()");
  // Deleted behind the set-up's back: the stored slot still names Ann.
  Profiles().RemoveProfile(Profiles().FindBySetupName("Ann"));
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "in fresh menus" : "in the same menus");
    if (fresh) {
      setup = ReopenInFreshMenus();
    } else {
      Run("OnMainMenuButtonNew()");
      Frame();
    }
    ASSERT_TRUE(setup && setup->IsShown());
    EXPECT_EQ(RowName(setup, 1), "") << "Bob plays row 2";
    EXPECT_EQ(Label(setup, "player1_profile_name"), "");
    EXPECT_EQ(RowName(setup, 2), "Bob");
    Frame();
    EXPECT_FALSE(Shown(setup, "start"));
    EXPECT_EQ(Label(setup, "start_why"), Text("menu.setup.why.profile"));
    EXPECT_EQ(Eval("OnSetupStartGame()"), "false");
  }
}

// Start stays hidden with fewer than two rows playing, and the screen says
// why; a game of computers only starts like any other.
TEST_F(SetupRowsTest, StartWantsTwoPlayersAndTakesComputersOnly) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileComputer, "Cpu");
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  struct Case {
    const char* rows;  // the types of rows 1 to 4 chosen in turn
    int players;       // 0: Start is neither offered nor taken
  };
  const Case cases[] = {
      {"OnSetupChoosePlayerType(2, 2)", 0},
      {"OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(2, 2)", 0},
      {"OnSetupChoosePlayerType(1, 2) OnSetupChoosePlayerType(2, 2)", 0},
      {"OnSetupChoosePlayerType(1, 0) OnSetupChoosePlayerType(2, 1)", 2},
      {"OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(2, 1)", 2},
      {"OnSetupChoosePlayerType(1, 1) OnSetupChoosePlayerType(2, 1) OnSetupChoosePlayerType(3, 1) "
       "OnSetupChoosePlayerType(4, 1)",
       4},
  };
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Run("OnSetupChoosePlayerType(3, 2)");
    RunQueuedCommands();
    Run(c.rows);
    RunQueuedCommands();
    Frame();
    EXPECT_EQ(Shown(setup, "start"), c.players > 0);
    EXPECT_EQ(Shown(setup, "start_disabled"), c.players == 0);
    EXPECT_EQ(Label(setup, "start_why"), c.players > 0 ? "" : Text("menu.setup.why.players")) << "the screen says why";
    EXPECT_EQ(Eval("OnSetupStartGame()"), c.players > 0 ? "true" : "false");
    if (c.players > 0) {
      std::unique_ptr<GameModel> slot = Slot0();
      ASSERT_TRUE(slot);
      EXPECT_EQ(slot->GetPlayerCount(), c.players);
    }
  }
}

// A name is shown as typed, whatever markup it holds, and the longest name
// stays inside its box on the row and in the list.
TEST_F(SetupRowsTest, NamesShowAsTypedAndFitTheirBoxes) {
  const std::string markup = "Al<br>Bo<i>";
  const std::string wide(16, 'W');
  AddProfile(kProfileHuman, markup);
  AddProfile(kProfileComputer, wide);
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  ASSERT_EQ(RowName(setup, 1), markup);
  ASSERT_EQ(RowName(setup, 2), wide);
  EXPECT_EQ(Label(setup, "player1_profile_name"), EscapeMarkup(TString(markup.c_str())).CStr());
  EXPECT_EQ(std::string(Entry(1, 0)->GetLabel().CStr()), EscapeMarkup(TString(markup.c_str())).CStr());
  Run("OnSetupChoosePlayerType(3, 0)");
  EXPECT_EQ(Label(setup, "player3_profile0_disabled"), EscapeMarkup(TString(markup.c_str())).CStr());
  Run("OnSetupChoosePlayerType(3, 2)");
  for (const char* name : {"player1_profile_name", "player2_profile_name"}) {
    TText* text = Child<TText>(setup, name);
    ASSERT_NE(text, nullptr);
    const TRect bounds = text->GetTextBounds();
    EXPECT_LE(bounds.right - bounds.left, text->GetWidth()) << name;
    EXPECT_LE(bounds.bottom - bounds.top, text->GetHeight()) << name;
    EXPECT_EQ(text->GetLayout()->GetLineCount(), 1) << name;
  }
  TText* entry = Child<TText>(Entry(2, 0), "label");
  ASSERT_NE(entry, nullptr);
  EXPECT_LE(entry->GetTextBounds().right - entry->GetTextBounds().left, entry->GetWidth());

  // Chosen from the list, they are the names stored.
  Run("OnSetupSetProfile(2, 0) OnSetupSetProfile(1, 0)");
  EXPECT_EQ(RowName(setup, 1), markup);
  EXPECT_EQ(RowName(setup, 2), wide);
  ExpectRowsAndStart(ReopenInFreshMenus(), {{kHumanRow, markup}, {kComputerRow, wide}}, "restored");
}

// The lists' last entry makes a new profile under that name: no profile
// may take it, in either editor.
TEST_F(SetupRowsTest, TheNewProfileEntrysNameIsRefused) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileComputer, "Cpu");
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  SetupMenu* setup = OpenSetup();
  ASSERT_TRUE(setup && setup->IsShown());
  const std::string label = Text("player.new");
  std::string shouting = label;
  for (char& c : shouting) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& name : {label, shouting}) {
    Run("OnSetupNewProfile(1)");
    MenuWindow* player_editor = root_->GetPlayerProfileMenu();
    ASSERT_TRUE(player_editor->IsShown());
    Child<TCustomTextEdit>(player_editor, "0_profile_name")->SetLabel(name.c_str());
    EXPECT_EQ(Eval("PlayerCheckNameDuplicated()"), "true") << name;
    Run("OnPlayerProfileBtnAccept()");
    EXPECT_TRUE(player_editor->IsShown()) << name;
    Run("OnPlayerProfileBtnCancel()");
    ASSERT_TRUE(setup->IsShown());

    Run("OnSetupNewProfile(2)");
    MenuWindow* computer_editor = root_->GetComputerProfileMenu();
    ASSERT_TRUE(computer_editor->IsShown());
    Child<TCustomTextEdit>(computer_editor, "profile_name")->SetLabel(name.c_str());
    Run("OnComputerProfileBtnAccept()");
    EXPECT_TRUE(computer_editor->IsShown()) << name;
    Run("OnComputerProfileBtnReturn(false)");
    ASSERT_TRUE(setup->IsShown());
  }
  EXPECT_EQ(Profiles().CountProfiles(), 2);
}

// However a game of four rows ended, the set-up comes back with its four
// rows, their profiles and tokens, and Start begins a game of four. The
// menus are built afresh after a game (and at a new start of the program),
// and the commands the set-up's buttons queued while it showed the stored
// rows run after them, as the program's main loop runs them.
TEST_F(SetupRowsTest, FourRowsComeBackHoweverTheGameEnded) {
  AddProfile(kProfileHuman, "Ann");
  AddProfile(kProfileComputer, "Cpu");
  AddProfile(kProfileComputer, "Max");
  ASSERT_TRUE(KestraneGame::Instance()->SaveProfiles());
  enum class End { kWon, kGivenUp, kTimedOut, kQuitToTheMenu, kProgramEnded };
  struct Case {
    End end;
    const char* name;
    std::vector<Row> rows;
  };
  const std::vector<Row> computers = {
      {kComputerRow, "Cpu"}, {kComputerRow, "Max"}, {kComputerRow, "Cpu"}, {kComputerRow, "Max"}};
  const std::vector<Row> with_ann = {{kHumanRow, "Ann"}, {kComputerRow, "Max"}, {kComputerRow, "Cpu"}, {kComputerRow, "Max"}};
  const Case cases[] = {
      {End::kWon, "won", computers},
      {End::kGivenUp, "given up", with_ann},
      {End::kTimedOut, "timed out", computers},
      {End::kQuitToTheMenu, "quit to the menu", with_ann},
      {End::kProgramEnded, "program ended", with_ann},
  };
  // A new game takes its seed from the clock: one whose game is short.
  struct FixedClock {
    FixedClock() { GameModel::SetTimeSource([] { return std::time_t{178}; }); }
    ~FixedClock() { GameModel::SetTimeSource(nullptr); }
  } clock;
  SetupMenu* setup = OpenSetup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(setup && setup->IsShown());
    // The rows chosen one click at a time, each click's commands run.
    for (int row = 1; row <= SetupMenu::kRows; ++row) {
      const Row& wanted = c.rows[static_cast<size_t>(row - 1)];
      Run("OnSetupChoosePlayerType(" + std::to_string(row) + ", " + std::to_string(wanted.type) + ")");
      RunQueuedCommands();
      const int entry = wanted.name == "Max" ? 1 : 0;
      Run("OnSetupSetProfile(" + std::to_string(row) + ", " + std::to_string(entry) + ")");
      RunQueuedCommands();
    }
    Run(std::string("OnSetupSetGameLength(") + (c.end == End::kTimedOut ? "1" : "0") + ")");
    const std::array<int, 4> tokens = {setup->GetRowToken(1), setup->GetRowToken(2), setup->GetRowToken(3),
                                       setup->GetRowToken(4)};
    ASSERT_EQ(Eval("OnSetupStartGame()"), "true");

    QMGameController* controller = KestraneGame::Instance()->GetController();
    GameModel* game = controller->GetModel();
    ASSERT_NE(game, nullptr);
    // As the game screen attaches the game object's tuning values.
    game->SetAIParameters(KestraneGame::Instance()->GetAIParameters());
    controller->Start();
    switch (c.end) {
      case End::kGivenUp:
        // Ann gives up on her turn (a human's answer needs the screen): she
        // is out and the game stops, as after the computers' last turn.
        for (int frame = 0; frame < 100; ++frame) controller->Update(HeadlessController::kFrameMs);
        game->GetPlayer(0)->GetData()->set_active(false);
        controller->Stop();
        controller->Update(0);
        ASSERT_EQ(controller->GetRunState(), kRunStopped);
        break;
      case End::kWon:
      case End::kTimedOut:
        // A timed game's clock runs out at once.
        if (c.end == End::kTimedOut) game->SetTimedModeTimer(1000);
        for (int frame = 0; frame < 500000 && controller->GetRunState() == kRunRunning; ++frame) {
          controller->Update(HeadlessController::kFrameMs);
        }
        ASSERT_EQ(controller->GetRunState(), kRunStopped) << "the game ended";
        break;
      case End::kQuitToTheMenu:
      case End::kProgramEnded:
        for (int frame = 0; frame < 100; ++frame) controller->Update(HeadlessController::kFrameMs);
        ASSERT_EQ(controller->GetRunState(), kRunRunning) << "left in the middle";
        break;
    }
    setup = c.end == End::kProgramEnded ? ReopenAfterRestart() : ReopenInFreshMenus();
    RunQueuedCommands();
    ASSERT_NO_FATAL_FAILURE(ExpectRowsAndStart(setup, c.rows, "after the game"));
    EXPECT_EQ((std::array<int, 4>{setup->GetRowToken(1), setup->GetRowToken(2), setup->GetRowToken(3),
                                  setup->GetRowToken(4)}),
              tokens);
  }
}

}  // namespace
