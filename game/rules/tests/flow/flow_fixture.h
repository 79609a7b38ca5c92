#pragma once
// Shared helpers of the controller, queue, state-machine and command tests:
// a headless controller over a seeded game, scriptable test states standing
// in for the real game states, and a debug-log capture.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/headless_controller.h"
#include "game/rules/player.h"
#include "game/rules/scripted_choice_policy.h"
#include "game/rules/tests/fake_computer_player.h"
#include "game/rules/state.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// A new game with a fixed seed and the given players; computer[i] makes
// player i a computer player.
inline std::unique_ptr<GameModel> MakeFlowGame(int players, std::vector<bool> computer = {},
                                               uint32_t seed = 4321) {
  InstallFakeComputerPlayers();
  auto model = std::make_unique<GameModel>(seed);
  for (int i = 0; i < players; ++i) {
    Player* player = model->AddPlayer();
    player->GetData()->set_name("P" + std::to_string(i));
    if (i < static_cast<int>(computer.size()) && computer[i]) player->CreateAI();
  }
  return model;
}

// Captures the debug log at the given levels while it lives.
class LogCapture {
 public:
  explicit LogCapture(unsigned mask = kLogAI | kLogWarning | kLogError | kLogTrace) {
    ResetDebugLog();
    SetDebugLogStream(&stream_);
    SetDebugLogLevelMask(mask);
  }
  ~LogCapture() { ResetDebugLog(); }
  std::string Text() const { return stream_.str(); }
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  std::ostringstream stream_;
};

// A game state whose behaviour a test scripts. Every hook is recorded in the
// shared journal as "<name>.<hook>"; the count of live states is kept so a
// test can see that every state was freed.
class ScriptState : public GameState {
 public:
  using Hook = std::function<void(ScriptState&)>;

  ScriptState(StateMachine* machine, KestraneController* controller, std::string name,
              std::vector<std::string>* journal)
      : GameState(machine, controller), name_(std::move(name)), journal_(journal) {
    ++live;
  }
  ~ScriptState() override {
    --live;
    Note("deleted");
  }

  void OnEnter() override {
    Note("enter");
    if (on_enter) on_enter(*this);
  }
  void Update() override {
    Note("update");
    if (on_update) on_update(*this);
  }
  void OnExit() override { Note("exit"); }
  void OnCommandDone(Command* command) override {
    Note("done");
    last_done = command;
    if (on_done) on_done(*this);
  }
  std::string GetName() const override { return name_; }

  void Note(const std::string& hook) {
    if (journal_) journal_->push_back(name_ + "." + hook);
  }

  Hook on_enter;
  Hook on_update;
  Hook on_done;
  Command* last_done = nullptr;
  static inline int live = 0;

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

// A headless controller whose states are ScriptStates named by number
// ("S0", "S1", ...), each given to a test hook on creation. Numbers listed
// in missing create nothing.
class TestController : public HeadlessController {
 public:
  explicit TestController(ChoicePolicy* policy = nullptr) : HeadlessController(policy) {}
  // The states write to the journal while they are freed: end the game
  // before the journal goes.
  ~TestController() override { Quit(); }

  State* CreateState(int number) override {
    if (number < 0 || number > 40 || missing.count(number)) return nullptr;
    auto* state =
        new ScriptState(GetStateMachine(), this, "S" + std::to_string(number), &journal);
    if (on_create) on_create(number, *state);
    return state;
  }

  std::vector<std::string> journal;
  std::function<void(int, ScriptState&)> on_create;
  std::map<int, bool> missing;
};
