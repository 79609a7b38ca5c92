#pragma once
// The numbers by which the controller creates game states, and the steps at
// which it rebuilds a stack from a saved checkpoint.

enum GameStateId : int {
  kMainGameState = 0,
  kInitialDiceRollState = 1,
  kPlayerFlowState = 2,
  kPlayerJailTurnState = 3,
  kPlayerTurnState = 4,
  kWageState = 5,
  kTaxiState = 6,
  kLandingState = 7,
  kAuctionState = 8,
  kGoToJailState = 9,
  kBuildState = 10,
  kBuildSpecialState = 11,
  kRemoveHazardState = 12,
  kBankruptcyState = 13,
  kPlayerInterventionState = 14,
  kNegativeBalanceState = 15,
  kOnDistrictState = 16,
  kOnPlanningPermissionState = 17,
  kOnChanceState = 18,
  kOnAuctionState = 19,
  kOnGoState = 20,
  kOnIndustryTaxState = 21,
  kOnJailState = 22,
  kOnFreeParkingState = 23,
  kAdvanceToState = 24,
  kBack3SpacesCardState = 25,
  kBudgetDayCardState = 26,
  kEasyMoneyState = 27,
  kFreeBuildCardState = 28,
  kInheritanceCardState = 29,
  kJailExitCardState = 30,
  kGraffitiDisasterCardState = 31,
  kPlanningPermissionCardState = 32,
  kRailroadCardState = 33,
  kRepossessedCardState = 34,
  kTaxiCardState = 35,
  kTaxDodgeCardState = 36,
  kToxicWasteCardState = 37,
  kStealCardState = 38,
  kMortgageState = 39,
  kDealState = 40,
};

inline constexpr int kGameStateCount = 41;

// Steps set on freshly created states when a saved game resumes.
inline constexpr int kMainGameStepInitialRoll = 1;  // begin with the initial dice roll
inline constexpr int kMainGameStepEndGame = 3;      // the turns run; end the game after them
inline constexpr int kPlayerFlowStepNextPlayer = 2; // a turn has ended: switch to the next player
inline constexpr int kPlayerTurnStepTurnEnd = 4;    // the turn-end checkpoint of a turn
