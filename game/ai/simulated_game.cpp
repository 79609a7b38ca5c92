/*
 * Sets up a game from a SimulationSetup, plays it frame by frame without a screen and sums it up
 * in a SimulationResult. MakeSimulatedGame builds the model, and RunSimulatedGame hands it to a
 * SimulationController and steps that until the game stops, reaches its turn cap or counts as
 * hung. The controller writes into the same result object while the game runs, and the loop reads
 * its turn count to notice progress. The two win share functions stand apart and turn finished
 * games into 95% intervals.
 */
#include "game/ai/simulated_game.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/ai/ai.h"
#include "game/ai/ai_parameters.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/random_choice_policy.h"
#include "game/rules/card.h"
#include "game/rules/draw_chance_command.h"
#include "game/rules/game_invariants.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"
#include "game/rules/money_ledger.h"
#include "game/rules/player.h"
#include "game/rules/state.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr uint32_t kTimedStepMs = 1800000;
constexpr std::size_t kMaxFailureLines = 20;

// The headless controller, keeping the books across every command and
// watching the end of every turn: the rules ask for the switch to the next
// player only once a turn is over, so that is where the game must be whole
// and every debt settled (later in the same frame the next turn may already
// have moved money).
class SimulationController : public HeadlessController {
 public:
  // Keeps a reference to the result, which therefore has to outlive the controller.
  SimulationController(ChoicePolicy* policy, SimulationResult& result)
      : HeadlessController(policy), result_(result) {}

  SwitchNextPlayerCommand* PostSwitchNextPlayerCommand() override {
    // Counted before the check, so a failure found here carries the number of the turn just ended,
    // starting from 1.
    ++result_.turns;
    if (GameModel* model = GetModel()) Count(CheckTurnEndInvariants(*model));
    return HeadlessController::PostSwitchNextPlayerCommand();
  }
  State* CreateState(int number) override {
    State* state = HeadlessController::CreateState(number);
    if (state != nullptr) result_.states.insert(state->GetName());
    return state;
  }

 protected:
  // Before and After bracket the same step of the same command, which lets the ledger set the
  // model after the step against the one before it.
  void OnCommandStepping(Command* command) override {
    if (GameModel* model = GetModel()) ledger_.Before(*model, *command);
  }
  void OnCommandStepped(Command* command) override {
    if (GameModel* model = GetModel()) Count(ledger_.After(*model, *command));
    if (const auto* draw = dynamic_cast<const DrawChanceCommand*>(command)) {
      // A draw command can be stepped without holding a card, hence the null test. The set keeps
      // each id once, however often the command is stepped.
      if (draw->GetCard() != nullptr) result_.cards.insert(draw->GetCard()->GetId());
    }
  }

 private:
  void Count(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ++result_.invariant_failures;
      // Every broken rule is counted, but the text of only the first 20 is kept, so a game that
      // fails at each step does not pile up lines.
      if (result_.failure_lines.size() < kMaxFailureLines) {
        result_.failure_lines.push_back("turn " + std::to_string(result_.turns) + ": " + line);
      }
    }
  }

  SimulationResult& result_;
  MoneyLedger ledger_;
};

}  // namespace

std::unique_ptr<GameModel> MakeSimulatedGame(const SimulationSetup& setup) {
  InstallComputerPlayers();
  auto model = std::make_unique<GameModel>(setup.seed);
  for (std::size_t i = 0; i < setup.seats.size(); ++i) {
    Player* player = model->AddPlayer();
    if (player == nullptr) break;
    std::string name = "P";  // appended, not "P" + ...: GCC 12 warns falsely on that
    name += std::to_string(i);
    player->GetData()->set_name(name);
    // A random seat gets a name and no AI, which is what makes it count as human and brings its
    // questions to the random policy.
    if (setup.seats[i] != SeatKind::kComputer) continue;
    player->CreateAI();
    AI* ai = ComputerPlayerOf(player);
    const SeatCharacter character =
        i < setup.characters.size() ? setup.characters[i] : SeatCharacter{};
    ai->data()->mutable_characterism()->set_personality_flags(character.traits);
    ai->SetStrategies(character.risk, character.planning_permission, character.bargainer,
                      character.expansion);
  }
  // timer_ms wins when both are set; a game_length of 2 alone gives 3,600,000 ms. With neither,
  // the model keeps the mode it was created with.
  if (setup.timer_ms > 0 || setup.game_length > 0) {
    model->SetGameMode(GameModelData::GAMEMODE_TIMED);
    model->SetTimedModeTimer(setup.timer_ms > 0
                                 ? setup.timer_ms
                                 : static_cast<uint32_t>(setup.game_length) * kTimedStepMs);
  }
  model->SetAIParameters(setup.parameters != nullptr ? setup.parameters : &ShippedAIParameters());
  // The values of single seats go in after those of the whole model. Entries that are null, or
  // belong to a seat without a player or an AI, are passed over.
  for (std::size_t i = 0; i < setup.seat_parameters.size(); ++i) {
    Player* player = model->GetPlayer(static_cast<int>(i));
    if (player != nullptr && player->GetAI() != nullptr && setup.seat_parameters[i] != nullptr) {
      player->GetAI()->SetParameters(setup.seat_parameters[i]);
    }
  }
  return model;
}

namespace {

int Leader(const GameModel& model) {
  int leader = -1;
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    if (!player->IsActive()) continue;
    // The strict comparison keeps the earlier seat on a tie: worths of 500, 700 and 700 give seat
    // 1. With no active player the result stays -1.
    if (leader < 0 || player->GetWorth() > model.GetPlayer(leader)->GetWorth()) leader = i;
  }
  return leader;
}

constexpr double kZ95 = 1.959964;

WinShare Clamped(double share, double low, double high) {
  return {share, std::max(low, 0.0), std::min(high, 1.0)};
}

}  // namespace

// Unlike a plain interval around p, this one does not shrink to a point at the extremes: 0 wins in
// 10 games gives about 0 to 0.28, and 5 in 10 about 0.24 to 0.76. No games at all gives zeros.
WinShare WilsonWinShare(long long wins, long long games) {
  if (games <= 0) return {};
  const double n = static_cast<double>(games);
  const double p = static_cast<double>(wins) / n;
  const double z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
  const double half = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
  return Clamped(p, centre - half, centre + half);
}

WinShare SeedWinShare(const std::vector<double>& seed_shares) {
  if (seed_shares.empty()) return {};
  const double n = static_cast<double>(seed_shares.size());
  double sum = 0.0;
  for (double s : seed_shares) sum += s;
  const double mean = sum / n;
  // One seed says nothing about the spread, and n - 1 would be a zero divisor below, so the
  // interval is the mean itself.
  if (seed_shares.size() < 2) return {mean, mean, mean};
  double squares = 0.0;
  for (double s : seed_shares) squares += (s - mean) * (s - mean);
  // The standard error of the mean from the sample variance: shares of 0.25 and 0.75 have squares
  // of 0.125, an error of 0.25 and an interval of about 0.01 to 0.99.
  const double half = kZ95 * std::sqrt(squares / (n - 1.0) / n);
  return Clamped(mean, mean - half, mean + half);
}

const char* EndName(SimulationResult::End end) {
  switch (end) {
    case SimulationResult::End::kEnded:
      return "ended";
    case SimulationResult::End::kTimeout:
      return "timeout";
    case SimulationResult::End::kTurnCap:
      return "turncap";
    case SimulationResult::End::kHung:
      return "hung";
  }
  return "hung";
}

SimulationResult RunSimulatedGame(const SimulationSetup& setup) {
  SimulationResult result;
  // The random seats draw from their own generator, seeded from the game's
  // seed so that the same seed plays the same game.
  RandomChoicePolicy random(setup.seed * 2654435761u + 12345u);
  random.SetQuestionObserver(setup.on_random_question);
  // The same object serves twice, as the policy for the random seats' questions and as their seat
  // in auctions and deals. It is declared before its users, so it is destroyed after them.
  ComputerChoicePolicy policy(&random, &random);
  SimulationController controller(&policy, result);
  controller.SetReplayedClock(setup.replayed_clock);
  controller.SetModel(MakeSimulatedGame(setup), false);
  controller.Start();
  GameModel* model = controller.GetModel();
  // A game that does not start returns the default result: kHung, no winner and no frames.
  if (model == nullptr || controller.GetRunState() != kRunRunning) return result;

  std::size_t seen = 0;
  int idle_frames = 0;
  int turn_frames = 0;
  int turns_seen = 0;
  bool capped = false;
  bool hung = false;
  while (true) {
    const int state = controller.StepFrame();
    ++result.frames;
    const std::vector<std::string>& history = controller.GetHistory();
    // A history that has not grown since the last frame marks an idle frame; any new entry starts
    // the count again.
    if (history.size() == seen) {
      if (++idle_frames >= setup.max_idle_frames) {
        hung = true;
        break;
      }
    } else {
      idle_frames = 0;
    }
    if (result.turns != turns_seen) {
      turns_seen = result.turns;
      // The controller raises result.turns inside StepFrame, so a changed number means a new turn
      // with a fresh frame allowance.
      turn_frames = 0;
    } else if (++turn_frames >= setup.max_turn_frames) {
      hung = true;
      break;
    }
    if (setup.keep_history) {
      // Only the entries past seen are new. The clock is cut at the same index to keep both lists
      // paired, and seen may move on only after both copies.
      result.history.insert(result.history.end(), history.begin() + seen, history.end());
      const std::vector<uint32_t>& clock = controller.GetHistoryClock();
      result.history_clock.insert(result.history_clock.end(), clock.begin() + seen, clock.end());
    }
    seen = history.size();
    if (setup.max_turns > 0 && result.turns >= setup.max_turns) capped = true;
    if (state == kRunStopped || capped) break;
  }

  int active = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    // Worth is stored for every seat, active or not, so the index in the list is the seat number.
    result.worth.push_back(model->GetPlayer(i)->GetWorth());
    if (model->GetPlayer(i)->IsActive()) ++active;
  }
  result.winner = Leader(*model);
  result.game_time_ms = model->GetData()->game_timer();
  model->SettlePlayTime();
  if (setup.keep_final_model) result.final_model = model->GetData()->SerializeAsString();
  // The order decides when several reasons hold: hung comes first, then the turn cap. A timed game
  // counts as a timeout only if more than one player is left when the timer stands at 0; with a
  // single survivor it has ended.
  if (hung) {
    result.end = SimulationResult::End::kHung;
  } else if (capped) {
    result.end = SimulationResult::End::kTurnCap;
  } else if (model->GetGameMode() == GameModelData::GAMEMODE_TIMED && active > 1 &&
             model->GetTimedModeTimer() == 0) {
    result.end = SimulationResult::End::kTimeout;
  } else {
    result.end = SimulationResult::End::kEnded;
  }
  return result;
}
