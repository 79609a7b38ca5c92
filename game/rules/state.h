#pragma once
// Bases of the game states. A state acts on its step number in Update:
// it posts a command through a factory of the controller and waits for it
// (it is the command's listener), pushes a sub-state by number, or pops
// itself. GameState gives the hooks empty bodies and keeps the step, so
// that the controller can rebuild a stack at a saved checkpoint by setting
// the steps of freshly created states.
#include <string>

#include "game/rules/command_listener.h"

class KestraneController;
class StateMachine;

class State : public ICommandListener {
 public:
  State(StateMachine* machine, KestraneController* controller);
  void OnCommandDone(Command* command) override;
  virtual ~State();

  State(const State&) = delete;
  State& operator=(const State&) = delete;

  virtual void OnEnter() = 0;
  virtual void Update() = 0;
  virtual void OnExit() = 0;
  // "UNKNOWN_STATE" here; every concrete state answers its class name.
  virtual std::string GetName() const;

  StateMachine* GetStateMachine() const { return machine_; }
  KestraneController* GetController() const { return controller_; }

 private:
  StateMachine* machine_;
  KestraneController* controller_;
};

class GameState : public State {
 public:
  GameState(StateMachine* machine, KestraneController* controller, int initial_step = 0);
  ~GameState() override;

  void OnEnter() override;
  void Update() override;
  void OnExit() override;

  int GetStep() const { return step_; }
  void SetStep(int step) { step_ = step; }

 protected:
  int step_;
};
