// One game, two faces: a game of four computer players played through the
// game screen, frame by frame of 16 ms, records the simulator's command
// history byte for byte and ends as the simulator's game ends, from its
// start and resumed from a checkpoint. The screen, whose presenters take
// frames of their own, plays first; the simulator then replays its clock,
// so that the outcomes whose odds depend on game time fall the same.
// KESTRANE_TWOFACES_SEED plays that seed in place of the test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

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
    const char* seed_text = std::getenv("KESTRANE_TWOFACES_SEED");
    SimulationSetup setup;
    setup.seed = seed_text ? static_cast<uint32_t>(std::atoi(seed_text)) : 5;
    setup.seats.assign(4, SeatKind::kComputer);
    setup.keep_history = true;
    setup.keep_final_model = true;
    return setup;
  }
  // Plays frames (each one update of the game) until the game stops and
  // the screen leaves for the menus, or the game hangs; the quick-save file
  // of each checkpoint is copied into slot 1 until the history holds the
  // checkpoint count of commands (the first game of a short seed may end
  // before: its last checkpoint is kept).
  void Play(GameWindow* screen, const QMGameController& controller, size_t checkpoint = 0) {
    const size_t start = controller.GetHistory().size();
    HangWatch watch;
    bool copied = false;
    while (screen->GetPhase() != CustomWindow::kPhaseLeaving && watch.Moves(controller.GetHistory())) {
      // The animations' scripts, as the program's idle pump runs them, and
      // the sound card playing the frame's time: the sounds of a long game
      // would otherwise stay live and each frame walk them all.
      PlayFrame();
      const std::vector<std::string>& history = controller.GetHistory();
      if (!copied && checkpoint > 0 && history.size() > checkpoint_at_ + start &&
          history.back() == "CHECKPOINT_COMMAND") {
        fs::copy_file(UserFile(kQuickSaveFile), UserFile(SaveSlotFileName(1)), fs::copy_options::overwrite_existing);
        checkpoint_at_ = history.size() - start;
        copied = checkpoint_at_ >= checkpoint;
      }
    }
    hang_ = watch.Why();
  }
  // Commands before the checkpoint copied last.
  size_t checkpoint_at_ = 0;
  std::string hang_;
};

TEST_F(OneGameTwoFaces, TheScreenPlaysTheSimulatorsGame) {
  SimulationSetup setup = FourComputers();
  // Nothing here reads what the screen drew.
  display_->platform.dx.KeepNoRecord();
  // The resumed games start from a checkpoint two thirds into the game (as
  // long as the simulator's own), whose last third then plays twice.
  const size_t checkpoint = RunSimulatedGame(setup).history.size() * 2 / 3;

  QMGameController* controller = SetGame(MakeSimulatedGame(setup));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  Play(screen, *controller, checkpoint);
  ASSERT_EQ(controller->GetRunState(), kRunStopped) << "the game ended; " << hang_;
  EXPECT_EQ(screen->GetPhase(), CustomWindow::kPhaseLeaving) << "for the menus";
  // The sound card played the game as it went: its ended sounds are gone.
  EXPECT_LT(sounds_->GetLiveStreams().size(), 64u);
  setup.replayed_clock = controller->GetHistoryClock();
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);
  ASSERT_EQ(HistoryParting(controller->GetHistory(), simulated.history), "");
  ASSERT_GT(checkpoint_at_, 0u);
  ASSERT_LT(checkpoint_at_, simulated.history.size()) << "the checkpoint is before the end";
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
  ASSERT_EQ(controller->GetRunState(), kRunStopped) << "the resumed game ended; " << hang_;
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
  HangWatch watch;
  while (headless.StepFrame() != kRunStopped && watch.Moves(headless.GetHistory())) {
  }
  ASSERT_EQ(headless.GetRunState(), kRunStopped) << watch.Why();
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
