#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/save_files.h"
#include "game/rules/money_transaction_command.h"

QMGameController::QMGameController() = default;

// The commands and states go before the policy they may still name.
QMGameController::~QMGameController() { Quit(); }

std::string QMGameController::GetCheckpointSavePath() const { return UserFilePath(kQuickSaveFile); }

DrawChanceCommand* QMGameController::PostDrawChanceCommand() {
  PlaySound(kDrawChanceSound);
  return PolicyDrivenController::PostDrawChanceCommand();
}

AuctionCommand* QMGameController::PostAuctionCommand(int mode, bool open, District* district,
                                                     int starting_value) {
  PlaySound(kAuctionSound);
  auto* command = new QMAuctionCommand(this);
  command->Init(mode, open, district, starting_value);
  return Post(command);
}

DealCommand* QMGameController::PostDealCommand(bool emergency) {
  auto* command = new QMDealCommand(this);
  command->SetEmergency(emergency);
  return Post(command);
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  PlaySound(payee == kBank ? kPaymentToBankSound : kPaymentToPlayerSound);
  return PolicyDrivenController::PostMoneyTransactionCommand(kind, payer, payee, amount);
}
