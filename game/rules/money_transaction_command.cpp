/*
 * Carries out one payment between two players, or between a player and the bank, and books what
 * the payer cannot cover as a debt. Init stores the request. Apply resolves both sides, charges
 * the payer through TakeFromPayer, credits the payee, then updates the statistics. The steps are
 * tied together by amount_: after the charge it holds the sum really paid, so the credit and the
 * statistics use that sum and not the one asked.
 */
#include "game/rules/money_transaction_command.h"

#include <algorithm>

#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/game_stats.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// A settled debt has no creditor left.
void SetClaim(PlayerData* data, int creditor, int32_t claim) {
  data->set_creditor_claim(claim);
  data->set_creditor_id(claim > 0 ? creditor : kBank);
}

}  // namespace

MoneyTransactionCommand::MoneyTransactionCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
MoneyTransactionCommand::~MoneyTransactionCommand() = default;

void MoneyTransactionCommand::Init(int kind, int payer, int payee, int amount) {
  kind_ = kind;
  payer_ = payer;
  payee_ = payee;
  asked_ = amount;
  amount_ = amount;
}

std::string MoneyTransactionCommand::ToString() const {
  return "PAY_COMMAND:" + std::to_string(payer_) + "|" + std::to_string(payee_) + "|" +
         std::to_string(amount_);
}

int32_t MoneyTransactionCommand::TakeFromPayer(Player* payer) const {
  PlayerData* data = payer->GetData();
  const int32_t money = payer->GetMoney();
  const int32_t claim = std::max(data->creditor_claim(), 0);
  if (claim > 0 && kind_ == kPayCreditor && payee_ == data->creditor_id()) {
    // Money raised since the debt arose is already in the balance: it is
    // handed to the creditor out of the claim, never more than is held.
    const int32_t held = std::max(money + claim, 0);
    // With a balance of -300 and a claim of 500, 200 is held: asked for 500, the payer hands over
    // 200 and the claim falls to 300. The balance stays at -300, so nothing more is held until he
    // raises money.
    const int32_t paid = std::min({amount_, claim, held});
    if (paid < amount_) {
      Log(kLogError, "Player %d hands over %d of %d: owes %d, holds %d", payer_, paid, amount_,
          claim, held);
    }
    SetClaim(data, data->creditor_id(), claim - paid);
    return paid;
  }
  // A charge: paid from what the payer holds beyond an open claim, and
  // what is left is owed to the payee. A debt is settled before another
  // charge can arise, so only the creditor himself can be owed more.
  const int32_t paid = std::min(amount_, std::max(money, 0));
  const int32_t owed = amount_ - paid;
  if (owed > 0) {
    if (claim == 0) {
      SetClaim(data, payee_, owed);
    } else if (payee_ == data->creditor_id()) {
      SetClaim(data, payee_, claim + owed);
    } else {
      Log(kLogError, "Player %d owes %d to %d and cannot owe %d to %d as well", payer_, claim,
          data->creditor_id(), owed, payee_);
    }
  }
  // The whole charge is subtracted, not just the paid part. A balance of 300 charged 500 pays 300,
  // ends at -200 and gets a claim of 200, so balance plus claim is 0, which is what he still
  // holds.
  payer->SetMoney(money - amount_);
  payer->RaiseHighestCash();
  return paid;
}

void MoneyTransactionCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  Player* payer = payer_ == kBank ? nullptr : model->GetPlayer(payer_);
  Player* payee = payee_ == kBank ? nullptr : model->GetPlayer(payee_);
  // A null pointer is right for the bank but an error for other indexes. Both sides are checked
  // before money moves, so a bad payee cannot leave the payer charged.
  if ((payer_ != kBank && payer == nullptr) || (payee_ != kBank && payee == nullptr)) {
    Log(kLogError, "MoneyTransactionCommand: no player %d or %d", payer_, payee_);
    return;
  }

  // A negative amount would run the payment backwards and raise the payer's balance.
  if (amount_ < 0) {
    Log(kLogError, "MoneyTransactionCommand: a payment of %d from %d to %d", amount_, payer_,
        payee_);
    amount_ = 0;
    return;
  }
  // The payer goes first because the payee is credited with the lowered amount. The bank as payer
  // has no balance here and pays in full.
  if (payer != nullptr) amount_ = TakeFromPayer(payer);

  if (payee != nullptr) {
    payee->AddMoney(amount_);
    payee->RaiseHighestCash();
  }

  GameStats* stats = model->GetStats();
  if (kind_ == kPayRent) {
    if (static_cast<uint32_t>(amount_) > stats->GetBiggestRentPaid()) {
      stats->SetBiggestRentPaid(static_cast<uint32_t>(amount_));
    }
    // The rent is booked under the colour group of the space where the current player stands. The
    // counter sums money, not visits.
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
