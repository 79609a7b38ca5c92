#pragma once
// Money changing hands, and debts. A payer who cannot pay gives what he has;
// his balance goes below 0 by the shortfall, which he owes the payee as his
// creditor (creditor_claim, creditor_id) until the negative-balance state
// has settled it. While he owes, money he raises moves his balance towards 0
// at once, and a payment of kind kPayCreditor to the creditor hands that
// money over out of the claim without touching the balance again: what a
// debtor holds is his balance plus his claim. Every other charge is paid
// from what he holds beyond the claim or owed, never dropped.
#include <cstdint>

#include "game/rules/game_command.h"

enum MoneyTransactionKind : int {
  kPayRent = 0,
  kPayDeal = 1,
  kPayWage = 2,
  kPayPrice = 3,
  kPayIndustryTax = 4,
  kPayCreditor = 5,
  kPayJailBail = 6,
  kPayMortgage = 7,
  kPayHazardRemoval = 8,
  kPayCongestionCard = 9,
  kPayEasyMoneyCard = 10,
  kPayFreeBuildCard = 11,
  kPayGraffitiCard = 12,
  kPayRepossessedCard = 13,
  kPayToxicWasteCard = 14,
  kPayBudgetDayCard = 15,
  kPayInheritanceCard = 16,
  kPayBankruptLeftover = 18,
};

// Player index standing for the bank (or the deck, or nobody).
inline constexpr int kBank = -1;

class MoneyTransactionCommand : public GameCommand {
 public:
  explicit MoneyTransactionCommand(KestraneController* controller);
  ~MoneyTransactionCommand() override;

  void Init(int kind, int payer, int payee, int amount);
  int GetKind() const { return kind_; }
  int GetPayer() const { return payer_; }
  int GetPayee() const { return payee_; }
  // What the payee receives: after Apply, lowered to what the payer could pay.
  int GetAmount() const { return amount_; }
  // What was asked (the amount Init was given).
  int GetAsked() const { return asked_; }

  std::string ToString() const override;
  void Apply() override;

 private:
  // Charges the paying player; returns what the payee receives.
  int32_t TakeFromPayer(Player* payer) const;

  int payer_ = kBank;
  int payee_ = kBank;
  int amount_ = 0;
  int asked_ = 0;
  int kind_ = 0;
};
