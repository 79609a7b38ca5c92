#include "game/presentation/qm_game_controller.h"

#include "game/presentation/base/sound_bank.h"
#include "game/presentation/commands/qm_add_building_command.h"
#include "game/presentation/commands/qm_add_railroad_command.h"
#include "game/presentation/commands/qm_build_hazard_command.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/commands/qm_build_special_command.h"
#include "game/presentation/commands/qm_card_transaction_command.h"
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

BuildingChoiceCommand* QMGameController::PostBuildingChoiceCommand(uint32_t offered_types, int kind) {
  switch (kind) {
    case kBuildNormal:
    case kBuildFree:
      return Post(new QMBuildNormalCommand(this, kind, offered_types));
    case kBuildSpecial:
      return Post(new QMBuildSpecialCommand(this, offered_types));
    case kBuildHazardCard:
      return Post(new QMBuildHazardCommand(this, offered_types));
    default:
      return PolicyDrivenController::PostBuildingChoiceCommand(offered_types, kind);
  }
}

AddBuildingCommand* QMGameController::PostAddBuildingCommand(int piece, District* district) {
  return Post(new QMAddBuildingCommand(this, piece, district));
}

AddRailroadCommand* QMGameController::PostAddRailroadCommand(int district_id, bool free) {
  return Post(new QMAddRailroadCommand(this, district_id, free));
}

CardTransactionCommand* QMGameController::PostCardTransactionCommand(int kind, int giver, int taker, int card_id) {
  return Post(new QMCardTransactionCommand(this, kind, giver, taker, card_id));
}
