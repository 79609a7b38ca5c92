#pragma once
// QMCardTransactionCommand: a held card changes hands (drawn from the
// deck, handed over, given back, or traded in a deal). The giver's and the
// receiver's card icons follow, the game log says who now holds it and
// from whom, and a human receiver may earn the card achievements. The
// same for every player, within the frame.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/card_transaction_command.h"

class QMCardTransactionCommand : public CardTransactionCommand {
 public:
  // Kinds of the model command: 0 drawn, handed over or given back, 1
  // traded in a deal.
  static constexpr int kKindDrawn = 0;
  static constexpr int kKindDeal = 1;
  // Log lines.
  static constexpr int kTaxDodgeLogLine = 55;
  static constexpr int kTaxiLogLine = 56;
  static constexpr int kOutOfJailLogLine = 57;
  static constexpr int kRentDodgeLogLine = 31;
  static constexpr int kHandOverLogLine = 82;
  // Achievements: a card of every kind held; a rent dodge, taxi or tax
  // dodge card won in a deal.
  static constexpr int kAllCardsAchievement = 17;
  static constexpr int kDealCardAchievement = 19;
  // The held card types, 0 (rent dodge) to 3 (jail exit).
  static constexpr int kHeldCardTypes = 4;

  QMCardTransactionCommand(QMGameController* controller, int kind, int giver, int taker, int card_id);

  bool UpdateHuman() override;

 private:
  void ShowReceived(Player* receiver, int card_type) const;
  void WriteLine(const Player& receiver, int card_type) const;

  PresenterFrame frame_;
};
