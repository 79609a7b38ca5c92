#pragma once
// Lays a railroad on a district. Unless free, it takes the whole build
// allowance of the turn.
#include "game/rules/game_command.h"

class AddRailroadCommand : public GameCommand {
 public:
  explicit AddRailroadCommand(KestraneController* controller);
  ~AddRailroadCommand() override;

  void Init(int district_id, bool free);
  int GetDistrictId() const { return district_id_; }
  bool IsFree() const { return free_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int district_id_ = -1;
  bool free_ = false;
};
