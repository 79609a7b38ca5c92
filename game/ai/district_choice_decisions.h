#pragma once
// The district choices of a computer player: where to build, where to lay
// a railroad, which hazard to clear, what to mortgage, the district of a
// bonus or hazard, and the choices of the chance cards, the railroad ride
// and the auction space. Each is begun with the candidate mask the rules
// offer (bit 1 << id) and answers a district id, or -1 for none, on its
// first poll. An empty candidate mask always answers -1.
//
// Sections: [Base] [Building and mortgage] [Planning permission]
// [Cards, railroad and auction space]
#include <cstdint>
#include <vector>

#include "game/ai/decision.h"

class District;
using DistrictList = std::vector<District*>;

// [Base]

class DistrictChoiceDecision : public Decision {
 public:
  void Reset() override {}
  int Decide(int /*elapsed_ms*/) override { return -1; }

  void SetCandidates(uint32_t mask) { candidates_ = mask; }
  uint32_t candidates() const { return candidates_; }

 protected:
  // The candidates as districts, in id order.
  DistrictList CandidateList() const;

 private:
  uint32_t candidates_ = 0;
};

// [Building and mortgage]

class BuildNormalDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
  int ChooseHorizontal();
  int ChooseBalanced();
  int ChooseVertical();

 private:
  // Among districts of equal level: the one of the fullest colour group,
  // by price when the group offers several.
  District* GroupPick(const DistrictList& tied, bool ask_big_shot, const char* highest_line,
                      const char* lowest_line);
};

class BuildSpecialDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class BuildRailroadDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class RemoveHazardDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class MortgageDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
  int ChooseToMortgage();
  int ChooseToUnmortgage();
};

// [Planning permission]

// The district that receives a bonus or hazard piece (kind 0 planning
// permission or hazard card, 1 earthquake). It also plans what kind of
// piece the following build places (the AI's planned family and its
// hazard-on-opponent flag).
class BuildPlanPermDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;

  int ChoosePlanningPermissionTarget();
  int ChooseEarthquakeDestroyTarget();
  int ChooseEarthquakeHazardTarget();
  int HandleOffensiveStrategy();
  int HandleBalancedStrategy();
  int HandleDefensiveStrategy();
  // whose: 0 the player's own districts, 1 unowned, 2 opponents'.
  int ChooseBonusDistrict(uint32_t mask, int whose, bool keep_first);
  int ChooseHazardDistrict(uint32_t mask, int whose, bool use_type_mask);

  void SetKind(int kind) { kind_ = kind; }
  int kind() const { return kind_; }
  int bonus_type() const { return bonus_type_; }
  int hazard_type() const { return hazard_type_; }

 private:
  enum Try { kHazardOpp, kBonusMine, kHazardFree, kBonusFree, kHazardMine, kBonusOpp };
  int RunTries(const Try (&order)[6], const char* panic_line);
  int RunTry(Try attempt);
  // The first-ranked district when no rule found one and the choice
  // cannot be cancelled; -1 without candidates.
  int BestRankedFallback();

  int kind_ = 0;
  int bonus_type_ = -1;
  int hazard_type_ = -1;
  uint32_t hazard_type_mask_ = 0;
};

// [Cards, railroad and auction space]

class StealDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class InheritanceDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class RepossessedDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class RailroadDistrictDestinationChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};

class AuctionDistrictChoiceDecision : public DistrictChoiceDecision {
 public:
  int Decide(int elapsed_ms) override;
};
