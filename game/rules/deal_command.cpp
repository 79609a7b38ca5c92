/*
 * Ends a deal in one of two ways: cancelling empties the model's transaction cart, concluding
 * leaves the cart alone and records on both players that they have dealt with each other. Either
 * way the current player's own computer player, if there is one, is told.
 */
#include "game/rules/deal_command.h"

#include "game/rules/computer_player.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// The opener's own computer player (not an advisor standing in) learns
// that its deal has ended.
void TellDealFinished(const Player* opener) {
  if (opener == nullptr) return;
  if (ComputerPlayer* ai = opener->GetOwnComputerPlayer()) ai->OnDealFinished();
}

}  // namespace

DealCommand::DealCommand(KestraneController* controller) : GameCommand(controller, false) {}
DealCommand::~DealCommand() = default;

std::string DealCommand::ToString() const { return "DEAL_COMMAND:"; }

void DealCommand::Apply() {}

void DealCommand::CancelDeal() {
  if (GameModel* model = GetModel()) model->GetTransactionCart().Clear();
  no_agreement_ = true;
  TellDealFinished(GetCurrentPlayer());
}

void DealCommand::ConcludeDeal() {
  no_agreement_ = false;
  Player* player = GetCurrentPlayer();
  // Told before the partner check, so the opener's computer player hears of the end even when no
  // partner is set.
  TellDealFinished(player);
  if (player == nullptr) return;
  player->SetDealFlag(true);
  if (partner_ == nullptr) {
    Log(kLogError, "%s", "DealCommand: concluded without a partner");
    return;
  }
  auto* mine = player->GetData()->mutable_volatile_stats();
  // One bit per player index, ORed in so that earlier partners stay: a mask of 1 and a partner
  // with index 2 give 1 | 4 = 5.
  mine->set_dealed_with_players(mine->dealed_with_players() | (1u << partner_->GetIndex()));
  auto* theirs = partner_->GetData()->mutable_volatile_stats();
  theirs->set_dealed_with_players(theirs->dealed_with_players() | (1u << player->GetIndex()));
}
