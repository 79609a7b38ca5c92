// kestrane-sim [--seed N] [--games K] [--players 2..4] [--timed L | --elimination]
//              [--max-turns T] [--policies ai,ai,random,ai] [--log]
//              [--traits T,..] [--risk R,..] [--planning P,..] [--bargainer B,..]
//              [--expansion E,..] [--parameters FILE [--seat S]] [--paired]
//
// Plays K games (seeds N, N+1, ...) between computer players ("ai") and
// players that pick a random legal answer to every question ("random"),
// and prints one line per game:
//   game seed=S mode=M players=P turns=T winner=W worth=A,B,C,D end=E
// (end: ended, timeout, turncap or hung; the winner is the last player left,
// or the richest active player when several are left), then one summary:
//   games=K ended=E timeout=O turncap=C hung=H invariant_failures=F
// --log prints each game's recorded commands before its line.
//
// --traits, --risk, --planning, --bargainer and --expansion set the
// computer players' characters (seat_characters.h), one entry per player
// or one for all; without them every computer player has no traits and the
// first strategy of each kind.
//
// --parameters gives one computer seat (--seat, counted from 1; default 1)
// the tuning values of a script file in the format of
// assets/scripts/aiparameters.lua; the other seats keep the shipped values.
// Each game line then names the candidate's seat (candidate=S), and the
// summary is followed by the candidate's record:
//   candidate wins=W games=G share=X interval=[L,H]
// --paired plays every seed once with the candidate at each seat in turn
// (all seats must be computer players), so that the luck of a seed falls on
// every seat alike; the characters turn with it, so that the candidate
// always plays the first entry's character and the others keep their order
// after it. Identical values replay identical games: without --parameters
// (or with the shipped values) and with one character for all, every seed
// is won once in P rotations, a share of exactly 1/P (0.25 for four
// players) with no width, which says nothing about noise. With characters
// that differ, the first character's share with the shipped values is the
// mark a candidate for that character has to beat. The interval is the 95%
// interval of the share: over the seeds' shares in paired mode (the
// rotations of one seed are not independent games), a Wilson interval
// otherwise.
//
// The output is the same for the same arguments; timings and broken-rule
// details go to standard error. The exit status is 1 when a game hung or a
// rule was broken, 2 for bad arguments or an unreadable parameter file.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/ai/ai_parameters.h"
#include "game/ai/ai_parameters_file.h"
#include "game/ai/simulated_game.h"
#include "tools/sim/seat_characters.h"

namespace {

constexpr int kDefaultMaxTurns = 1000;

void Usage(std::ostream& out) {
  out << "usage: kestrane-sim [--seed N] [--games K] [--players 2..4]\n"
         "                    [--timed L | --elimination] [--max-turns T]\n"
         "                    [--policies ai,ai,random,ai] [--log]\n"
         "                    [--traits T,..] [--risk R,..] [--planning P,..]\n"
         "                    [--bargainer B,..] [--expansion E,..]\n"
         "                    [--parameters FILE [--seat S]] [--paired]\n"
         "  --seed N       seed of the first game (default 1); game i uses N + i\n"
         "  --games K      games to play (default 1); with --paired, seeds to play\n"
         "  --players P    players per game, 2 to 4 (default 4, or the policy count)\n"
         "  --timed L      timed games of L x 30 minutes of game time\n"
         "  --elimination  play until one player is left (the default)\n"
         "  --max-turns T  stop a game after T turns, 0 for no cap (default 1000)\n"
         "  --policies L   one of ai or random per player (default all ai)\n"
         "  --log          print each game's recorded commands\n"
         "  --parameters F the tuning values of one seat, a script file in the\n"
         "                 format of assets/scripts/aiparameters.lua\n"
         "  --seat S       the seat that plays them, 1 to P (default 1)\n"
         "  --paired       every seed with the candidate at each seat in turn\n"
         "                 (identical values replay identical games: a share of\n"
         "                 exactly 1/P when every player has the same character)\n"
      << CharacterOptionsUsage();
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

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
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
  std::optional<std::string> parameters_file;
  std::optional<long long> seat;
  bool paired = false;
  std::map<std::string, std::string> character_options;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    std::optional<long long> number;
    if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "--paired") {
      paired = true;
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
    } else if (IsCharacterOption(arg) && has_value) {
      character_options[arg] = argv[++i];
    } else if (arg == "--parameters" && has_value) {
      parameters_file = argv[++i];
    } else if (arg == "--seat" && has_value && (number = ParseNumber(argv[++i], 1, 4))) {
      seat = *number;
    } else {
      std::cerr << "kestrane-sim: bad argument \"" << arg << "\"\n";
      Usage(std::cerr);
      return 2;
    }
  }
  if (!policies) policies = std::vector<SeatKind>(players.value_or(4), SeatKind::kComputer);
  const int seat_count = static_cast<int>(policies->size());
  if (players && seat_count != *players) {
    std::cerr << "kestrane-sim: --policies names " << seat_count << " players, --players "
              << *players << "\n";
    return 2;
  }
  const bool has_candidate = parameters_file || seat || paired;
  if (seat && (paired || !parameters_file)) {
    std::cerr << "kestrane-sim: --seat goes with --parameters and without --paired\n";
    return 2;
  }
  const int fixed_seat = static_cast<int>(seat.value_or(1)) - 1;
  for (int s = 0; s < seat_count && has_candidate; ++s) {
    if ((paired || s == fixed_seat) && (*policies)[s] != SeatKind::kComputer) {
      std::cerr << "kestrane-sim: the candidate's seat " << s + 1 << " is no computer player\n";
      return 2;
    }
  }
  if (fixed_seat >= seat_count) {
    std::cerr << "kestrane-sim: --seat " << fixed_seat + 1 << " with " << seat_count
              << " players\n";
    return 2;
  }
  std::vector<SeatCharacter> characters;
  std::string character_error;
  if (!ParseSeatCharacters(character_options, seat_count, &characters, &character_error)) {
    std::cerr << "kestrane-sim: " << character_error << "\n";
    return 2;
  }
  AIParameters candidate = ShippedAIParameters();
  if (parameters_file) {
    std::string error;
    if (!ReadAIParametersFile(*parameters_file, &candidate, &error)) {
      std::cerr << "kestrane-sim: " << error << "\n";
      return 2;
    }
  }

  int ended = 0, timeout = 0, turncap = 0, hung = 0, failures = 0;
  long long played = 0;
  double cpu_seconds = 0.0;
  uint64_t game_ms = 0;
  long long candidate_wins = 0;
  std::vector<double> seed_shares;
  const int rotations = paired ? seat_count : 1;
  for (long long g = 0; g < games; ++g) {
    long long seed_wins = 0;
    for (int r = 0; r < rotations; ++r) {
      SimulationSetup setup;
      setup.seed = static_cast<uint32_t>(seed + g);
      setup.game_length = static_cast<int>(game_length);
      setup.max_turns = static_cast<int>(max_turns);
      setup.seats = *policies;
      setup.keep_history = log;
      const int candidate_seat = paired ? r : fixed_seat;
      for (int s = 0; s < seat_count; ++s) {
        setup.characters.push_back(
            characters[static_cast<std::size_t>((s - r + seat_count) % seat_count)]);
      }
      if (has_candidate) {
        setup.seat_parameters.assign(setup.seats.size(), nullptr);
        setup.seat_parameters[candidate_seat] = &candidate;
      }
      const auto start = std::chrono::steady_clock::now();
      const SimulationResult result = RunSimulatedGame(setup);
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      cpu_seconds += spent.count();
      game_ms += result.game_time_ms;
      ++played;

      for (const std::string& line : result.history) std::cout << "log " << line << "\n";
      std::cout << "game seed=" << setup.seed
                << " mode=" << (game_length > 0 ? "timed" : "elimination")
                << " players=" << setup.seats.size() << " turns=" << result.turns
                << " winner=" << result.winner << " worth=";
      for (std::size_t i = 0; i < result.worth.size(); ++i) {
        std::cout << (i ? "," : "") << result.worth[i];
      }
      std::cout << " end=" << EndName(result.end);
      if (has_candidate) std::cout << " candidate=" << candidate_seat;
      std::cout << "\n";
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
      if (result.winner == candidate_seat) ++seed_wins;
    }
    candidate_wins += seed_wins;
    seed_shares.push_back(static_cast<double>(seed_wins) / rotations);
  }
  std::cout << "games=" << played << " ended=" << ended << " timeout=" << timeout
            << " turncap=" << turncap << " hung=" << hung << " invariant_failures=" << failures
            << "\n";
  if (has_candidate) {
    const WinShare won =
        paired ? SeedWinShare(seed_shares) : WilsonWinShare(candidate_wins, played);
    std::cout << "candidate wins=" << candidate_wins << " games=" << played
              << " share=" << Fixed(won.share) << " interval=[" << Fixed(won.low) << ","
              << Fixed(won.high) << "]\n";
  }
  if (cpu_seconds > 0) {
    std::cerr << "game time / wall time: " << (static_cast<double>(game_ms) / 1000.0) / cpu_seconds
              << "\n";
  }
  return hung > 0 || failures > 0 ? 1 : 0;
}
