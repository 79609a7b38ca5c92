#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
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
  return PolicyDrivenController::PostAuctionCommand(mode, open, district, starting_value);
}

MoneyTransactionCommand* QMGameController::PostMoneyTransactionCommand(int kind, int payer,
                                                                       int payee, int amount) {
  PlaySound(payee == kBank ? kPaymentToBankSound : kPaymentToPlayerSound);
  return PolicyDrivenController::PostMoneyTransactionCommand(kind, payer, payee, amount);
}
