#pragma once
// Tell the other states and commands which districts or spaces a state is
// working on: each replaces the model's selection by its list.
#include <vector>

#include "game/rules/game_command.h"

class SetSelectedDistrictCommand : public GameCommand {
 public:
  explicit SetSelectedDistrictCommand(KestraneController* controller);
  ~SetSelectedDistrictCommand() override;

  void SetDistrictIds(std::vector<int> ids) { ids_ = std::move(ids); }
  const std::vector<int>& GetDistrictIds() const { return ids_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  std::vector<int> ids_;
};

class SetSelectedSpaceCommand : public GameCommand {
 public:
  explicit SetSelectedSpaceCommand(KestraneController* controller);
  ~SetSelectedSpaceCommand() override;

  void SetPositions(std::vector<int> positions) { positions_ = std::move(positions); }
  const std::vector<int>& GetPositions() const { return positions_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  std::vector<int> positions_;
};
