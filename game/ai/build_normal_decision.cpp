/*
 * Turns the allowed types and mergeable pieces given through SetQuestion into at most one cart
 * item for the selected district. Decide picks a tree by expansion strategy, and the tree has
 * MakePlan fix the family, its three prices, the merge candidates and the buying power before it
 * tries any size. BuildNew and Merge then enter the item, and a tree that fails to enter one
 * raises the stop flag through the AI. SelectedBuildDistrict is shared with the special and
 * planning permission decisions.
 */
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/build_decisions.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/BuildingData.pb.h"

// Sections: [Selected district] [Family] [Set-up and pieces] [Trees]

namespace {

// Each family takes three consecutive types, so base, base + 1 and base + 2 are its one-, two- and
// three-block pieces. The trees rely on this when they add 1 or 2 to the base.
constexpr int kResidentialBase = 0;
constexpr int kIndustrialBase = 3;

// The merge key of a piece: a two-block piece answers to its family's base
// type, a one-block piece to the base + 1.
int MergeKey(int type) {
  // The key is the type whose size fills the gap up to three blocks. A one-block piece (type 0)
  // lacks two blocks and gets 1, while a two-block piece (type 1) lacks one and gets 0; types 3
  // and 4 swap in the same way.
  switch (type) {
    case 0:
      return 1;
    case 1:
      return 0;
    case 3:
      return 4;
    default:
      return 3;
  }
}

}  // namespace

// [Selected district]

District* SelectedBuildDistrict(const GameModel* model) {
  // The empty check must come first, because front() on an empty list is undefined.
  if (model == nullptr || model->GetSelectedDistricts().empty()) return nullptr;
  return model->GetDistrictById(model->GetSelectedDistricts().front());
}

// [Family]

int BuildNormalDecision::ChooseBuildingFamily(const District* district) {
  // One allowed size is enough to make a family available. Merge candidates are not counted, so a
  // mergeable piece alone never brings its family into the choice.
  const bool residential = IsAllowed(0) || IsAllowed(1) || IsAllowed(2);
  const bool industrial = IsAllowed(3) || IsAllowed(4) || IsAllowed(5);
  Trace("Types of building remaining in inventory");
  int base = -1;
  if (!residential && !industrial) return -1;
  if (residential && !industrial) {
    Trace("Residential");
    base = kResidentialBase;
  } else if (industrial && !residential) {
    Trace("Industrial");
    base = kIndustrialBase;
  } else {
    Trace("Both");
    Trace("Bonus Building on the district?");
    if (Answer(district != nullptr && district->HasBonus())) {
      base = kResidentialBase;
    } else {
      Trace("Risk Management");
      switch (ai_->RiskStrategy()) {
        case AIData::RISKSTRATEGY_NORISK:
          Trace("No Risk");
          base = kIndustrialBase;
          break;
        case AIData::RISKSTRATEGY_HIGHRISK:
          Trace("High Risk");
          base = kResidentialBase;
          break;
        case AIData::RISKSTRATEGY_LOWRISK: {
          Trace("Low Risk");
          Trace("Even number of buildings on the district?");
          const int level = district != nullptr ? district->GetRentLevel(false) : 0;
          // An odd rent level settles on residential at once; an even one goes on to the count of
          // industrial units. Level 2 with two industrial units gives industrial, and level 2 with
          // three gives residential.
          if (!Answer(level % 2 == 0)) {
            base = kResidentialBase;
            break;
          }
          // The printed limit is the parameter; the test itself is 3 units.
          Log(kLogAI, "Less than %d industrial buildings on the district?",
              static_cast<int>(ai_->params().ParBuildType01));
          const int industrial_units = district != nullptr ? district->CountIndustrialUnits() : 0;
          base = Answer(industrial_units < 3) ? kIndustrialBase : kResidentialBase;
          break;
        }
        default:
          // An unlisted risk strategy yields no family, which makes MakePlan fail and the calling
          // tree stop.
          return -1;
      }
    }
  }
  Log(kLogAI, "BuildingType = %s", base == kIndustrialBase ? "Industrial" : "Residential");
  return base;
}

Building* BuildNormalDecision::FindMergeablePiece(int key) const {
  for (Building* piece : mergeable_) {
    if (piece != nullptr && MergeKey(piece->GetType()) == key) return piece;
  }
  return nullptr;
}

// [Set-up and pieces]

void BuildNormalDecision::Stop() { ai_->SetBuildNormalStopped(); }

// Fills the plan that both trees work from. On false the prices and candidates are not set, so the
// caller must not go on to use them.
bool BuildNormalDecision::MakePlan(Plan& plan) {
  plan.district = SelectedBuildDistrict(model_);
  plan.base = ChooseBuildingFamily(plan.district);
  // No district or no family: nothing to index the costs with.
  if (plan.district == nullptr || plan.base < 0) return false;
  // Free building waives the one-block price only; two and three blocks keep theirs. Completing a
  // two-block piece is charged this same entry, so it becomes free as well.
  plan.cost[0] = free_build_ ? 0 : plan.district->GetBuildCost(plan.base);
  plan.cost[1] = plan.district->GetBuildCost(plan.base + 1);
  plan.cost[2] = plan.district->GetBuildCost(plan.base + 2);
  plan.complete_two = FindMergeablePiece(plan.base);
  plan.complete_one = FindMergeablePiece(plan.base + 1);
  // Read once, so that every price test within a tree compares against the same figure.
  plan.buying_power = ai_->BuyingPower();
  return true;
}

bool BuildNormalDecision::BuildNew(const Plan& plan, int type, int cost) {
  Building* piece = model_->GetFreeBuilding(type);
  // The null test guards PlaceBuilding, and the cart is touched only after a place was found, so a
  // failure leaves no item behind.
  if (piece == nullptr || !ai_->PlaceBuilding(piece, plan.district->GetId())) {
    Trace("No place for the piece");
    return false;
  }
  model_->GetTransactionCart().AddItem(piece->GetId(), cost, kCartBuild);
  return true;
}

bool BuildNormalDecision::Merge(const Plan& plan, Building* piece, int cost) {
  (void)plan;
  Building* merged = model_->GetFreeBuilding(piece->GetTourType());
  if (merged == nullptr) {
    Trace("No piece left to merge into");
    return false;
  }
  // The merged piece takes over the position of the piece it replaces, which is why a merge needs
  // no search for a place and does not call PlaceBuilding.
  merged->GetData()->set_x(piece->GetData()->x());
  merged->GetData()->set_y(piece->GetData()->y());
  model_->GetTransactionCart().AddMergeItem(cost, piece->GetId(), merged->GetId());
  return true;
}

// [Trees]

int BuildNormalDecision::Decide(int /*elapsed_ms*/) {
  Trace("Building Type Selection");
  if (allowed_types_ == 0) {
    Stop();
    return 0;
  }
  switch (ai_->ExpansionStrategy()) {
    case AIData::EXPANSIONSTRATEGY_HORIZONTAL:
      Trace("Horizontal Expansion Strategy");
      BuildSmallestFirst();
      break;
    case AIData::EXPANSIONSTRATEGY_BALANCED:
      Trace("Balanced Expansion Strategy");
      BuildLargestFirst();
      break;
    case AIData::EXPANSIONSTRATEGY_VERTICAL:
      Trace("Vertical Expansion Strategy");
      BuildLargestFirst();
      break;
    default:
      break;
  }
  return 0;
}

// Tries only the smallest size that can be built or merged. If that size is too dear or finds no
// place, building stops instead of moving on to another size. A player with exactly one district
// who is not a schemer is sent to BuildLargestFirst before any plan is made.
void BuildNormalDecision::BuildSmallestFirst() {
  Trace("Do I own only one district?");
  if (Answer(player_->CountDistricts() == 1)) {
    Trace("Schemer?");
    if (!Answer(ai_->HasTrait(AIData::PERSONALITYTRAIT_SCHEMER))) {
      BuildLargestFirst();
      return;
    }
  }
  Plan plan;
  if (!MakePlan(plan)) {
    Stop();
    return;
  }
  const int b = plan.base;
  const int power = plan.buying_power;
  // Asks the build price; out of reach, building stops for the turn.
  const auto out_of_reach = [&](int cost) {
    Log(kLogAI, "Is BuyingPower(%d) > BuildPrice(%d)", power, cost);
    // The comparison is strict: a buying power of 200 does not reach a price of 200.
    if (power > cost) return false;
    Trace("No");
    Trace("Stop Building");
    Stop();
    return true;
  };
  bool entered = false;
  if (IsAllowed(b) || plan.complete_two != nullptr) {
    Trace("Room to build or merge 1 block of BuildingType?");
    Trace("Yes");
    Log(kLogAI, "Is BuyingPower(%d) > BuildPrice(%d)", power, plan.cost[0]);
    if (!Answer(power > plan.cost[0])) {
      Trace("Stop Building");
      Stop();
      return;
    }
    // A new piece goes before a merge. When the type is not allowed, the enclosing condition
    // guarantees that complete_two is set, so Merge never receives a null piece.
    if (IsAllowed(b)) {
      Trace("Build Position at random");
      entered = BuildNew(plan, b, plan.cost[0]);
    } else {
      Trace("Build merge");
      entered = Merge(plan, plan.complete_two, plan.cost[0]);
    }
  } else if (IsAllowed(b + 1) || plan.complete_one != nullptr) {
    Trace("Room to build or merge 2 blocks of BuildingType?");
    Trace("Yes");
    if (out_of_reach(plan.cost[1])) return;
    if (IsAllowed(b + 1)) {
      Trace("Build Position at random");
      entered = BuildNew(plan, b + 1, plan.cost[1]);
    } else {
      Trace("Build merge");
      entered = Merge(plan, plan.complete_one, plan.cost[1]);
    }
  } else if (IsAllowed(b + 2)) {
    Trace("Room to build 3 blocks of BuildingType?");
    Trace("Yes");
    if (out_of_reach(plan.cost[2])) return;
    Trace("Build Position at random");
    // Three blocks have no merge alternative, since a merge only adds the one or two blocks an
    // existing piece lacks.
    entered = BuildNew(plan, b + 2, plan.cost[2]);
  } else {
    return;
  }
  // A piece without a place stops this turn's building: the same search
  // would fail again.
  if (!entered) Stop();
}

// Works down from three blocks to one and returns at the first item entered; a price out of reach
// or a missing place only moves it on to the next smaller size. With prices 100, 200 and 300, all
// sizes allowed and a buying power of 250, three blocks are refused and two are tried at 200.
void BuildNormalDecision::BuildLargestFirst() {
  Plan plan;
  if (!MakePlan(plan)) {
    Stop();
    return;
  }
  const int b = plan.base;
  const int power = plan.buying_power;
  // A price is within reach when it costs nothing or the buying power
  // exceeds it.
  const auto affordable = [power](int cost) { return cost <= 0 || power > cost; };
  // Completes `piece` when its price is within reach.
  const auto merge_if_affordable = [&](Building* piece, int cost) {
    Log(kLogAI, "Is BuyingPower(%d) > BuildPrice(%d)", power, cost);
    if (!Answer(affordable(cost))) return false;
    Trace("Build Merge");
    return Merge(plan, piece, cost);
  };

  if (IsAllowed(b + 2) || plan.complete_one != nullptr) {
    Trace("Room to build 3 blocks of BuildingType?");
    Trace("Yes");
    // The merge is considered only when no new three-block piece is allowed; an allowed one that
    // proves too dear does not fall back to it.
    if (IsAllowed(b + 2)) {
      Log(kLogAI, "Is BuyingPower(%d) > BuildPrice(%d)", power, plan.cost[2]);
      if (Answer(power > plan.cost[2])) {
        Trace("Build Position at random");
        if (BuildNew(plan, b + 2, plan.cost[2])) return;
      }
    } else {
      // A one-block piece takes two blocks to complete: it costs what two
      // blocks cost, and only within the buying power.
      if (merge_if_affordable(plan.complete_one, plan.cost[1])) return;
    }
  }
  if (IsAllowed(b + 1) || plan.complete_two != nullptr) {
    Trace("Room to build 2 blocks of BuildingType?");
    Trace("Yes");
    if (IsAllowed(b + 1)) {
      Log(kLogAI, "Is BuyingPower(%d) > BuildPrice(%d)", power, plan.cost[1]);
      if (power > plan.cost[1]) {
        Trace("Build Position at random");
        if (BuildNew(plan, b + 1, plan.cost[1])) return;
      }
    } else {
      // A two-block piece takes one block: the price of one block.
      if (merge_if_affordable(plan.complete_two, plan.cost[0])) return;
    }
  }
  if (IsAllowed(b)) {
    Trace("Room to build 1 block of BuildingType?");
    Trace("Yes");
    Log(kLogAI, "Is MyMoney(%d) > BuildPrice(%d)", power, plan.cost[0]);
    // With free building the price is 0, so this passes even at a buying power of 0, where the
    // strict comparison alone would refuse.
    if (Answer(affordable(plan.cost[0])) && BuildNew(plan, b, plan.cost[0])) return;
  }
  // Reached only when no size was entered, because each successful entry has already returned.
  Stop();
}
