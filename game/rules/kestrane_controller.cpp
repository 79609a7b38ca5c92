#include "game/rules/kestrane_controller.h"

#include <algorithm>
#include <cstdint>

#include "game/rules/command.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_factory.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/player.h"
#include "game/rules/state.h"
#include "game/rules/turn_flow_states.h"
#include "gen_src/GameModelData.pb.h"

KestraneController::KestraneController() = default;

KestraneController::~KestraneController() { TearDown(); }

void KestraneController::DisposeCommand(Command* command) { delete command; }

Command* KestraneController::PostCommand(Command* command) {
  // Read before the post: a replaying controller's clock is that of the
  // next entry.
  const uint32_t now = GetTotalTime();
  const size_t recorded = GetHistory().size();
  Command* posted = Controller::PostCommand(command);
  if (GetHistory().size() != recorded) history_clock_.push_back(now);
  return posted;
}

// --- Game lifetime ------------------------------------------------------------

bool KestraneController::OpenGame(const std::string& path, bool as_new_game) {
  // The previous game's states point into its model: end it whole.
  if (model_ || state_machine_) TearDown();
  if (path.empty()) {
    loaded_ = false;
    model_ = std::make_unique<GameModel>();
    TakeGameClock();
    return true;
  }
  std::string error;
  model_ = GameModel::Load(path, as_new_game, &error);
  TakeGameClock();
  if (!model_) {
    loaded_ = false;
    Log(kLogError, "Cannot open the saved game %s: %s", path.c_str(), error.c_str());
    return false;
  }
  loaded_ = !as_new_game;
  turn_flow_ = !as_new_game;
  return true;
}

void KestraneController::SetModel(std::unique_ptr<GameModel> model, bool loaded) {
  if (model_ || state_machine_) TearDown();
  model_ = std::move(model);
  TakeGameClock();
  loaded_ = loaded && model_ != nullptr;
  turn_flow_ = loaded_;
}

// The odds read the game's own time: a new game's starts at 0, a saved
// one's where it was saved, whatever this controller played before.
void KestraneController::TakeGameClock() {
  total_time_ = model_ ? model_->GetData()->game_timer() : 0;
  TakeTimedLength();
}

void KestraneController::TakeTimedLength() {
  if (!model_) return;
  const GameModelData* data = model_->GetData();
  const uint64_t length = uint64_t{data->game_timer()} + data->timedmode_timer();
  timed_length_ = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
}

bool KestraneController::SaveGame(const std::string& path) {
  if (!model_) return false;
  return GameModel::Save(path, model_.get());
}

void KestraneController::Start() {
  time_up_ = false;
  // The set-up chooses the length after the game was opened.
  TakeTimedLength();
  top_state_waiting_ = false;
  // A second start replaces the stack built by the first.
  if (state_machine_) {
    Stop();
    state_machine_->ReleaseAll();
    state_machine_.reset();
  }
  if (!model_ || model_->GetPlayerCount() == 0) {
    Log(kLogError, "%s", model_ ? "Cannot start a game without players" : "Cannot start: no game");
    SetRunState(kRunStopped);
    return;
  }
  state_machine_ = std::make_unique<StateMachine>();
  state_machine_->AddListener(this);

  bool built = true;
  if (loaded_) {
    switch (model_->GetData()->checkpoint()) {
      case GameModelData::CHECKPOINT_TURN_END:
        built = PushState(kMainGameState, kMainGameStepEndGame) &&
                PushState(kPlayerFlowState, kPlayerFlowStepNextPlayer) &&
                PushState(kPlayerTurnState, kPlayerTurnStepTurnEnd);
        turn_flow_ = true;
        break;
      case GameModelData::CHECKPOINT_INITIAL:
        built = PushState(kMainGameState, kMainGameStepInitialRoll);
        turn_flow_ = false;
        break;
      case GameModelData::CHECKPOINT_TURN_START: {
        const Player* player = model_->GetCurrentPlayer();
        if (player == nullptr) {
          Log(kLogError, "Cannot resume: no current player %d", model_->GetCurrentPlayerId());
          built = false;
          break;
        }
        const bool in_jail = player->GetData()->in_jail();
        built = PushState(kMainGameState, kMainGameStepEndGame) &&
                PushState(kPlayerFlowState, kPlayerFlowStepNextPlayer) &&
                PushState(in_jail ? kPlayerJailTurnState : kPlayerTurnState, -1);
        turn_flow_ = true;
        break;
      }
      default:
        break;  // nothing to resume: the first update finds the stack empty
    }
  } else {
    built = PushState(kMainGameState, -1);
  }

  if (!built) {
    Stop();
    state_machine_->ReleaseAll();
    state_machine_.reset();
    SetRunState(kRunStopped);
    return;
  }
  Controller::Start();
}

void KestraneController::Quit() { TearDown(); }

void KestraneController::Restart() {
  if (!model_) {
    Log(kLogError, "%s", "Cannot restart: no game");
    return;
  }
  auto fresh = std::make_unique<GameModel>();
  for (int i = 0; i < model_->GetPlayerCount(); ++i) {
    fresh->AddPlayerFromProfile(model_->GetPlayer(i));
  }
  const GameModelData* old_data = model_->GetData();
  GameModelData* data = fresh->GetData();
  data->set_use_advisor(old_data->use_advisor());
  data->set_checkpoint(GameModelData::CHECKPOINT_INITIAL);
  // The same game again: a timed one plays its whole length again, not the
  // time the old game had left.
  if (old_data->gamemode() == GameModelData::GAMEMODE_TIMED) {
    data->set_gamemode(GameModelData::GAMEMODE_TIMED);
    data->set_timedmode_timer(timed_length_);
  }

  TearDown();
  model_ = std::move(fresh);
  TakeGameClock();
  Start();
}

void KestraneController::TearDown() {
  turn_flow_ = false;
  top_state_waiting_ = false;
  SetRunState(kRunStopped);
  // Commands first: their listeners are the states about to go, and dropped
  // commands are never reported.
  Stop();
  if (state_machine_) {
    state_machine_->PopImmediate();
    // The states below the top and those popped since the last update are
    // freed too; they are never entered or updated again.
    state_machine_->ReleaseAll();
    // Whatever a state posted on its way out.
    Stop();
    state_machine_.reset();
  }
  // The model goes last, so that no state or command outlives it.
  model_.reset();
  checkpoint_file_.Forget();
}

// --- Per-frame update -----------------------------------------------------------

int KestraneController::Update(uint32_t elapsed_ms) {
  total_time_ += elapsed_ms;
  last_delta_ = elapsed_ms;

  if (model_) {
    // A frame whose states wait, with no new command to apply, only steps
    // the commands under way: its play time waits in the model, which adds
    // it to the player records before anything reads or changes them.
    if (StatesIdle() && play_time_posted_ == GetPostedCount()) {
      model_->DeferPlayTime(elapsed_ms);
    } else {
      model_->AddPlayTime(elapsed_ms);
      play_time_posted_ = GetPostedCount();
    }
    GameModelData* data = model_->GetData();
    data->set_game_timer(data->game_timer() + elapsed_ms);
    if (data->gamemode() == GameModelData::GAMEMODE_TIMED) {
      const uint32_t left = data->timedmode_timer();
      // Stops at 0: the time left is shown and saved, and must not wrap.
      data->set_timedmode_timer(elapsed_ms > left ? 0 : left - elapsed_ms);
      // Time up: the game still ends through its end-of-game bookkeeping.
      if (elapsed_ms > left && !time_up_ && GetRunState() == kRunRunning) {
        time_up_ = true;
        if (!EndGameNow(this)) {
          if (state_machine_) state_machine_->PopImmediate();
          SetRunState(kRunStopped);
          Stop();
        }
      }
    }
  }

  if (GetRunState() != kRunRunning || !state_machine_) return GetRunState();

  int rounds = 0;
  const uint64_t posted_before = GetPostedCount();
  do {
    if (!StatesIdle()) {
      // The rules read and change the players: the time deferred goes in first.
      if (model_) model_->SettlePlayTime();
      if (!state_machine_->Update()) {
        SetRunState(kRunStopped);
        Stop();
      }
    }
    const int run_state = ProcessCommands();
    if (run_state == kRunRunning && !IsStopped()) {
      SetRunState(kRunRunning);
    } else {
      SetRunState(kRunStopped);
      Stop();
    }
    if (++rounds >= kMaxStateRoundsPerFrame) {
      if (GetPostedCount() == posted_before) {
        Log(kLogWarning, "%s", "A frame ran its states without any command: the game waits");
      }
      break;
    }
  } while (!HasPendingCommands() && GetRunState() == kRunRunning);
  return GetRunState();
}

// --- States ----------------------------------------------------------------------

State* KestraneController::CreateState(int number) {
  return CreateGameState(number, this, state_machine_.get());
}

bool KestraneController::PushState(int number, int step) {
  State* state = CreateState(number);
  if (state == nullptr) {
    Log(kLogError, "Cannot create game state %d", number);
    return false;
  }
  if (step >= 0) {
    if (auto* game_state = dynamic_cast<GameState*>(state)) game_state->SetStep(step);
  }
  state_machine_->Push(state);
  return true;
}

void KestraneController::OnPush(State*) { top_state_waiting_ = false; }

void KestraneController::OnPop(State*) { top_state_waiting_ = false; }

void KestraneController::OnRemoved(State* state) {
  top_state_waiting_ = false;
  delete state;
}

void KestraneController::NoteTopStateWaiting(const State* state) {
  if (state == nullptr || !state_machine_ || state_machine_->Top() != state) return;
  top_state_waiting_ = true;
  waiting_since_finished_ = GetFinishedCount();
}
