#pragma once
// The money ledger: checks that a command keeps the books. Across every
// command, the money the active players hold changes by exactly what the
// bank paid out minus what it took in; a debtor's balance is negative by
// his claim, so a player holds his balance plus his open claim, and the
// transfer of a claim's money to the creditor moves nothing out of the
// players' hands. A charge is paid or owed in full (the payer's balance
// falls by all of it), and a payment to a creditor leaves the balance as it
// was; nobody gives away more than he holds. A leaving (bankrupt) player
// takes nothing with him.
//
// The simulator and the whole-game tests run one ledger beside the command
// queue (Controller::OnCommandStepping and OnCommandStepped).
#include <cstdint>
#include <string>
#include <vector>

class Command;
class GameModel;

class MoneyLedger {
 public:
  // Takes the books before the command's step.
  void Before(const GameModel& model, const Command& command);
  // One line per broken rule of that step; empty when it kept the books.
  std::vector<std::string> After(const GameModel& model, const Command& command) const;

 private:
  struct Account {
    bool active = false;
    int32_t money = 0;
    int32_t claim = 0;
  };

  std::vector<Account> accounts_;
  bool applies_ = false;  // the step runs the command's Apply
};
