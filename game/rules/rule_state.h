#pragma once
// Base of the concrete game states. A state acts on its step in Step():
// it posts one command and awaits it, pushes a sub-state, or pops itself;
// Done() then reads the awaited command's results and chooses the next step.
//
// While a command is awaited the state does nothing in Update: the frame
// loop updates the top state again before the command has run, and a state
// that acted on its step a second time would post the same command twice.
// Only the awaited command is answered; anything else finishing with this
// state as listener is ignored.
#include <cstdint>
#include <vector>

#include "game/rules/state.h"

class Command;
class District;
class DistrictChoiceCommand;
class GameModel;
class Player;

class RuleState : public GameState {
 public:
  RuleState(StateMachine* machine, KestraneController* controller, int initial_step);
  ~RuleState() override;

  void Update() final;
  void OnCommandDone(Command* command) final;

  bool IsAwaiting() const { return awaited_ != nullptr; }

 protected:
  virtual void Step() = 0;
  virtual void Done(Command* command) = 0;

  // Makes this state the command's listener and awaits it. A factory that
  // gave no command is a broken controller: the state logs it and pops
  // itself rather than wait for ever.
  template <typename T>
  T* Await(T* command) {
    AwaitCommand(command);
    return command;
  }
  // Sets the step this state resumes at, then pushes the state of that
  // number on top of it.
  void PushState(int number, int resume_step);
  void PopSelf();

  GameModel* Model() const;
  Player* CurrentPlayer() const;
  int CurrentIndex() const;
  int BoardPosition() const;

  // A taxi answer counts only when the player holds a taxi card to pay the
  // ride with; without one there is no ride to make.
  bool TaxiTaken(bool answered) const;
  // The chosen ids that were candidates, in the order chosen; empty for a
  // cancelled choice, a taxi or an answer outside the candidates.
  static std::vector<int> ValidChoice(const DistrictChoiceCommand* command);

 private:
  void AwaitCommand(Command* command);

  Command* awaited_ = nullptr;
};

// Bits of the model's district mask for the districts of ids in the list.
uint32_t DistrictIdsMask(const std::vector<int>& ids);
