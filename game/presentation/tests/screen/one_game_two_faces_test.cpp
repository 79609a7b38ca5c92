// One game, two faces: a game of four computer players played through the
// game screen, frame by frame of 16 ms, records the simulator's command
// history byte for byte, from its start and resumed from a checkpoint. The
// games are cut after some turns; the screen, whose presenters take frames
// of their own, plays until it has recorded as many commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "game/ai/ai_parameters.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/headless_controller.h"

namespace {

namespace fs = std::filesystem;

class OneGameTwoFaces : public GameScreenTest {
 protected:
  static SimulationSetup FourComputers() {
    SimulationSetup setup;
    setup.seed = 5;
    setup.seats.assign(4, SeatKind::kComputer);
    setup.keep_history = true;
    setup.max_turns = 30;
    return setup;
  }
  // Plays frames (each one update of the game) until the screen leaves
  // for the menus, the controller's history holds the count of commands,
  // or the frame limit is reached; once the history holds checkpoint
  // commands the quick-save file is copied into slot 1. The screen shows
  // every step for its time, so it needs more frames than the simulator
  // for the same commands.
  void Play(GameWindow* screen, const QMGameController& controller, size_t commands, size_t checkpoint = 0) {
    const size_t start = controller.GetHistory().size();
    bool copied = false;
    for (int frame = 0; frame < kFrameLimit && screen->GetPhase() != CustomWindow::kPhaseLeaving &&
                        controller.GetHistory().size() - start < commands;
         ++frame) {
      Frame();
      // The animations' scripts, as the program's idle pump runs them.
      TPlatform::Instance()->GetTaskList()->Run(0);
      if (!copied && checkpoint > 0 && controller.GetHistory().size() - start >= checkpoint &&
          controller.GetHistory().back() == "CHECKPOINT_COMMAND") {
        fs::copy_file(UserFile(kQuickSaveFile), UserFile(SaveSlotFileName(1)));
        copied = true;
      }
    }
  }
  // The first count entries.
  static std::vector<std::string> Head(const std::vector<std::string>& history, size_t count) {
    return {history.begin(), history.begin() + static_cast<std::ptrdiff_t>(std::min(count, history.size()))};
  }
  static constexpr int kFrameLimit = 200000;
};

TEST_F(OneGameTwoFaces, TheScreenPlaysTheSimulatorsGame) {
  const SimulationSetup setup = FourComputers();
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kTurnCap);
  // Nothing here reads what the screen drew.
  display_->platform.dx.KeepNoRecord();

  QMGameController* controller = SetGame(MakeSimulatedGame(setup));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  Play(screen, *controller, simulated.history.size(), simulated.history.size() / 2);
  EXPECT_EQ(screen->GetMode(), CustomGame::kModePlay);
  EXPECT_EQ(Head(controller->GetHistory(), simulated.history.size()), simulated.history);

  // The checkpoint saved at half time, resumed by the simulator's
  // controller and by a new screen, plays on the same way on both.
  ASSERT_TRUE(fs::exists(UserFile(SaveSlotFileName(1))));
  InstallComputerPlayers();
  RandomChoicePolicy random(setup.seed * 2654435761u + 12345u);
  ComputerChoicePolicy policy(&random, &random);
  HeadlessController headless(&policy);
  ASSERT_TRUE(headless.OpenGame(UserFile(SaveSlotFileName(1)), false));
  headless.GetModel()->SetAIParameters(&ShippedAIParameters());
  headless.Start();
  const int resumed_frames = static_cast<int>(simulated.frames);
  headless.RunFrames(resumed_frames);
  ASSERT_GT(headless.GetHistory().size(), 10u);
  const auto opening = [](const std::vector<std::string>& history) {
    return std::vector<std::string>(history.begin(), history.begin() + 10);
  };
  EXPECT_NE(opening(headless.GetHistory()), opening(simulated.history)) << "resumed, not begun again";

  screen->GoMainMenu();
  Frame(CustomWindow::kTransitionFrames);
  // The controller keeps recording across games: the resumed game's
  // commands follow the first game's.
  const size_t first_game = controller->GetHistory().size();
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(1));
  GameWindow* resumed = OpenScreen();
  ASSERT_TRUE(EnterPlay(resumed));
  Play(resumed, *controller, headless.GetHistory().size());
  const std::vector<std::string>& history = controller->GetHistory();
  EXPECT_EQ(Head(std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(first_game), history.end()),
                 headless.GetHistory().size()),
            headless.GetHistory());
}

}  // namespace
