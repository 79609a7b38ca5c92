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
//
// Before a state acts on its next step, two rules of the whole game come
// first. A debt is settled before anything else can happen: while an active
// player owes (NegativeBalanceState has not taken him on), that state is
// pushed, and this one resumes at the same step afterwards. Only a deal
// being carried out (items left in the transaction cart) goes on first, as
// settling could run another deal through the same cart; its charges all
// fall between the same two players, so each can owe only the other. And a
// state acting for the current player ends without acting once that player
// has left the game (gone bankrupt), unless it says otherwise.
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

  // The player whose debt this state settles, or -1.
  virtual int SettlingDebtOf() const { return -1; }

 protected:
  virtual void Step() = 0;
  virtual void Done(Command* command) = 0;
  // False for the states that outlive the current player's leaving: the
  // game and its turns, the debt and the bankruptcy themselves.
  virtual bool EndsWithCurrentPlayer() const { return true; }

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

// The first active player who owes (a claim or a balance below 0) and whose
// debt no state on the stack is settling yet; -1 when there is none.
int FindUnsettledDebtor(const GameModel* model, const StateMachine* machine);

// Bits of the model's district mask for the districts of ids in the list.
uint32_t DistrictIdsMask(const std::vector<int>& ids);
