// Saving while a game runs on the game screen, four computer players, 16 ms
// a frame: saving into a slot and looking at the slots leave the game as it
// was (the simulator's game, command for command and die for die), and a
// checkpoint that cannot be written is shown and kept, and a slot still
// gets it, through the real save dialog; a resumed game saved from the
// pause menu goes to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/windows/text.h"
#include "game/ai/simulated_game.h"
#include "game/menus/tests/support/menu_screens_fixture.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/rules/checkpoint_file.h"
#include "gen_src/GameModelData.pb.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCheckpoint = "CHECKPOINT_COMMAND";

class SavingWhilePlaying : public MenuScreensTest {
 protected:
  static SimulationSetup FourComputersSetup() {
    SimulationSetup setup;
    setup.seed = 5;
    setup.seats.assign(4, SeatKind::kComputer);
    return setup;
  }
  // The game on a new screen, playing, with nothing drawn kept.
  GameWindow* StartScreenGame() {
    SetGame(MakeSimulatedGame(FourComputersSetup()));
    GameWindow* screen = OpenScreen();
    display_->platform.dx.KeepNoRecord();
    EXPECT_TRUE(screen && EnterPlay(screen));
    return screen;
  }
  // Frames until the controller's history holds the count of commands,
  // the screen leaves or the frame limit is reached; after every
  // checkpoint command the callback runs (with the checkpoint's number,
  // from 1).
  template <class AtCheckpoint>
  void PlayUntil(GameWindow* screen, size_t commands, AtCheckpoint at_checkpoint) {
    const QMGameController& controller = *KestraneGame::Instance()->GetController();
    size_t seen = controller.GetHistory().size();
    int checkpoints = 0;
    for (int frame = 0; frame < kFrameLimit && screen->GetPhase() != CustomWindow::kPhaseLeaving &&
                        controller.GetHistory().size() < commands;
         ++frame) {
      Frame();
      TPlatform::Instance()->GetTaskList()->Run(0);
      HearFrame();
      const std::vector<std::string>& history = controller.GetHistory();
      for (; seen < history.size(); ++seen) {
        // Run once the checkpoint has been through its presenter.
        if (history[seen] == kCheckpoint) at_checkpoint(++checkpoints);
      }
    }
  }
  // Frames while the condition holds, up to the frame limit.
  template <class Condition>
  void PlayWhile(GameWindow* screen, Condition condition) {
    for (int frame = 0; frame < kFrameLimit && screen->GetPhase() != CustomWindow::kPhaseLeaving && condition();
         ++frame) {
      Frame();
      TPlatform::Instance()->GetTaskList()->Run(0);
      HearFrame();
    }
  }
  std::vector<std::string> History(size_t count) {
    const std::vector<std::string>& history = KestraneGame::Instance()->GetController()->GetHistory();
    return {history.begin(), history.begin() + static_cast<std::ptrdiff_t>(std::min(count, history.size()))};
  }
  TModalWindow* OpenSaveDialog() { return OpenLayout("scripts/savegame.lua", "SaveGameDlg"); }
  bool ModalOpen(const char* name) {
    return manager_->GetTopModal() && manager_->GetTopModal()->GetName() == TString(name);
  }
  void BreakFolder(bool broken) {
    // A folder where the checkpoint's temporary file goes: nothing can be
    // written in its place, whoever runs the test (root as well).
    const fs::path blocker = UserFile(std::string(kQuickSaveFile) + ".tmp");
    if (broken) {
      fs::create_directory(blocker);
      std::ofstream(blocker / "held") << "held";
    } else {
      fs::remove_all(blocker);
    }
  }
  static constexpr int kFrameLimit = 200000;
  // The commands compared (the game ends after some 1,360).
  static constexpr size_t kLongestCompared = 700;
};

// Every third checkpoint the game is saved into slot 2 and the save dialog
// is opened, its overwrite question asked and left, and the dialog either
// saves into slot 2 or is cancelled: the game plays on exactly as the same
// game played alone, which the simulator plays when it replays the screen's
// clock (the odds of a trade-unit spin follow the game's time, which the
// screen's animations lengthen). A save that reseeded the dice would part
// the two games at the next throw.
TEST_F(SavingWhilePlaying, SavingAndLookingAtTheSlotsLeaveTheGameAsItWas) {
  GameWindow* saved = StartScreenGame();
  ASSERT_NE(saved, nullptr);
  const QMGameController& controller = *KestraneGame::Instance()->GetController();
  ASSERT_TRUE(controller.GetHistory().empty());
  int saves = 0;
  PlayUntil(saved, kLongestCompared, [&](int checkpoint) {
    if (checkpoint % 3 != 0) return;
    KestraneGame* game = KestraneGame::Instance();
    EXPECT_TRUE(game->SaveGame(2)) << checkpoint;
    TModalWindow* dialog = OpenSaveDialog();
    EXPECT_FALSE(Label(dialog, "saveslot.02.time").empty()) << checkpoint;
    EXPECT_EQ(Eval("CheckForSaveSlotOverWrite(1)"), "true") << checkpoint;
    Run("SetConfirmSlot(1)");
    OpenLayout("scripts/overwrite.lua", "OverwriteDlg");
    Run("DoPopModal('OverwriteDlg')");
    if (++saves % 2 == 0) {
      EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(1)"), "true") << checkpoint;
    } else {
      Run("OnSaveMenuButtonCancel() DoPopModal('SaveGameDlg')");
    }
    manager_->DestroyPendingWindows();
    EXPECT_FALSE(ModalOpen("SaveGameDlg")) << checkpoint;
  });
  EXPECT_GT(saves, 10);
  const std::vector<std::string> played = History(kLongestCompared);
  ASSERT_EQ(played.size(), kLongestCompared);

  SimulationSetup alone = FourComputersSetup();
  alone.keep_history = true;
  alone.replayed_clock = controller.GetHistoryClock();
  const SimulationResult simulated = RunSimulatedGame(alone);
  ASSERT_GE(simulated.history.size(), kLongestCompared);
  const std::vector<std::string> expected(simulated.history.begin(),
                                          simulated.history.begin() + static_cast<std::ptrdiff_t>(kLongestCompared));
  ASSERT_GT(std::count(expected.begin(), expected.end(), kCheckpoint), 30);
  EXPECT_EQ(HistoryParting(played, expected), "");
}

// A save into a slot lets play go on: once the game has played on, the
// slot holds an older game than the one that leaves, and the main menu
// does not call it saved.
TEST_F(SavingWhilePlaying, PlayAfterASaveLeavesTheGameUnsaved) {
  GameWindow* screen = StartScreenGame();
  ASSERT_NE(screen, nullptr);
  PlayWhile(screen, [&] { return !FileExists(kQuickSaveFile); });
  ASSERT_TRUE(FileExists(kQuickSaveFile));
  OpenSaveDialog();
  ASSERT_EQ(Eval("OnSaveMenuBtnSaveSlot(0)"), "true");
  manager_->DestroyPendingWindows();
  EXPECT_TRUE(app_->IsGameSaved()) << "no play since the save";
  int frames = 0;
  PlayWhile(screen, [&] { return ++frames <= 5; });
  EXPECT_FALSE(app_->IsGameSaved());
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetMainMenu()->IsShown());
  EXPECT_FALSE(Shown(root, "game_saved"));
}

// A game resumed from a slot is saved back into it from the pause menu,
// by the player's key and click: the slot takes the game at once, the
// pause menu goes with the save dialog, and the game screen leaves for the
// main menu, which says the game was saved.
TEST_F(SavingWhilePlaying, SavingAResumedGameFromThePauseMenuGoesToTheMainMenu) {
  SaveSlot(3, MakeSimulatedGame(FourComputersSetup()).get());
  KestraneGame* game = KestraneGame::Instance();
  ASSERT_TRUE(game->LoadGame(3));
  GameWindow* screen = OpenScreen();
  display_->platform.dx.KeepNoRecord();
  ASSERT_TRUE(screen && EnterPlay(screen));
  const CheckpointFile& checkpoints = game->GetController()->GetCheckpointFile();
  PlayWhile(screen, [&] { return checkpoints.GetLastCheckpoint().empty(); });
  ASSERT_FALSE(checkpoints.GetLastCheckpoint().empty());
  const std::string checkpoint = checkpoints.GetLastCheckpoint();
  // The program's script loop, and its dialogs opened for real.
  Run("DoModal = gLibraryDoModal");
  Start("while true do WaitForMessage() end");

  manager_->HandleEvent(Event(kEventKeyDown, 0, 0, kKeyEscape));
  manager_->HandleEvent(Event(kEventChar, 0, 0, kKeyEscape));
  Frame(2);
  TWindow* save = FindShownChild(manager_->GetTopModal(), "pause_save");
  ASSERT_NE(save, nullptr) << LogText();
  SendMouse(*manager_, kEventMouseMove, CentreOf(*save));
  PressMouse(*manager_, CentreOf(*save));
  for (int frame = 0; frame < 60 && !ModalOpen("KestraneMenusDlg"); ++frame) Frame();
  ASSERT_TRUE(ModalOpen("KestraneMenusDlg")) << "on top: " << manager_->GetTopModal()->GetName().CStr();
  EXPECT_EQ(ReadFile("SAVE_03"), checkpoint);
  auto* root = dynamic_cast<MenuRoot*>(manager_->GetTopModal()->FindChild("menuroot", -1));
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetMainMenu()->IsShown());
  EXPECT_TRUE(Shown(root, "game_saved"));
}

// The checkpoint file cannot be written in the middle of a game: the
// screen says so at the checkpoint, and a save into a slot through the
// real save dialog still writes the game as at that checkpoint, kept in
// memory, while the checkpoint file's trouble is told at the checkpoints
// as before; once the folder takes the file again, a checkpoint writes it.
TEST_F(SavingWhilePlaying, ASlotGetsTheCheckpointKeptInMemoryWhenTheCheckpointFileCannotBeWritten) {
  GameWindow* screen = StartScreenGame();
  ASSERT_NE(screen, nullptr);
  QMGameController* controller = KestraneGame::Instance()->GetController();
  SaveNotice& notice = screen->GetSaveNotice();
  PlayWhile(screen, [&] { return !FileExists(kQuickSaveFile); });
  ASSERT_TRUE(FileExists(kQuickSaveFile));
  const std::string first_checkpoint = ReadFile(kQuickSaveFile);

  BreakFolder(true);
  PlayWhile(screen, [&] { return !notice.IsShown(); });
  ASSERT_TRUE(notice.IsShown()) << "the failed checkpoint is shown";
  EXPECT_NE(Label(screen, "save_notice").find(Text("ui.ingame.savefailed")), std::string::npos);
  ASSERT_TRUE(controller->GetCheckpointFile().HasUnwritten());
  ASSERT_EQ(ReadFile(kQuickSaveFile), first_checkpoint) << "the older game is still there";
  notice.Hide();

  app_->SetGameSaved(false);
  TModalWindow* dialog = OpenSaveDialog();
  EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(0)"), "true");
  EXPECT_FALSE(Shown(dialog, "save.problem"));
  manager_->DestroyPendingWindows();
  EXPECT_FALSE(ModalOpen("SaveGameDlg"));
  EXPECT_TRUE(app_->IsGameSaved());
  const std::string slot = ReadFile("SAVE_01");
  EXPECT_EQ(slot, controller->GetCheckpointFile().GetLastCheckpoint());
  GameModelData older;
  GameModelData saved;
  ASSERT_TRUE(older.ParseFromString(first_checkpoint));
  ASSERT_TRUE(saved.ParseFromString(slot));
  EXPECT_GT(saved.game_timer(), older.game_timer()) << "the game as at the failed checkpoint";
  EXPECT_EQ(ReadFile(kQuickSaveFile), first_checkpoint);
  EXPECT_TRUE(controller->GetCheckpointFile().HasUnwritten());

  PlayWhile(screen, [&] { return !notice.IsShown(); });
  EXPECT_TRUE(notice.IsShown()) << "the next checkpoint that fails is told again";
  BreakFolder(false);
  PlayWhile(screen, [&] { return controller->GetCheckpointFile().HasUnwritten(); });
  EXPECT_FALSE(controller->GetCheckpointFile().HasUnwritten());
  EXPECT_EQ(ReadFile(kQuickSaveFile), controller->GetCheckpointFile().GetLastCheckpoint());
}

}  // namespace
