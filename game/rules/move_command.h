#pragma once
// Moving a token, and the landing on the space it reached. A move that
// crosses Go is made of two moves: the first stops on Go (destination 0)
// with the real destination as its final position, the second goes on from
// Go. The move target recorded on the player tells the landing state
// whether the token has arrived.
#include "game/rules/game_command.h"

enum MoveKind : int {
  kMoveByDice = 0,
  kMoveByTaxi = 1,
  kMoveByRailroad = 2,
  kMoveToJail = 3,
  kMoveByCardAdvance = 4,
  kMoveBackThreeSpaces = 5,
};

// Flag bits: backward, and the first leg of a move that starts where the
// token stood when the turn (or the card) began. Both steer the presentation.
inline constexpr int kMoveFlagBackward = 1;
inline constexpr int kMoveFlagFirstLeg = 2;

class MoveCommand : public GameCommand {
 public:
  explicit MoveCommand(KestraneController* controller);
  ~MoveCommand() override;

  // A final position below 0 means the destination.
  virtual void Init(int kind, int destination, int final_position, int flags);

  int GetKind() const { return kind_; }
  int GetDestination() const { return destination_; }
  int GetFinalPosition() const { return final_position_; }
  int GetFlags() const { return flags_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int kind_ = 0;
  int destination_ = -1;
  int final_position_ = 0;
  int flags_ = kMoveFlagFirstLeg;
};

// Changes nothing: its presentation shows the landing on a space.
class LandingCommand : public GameCommand {
 public:
  explicit LandingCommand(KestraneController* controller);
  ~LandingCommand() override;
  std::string ToString() const override;
  void Apply() override;
};
