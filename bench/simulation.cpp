// Whole games without a screen: how fast the game time of four computer
// players runs against the CPU, and how strong the computer players are.
//
// Sections: [Helpers] [Speed] [Strength against random players]
// [Strategies against the default profile]
//
// Strength runs a fixed set of seeded games per benchmark (one iteration)
// and reports the computer player's win rate with its 95% (Wilson) interval;
// the seat of the player under test rotates through the four seats.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/ai/simulated_game.h"

namespace {

// [Helpers]

constexpr int kStrengthGames = 200;
constexpr int kMaxTurns = 1000;

void Report(benchmark::State& state, int wins, int games, int hung, int failures) {
  const WinShare interval = WilsonWinShare(wins, games);
  state.counters["win_rate"] = interval.share;
  state.counters["win_rate_low95"] = interval.low;
  state.counters["win_rate_high95"] = interval.high;
  state.counters["games"] = games;
  state.counters["hung"] = hung;
  state.counters["invariant_failures"] = failures;
}

// [Speed]

// Game time of four computer players per second of CPU: the waits of the
// computer phases (a second per action, the auctions' countdown, the deals'
// think time) all run in game time, so this is how much faster than real
// time a headless game of computer players is played.
void BM_GameTimePerCpuSecond(benchmark::State& state) {
  uint32_t seed = 1;
  double game_seconds = 0;
  int64_t turns = 0;
  for (auto _ : state) {
    SimulationSetup setup;
    setup.seed = seed++;
    setup.seats.assign(4, SeatKind::kComputer);
    setup.max_turns = kMaxTurns;
    const SimulationResult result = RunSimulatedGame(setup);
    game_seconds += result.game_time_ms / 1000.0;
    turns += result.turns;
    benchmark::DoNotOptimize(result.winner);
  }
  state.counters["game_time_x_realtime"] =
      benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["turns_per_s"] = benchmark::Counter(static_cast<double>(turns),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTimePerCpuSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// [Strength against random players]

void BM_WinRateAgainstThreeRandomPlayers(benchmark::State& state) {
  int wins = 0, games = 0, hung = 0, failures = 0;
  for (auto _ : state) {
    for (int g = 0; g < kStrengthGames; ++g) {
      const int seat = g % 4;
      SimulationSetup setup;
      setup.seed = 1000 + static_cast<uint32_t>(g);
      setup.seats.assign(4, SeatKind::kRandom);
      setup.seats[seat] = SeatKind::kComputer;
      setup.max_turns = kMaxTurns;
      const SimulationResult result = RunSimulatedGame(setup);
      ++games;
      if (result.winner == seat) ++wins;
      if (result.end == SimulationResult::End::kHung) ++hung;
      failures += result.invariant_failures;
    }
  }
  Report(state, wins, games, hung, failures);
}
BENCHMARK(BM_WinRateAgainstThreeRandomPlayers)->Unit(benchmark::kMillisecond)->Iterations(1);

// [Strategies against the default profile]

// One computer player with one strategy set (arg 0: 0 risk, 1 planning
// permission, 2 bargainer, 3 expansion; arg 1: its value) against three
// computer players of the all-default profile. Even strength wins a quarter.
void BM_StrategyAgainstDefaultProfile(benchmark::State& state) {
  const int strategy = static_cast<int>(state.range(0));
  const int value = static_cast<int>(state.range(1));
  SeatCharacter character;
  int* fields[] = {&character.risk, &character.planning_permission, &character.bargainer,
                   &character.expansion};
  *fields[strategy] = value;
  int wins = 0, games = 0, hung = 0, failures = 0;
  for (auto _ : state) {
    for (int g = 0; g < kStrengthGames; ++g) {
      const int seat = g % 4;
      SimulationSetup setup;
      setup.seed = 2000 + static_cast<uint32_t>(g);
      setup.seats.assign(4, SeatKind::kComputer);
      setup.characters.assign(4, SeatCharacter{});
      setup.characters[seat] = character;
      setup.max_turns = kMaxTurns;
      const SimulationResult result = RunSimulatedGame(setup);
      ++games;
      if (result.winner == seat) ++wins;
      if (result.end == SimulationResult::End::kHung) ++hung;
      failures += result.invariant_failures;
    }
  }
  Report(state, wins, games, hung, failures);
}
BENCHMARK(BM_StrategyAgainstDefaultProfile)
    ->ArgNames({"strategy", "value"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
