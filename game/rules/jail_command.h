#pragma once
// Jail bookkeeping: a visit, going in, coming out, one more turn inside.
// A visit (kind 0) also offers a taxi; taxi taken is its result.
#include "game/rules/game_command.h"

enum JailKind : int {
  kJailVisit = 0,
  kJailEnter = 1,
  kJailLeave = 2,
  kJailStay = 3,
};

class JailCommand : public GameCommand {
 public:
  explicit JailCommand(KestraneController* controller);
  ~JailCommand() override;

  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  bool GetTaxiTaken() const { return taxi_taken_; }
  void SetTaxiTaken(bool taken) { taxi_taken_ = taken; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int kind_ = 0;
  bool taxi_taken_ = false;
};
