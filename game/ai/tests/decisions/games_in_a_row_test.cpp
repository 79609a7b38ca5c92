// Games that follow one another on one controller, as "New game" and
// "Rematch" play them: each plays exactly as the same game played alone in
// a fresh program. Computer players only, without a screen: the odds of the
// building die and of the budget day follow the game's own clock.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/ai/simulated_game.h"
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

}  // namespace
