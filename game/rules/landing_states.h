#pragma once
// What happens when a token stops: the landing itself (with the wage when
// it stopped on Go), the state of each kind of space, the wage and the
// taxi ride a held taxi card allows.
//
// Sections: [Landing] LandingState, WageState, TaxiState; [Spaces]
// OnGoState, GoToJailState, OnJailState, OnFreeParkingState,
// OnIndustryTaxState, OnDistrictState, OnPlanningPermissionState,
// OnChanceState, OnAuctionState.
//
// A space that offers a taxi pushes TaxiState; when the player then chose a
// destination (the model's selected spaces are set) the space state ends and
// the turn state makes the ride, otherwise the space asks its question again.
#include <cstdint>
#include <vector>

#include "game/rules/rule_state.h"

class ChanceCard;

// The state number for a space type, -1 for none.
int SpaceStateNumber(int space_type);
// The state number that carries out a chance card of the type, -1 for none.
int CardStateNumber(int card_type);

// [Landing] --------------------------------------------------------------------

class LandingState : public RuleState {
 public:
  LandingState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "LandingState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class WageState : public RuleState {
 public:
  WageState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "WageState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// The player picks a space up to two behind or ahead; the ride is made by
// the turn state from the selected spaces, and the taxi card goes back.
class TaxiState : public RuleState {
 public:
  TaxiState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "TaxiState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  std::vector<int> chosen_;
};

// [Spaces] ---------------------------------------------------------------------

class OnGoState : public RuleState {
 public:
  OnGoState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnGoState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class GoToJailState : public RuleState {
 public:
  GoToJailState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "GoToJailState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class OnJailState : public RuleState {
 public:
  OnJailState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnJailState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// Free parking gives the player the rent-dodge card, from whoever holds it.
class OnFreeParkingState : public RuleState {
 public:
  OnFreeParkingState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnFreeParkingState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

class OnIndustryTaxState : public RuleState {
 public:
  OnIndustryTaxState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnIndustryTaxState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;
};

// Buy or auction an unowned district; pay, deal or dodge the rent of
// another player's.
class OnDistrictState : public RuleState {
 public:
  OnDistrictState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnDistrictState"; }
  void OnExit() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  // Auctions of this landing that sold nothing.
  int unsold_auctions_ = 0;
};

// Place the space's bonus or hazard on a district (first removing the
// player's own hazard there, for a fee).
class OnPlanningPermissionState : public RuleState {
 public:
  OnPlanningPermissionState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnPlanningPermissionState"; }
  void OnEnter() override;

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  uint32_t offered_types_ = 0;
  uint32_t candidates_ = 0;
  std::vector<int> chosen_;
  int abandoned_choices_ = 0;
};

class OnChanceState : public RuleState {
 public:
  OnChanceState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnChanceState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  ChanceCard* card_ = nullptr;
};

// The player picks an unowned district to be auctioned.
class OnAuctionState : public RuleState {
 public:
  OnAuctionState(StateMachine* machine, KestraneController* controller);
  std::string GetName() const override { return "OnAuctionState"; }

 protected:
  void Step() override;
  void Done(Command* command) override;

 private:
  int unsold_auctions_ = 0;
};

// An auction that sold nothing asks its question again; after this many in
// one visit the space is left with the district unsold. When nobody can or
// will pay, asking for ever would never end the turn.
inline constexpr int kMaxUnsoldAuctions = 2;
// A building choice abandoned this many times in one state ends the state:
// a player who keeps abandoning it would otherwise be asked for ever.
inline constexpr int kMaxAbandonedChoices = 2;
