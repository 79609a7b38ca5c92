#pragma once
// The commands that decide whose turn it is: the first player, who is still
// playing, the start of a new cycle of turns, the switch to the next player
// and a direct change of the current player.
#include <cstdint>

#include "game/rules/game_command.h"

// The thrower of the highest total (the first one on a tie) becomes current;
// every player becomes active.
class DeterminateFirstPlayerCommand : public GameCommand {
 public:
  explicit DeterminateFirstPlayerCommand(KestraneController* controller);
  ~DeterminateFirstPlayerCommand() override;
  std::string ToString() const override;
  void Apply() override;
};

// Takes the players of the mask (bit i = player index i) out of the game.
class DesactivatePlayersCommand : public GameCommand {
 public:
  explicit DesactivatePlayersCommand(KestraneController* controller);
  ~DesactivatePlayersCommand() override;

  void SetPlayerMask(uint32_t mask) { player_mask_ = mask; }
  uint32_t GetPlayerMask() const { return player_mask_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  uint32_t player_mask_ = 0;
};

// Clears every player's turn flags, dice and build allowance.
class NewTurnCommand : public GameCommand {
 public:
  explicit NewTurnCommand(KestraneController* controller);
  ~NewTurnCommand() override;
  std::string ToString() const override;
  void Apply() override;
};

// Passes the turn to the next active player; remembers the player whose
// turn it was.
class SwitchNextPlayerCommand : public GameCommand {
 public:
  explicit SwitchNextPlayerCommand(KestraneController* controller);
  ~SwitchNextPlayerCommand() override;

  Player* GetPreviousPlayer() const { return previous_player_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  Player* previous_player_ = nullptr;
};

// Reasons for a direct change of the current player (for the presentation).
enum SetCurrentPlayerReason : int {
  kCurrentPlayerBack = 0,        // back to the player whose turn it is
  kCurrentPlayerDebtor = 1,      // a player who has to settle a negative balance
  kCurrentPlayerIntervener = 2,  // a player who asked to intervene
};

class SetCurrentPlayerCommand : public GameCommand {
 public:
  explicit SetCurrentPlayerCommand(KestraneController* controller);
  ~SetCurrentPlayerCommand() override;

  void Init(int reason, int player_index);
  int GetPlayerIndex() const { return player_index_; }
  int GetReason() const { return reason_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int player_index_ = 0;
  int reason_ = 0;
};
