#pragma once
// What to build on the selected district: a residential or industrial
// piece (new or merged), a special piece (or a deal that would allow one),
// or the piece of a planning permission, a hazard card or an earthquake.
// Each tree adds at most one transaction-cart item or sets a stop flag.
//
// A piece is entered only once it has found a place on the district (the
// tentative placement of AI::PlaceBuilding), and a merge is charged the
// blocks it adds and only within the buying power.
#include <cstdint>
#include <vector>

#include "game/ai/decision.h"

class Building;
class District;
class GameModel;

class BuildNormalDecision : public Decision {
 public:
  void Reset() override {}
  // Result unused: the answer is the cart (or the stop flag).
  int Decide(int elapsed_ms) override;

  // Base type of the family to build (0 residential, 3 industrial), -1 none.
  int ChooseBuildingFamily(const District* district);
  // The first mergeable piece whose merge key is key, or nullptr.
  Building* FindMergeablePiece(int key) const;
  void BuildSmallestFirst();
  void BuildLargestFirst();

  void SetQuestion(uint32_t allowed_types, const std::vector<Building*>& mergeable,
                   bool free_build) {
    allowed_types_ = allowed_types;
    mergeable_ = mergeable;
    free_build_ = free_build;
  }
  uint32_t allowed_types() const { return allowed_types_; }
  const std::vector<Building*>& mergeable() const { return mergeable_; }
  bool free_build() const { return free_build_; }

 private:
  // Costs and merge candidates of the chosen family on the district.
  struct Plan {
    District* district = nullptr;
    int base = -1;
    int cost[3] = {0, 0, 0};            // one, two and three blocks
    Building* complete_two = nullptr;   // a two-block piece, one block short
    Building* complete_one = nullptr;   // a one-block piece, two blocks short
    int buying_power = 0;
  };
  bool MakePlan(Plan& plan);
  bool IsAllowed(int type) const { return type >= 0 && (allowed_types_ & (1u << type)) != 0; }
  // New piece of the type placed at random and entered at cost; false (and
  // nothing entered) when the pool or the district has no room for it.
  bool BuildNew(const Plan& plan, int type, int cost);
  bool Merge(const Plan& plan, Building* piece, int cost);
  void Stop();

  uint32_t allowed_types_ = 0;
  std::vector<Building*> mergeable_;  // a copy: the build choice's list changes
  bool free_build_ = false;
};

class BuildSpecialDecision : public Decision {
 public:
  static constexpr int kTowerPrice = 7000;
  static constexpr int kStadiumPrice = 2000;

  void Reset() override {}
  int Decide(int elapsed_ms) override;

  void SetAllowedTypes(uint32_t allowed_types) { allowed_types_ = allowed_types; }
  uint32_t allowed_types() const { return allowed_types_; }

 private:
  // Requests a normal deal for a random district that would allow the
  // special type; true when one was requested.
  bool AskDealFor(int building_type, const char* wanted_line);
  bool Place(int type, int amount, District* district);

  uint32_t allowed_types_ = 0;
};

class BuildPlanPermDecision : public Decision {
 public:
  void Reset() override {}
  int Decide(int elapsed_ms) override;

  // The bonus or hazard type to place, -1 when none fits.
  int ChoosePieceType();

  void SetQuestion(int kind, uint32_t allowed_types) {
    kind_ = kind;
    allowed_types_ = allowed_types;
  }
  int kind() const { return kind_; }
  uint32_t allowed_types() const { return allowed_types_; }

 private:
  uint32_t allowed_types_ = 0;
  int kind_ = 0;  // 0 planning permission, 1 a hazard card or an earthquake
};

// The district the build choices build on: the first selected district.
District* SelectedBuildDistrict(const GameModel* model);
