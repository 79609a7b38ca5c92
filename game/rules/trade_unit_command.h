#pragma once
// Fixes the build allowance of the turn (the building die's outcome), or,
// in the record-only form, only records the outcome.
#include "game/rules/game_command.h"

class TradeUnitCommand : public GameCommand {
 public:
  explicit TradeUnitCommand(KestraneController* controller);
  ~TradeUnitCommand() override;

  void Init(bool record_only, int trade_units);
  void SetValue(int trade_units) { trade_units_ = trade_units; }
  int GetTradeUnits() const { return trade_units_; }
  bool IsRecordOnly() const { return record_only_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int trade_units_ = 0;
  bool record_only_ = false;
};
