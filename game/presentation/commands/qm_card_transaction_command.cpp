#include "game/presentation/commands/qm_card_transaction_command.h"

#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/views/player_view2_interface.h"
#include "game/presentation/views/player_view_interface.h"
#include "game/rules/card.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

QMCardTransactionCommand::QMCardTransactionCommand(QMGameController* controller, int kind, int giver,
                                                   int taker, int card_id)
    : CardTransactionCommand(controller), frame_(controller) {
  Init(kind, giver, taker, card_id);
}

QMCardTransactionCommand::~QMCardTransactionCommand() = default;

bool QMCardTransactionCommand::UpdateHuman() {
  GameModel* model = GetModel();
  const Card* card = model ? model->GetCardById(GetCardId()) : nullptr;
  if (card == nullptr) return true;
  const int type = card->GetType();
  // Only the four card types have icons and lines.
  if (type < 0 || type >= kCardTypes) return true;
  const GameViews& views = frame_.Views();
  Player* giver = frame_.FindPlayer(GetGiver());
  if (giver != nullptr) {
    if (PlayerViewInterface* view = views.GetPlayerView(giver->GetIndex())) view->HideCard(type);
    if (PlayerView2Interface* panel = frame_.GetPanel(giver->GetIndex())) panel->HidePart(type);
  }
  Player* receiver = frame_.FindPlayer(GetTaker());
  if (receiver == nullptr) return true;
  if (PlayerViewInterface* view = views.GetPlayerView(receiver->GetIndex())) view->ShowCard(type);
  if (PlayerView2Interface* panel = frame_.GetPanel(receiver->GetIndex())) panel->ShowPart(type);
  if (GetKind() == kKindDrawn) {
    static constexpr int kDrawnLines[kCardTypes] = {0, kLogTaxi, kLogTaxDodge, kLogOutOfJail};
    if (kDrawnLines[type] != 0) frame_.WriteLogLine(kDrawnLines[type], receiver);
  }
  KestraneGame* game = KestraneGame::Existing();
  if (game && GetKind() == kKindDealt && type <= 2) {
    game->GetAchievementManager().Unlock(receiver, kAchievementDealtCard);
  }
  bool holds_every_type = true;
  for (int t = 0; t < kCardTypes; ++t) holds_every_type = holds_every_type && receiver->FindCard(t) != nullptr;
  if (game && holds_every_type) game->GetAchievementManager().Unlock(receiver, kAchievementAllCards);
  frame_.WriteLogLine(kLogCardReceived, receiver, {giver});
  return true;
}
