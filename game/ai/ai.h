#pragma once
// The computer opponent of one player (or the advisor of a human player).
//
// Sections of this header:
//   [Construction and binding]   [Begin operations]   [Character]
//   [Turn and memory]            [Think delay]        [Valuation and buying power]
//   [Deal requests]              [Planning and mortgage hand-offs]
//   [Parameters]                 [Accessors]
//
// An AI never acts by itself: a presentation command begins one of its
// questions and polls the returned decision until it answers. Its character
// and memory live in the player's AIData message (so they are saved with the
// game); the AI object itself keeps only what does not outlive a turn.
// The decisions are owned through pointers so that this header stays free
// of the model's headers. The rules core knows an AI only as the
// ComputerPlayer it implements; InstallComputerPlayers makes every Player
// build its computer player and advisor as an AI.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/ai/ai_parameters.h"
#include "game/rules/computer_player.h"

class AIData;
class Building;
class Card;
class District;
class GameModel;
class Player;

class Decision;
class UnownedDistrictDecision;
class OwnedDistrictDecision;
class IndustryTaxDecision;
class JailDecision;
class DefaultDecision;
class BuildNormalDecision;
class BuildSpecialDecision;
class BuildPlanPermDecision;
class BuildNormalDistrictChoiceDecision;
class BuildSpecialDistrictChoiceDecision;
class BuildRailroadDistrictChoiceDecision;
class BuildPlanPermDistrictChoiceDecision;
class StealDistrictChoiceDecision;
class InheritanceDistrictChoiceDecision;
class RepossessedDistrictChoiceDecision;
class RemoveHazardDistrictChoiceDecision;
class MortgageDistrictChoiceDecision;
class RailroadDistrictDestinationChoiceDecision;
class AuctionDistrictChoiceDecision;
class AuctionDecision;
class DealDecision;
class TaxiDecision;
class InterventionDecision;

class AI : public ComputerPlayer {
 public:
  // [Construction and binding]
  // model may be null for the player of a profile (only the character
  // operations are used there). None of the three is owned.
  AI(GameModel* model, Player* player, AIData* data);
  ~AI() override;
  // Its ComputerPlayer kind: ComputerPlayerOf tells an AI by it.
  static constexpr int kKind = 1;
  AI(const AI&) = delete;
  AI& operator=(const AI&) = delete;

  // Gives every decision its AI, model and player.
  void BindDecisions();

  // [Begin operations]
  // Each writes its trace line, resets its decision, stores the inputs and
  // returns the decision, which stays owned by the AI.
  UnownedDistrictDecision* BeginUnownedDistrictDecision(District* district);
  OwnedDistrictDecision* BeginOwnedDistrictDecision(District* district, int choices);
  IndustryTaxDecision* BeginIndustryTaxDecision(int choices);
  JailDecision* BeginJailDecision(int kind, int choices);
  DefaultDecision* BeginDefaultDecision(bool intervention, uint32_t allowed_mask);
  BuildNormalDecision* BeginBuildNormalDecision(uint32_t allowed_types,
                                                const std::vector<Building*>& mergeable,
                                                bool free_build);
  BuildSpecialDecision* BeginBuildSpecialDecision(uint32_t allowed_types);
  BuildPlanPermDecision* BeginBuildPlanPermDecision(int kind, uint32_t allowed_types);
  BuildNormalDistrictChoiceDecision* BeginBuildNormalDistrictChoiceDecision(uint32_t mask);
  BuildSpecialDistrictChoiceDecision* BeginBuildSpecialDistrictChoiceDecision(uint32_t mask);
  BuildRailroadDistrictChoiceDecision* BeginBuildRailroadDistrictChoiceDecision(uint32_t mask);
  BuildPlanPermDistrictChoiceDecision* BeginBuildPlanPermDistrictChoiceDecision(int kind,
                                                                                uint32_t mask);
  StealDistrictChoiceDecision* BeginStealDistrictChoiceDecision(uint32_t mask);
  InheritanceDistrictChoiceDecision* BeginInheritanceDistrictChoiceDecision(uint32_t mask);
  RepossessedDistrictChoiceDecision* BeginRepossessedDistrictChoiceDecision(uint32_t mask);
  RemoveHazardDistrictChoiceDecision* BeginRemoveHazardDistrictChoiceDecision(uint32_t mask);
  MortgageDistrictChoiceDecision* BeginMortgageDistrictChoiceDecision(uint32_t mask);
  RailroadDistrictDestinationChoiceDecision* BeginRailroadDistrictDestinationChoiceDecision(
      uint32_t mask);
  AuctionDistrictChoiceDecision* BeginAuctionDistrictChoiceDecision(uint32_t mask);
  AuctionDecision* BeginAuctionDecision(District* district);
  DealDecision* BeginDealDecision();
  TaxiDecision* BeginTaxiDecision();
  InterventionDecision* BeginInterventionDecision();

  // [Character]
  // Trait bits are the AIData PersonalityTrait values (1 Vengeful ...
  // 64 Eager). Missing records read as their defaults; writes create them.
  bool HasTrait(uint32_t flags) const;
  void ToggleTraits(uint32_t flags);
  void LogTraits() const override;
  void SetStrategies(int risk, int planning_permission, int bargainer, int expansion);
  int RiskStrategy() const;
  int PlanningPermissionStrategy() const;
  int BargainerStrategy() const;
  int ExpansionStrategy() const;

  // [Turn and memory]
  void LogTurnBanner() const override;
  // Clears the turn memory and counts the deal cool-down down (new turn).
  void EndTurn() override;
  // The deal this AI's player opened has ended, concluded or not.
  void OnDealFinished() override;
  bool HasTriedDealRecently() const;
  bool HasPendingDeal() const;
  int GetDealMode() const;  // TurnMemory::DealMode value
  Player* GetDealPlayerRequest() const;
  District* GetDealDistrictRequest() const;

  // [Think delay]
  void StartThinkDelay();
  bool ElapseThinkDelay(int elapsed_ms);

  // [Valuation and buying power]
  // player: whose worth is judged; null means this AI's own player.
  float DistrictValue(District* district, Player* player = nullptr) const override;
  float CardValue(Card* card, Player* player = nullptr) const override;
  int BuyingPower() const;
  bool IsStrategicDistrict(District* district) const;
  // Tentative placement of piece on the city grid (the piece is not
  // attached to the district).
  bool PlaceBuilding(Building* piece, int district_id);
  // The district of another player to ask for in a normal deal, or null.
  District* FindDealTarget();

  // [Deal requests]
  void RequestNormalDeal(District* district);
  void RequestClearRentDeal(District* district);
  void RequestEmergencyDeal(Player* partner);
  bool WasDistrictDealtBefore(District* district) const;
  void SetBuildNormalStopped();

  // [Planning and mortgage hand-offs]
  // Written by the planning-permission district choice and read by the
  // planning-permission build decision; the mortgage direction is written by
  // the turn-action decision and read by the mortgage district choice.
  int planned_plan_perm_family() const { return planned_plan_perm_family_; }
  void set_planned_plan_perm_family(int family) { planned_plan_perm_family_ = family; }
  bool hazard_on_opponent() const { return hazard_on_opponent_; }
  void set_hazard_on_opponent(bool on) { hazard_on_opponent_ = on; }
  int mortgage_direction() const { return mortgage_direction_; }
  void set_mortgage_direction(int direction) { mortgage_direction_ = direction; }

  // [Parameters]
  // Not owned; the model hands them to every AI before any question.
  void SetParameters(const AIParameters* parameters) override { parameters_ = parameters; }
  const AIParameters* GetParameters() const { return parameters_; }
  // The values in force: the given table, or the shipped values (with one
  // warning in the debug log) when none was given.
  const AIParameters& params() const;

  // [Accessors]
  GameModel* model() const { return model_; }
  Player* player() const { return player_; }
  AIData* data() const { return data_; }

  UnownedDistrictDecision& unowned_district_decision() { return *unowned_district_; }
  OwnedDistrictDecision& owned_district_decision() { return *owned_district_; }
  IndustryTaxDecision& industry_tax_decision() { return *industry_tax_; }
  JailDecision& jail_decision() { return *jail_; }
  DefaultDecision& default_decision() { return *default_; }
  BuildNormalDecision& build_normal_decision() { return *build_normal_; }
  BuildSpecialDecision& build_special_decision() { return *build_special_; }
  BuildPlanPermDecision& build_plan_perm_decision() { return *build_plan_perm_; }
  BuildPlanPermDistrictChoiceDecision& build_plan_perm_district_choice_decision() {
    return *build_plan_perm_district_choice_;
  }
  AuctionDecision& auction_decision() { return *auction_; }
  DealDecision& deal_decision() { return *deal_; }
  TaxiDecision& taxi_decision() { return *taxi_; }
  InterventionDecision& intervention_decision() { return *intervention_; }

 private:
  // The decisions, in the order their questions are listed for a turn.
  std::unique_ptr<UnownedDistrictDecision> unowned_district_;
  std::unique_ptr<OwnedDistrictDecision> owned_district_;
  std::unique_ptr<IndustryTaxDecision> industry_tax_;
  std::unique_ptr<JailDecision> jail_;
  std::unique_ptr<DefaultDecision> default_;
  std::unique_ptr<BuildNormalDecision> build_normal_;
  std::unique_ptr<BuildSpecialDecision> build_special_;
  std::unique_ptr<BuildPlanPermDecision> build_plan_perm_;
  std::unique_ptr<BuildNormalDistrictChoiceDecision> build_normal_district_choice_;
  std::unique_ptr<BuildSpecialDistrictChoiceDecision> build_special_district_choice_;
  std::unique_ptr<BuildRailroadDistrictChoiceDecision> build_railroad_district_choice_;
  std::unique_ptr<BuildPlanPermDistrictChoiceDecision> build_plan_perm_district_choice_;
  std::unique_ptr<StealDistrictChoiceDecision> steal_district_choice_;
  std::unique_ptr<InheritanceDistrictChoiceDecision> inheritance_district_choice_;
  std::unique_ptr<RepossessedDistrictChoiceDecision> repossessed_district_choice_;
  std::unique_ptr<RemoveHazardDistrictChoiceDecision> remove_hazard_district_choice_;
  std::unique_ptr<MortgageDistrictChoiceDecision> mortgage_district_choice_;
  std::unique_ptr<RailroadDistrictDestinationChoiceDecision> railroad_destination_choice_;
  std::unique_ptr<AuctionDistrictChoiceDecision> auction_district_choice_;
  std::unique_ptr<AuctionDecision> auction_;
  std::unique_ptr<DealDecision> deal_;
  std::unique_ptr<TaxiDecision> taxi_;
  std::unique_ptr<InterventionDecision> intervention_;

  GameModel* model_;
  Player* player_;
  AIData* data_;
  // Starts at 0 so a poll before StartThinkDelay answers at once rather
  // than reading an undefined count.
  int32_t think_delay_ms_ = 0;
  const AIParameters* parameters_ = nullptr;
  int planned_plan_perm_family_ = 0;
  bool hazard_on_opponent_ = false;
  int mortgage_direction_ = 0;
  // So the missing-table warning is written once per AI, not on every read.
  mutable bool warned_missing_parameters_ = false;
};

// Makes every Player build its computer player and advisor as an AI with
// its decisions bound. Run once before any game or profile is loaded.
void InstallComputerPlayers();

// The player's own computer player (not an advisor standing in), or nullptr.
AI* ComputerPlayerOf(const Player* player);
