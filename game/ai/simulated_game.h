#pragma once
// One whole game played without a screen by computer players and random
// players, for the simulator, the whole-game tests and the benchmarks. The
// game runs in the headless controller's 16 ms frames with the computer
// players' waits, has its books kept across every command (MoneyLedger) and
// is checked for consistency after every turn, and stops at its end, at a
// turn cap, or when nothing has happened for too long.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct AIParameters;
class GameCommand;
class GameModel;

enum class SeatKind { kComputer, kRandom };

// A computer player's character: trait bits and the four strategies.
struct SeatCharacter {
  uint32_t traits = 0;
  int risk = 0;
  int planning_permission = 0;
  int bargainer = 0;
  int expansion = 0;
};

struct SimulationSetup {
  uint32_t seed = 1;
  // 0: elimination; L > 0: a timed game of L x 1,800,000 game milliseconds.
  int game_length = 0;
  // When not 0, a timed game of exactly this many game milliseconds instead
  // (tests, which cannot wait for half an hour of game time).
  uint32_t timer_ms = 0;
  // Turns after which the game is stopped; 0 for none.
  int max_turns = 0;
  // One entry per player (1 to 4).
  std::vector<SeatKind> seats = {SeatKind::kComputer, SeatKind::kComputer};
  // Characters of the computer seats by seat; missing entries are defaults.
  std::vector<SeatCharacter> characters;
  // The tuning values; the shipped ones when null.
  const AIParameters* parameters = nullptr;
  // Other tuning values for some computer seats (by seat; null entries and
  // missing ones use the values above), to play one tuning against another.
  std::vector<const AIParameters*> seat_parameters;
  // Frames in which nothing is recorded before the game counts as hung.
  int max_idle_frames = 30000;
  // Frames one turn may take before the game counts as hung: a turn that
  // keeps recording commands without ever ending is as stuck as a silent one.
  int max_turn_frames = 100000;
  // Keep the recorded commands of the game (the game log).
  bool keep_history = false;
  // Keep the game's record as it ends (GameModelData, serialised).
  bool keep_final_model = false;
  // The game time at which another run of this game (on the screen, whose
  // presenters make it longer) posted each command of its history: when
  // given, the rules read it in place of the simulator's own clock, each
  // command the time of its own entry, so that the outcomes whose odds
  // depend on game time fall as they fell there.
  std::vector<uint32_t> replayed_clock;
  // Told of each question a random seat answers, before its answer
  // (RandomChoicePolicy::SetQuestionObserver).
  std::function<void(const GameCommand&)> on_random_question;
};

struct SimulationResult {
  enum class End { kEnded, kTimeout, kTurnCap, kHung };

  End end = End::kHung;
  int turns = 0;
  // The last player left; when several are left, the richest of them (the
  // lowest seat among equals).
  int winner = -1;
  std::vector<int> worth;
  // Broken rules: of the ledger across a command, and of the game after a
  // turn.
  int invariant_failures = 0;
  // The first broken rules found, with the turn in which they were seen.
  std::vector<std::string> failure_lines;
  uint64_t game_time_ms = 0;
  uint64_t frames = 0;
  std::vector<std::string> history;
  // The game time at which each entry of the history was posted (kept with
  // the history).
  std::vector<uint32_t> history_clock;
  // The serialised GameModelData at the end, when asked for.
  std::string final_model;
  // What the game went through: the names of the game states entered and
  // the ids of the chance cards drawn.
  std::set<std::string> states;
  std::set<int> cards;
};

const char* EndName(SimulationResult::End end);

// A share of games won, with its 95% interval (clamped to 0..1).
struct WinShare {
  double share = 0.0;
  double low = 0.0;
  double high = 0.0;
};
// The Wilson score interval of wins out of independent games.
WinShare WilsonWinShare(long long wins, long long games);
// The interval over the seeds' own shares, for seeds each played once with
// the player under test at every seat: the games of one seed share its luck
// and are no independent games.
WinShare SeedWinShare(const std::vector<double>& seed_shares);

// The new game RunSimulatedGame plays: the seats named "P0" to "P3", the
// computer seats with their characters and tuning values, the game mode.
std::unique_ptr<GameModel> MakeSimulatedGame(const SimulationSetup& setup);

SimulationResult RunSimulatedGame(const SimulationSetup& setup);
