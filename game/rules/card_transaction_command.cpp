/*
 * Moves one card between two players, or between a player and the deck. Init stores the parties
 * and the card, and Apply passes them to the model's TransferCard once it has found the card and
 * both players. The kind is only kept for GetKind and does not alter the transfer.
 */
#include "game/rules/card_transaction_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"

CardTransactionCommand::CardTransactionCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
CardTransactionCommand::~CardTransactionCommand() = default;

void CardTransactionCommand::Init(int kind, int giver, int taker, int card_id) {
  kind_ = kind;
  giver_ = giver;
  taker_ = taker;
  card_id_ = card_id;
}

std::string CardTransactionCommand::ToString() const {
  return "CARD_TRANSACTION_COMMAND:" + std::to_string(giver_) + "|" + std::to_string(taker_) +
         "|" + std::to_string(card_id_);
}

void CardTransactionCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  if (model->GetCardById(card_id_) == nullptr || (giver_ >= 0 && !model->GetPlayer(giver_)) ||
      (taker_ >= 0 && !model->GetPlayer(taker_))) {
    Log(kLogError, "CardTransactionCommand: card %d from %d to %d", card_id_, giver_, taker_);
    return;
  }
  // Any negative index reaches the model as -1, so a giver of -3 also means the deck.
  model->TransferCard(giver_ < 0 ? -1 : giver_, card_id_, taker_ < 0 ? -1 : taker_);
}
