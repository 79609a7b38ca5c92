#pragma once
// The states that give a game its shape: the whole game, who starts, the
// order of turns and the end of the game, one turn (throw, move, land,
// act) and a turn that starts in jail.
//
// Sections: [Game] MainGameState, InitialDiceRollState, PlayerFlowState;
// [Turn] PlayerJailTurnState, PlayerTurnState, the allowed-action mask;
// [Ending] EndGameNow.
#include <cstdint>

#include "game/rules/rule_state.h"

class GameModel;
class Player;

// [Game] -----------------------------------------------------------------------

// The whole game: the initial roll, the turns, then the end-of-game
// statistics. Starts with the initial roll while the controller's
// initial-roll byte is set.
class MainGameState : public RuleState {
 public:
  MainGameState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "MainGameState"; }

  // Makes the state close the game at its next update (the turns are over).
  // False when it is already closing it.
  bool BeginEndOfGame();

 protected:
  void Step() override;
  void Done(Command* command) override;
  bool EndsWithCurrentPlayer() const override { return false; }
};

// Every player throws; the one highest total starts (a tie throws again).
class InitialDiceRollState : public RuleState {
 public:
  InitialDiceRollState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "InitialDiceRollState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
  bool EndsWithCurrentPlayer() const override { return false; }

 private:
  bool HasSingleHighestThrow() const;

  GameModel* model_ = nullptr;
};

// The order of turns. Ends (pops) when at most one player is active or no
// human player is left.
class PlayerFlowState : public RuleState {
 public:
  PlayerFlowState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "PlayerFlowState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
  bool EndsWithCurrentPlayer() const override { return false; }

 private:
  void PushTurnOfCurrentPlayer();
};

// [Turn] -----------------------------------------------------------------------

// A turn that starts in jail: bail, a card or a throw.
class PlayerJailTurnState : public RuleState {
 public:
  PlayerJailTurnState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "PlayerJailTurnState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// One turn: throw, move, land, act, until the player is done. A player who
// goes bankrupt (settling a debt of this turn) ends it at once.
class PlayerTurnState : public RuleState {
 public:
  PlayerTurnState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "PlayerTurnState"; }
  void OnExit() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  void PostMove(int kind, int destination, int final_position, int flags);
  void OnAction(uint32_t action);
  // Kept in the game's data: a turn resumed at its end must not offer the
  // railroad ridden before the save.
  bool RailroadUsed() const;
  void SetRailroadUsed(bool used);

  int start_position_ = 0;
  int destination_ = 0;
  int taxi_flags_ = 2;
  bool crosses_go_ = false;
  bool backward_wage_ = false;
  bool leg_done_ = false;
  int next_step_ = 0;
};

// The ViewActionCode bits the player may choose at the end of a throw.
// railroad_used: the player already rode the railroad in this turn.
uint32_t AllowedTurnActions(const GameModel* model, const Player* player, bool railroad_used);

// [Ending] ---------------------------------------------------------------------

// Ends a running game now (a timed game whose time ran out): drops the
// pending commands and every state above MainGameState, which then closes
// the game's statistics as after the last turn. Does nothing when it is
// closing them already. False when the stack has no MainGameState at its
// bottom.
bool EndGameNow(KestraneController* controller);
