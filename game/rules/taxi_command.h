#pragma once
// Offers a taxi on a space (Go, free parking, go to jail, a chance space
// before drawing). Taken is the answer; a taxi needs a held taxi card.
#include "game/rules/game_command.h"

enum TaxiOfferKind : int {
  kTaxiOnGo = 0,
  kTaxiOnFreeParking = 2,
  kTaxiOnGoToJail = 3,
  kTaxiOnChance = 4,
};

class TaxiCommand : public GameCommand {
 public:
  explicit TaxiCommand(KestraneController* controller);
  ~TaxiCommand() override;

  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  bool GetTaken() const { return taken_; }
  void SetTaken(bool taken) { taken_ = taken; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int kind_ = 0;
  bool taken_ = false;
};
