#pragma once
// The states behind the actions of a turn and the settling of debts.
//
// Sections: [Auction] AuctionState; [Building] BuildState,
// BuildSpecialState, RemoveHazardState; [Money] MortgageState, DealState;
// [Others' turns] PlayerInterventionState; [Debt] NegativeBalanceState,
// BankruptcyState.
#include <cstdint>
#include <vector>

#include "game/rules/rule_state.h"

class District;

// [Auction] --------------------------------------------------------------------

// Sells the district under auction to the highest bidder. A sale leaves the
// model's auction district set; no sale sets it to -1.
class AuctionState : public RuleState {
 public:
  AuctionState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "AuctionState"; }
  void OnEnter() override;
  void OnExit() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  int winner_ = 0;
  int price_ = 0;
  int district_id_ = -1;
};

// [Building] -------------------------------------------------------------------

// Throws the building die once per turn, then builds residential and
// industrial pieces with the allowance, or lays a railroad (die -1).
class BuildState : public RuleState {
 public:
  BuildState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "BuildState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  int price_ = 0;
  bool railroad_ = false;
  std::vector<int> chosen_;
};

// Stadiums, skyscrapers and the tower.
class BuildSpecialState : public RuleState {
 public:
  BuildSpecialState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "BuildSpecialState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  // Special types (bits 1 << type) allowed on the player's districts of a
  // group, each only while a piece of it is left.
  uint32_t SpecialMaskOfGroup(int group) const;

  int price_ = 0;
  bool tower_allowed_ = false;
  std::vector<int> chosen_;
  int abandoned_choices_ = 0;
};

class RemoveHazardState : public RuleState {
 public:
  RemoveHazardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "RemoveHazardState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
  int piece_ = -1;
  int factor_ = 0;
};

// [Money] ----------------------------------------------------------------------

// Mortgages the chosen districts, or repays those already mortgaged.
class MortgageState : public RuleState {
 public:
  MortgageState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "MortgageState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> ids_;
  int value_ = 0;
};

// Runs a deal, then carries out what the cart holds.
class DealState : public RuleState {
 public:
  DealState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "DealState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// [Others' turns] --------------------------------------------------------------

// Lets the players who asked to intervene act, newest request first, then
// gives the turn back.
class PlayerInterventionState : public RuleState {
 public:
  PlayerInterventionState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "PlayerInterventionState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
  // An intervener who leaves the game ends his part, not the others'.
  bool EndsWithCurrentPlayer() const override { return false; }

 private:
  int turn_player_ = 0;
};

// [Debt] -----------------------------------------------------------------------

// A player is in debt (FindUnsettledDebtor): any state pushes this one
// before it acts again. The debtor is made current; whatever he holds of
// his claim goes to his creditor at once, and for the rest he raises money
// (mortgages, deals) or goes bankrupt; then the player who was current gets
// the game back, with the selected districts as they were. The claim and
// the money are read from the model at every check, so money the debtor
// received before or between the questions is handed over too.
class NegativeBalanceState : public RuleState {
 public:
  NegativeBalanceState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "NegativeBalanceState"; }
  void OnEnter() override;
  int SettlingDebtOf() const override { return debtor_; }

 protected:
  void Step() override;
  void Done(Command* command) override;
  bool EndsWithCurrentPlayer() const override { return false; }

 private:
  int debtor_ = -1;
  int back_ = 0;               // current when the debt came up
  std::vector<int> selected_;  // the model's selected districts then
};

// Takes the current player out of the game: his money, cards and districts
// go to his creditor (districts owed to the bank are auctioned while more
// than one human player is left).
class BankruptcyState : public RuleState {
 public:
  BankruptcyState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "BankruptcyState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
  bool EndsWithCurrentPlayer() const override;

 private:
  int player_ = 0;
  int district_id_ = -1;
  int winner_ = 0;
  int price_ = 0;
};
