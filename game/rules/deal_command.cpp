#include "game/rules/deal_command.h"

#include "game/ai/ai.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// The current player's own computer player (not an advisor standing in).
AI* ComputerPlayerOf(Player* player) {
  if (player == nullptr || !player->GetData()->has_ai()) return nullptr;
  return player->GetAI();
}

}  // namespace

DealCommand::DealCommand(KestraneController* controller) : GameCommand(controller, false) {}
DealCommand::~DealCommand() = default;

std::string DealCommand::ToString() const { return "DEAL_COMMAND:"; }

void DealCommand::Apply() {}

void DealCommand::CancelDeal() {
  if (GameModel* model = GetModel()) model->GetTransactionCart().Clear();
  no_agreement_ = true;
  if (AI* ai = ComputerPlayerOf(GetCurrentPlayer())) ai->OnDealFinished();
}

void DealCommand::ConcludeDeal() {
  no_agreement_ = false;
  Player* player = GetCurrentPlayer();
  if (AI* ai = ComputerPlayerOf(player)) ai->OnDealFinished();
  if (player == nullptr) return;
  player->SetDealFlag(true);
  if (partner_ == nullptr) {
    Log(kLogError, "%s", "DealCommand: concluded without a partner");
    return;
  }
  auto* mine = player->GetData()->mutable_volatile_stats();
  mine->set_dealed_with_players(mine->dealed_with_players() | (1u << partner_->GetIndex()));
  auto* theirs = partner_->GetData()->mutable_volatile_stats();
  theirs->set_dealed_with_players(theirs->dealed_with_players() | (1u << player->GetIndex()));
}
