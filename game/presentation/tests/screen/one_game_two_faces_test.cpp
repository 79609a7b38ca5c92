// One game, two faces: a game of four computer players played through the
// game screen, frame by frame of 16 ms, records the simulator's command
// history byte for byte and ends as the simulator's game ends, from its
// start and resumed from a checkpoint. The screen, whose presenters take
// frames of their own, plays first; the simulator then replays its clock,
// so that the outcomes whose odds depend on game time fall the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "game/ai/ai_parameters.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/humanplay/screen_record.h"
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
    setup.keep_final_model = true;
    return setup;
  }
  // Plays frames (each one update of the game) until the game stops and
  // the screen leaves for the menus, or the frame limit is reached; once
  // the history holds the checkpoint count of commands and ends with a
  // checkpoint command, the quick-save file is copied into slot 1.
  void Play(GameWindow* screen, const QMGameController& controller, size_t checkpoint = 0) {
    const size_t start = controller.GetHistory().size();
    bool copied = false;
    for (int frame = 0; frame < kFrameLimit && screen->GetPhase() != CustomWindow::kPhaseLeaving; ++frame) {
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
  static constexpr int kFrameLimit = 400000;
  // Commands before the checkpoint the resumed games start from: two
  // thirds into the game, whose last third then plays twice.
  static constexpr size_t kCheckpointAfter = 900;
};

TEST_F(OneGameTwoFaces, TheScreenPlaysTheSimulatorsGame) {
  SimulationSetup setup = FourComputers();
  // Nothing here reads what the screen drew.
  display_->platform.dx.KeepNoRecord();

  QMGameController* controller = SetGame(MakeSimulatedGame(setup));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  Play(screen, *controller, kCheckpointAfter);
  ASSERT_EQ(controller->GetRunState(), kRunStopped) << "the game ended";
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseLeaving) << "for the menus";
  setup.replayed_clock = controller->GetHistoryClock();
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);
  ASSERT_EQ(HistoryParting(controller->GetHistory(), simulated.history), "");
  ASSERT_GT(simulated.history.size(), kCheckpointAfter * 4 / 3) << "the checkpoint is well before the end";
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(WithoutScreenMarks(*controller->GetModel()->GetData()).ShortDebugString(),
            WithoutScreenMarks(expected).ShortDebugString());
  Frame(CustomWindow::kTransitionFrames);

  // The checkpoint saved two thirds into the game, resumed by a new screen and by the
  // simulator's controller on the screen's clock, plays on to the same end
  // on both. The controller keeps recording across games: the resumed
  // game's commands follow the first game's.
  ASSERT_TRUE(fs::exists(UserFile(SaveSlotFileName(1))));
  const size_t first_game = controller->GetHistory().size();
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(1));
  GameWindow* resumed = OpenScreen();
  ASSERT_TRUE(EnterPlay(resumed));
  Play(resumed, *controller);
  ASSERT_EQ(controller->GetRunState(), kRunStopped) << "the resumed game ended";
  const auto since_first_game = [first_game](const auto& entries) {
    using Entries = std::decay_t<decltype(entries)>;
    return Entries(entries.begin() + static_cast<std::ptrdiff_t>(first_game), entries.end());
  };
  const std::vector<std::string> resumed_history = since_first_game(controller->GetHistory());
  // From the checkpoint on, the resumed game is the first game's last part.
  ASSERT_LT(resumed_history.size(), first_game);
  EXPECT_EQ(HistoryParting(resumed_history, {simulated.history.end() - static_cast<std::ptrdiff_t>(resumed_history.size()),
                                             simulated.history.end()}),
            "");

  RandomChoicePolicy random(setup.seed * 2654435761u + 12345u);
  ComputerChoicePolicy policy(&random, &random);
  HeadlessController headless(&policy);
  ASSERT_TRUE(headless.OpenGame(UserFile(SaveSlotFileName(1)), false));
  headless.GetModel()->SetAIParameters(&ShippedAIParameters());
  headless.SetReplayedClock(since_first_game(controller->GetHistoryClock()));
  headless.Start();
  ASSERT_EQ(headless.RunFrames(kFrameLimit), kRunStopped);
  ASSERT_GT(headless.GetHistory().size(), 10u);
  const auto opening = [](const std::vector<std::string>& history) {
    return std::vector<std::string>(history.begin(), history.begin() + 10);
  };
  EXPECT_NE(opening(headless.GetHistory()), opening(simulated.history)) << "resumed, not begun again";
  EXPECT_EQ(HistoryParting(resumed_history, headless.GetHistory()), "");
  EXPECT_EQ(WithoutScreenMarks(*controller->GetModel()->GetData()).ShortDebugString(),
            WithoutScreenMarks(*headless.GetModel()->GetData()).ShortDebugString());
}

}  // namespace
