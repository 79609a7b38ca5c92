#pragma once
// A district changes hands: bought, dealt, stolen, taken back by the bank,
// given by the bank, or sold from a bankrupt player. A district that goes
// back to the bank, by whatever kind, loses its residential and industrial
// pieces and its mortgage: the bank sells it again whole, at its price.
#include "game/rules/game_command.h"

enum DistrictTransactionKind : int {
  kDistrictPurchase = 0,  // also a deal or a transfer to a creditor
  kDistrictTheft = 1,
  kDistrictRepossessed = 2,
  kDistrictGift = 3,
  kDistrictBankruptSale = 5,  // its residential and industrial pieces and its mortgage go
};

class DistrictTransactionCommand : public GameCommand {
 public:
  explicit DistrictTransactionCommand(KestraneController* controller);
  ~DistrictTransactionCommand() override;

  // giver and taker: player index, or -1 for the bank.
  void Init(int kind, int giver, int taker, int district_id);
  int GetKind() const { return kind_; }
  int GetGiver() const { return giver_; }
  int GetTaker() const { return taker_; }
  int GetDistrictId() const { return district_id_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  int giver_ = -1;
  int taker_ = -1;
  int district_id_ = -1;
  int kind_ = 0;
};
