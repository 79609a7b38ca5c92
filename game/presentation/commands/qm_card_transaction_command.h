#pragma once
// QMCardTransactionCommand: a special card changes hands (or leaves or
// joins the deck): the icons of the giver's and the receiver's panels
// follow, the receiver's line is logged and the card achievements unlock.
#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/card_transaction_command.h"

class QMGameController;

class QMCardTransactionCommand : public CardTransactionCommand {
 public:
  // Log messages by card type (taxi, tax dodge, jail exit) of a drawn card.
  static constexpr int kLogTaxi = 56;
  static constexpr int kLogTaxDodge = 55;
  static constexpr int kLogOutOfJail = 57;
  static constexpr int kLogCardReceived = 31;
  // Achievements: every card type held; a card bought in a deal.
  static constexpr int kAchievementAllCards = 17;
  static constexpr int kAchievementDealtCard = 19;
  // Kinds of the transaction.
  static constexpr int kKindDrawn = 0;
  static constexpr int kKindDealt = 1;
  static constexpr int kCardTypes = 4;

  QMCardTransactionCommand(QMGameController* controller, int kind, int giver, int taker, int card_id);
  ~QMCardTransactionCommand() override;

  bool UpdateHuman() override;

 private:
  PresenterFrame frame_;
};
