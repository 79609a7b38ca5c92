// Games that follow one another on one controller, as "New game" and
// "Rematch" play them, and a game saved and resumed: each plays exactly as
// the same game played alone in a fresh program. Computer players only,
// without a screen: the odds of the building die and of the budget day
// follow the game's own clock, and the dice go on where the saved game
// stood.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "game/ai/ai_parameters.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/ai/simulated_game.h"
#include "game/rules/checkpoint_command.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"

namespace {

constexpr int kFrameLimit = 400000;

SimulationSetup FourComputers(uint32_t seed) {
  SimulationSetup setup;
  setup.seed = seed;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.keep_history = true;
  return setup;
}

// The policies the simulator gives a game of that seed.
struct Policies {
  explicit Policies(uint32_t seed) : random(seed * 2654435761u + 12345u), computer(&random, &random) {}
  RandomChoicePolicy random;
  ComputerChoicePolicy computer;
};

// What a game added to its controller's history, and the game time of each
// entry.
struct Played {
  std::vector<std::string> history;
  std::vector<uint32_t> clock;
};

// Plays the game to its end on the controller, which may have played
// others before; a failure when it does not end.
Played PlayToTheEnd(HeadlessController& controller, std::unique_ptr<GameModel> model, bool resumed) {
  const auto since = static_cast<std::ptrdiff_t>(controller.GetHistory().size());
  controller.SetModel(std::move(model), resumed);
  controller.Start();
  EXPECT_EQ(controller.RunFrames(kFrameLimit), kRunStopped) << "the game ends";
  return {{controller.GetHistory().begin() + since, controller.GetHistory().end()},
          {controller.GetHistoryClock().begin() + since, controller.GetHistoryClock().end()}};
}

// Where two histories part: empty when they are the same.
std::string Parting(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  return "entry " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ": " +
         (i < a.size() ? a[i] : "(end)") + " | " + (i < b.size() ? b[i] : "(end)");
}

// Keeps the first checkpoint written once the game has run for a given
// time, and how many history entries the game had recorded then.
class CheckpointKeeper : public HeadlessController {
 public:
  CheckpointKeeper(ChoicePolicy* policy, uint32_t after_ms) : HeadlessController(policy), after_ms_(after_ms) {}
  const std::string& Kept() const { return kept_; }
  size_t KeptAt() const { return kept_at_; }

 protected:
  void OnCommandStepped(Command* command) override {
    HeadlessController::OnCommandStepped(command);
    if (!kept_.empty() || dynamic_cast<CheckpointCommand*>(command) == nullptr || GetTotalTime() < after_ms_) {
      return;
    }
    std::ifstream in(GetCheckpointSavePath(), std::ios::binary);
    kept_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    kept_at_ = GetHistory().size();
  }

 private:
  uint32_t after_ms_;
  std::string kept_;
  size_t kept_at_ = 0;
};

// An hour of a first game, left at a question of its human seat, then a
// new game on the same controller: the second game draws its timed odds on
// its own clock, which starts at 0, not where the first game was left.
TEST(GamesInARowTest, ASecondGameOnOneControllerPlaysAsInAFreshProgram) {
  ComputerChoicePolicy waiting;  // a human seat's question waits
  HeadlessController controller(&waiting);
  SimulationSetup first = FourComputers(5);
  first.seats[0] = SeatKind::kRandom;
  controller.SetModel(MakeSimulatedGame(first), false);
  controller.Start();
  for (int minute = 0; minute < 60; ++minute) controller.Update(60000);
  ASSERT_EQ(controller.GetRunState(), kRunRunning);

  Policies second_policies(11);
  controller.SetPolicy(&second_policies.computer);
  const Played second = PlayToTheEnd(controller, MakeSimulatedGame(FourComputers(11)), false);
  const SimulationResult alone = RunSimulatedGame(FourComputers(11));
  ASSERT_EQ(alone.end, SimulationResult::End::kEnded);
  EXPECT_EQ(Parting(second.history, alone.history), "");
  EXPECT_EQ(second.clock, alone.history_clock);
}

// A checkpoint written well into the game is resumed on another
// controller: from the checkpoint on, which it posts again as it resumes,
// the resumed game plays exactly the rest of the game that was never saved,
// on the same clock but for its first frame.
TEST(GamesInARowTest, AGameResumedFromItsCheckpointPlaysOnAsIfNeverSaved) {
  TempFolder folder;
  Policies policies(5);
  CheckpointKeeper unsaved(&policies.computer, 5 * 60 * 1000);  // five minutes into some ten
  unsaved.SetCheckpointSavePath(folder.Path() + "/~SAVE");
  const Played whole = PlayToTheEnd(unsaved, MakeSimulatedGame(FourComputers(5)), false);
  ASSERT_FALSE(unsaved.Kept().empty()) << "a checkpoint was written late enough";
  const size_t checkpoint = unsaved.KeptAt() - 1;
  ASSERT_EQ(whole.history.at(checkpoint), "CHECKPOINT_COMMAND");
  ASSERT_GT(whole.history.size(), checkpoint + 100) << "much of the game follows the checkpoint";

  std::string error;
  std::unique_ptr<GameModel> saved = GameModel::LoadFromBytes(unsaved.Kept(), false, &error);
  ASSERT_NE(saved, nullptr) << error;
  saved->SetAIParameters(&ShippedAIParameters());
  Policies resumed_policies(5);
  HeadlessController resumed_controller(&resumed_policies.computer);
  const Played resumed = PlayToTheEnd(resumed_controller, std::move(saved), true);
  const auto from = static_cast<std::ptrdiff_t>(checkpoint);
  EXPECT_EQ(Parting(resumed.history, {whole.history.begin() + from, whole.history.end()}), "");
  std::vector<uint32_t> frame_later(whole.clock.begin() + from, whole.clock.end());
  for (uint32_t& time : frame_later) time += HeadlessController::kFrameMs;
  EXPECT_EQ(resumed.clock, frame_later);
}

}  // namespace
