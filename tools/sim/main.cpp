// kestrane-sim [--seed N] [--games K] [--players 2..4] [--timed L | --elimination]
//              [--max-turns T] [--policies ai,ai,random,ai] [--log]
//
// Plays K games (seeds N, N+1, ...) between computer players ("ai") and
// players that pick a random legal answer to every question ("random"),
// and prints one line per game:
//   game seed=S mode=M players=P turns=T winner=W worth=A,B,C,D end=E
// (end: ended, timeout, turncap or hung; the winner is the last player left,
// or the richest active player when several are left), then one summary:
//   games=K ended=E timeout=O turncap=C hung=H invariant_failures=F
// --log prints each game's recorded commands before its line. The output is
// the same for the same arguments; timings and broken-rule details go to
// standard error. The exit status is 1 when a game hung or a rule was
// broken after a turn, 2 for bad arguments.
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/simulated_game.h"

namespace {

constexpr int kDefaultMaxTurns = 1000;

void Usage() {
  std::cerr << "usage: kestrane-sim [--seed N] [--games K] [--players 2..4]\n"
               "                    [--timed L | --elimination] [--max-turns T]\n"
               "                    [--policies ai,ai,random,ai] [--log]\n"
               "  --seed N       seed of the first game (default 1); game i uses N + i\n"
               "  --games K      games to play (default 1)\n"
               "  --players P    players per game, 2 to 4 (default 4, or the policy count)\n"
               "  --timed L      timed games of L x 30 minutes of game time\n"
               "  --elimination  play until one player is left (the default)\n"
               "  --max-turns T  stop a game after T turns, 0 for no cap (default 1000)\n"
               "  --policies L   one of ai or random per player (default all ai)\n"
               "  --log          print each game's recorded commands\n";
}

std::optional<long long> ParseNumber(const std::string& text, long long min, long long max) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::vector<SeatKind>> ParsePolicies(const std::string& text) {
  std::vector<SeatKind> seats;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (item == "ai") {
      seats.push_back(SeatKind::kComputer);
    } else if (item == "random") {
      seats.push_back(SeatKind::kRandom);
    } else {
      return std::nullopt;
    }
  }
  if (seats.size() < 2 || seats.size() > 4) return std::nullopt;
  return seats;
}

}  // namespace

int main(int argc, char** argv) {
  long long seed = 1;
  long long games = 1;
  std::optional<long long> players;
  long long game_length = 0;
  long long max_turns = kDefaultMaxTurns;
  std::optional<std::vector<SeatKind>> policies;
  bool log = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    std::optional<long long> number;
    if (arg == "--log") {
      log = true;
    } else if (arg == "--elimination") {
      game_length = 0;
    } else if (arg == "--seed" && has_value && (number = ParseNumber(argv[++i], 0, UINT32_MAX))) {
      seed = *number;
    } else if (arg == "--games" && has_value && (number = ParseNumber(argv[++i], 1, 1000000))) {
      games = *number;
    } else if (arg == "--players" && has_value && (number = ParseNumber(argv[++i], 2, 4))) {
      players = *number;
    } else if (arg == "--timed" && has_value && (number = ParseNumber(argv[++i], 1, 1000))) {
      game_length = *number;
    } else if (arg == "--max-turns" && has_value &&
               (number = ParseNumber(argv[++i], 0, 100000000))) {
      max_turns = *number;
    } else if (arg == "--policies" && has_value && (policies = ParsePolicies(argv[++i]))) {
    } else {
      std::cerr << "kestrane-sim: bad argument \"" << arg << "\"\n";
      Usage();
      return 2;
    }
  }
  if (!policies) policies = std::vector<SeatKind>(players.value_or(4), SeatKind::kComputer);
  if (players && static_cast<long long>(policies->size()) != *players) {
    std::cerr << "kestrane-sim: --policies names " << policies->size() << " players, --players "
              << *players << "\n";
    return 2;
  }

  int ended = 0, timeout = 0, turncap = 0, hung = 0, failures = 0;
  double cpu_seconds = 0.0;
  uint64_t game_ms = 0;
  for (long long g = 0; g < games; ++g) {
    SimulationSetup setup;
    setup.seed = static_cast<uint32_t>(seed + g);
    setup.game_length = static_cast<int>(game_length);
    setup.max_turns = static_cast<int>(max_turns);
    setup.seats = *policies;
    setup.keep_history = log;
    const auto start = std::chrono::steady_clock::now();
    const SimulationResult result = RunSimulatedGame(setup);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    cpu_seconds += spent.count();
    game_ms += result.game_time_ms;

    for (const std::string& line : result.history) std::cout << "log " << line << "\n";
    std::cout << "game seed=" << setup.seed << " mode=" << (game_length > 0 ? "timed" : "elimination")
              << " players=" << setup.seats.size() << " turns=" << result.turns
              << " winner=" << result.winner << " worth=";
    for (std::size_t i = 0; i < result.worth.size(); ++i) {
      std::cout << (i ? "," : "") << result.worth[i];
    }
    std::cout << " end=" << EndName(result.end) << "\n";
    for (const std::string& line : result.failure_lines) {
      std::cerr << "seed " << setup.seed << ": " << line << "\n";
    }
    std::cerr << "seed " << setup.seed << ": " << result.frames << " frames, "
              << result.game_time_ms / 1000 << " s of game time in " << spent.count() << " s\n";

    switch (result.end) {
      case SimulationResult::End::kEnded: ++ended; break;
      case SimulationResult::End::kTimeout: ++timeout; break;
      case SimulationResult::End::kTurnCap: ++turncap; break;
      case SimulationResult::End::kHung: ++hung; break;
    }
    failures += result.invariant_failures;
  }
  std::cout << "games=" << games << " ended=" << ended << " timeout=" << timeout
            << " turncap=" << turncap << " hung=" << hung << " invariant_failures=" << failures
            << "\n";
  if (cpu_seconds > 0) {
    std::cerr << "game time / wall time: " << (static_cast<double>(game_ms) / 1000.0) / cpu_seconds
              << "\n";
  }
  return hung > 0 || failures > 0 ? 1 : 0;
}
