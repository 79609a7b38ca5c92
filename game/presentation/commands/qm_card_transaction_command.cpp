#include "game/presentation/commands/qm_card_transaction_command.h"

#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/view_interfaces/player_view_interface.h"

QMCardTransactionCommand::QMCardTransactionCommand(QMGameController* controller, int kind, int giver, int taker,
                                                   int card_id)
    : CardTransactionCommand(controller), frame_(controller) {
  Init(kind, giver, taker, card_id);
}

bool QMCardTransactionCommand::UpdateHuman() {
  GameModel* model = GetModel();
  const Card* card = model != nullptr ? model->GetCardById(GetCardId()) : nullptr;
  const int type = card != nullptr ? card->GetType() : -1;
  if (type < 0 || type >= kHeldCardTypes) {
    Log(kLogTrace, "Card %d changes hands: not a held card, nothing shown", GetCardId());
    return true;
  }
  if (const Player* giver = frame_.FindPlayer(GetGiver())) {
    if (PlayerViewInterface* view = frame_.Views().GetPlayerView(giver->GetIndex())) view->HideCard(type);
    if (PlayerView2Interface* panel = frame_.GetPanelOf(giver)) panel->HidePart(type);
  }
  if (Player* receiver = frame_.FindPlayer(GetTaker())) ShowReceived(receiver, type);
  return true;
}

void QMCardTransactionCommand::ShowReceived(Player* receiver, int card_type) const {
  if (PlayerViewInterface* view = frame_.Views().GetPlayerView(receiver->GetIndex())) view->ShowCard(card_type);
  if (PlayerView2Interface* panel = frame_.GetPanelOf(receiver)) panel->ShowPart(card_type);
  WriteLine(*receiver, card_type);
  if (KestraneGame* game = KestraneGame::Existing()) {
    AchievementManager& achievements = game->GetAchievementManager();
    if (GetKind() == kKindDeal && card_type <= kCardTaxDodge) achievements.Unlock(receiver, kDealCardAchievement);
    bool holds_every_kind = true;
    for (int type = 0; type < kHeldCardTypes; ++type) holds_every_kind = holds_every_kind && receiver->FindCard(type);
    if (holds_every_kind) achievements.Unlock(receiver, kAllCardsAchievement);
  }
}

// A deal's cards are told by the deal's own lines. The rent dodge card
// names where it came from; a card drawn from the deck says the receiver
// keeps it; a card a player hands over (a bankrupt's, to his creditor)
// names both. A lander on free parking who holds the rent dodge card
// keeps it: nothing changed hands.
void QMCardTransactionCommand::WriteLine(const Player& receiver, int card_type) const {
  const Player* giver = frame_.FindPlayer(GetGiver());
  if (GetKind() == kKindDeal || giver == &receiver) return;
  if (card_type == kCardRentDodge) {
    frame_.WriteLogLine(kRentDodgeLogLine, &receiver, {giver});
  } else if (giver != nullptr) {
    frame_.WriteLogLine(kHandOverLogLine, giver, {&receiver, card_type});
  } else if (card_type == kCardTaxi) {
    frame_.WriteLogLine(kTaxiLogLine, &receiver);
  } else if (card_type == kCardTaxDodge) {
    frame_.WriteLogLine(kTaxDodgeLogLine, &receiver);
  } else if (card_type == kCardGetOutOfJail) {
    frame_.WriteLogLine(kOutOfJailLogLine, &receiver);
  }
}
