#pragma once
// Mortgages a district, or repays its mortgage. The money moves by a
// separate payment; the mortgage value is the rent a visitor would have paid
// there just before.
#include "game/rules/game_command.h"

class MortgageCommand : public GameCommand {
 public:
  explicit MortgageCommand(KestraneController* controller);
  ~MortgageCommand() override;

  // value: the amount the state computed, for the presentation.
  void Init(int district_id, int value);
  int GetDistrictId() const { return district_id_; }
  int GetValue() const { return value_; }
  // Set when Apply mortgaged the district, clear when it repaid it.
  bool GetMortgaged() const { return mortgaged_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  bool mortgaged_ = false;
  int district_id_ = -1;
  int value_ = 0;
};
