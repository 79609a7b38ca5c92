#pragma once
// The states that carry out a drawn chance card (the model's current chance
// card), chosen by its type.
//
// Sections: [Kept cards] TaxiCardState, TaxDodgeCardState,
// JailExitCardState; [Moves] AdvanceToState, Back3SpacesCardState;
// [Money] BudgetDayCardState, EasyMoneyState, GraffitiDisasterCardState,
// ToxicWasteCardState; [Districts] InheritanceCardState, RailroadCardState,
// RepossessedCardState, StealCardState, FreeBuildCardState; [Bonus and
// hazard] PlanningPermissionCardState.
//
// Every district choice of a card may come back with a taxi (the player
// leaves by taxi: TaxiState, then the card is asked again unless a
// destination was chosen) or with nothing chosen; a card never reads a
// choice that is not there.
#include <cstdint>
#include <vector>

#include "game/rules/rule_state.h"

class ChanceCard;

// A card chosen districts come back through: what the state does next.
enum class CardChoice { kChosen, kTaxi, kNothing };

// Base of the card states: the card, and the common handling of a card's
// district choice.
class CardState : public RuleState {
 public:
  using RuleState::RuleState;

 protected:
  const ChanceCard* Card() const;
  int CardType() const;
  // Reads a finished district choice into chosen; pushes TaxiState (to
  // resume at taxi_step) for a taxi the player can take.
  CardChoice ReadChoice(Command* command, std::vector<int>* chosen, int taxi_step);
  // At taxi_step: asks again (at choose_step) when no ride was chosen, else
  // the card ends.
  void AfterTaxi(int choose_step);
};

// [Kept cards] -------------------------------------------------------------------

// The player keeps the card (taxi, tax dodge, get out of jail).
class KeptCardState : public CardState {
 public:
  KeptCardState(StateMachine* machine, KestraneController* controller);
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class TaxiCardState : public KeptCardState {
 public:
  using KeptCardState::KeptCardState;
  std::string GetName() const override { return "TaxiCardState"; }
};

class TaxDodgeCardState : public KeptCardState {
 public:
  using KeptCardState::KeptCardState;
  std::string GetName() const override { return "TaxDodgeCardState"; }
};

class JailExitCardState : public KeptCardState {
 public:
  using KeptCardState::KeptCardState;
  std::string GetName() const override { return "JailExitCardState"; }
};

// [Moves] ----------------------------------------------------------------------

// Advance to a space (Middleton, Diamond Hills, Go; congestion pays first
// and goes to free parking), by way of Go when the target lies behind.
class AdvanceToState : public CardState {
 public:
  AdvanceToState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "AdvanceToState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  int target_ = -1;
  int entry_position_ = 0;
};

class Back3SpacesCardState : public CardState {
 public:
  Back3SpacesCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "Back3SpacesCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// [Money] ----------------------------------------------------------------------

class BudgetDayCardState : public CardState {
 public:
  BudgetDayCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "BudgetDayCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  int outcome_ = 0;
};

class EasyMoneyState : public CardState {
 public:
  EasyMoneyState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "EasyMoneyState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class GraffitiDisasterCardState : public CardState {
 public:
  GraffitiDisasterCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "GraffitiDisasterCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class ToxicWasteCardState : public CardState {
 public:
  ToxicWasteCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "ToxicWasteCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// [Districts] ------------------------------------------------------------------

class InheritanceCardState : public CardState {
 public:
  InheritanceCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "InheritanceCardState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
};

class RailroadCardState : public CardState {
 public:
  RailroadCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "RailroadCardState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
  int declined_ = 0;
};

class RepossessedCardState : public CardState {
 public:
  RepossessedCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "RepossessedCardState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
  bool had_districts_ = false;
};

class StealCardState : public CardState {
 public:
  StealCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "StealCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
  int declined_ = 0;
};

// One free residential unit on an own district (500 for a player without
// districts).
class FreeBuildCardState : public CardState {
 public:
  FreeBuildCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "FreeBuildCardState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  void Finish();

  uint32_t candidates_ = 0;
  std::vector<int> chosen_;
  int abandoned_choices_ = 0;
};

// [Bonus and hazard] -----------------------------------------------------------

// Overcrowding (a prison), sewage (a sewage plant) and the earthquake (an
// opponent's bonus destroyed, or else any hazard placed).
class PlanningPermissionCardState : public CardState {
 public:
  PlanningPermissionCardState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "PlanningPermissionCardState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  // Hazard types (bits 1 << type) the card may place now.
  uint32_t HazardTypes() const;
  void Evaluate();
  void PostFeedback(int id, bool then_evaluate);

  bool placing_ = true;
  int bonus_piece_ = -1;
  uint32_t candidates_ = 0;
  std::vector<int> chosen_;
  bool evaluate_after_feedback_ = false;
  int abandoned_choices_ = 0;
};

