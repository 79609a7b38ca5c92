/*
 * Turns a state number into a newly allocated state object, one switch case per number. It keeps
 * no registry and no state of its own: each call builds a fresh object, so asking twice for the
 * same number gives two independent states. The caller receives a raw pointer and nothing here
 * keeps a copy of it, so whoever asks has to see to its lifetime.
 */
#include "game/rules/rule_state_factory.h"

#include "game/rules/action_states.h"
#include "game/rules/card_states.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/landing_states.h"
#include "game/rules/turn_flow_states.h"

// The controller comes before the machine in this signature, but the state constructors take the
// machine first, so each case passes m and then c. A new state needs its own case here, as a
// number without one ends in the default.
State* CreateRuleState(int number, KestraneController* c, StateMachine* m) {
  switch (number) {
    case kMainGameState: return new MainGameState(m, c);
    case kInitialDiceRollState: return new InitialDiceRollState(m, c);
    case kPlayerFlowState: return new PlayerFlowState(m, c);
    case kPlayerJailTurnState: return new PlayerJailTurnState(m, c);
    case kPlayerTurnState: return new PlayerTurnState(m, c);
    case kWageState: return new WageState(m, c);
    case kTaxiState: return new TaxiState(m, c);
    case kLandingState: return new LandingState(m, c);
    case kAuctionState: return new AuctionState(m, c);
    case kGoToJailState: return new GoToJailState(m, c);
    case kBuildState: return new BuildState(m, c);
    case kBuildSpecialState: return new BuildSpecialState(m, c);
    case kRemoveHazardState: return new RemoveHazardState(m, c);
    case kBankruptcyState: return new BankruptcyState(m, c);
    case kPlayerInterventionState: return new PlayerInterventionState(m, c);
    case kNegativeBalanceState: return new NegativeBalanceState(m, c);
    case kOnDistrictState: return new OnDistrictState(m, c);
    case kOnPlanningPermissionState: return new OnPlanningPermissionState(m, c);
    case kOnChanceState: return new OnChanceState(m, c);
    case kOnAuctionState: return new OnAuctionState(m, c);
    case kOnGoState: return new OnGoState(m, c);
    case kOnIndustryTaxState: return new OnIndustryTaxState(m, c);
    case kOnJailState: return new OnJailState(m, c);
    case kOnFreeParkingState: return new OnFreeParkingState(m, c);
    case kAdvanceToState: return new AdvanceToState(m, c);
    case kBack3SpacesCardState: return new Back3SpacesCardState(m, c);
    case kBudgetDayCardState: return new BudgetDayCardState(m, c);
    case kEasyMoneyState: return new EasyMoneyState(m, c);
    case kFreeBuildCardState: return new FreeBuildCardState(m, c);
    case kInheritanceCardState: return new InheritanceCardState(m, c);
    case kJailExitCardState: return new JailExitCardState(m, c);
    case kGraffitiDisasterCardState: return new GraffitiDisasterCardState(m, c);
    case kPlanningPermissionCardState: return new PlanningPermissionCardState(m, c);
    case kRailroadCardState: return new RailroadCardState(m, c);
    case kRepossessedCardState: return new RepossessedCardState(m, c);
    case kTaxiCardState: return new TaxiCardState(m, c);
    case kTaxDodgeCardState: return new TaxDodgeCardState(m, c);
    case kToxicWasteCardState: return new ToxicWasteCardState(m, c);
    case kStealCardState: return new StealCardState(m, c);
    case kMortgageState: return new MortgageState(m, c);
    case kDealState: return new DealState(m, c);
    // An unknown number is reported by a null pointer with nothing allocated, so the result has to
    // be tested before it is used. For example, 41 matches no case and ends here.
    default: return nullptr;
  }
}
