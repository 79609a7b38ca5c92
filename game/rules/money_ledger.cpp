/*
 * Snapshots every player's balance and creditor claim before a command's step, then compares that
 * snapshot with the model afterwards and reports each mismatch as a line of text. Before must run
 * ahead of each step, since After reads the accounts and the flag it stored. After changes
 * nothing, so it only reports.
 */
#include "game/rules/money_ledger.h"

#include <algorithm>

#include "game/rules/command.h"
#include "game/rules/game_model.h"
#include "game/rules/money_transaction_command.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// A balance of -100 with an open claim of 300 holds 200. A negative claim counts as zero, and the
// 64-bit sum cannot overflow.
int64_t Held(int32_t money, int32_t claim) { return int64_t{money} + std::max(claim, 0); }

}  // namespace

void MoneyLedger::Before(const GameModel& model, const Command& command) {
  accounts_.clear();
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    accounts_.push_back(
        {player->IsActive(), player->GetMoney(), player->GetData()->creditor_claim()});
  }
  // Taken before the step, because After needs the phase the command was in when the step started.
  applies_ = command.GetPhase() < kPhaseBegin;
}

std::vector<std::string> MoneyLedger::After(const GameModel& model, const Command& command) const {
  std::vector<std::string> out;
  const std::string name = command.ToString();
  if (static_cast<int>(accounts_.size()) != model.GetPlayerCount()) return out;  // another game

  // What the bank paid out (positive) or took in (negative) in this step.
  int64_t from_bank = 0;
  // Null for any other command or phase; from_bank then stays 0, so any net change in holdings is
  // reported.
  const auto* payment = applies_ ? dynamic_cast<const MoneyTransactionCommand*>(&command) : nullptr;
  if (payment != nullptr) {
    if (payment->GetPayer() == kBank) from_bank += payment->GetAmount();
    if (payment->GetPayee() == kBank) from_bank -= payment->GetAmount();
  }

  int64_t change = 0;  // in what the players who stay in the game hold
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    const Account& before = accounts_[i];
    const int32_t money = player->GetMoney();
    const int32_t claim = player->GetData()->creditor_claim();
    if (before.active && player->IsActive()) {
      change += Held(money, claim) - Held(before.money, before.claim);
      // Only the step that crosses below zero is reported, not later ones that find the holding
      // already negative.
      if (Held(money, claim) < 0 && Held(before.money, before.claim) >= 0) {
        out.push_back(name + ": player " + std::to_string(i) + " gave away more than he held (" +
                      std::to_string(Held(money, claim)) + ")");
      }
    } else if (before.active && Held(money, claim) != 0) {
      out.push_back(name + ": player " + std::to_string(i) + " leaves the game holding " +
                    std::to_string(Held(money, claim)));
    }
    if (payment == nullptr || payment->GetPayer() != i) continue;
    if (payment->GetKind() == kPayCreditor && before.claim > 0) {
      // Paying 200 of a 300 claim must leave a balance of -100 untouched and the claim at 100.
      if (money != before.money || before.claim - claim != payment->GetAmount()) {
        out.push_back(name + ": a payment to the creditor moved the balance " +
                      std::to_string(before.money) + " -> " + std::to_string(money) +
                      " and the claim " + std::to_string(before.claim) + " -> " +
                      std::to_string(claim));
      }
    } else if (int64_t{before.money} - money != payment->GetAsked()) {
      // Uses the sum asked, not the sum paid: a charge of 300 on a balance of 100 must leave -200.
      out.push_back(name + ": a charge of " + std::to_string(payment->GetAsked()) +
                    " moved the payer's balance " + std::to_string(before.money) + " -> " +
                    std::to_string(money));
    }
  }
  if (change != from_bank) {
    out.push_back(name + ": the players' money changed by " + std::to_string(change) +
                  " while the bank paid " + std::to_string(from_bank));
  }
  return out;
}
