#include "game/rules/money_transaction_command.h"

#include <algorithm>

#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/game_stats.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

MoneyTransactionCommand::MoneyTransactionCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
MoneyTransactionCommand::~MoneyTransactionCommand() = default;

void MoneyTransactionCommand::Init(int kind, int payer, int payee, int amount) {
  kind_ = kind;
  payer_ = payer;
  payee_ = payee;
  amount_ = amount;
}

std::string MoneyTransactionCommand::ToString() const {
  return "PAY_COMMAND:" + std::to_string(payer_) + "|" + std::to_string(payee_) + "|" +
         std::to_string(amount_);
}

void MoneyTransactionCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  Player* payer = payer_ == kBank ? nullptr : model->GetPlayer(payer_);
  Player* payee = payee_ == kBank ? nullptr : model->GetPlayer(payee_);
  if ((payer_ != kBank && payer == nullptr) || (payee_ != kBank && payee == nullptr)) {
    Log(kLogError, "MoneyTransactionCommand: no player %d or %d", payer_, payee_);
    return;
  }

  if (payer != nullptr) {
    PlayerData* data = payer->GetData();
    const int32_t money = payer->GetMoney();
    if (data->creditor_claim() <= 0) {
      if (amount_ > money) {
        data->set_creditor_id(payee_);
        data->set_creditor_claim(amount_ - money);
        payer->SetMoney(money - amount_);
        // The payee receives what the payer had; a balance already below 0
        // has nothing to give (and must not take money from the payee).
        amount_ = std::max(money, 0);
      } else {
        payer->SetMoney(money - amount_);
      }
      payer->RaiseHighestCash();
    } else if (payee_ == data->creditor_id()) {
      // Money raised since the debt arose is already in the balance: hand it
      // to the creditor out of the claim.
      data->set_creditor_claim(data->creditor_claim() - amount_);
    } else {
      // A debtor pays anyone else only from what he holds beyond his debt:
      // the claim is the creditor's, and paying a third party out of it
      // would create money from nothing.
      const int32_t paid = std::clamp(amount_, 0, std::max(money, 0));
      if (paid < amount_) {
        Log(kLogWarning, "Player %d owes %d to %d and can pay only %d of %d to %d", payer_,
            data->creditor_claim(), data->creditor_id(), paid, amount_, payee_);
      }
      payer->SetMoney(money - paid);
      amount_ = paid;
    }
  }

  if (payee != nullptr) {
    payee->AddMoney(amount_);
    payee->RaiseHighestCash();
  }

  GameStats* stats = model->GetStats();
  if (kind_ == kPayRent) {
    if (static_cast<uint32_t>(amount_) > stats->GetBiggestRentPaid()) {
      stats->SetBiggestRentPaid(static_cast<uint32_t>(amount_));
    }
    const Player* visitor = model->GetCurrentPlayer();
    const District* district =
        visitor ? model->GetDistrictAtPosition(visitor->GetData()->board_position()) : nullptr;
    auto* counts = stats->GetData()->mutable_districts_rentcount();
    if (district != nullptr && district->GetColorGroup() < counts->size()) {
      const int group = district->GetColorGroup();
      counts->Set(group, counts->Get(group) + static_cast<uint32_t>(amount_));
    }
  }
  if (kind_ == kPayPrice && payer != nullptr && payee_ == kBank) {
    auto* volatile_stats = payer->GetData()->mutable_volatile_stats();
    volatile_stats->set_money_invested(volatile_stats->money_invested() +
                                       static_cast<uint32_t>(amount_));
  }
}
