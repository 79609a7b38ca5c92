// Whole games between computer players (and random players) without a
// screen: every game ends, the books are kept across every command and the
// rules hold after every turn, every state and chance card is reached, and
// the same seed plays the same game.
#include <gtest/gtest.h>

#include "game/ai/simulated_game.h"
#include "game/rules/board_tables.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/headless_controller.h"
#include "game/rules/rule_state_factory.h"
#include "game/rules/state.h"

namespace {

// Plays complete games through RunSimulatedGame and judges them by the returned result alone: how
// the game ended, how many invariants failed, which states and cards came up, the history and the
// game time. GameSetup gives the tests one common base, with a cap of 2000 turns, history kept and
// a timer of 0 unless a case passes one. Tests that need a shorter game overwrite max_turns on the
// returned setup before running it. Seeds are written into the tests, so a failing game can be
// played again from the same setup.
SimulationSetup GameSetup(uint32_t seed, std::vector<SeatKind> seats, uint32_t timer_ms = 0) {
  SimulationSetup setup;
  setup.seed = seed;
  setup.seats = std::move(seats);
  setup.timer_ms = timer_ms;
  setup.max_turns = 2000;
  setup.keep_history = true;
  return setup;
}

constexpr SeatKind kAI = SeatKind::kComputer;
constexpr SeatKind kRandom = SeatKind::kRandom;

TEST(WholeGameTest, GamesEndInBothModesWithTheRulesIntact) {
  struct Case {
    const char* why;
    SimulationSetup setup;
    // Holds the endings a case accepts. Each row lists just one, so a timed game that ends early
    // fails as surely as an untimed one that never ends.
    std::vector<SimulationResult::End> allowed;
  };
  const std::vector<Case> cases = {
      {"four computer players, elimination", GameSetup(3, {kAI, kAI, kAI, kAI}),
       {SimulationResult::End::kEnded}},
      {"two computer players, elimination", GameSetup(5, {kAI, kAI}), {SimulationResult::End::kEnded}},
      {"computer and random players", GameSetup(7, {kAI, kRandom, kAI, kRandom}),
       {SimulationResult::End::kEnded}},
      {"a timed game that runs out", GameSetup(11, {kAI, kAI, kAI}, 120000),
       {SimulationResult::End::kTimeout}},
      {"a timed game long enough to end", GameSetup(13, {kAI, kAI}, 3600000),
       {SimulationResult::End::kEnded}},
  };
  for (const Case& c : cases) {
    const SimulationResult result = RunSimulatedGame(c.setup);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), result.end), c.allowed.end())
        << c.why << ": " << EndName(result.end);
    EXPECT_EQ(result.invariant_failures, 0)
        << c.why << ": " << (result.failure_lines.empty() ? "" : result.failure_lines.front());
    EXPECT_GT(result.turns, 2) << c.why;
    // A failed ASSERT leaves the whole test, so the cases after it are not played; the EXPECT
    // checks above let the loop go on.
    ASSERT_EQ(result.worth.size(), c.setup.seats.size()) << c.why;
    ASSERT_GE(result.winner, 0) << c.why;
    if (result.end == SimulationResult::End::kTimeout) {
      // A timeout counts only once the timer is used up: the 120000 ms case must report at least
      // 120000 ms of game time.
      EXPECT_GE(result.game_time_ms, c.setup.timer_ms) << c.why;
    }
  }
}

TEST(WholeGameTest, RandomAndComputerPlayersReachEveryStateAndCard) {
  std::set<std::string> states;
  std::set<int> cards;
  // Seeds 11 to 22 give twelve games whose states and cards are pooled, because no single game has
  // to reach them all.
  for (uint32_t seed = 11; seed <= 22; ++seed) {
    const SimulationResult result =
        RunSimulatedGame(GameSetup(seed, {kRandom, kRandom, kRandom, kAI}));
    EXPECT_EQ(result.invariant_failures, 0)
        << seed << ": " << (result.failure_lines.empty() ? "" : result.failure_lines.front());
    // Only a hang is ruled out here; a game stopped by the turn cap still adds what it reached.
    EXPECT_NE(result.end, SimulationResult::End::kHung) << seed;
    states.insert(result.states.begin(), result.states.end());
    cards.insert(result.cards.begin(), result.cards.end());
  }
  std::vector<std::string> missing;
  HeadlessController names;
  for (int number = 0; number < kGameStateCount; ++number) {
    // The state is built just to ask its name, which is the key the results use. The test owns it
    // and deletes it in the same pass.
    State* state = CreateRuleState(number, &names, nullptr);
    // Names are collected instead of failing one by one, so the comparison below prints every
    // state that was not reached.
    if (!states.count(state->GetName())) missing.push_back(state->GetName());
    delete state;
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  // The set drops cards drawn more than once, so its size is the number of different cards seen in
  // the twelve games.
  EXPECT_EQ(cards.size(), static_cast<size_t>(kChanceCardCount));
}

TEST(WholeGameTest, SameSeedSameGameAnotherSeedAnotherGame) {
  const SimulationResult first = RunSimulatedGame(GameSetup(21, {kAI, kRandom, kAI}));
  const SimulationResult again = RunSimulatedGame(GameSetup(21, {kAI, kRandom, kAI}));
  const SimulationResult other = RunSimulatedGame(GameSetup(22, {kAI, kRandom, kAI}));
  EXPECT_EQ(first.history, again.history);
  EXPECT_EQ(first.worth, again.worth);
  EXPECT_EQ(first.turns, again.turns);
  EXPECT_EQ(first.game_time_ms, again.game_time_ms);
  // Only the histories are compared for the other seed, since two different games could still
  // share a turn count or a final worth.
  EXPECT_NE(first.history, other.history);
}

TEST(WholeGameTest, TurnCapStopsAGame) {
  SimulationSetup setup = GameSetup(3, {kAI, kAI, kAI, kAI});
  // The same seed and seats must reach a normal end under the 2000-turn cap in the first table
  // above, so here the cap of 10 is what stops play.
  setup.max_turns = 10;
  const SimulationResult result = RunSimulatedGame(setup);
  EXPECT_EQ(result.end, SimulationResult::End::kTurnCap);
  EXPECT_EQ(result.turns, 10);
}

TEST(WholeGameTest, ComputerPlayersWaitInGameTime) {
  // Every action of a computer player's turn waits a second of game time:
  // a game of computer players takes far more game time per turn than one
  // of random players, who answer at once.
  SimulationSetup computers = GameSetup(9, {kAI, kAI});
  computers.max_turns = 30;
  SimulationSetup randoms = GameSetup(9, {kRandom, kRandom});
  randoms.max_turns = 30;
  const SimulationResult slow = RunSimulatedGame(computers);
  const SimulationResult fast = RunSimulatedGame(randoms);
  // The floor is one wait of 1000 ms for each of the 30 turns allowed, 30000 ms in all.
  EXPECT_GE(slow.game_time_ms, 30u * 1000u);
  // Doubling the fast time asks for a gap of more than two to one, so a small difference between
  // the games is not enough to pass.
  EXPECT_LT(fast.game_time_ms * 2, slow.game_time_ms);
}

}  // namespace
