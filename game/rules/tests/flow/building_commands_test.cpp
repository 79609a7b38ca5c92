// Building pieces on districts, railroads, selections and the building
// choice's allowed types and cart.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/model_commands.h"
#include "game/rules/player_stats.h"
#include "gen_src/DistrictData.pb.h"

namespace {

// A building choice without a panel.
class PlainBuildingChoice : public BuildingChoiceCommand {
 public:
  PlainBuildingChoice(KestraneController* controller, int kind, uint32_t offered)
      : BuildingChoiceCommand(controller, kind, offered) {}
  // Counts the refreshes, so a test can tell that the choice reached its view.
  void RefreshView() override { ++refreshed; }
  void Notify() override {}
  int refreshed = 0;
};

// Type t becomes bit t: Bits({0, 3}) is 1 | 8 = 9. Types must stay below 32, the width of the
// word.
constexpr uint32_t Bits(std::initializer_list<int> types) {
  uint32_t mask = 0;
  for (int type : types) mask |= 1u << type;
  return mask;
}

// A game of two in which player 0 is human and player 1 a computer. Player 0 moves first, and owns
// district 0, which is also the selected one.
class BuildingTest : public ::testing::Test {
 protected:
  // Builds the whole game anew, so a test may call it again by hand to start over.
  void SetUp() override {
    controller_.SetModel(MakeFlowGame(2, {false, true}), false);
    Give(0, kDistrict);
    model()->SetSelectedDistricts({kDistrict});
  }

  GameModel* model() { return controller_.GetModel(); }
  PlayerData* data(int i) { return model()->GetPlayer(i)->GetData(); }
  District* district() { return model()->GetDistrictById(kDistrict); }
  void Give(int player, int id) { model()->GetPlayer(player)->AddDistrict(model()->GetDistrictById(id)); }
  // Sets both halves of the allowance: the units, and the flag that puts them in force. With the
  // units alone, building leaves the number as it is.
  void Allow(int units) {
    data(0)->set_trade_unit_value(units);
    data(0)->set_trade_united(true);
  }
  // Attaches free pieces of the types to the selected district (off the grid).
  void Attach(std::initializer_list<int> types) {
    for (int type : types) district()->AddBuilding(model()->GetFreeBuilding(type));
  }
  // The lookup's result is used unchecked, so a piece of the type must still be free.
  int FreePiece(int type) { return model()->GetFreeBuilding(type)->GetId(); }

  static constexpr int kDistrict = 0;
  HeadlessController controller_;
};

TEST_F(BuildingTest, NormalChoiceOnANearlyFullDistrictAllowsOnlySingles) {
  Attach({2, 5, 0});  // 3 + 3 + 1 = 7 units
  Allow(2);
  PlainBuildingChoice choice(&controller_, kBuildNormal, 0x3F);
  choice.Apply();
  // A district holds 8 units, so 1 is left. The allowance of 2 would also pay for a double, but
  // the room decides: only the one-unit types 0 and 3 fit.
  EXPECT_EQ(choice.GetAllowedTypes(), Bits({0, 3}));
  EXPECT_GE(choice.refreshed, 1);
}

TEST_F(BuildingTest, NormalChoiceAllowsNothingOnceTheAllowanceIsInTheCart) {
  Allow(1);
  PlainBuildingChoice choice(&controller_, kBuildNormal, 0x3F);
  choice.Apply();
  // Here the district is empty and the allowance is the limit: 1 unit pays for types 0 and 3 only.
  EXPECT_EQ(choice.GetAllowedTypes(), Bits({0, 3}));
  choice.BeginChoice();
  choice.AddToCart(FreePiece(0), kCartBuild, true);
  // The cart counts against the allowance before anything is built: 1 - 1 = 0 units, so no type is
  // left.
  EXPECT_EQ(choice.GetAllowedTypes(), 0u);
  EXPECT_EQ(choice.GetRemainingTradeUnits(), 0);
  EXPECT_EQ(choice.GetUnitsInCart(), 1);
  EXPECT_EQ(choice.GetCartTotal(), district()->GetBuildCost(0));
  // The piece in the cart comes off on top of the model's own count of available pieces.
  EXPECT_EQ(choice.GetRemaining(0), model()->CountAvailableBuildings(0) - 1);
}

TEST_F(BuildingTest, SinglesAndDoublesBecomeMergeableWhenATourPieceIsFree) {
  Attach({0, 2, 1});  // 1 + 3 + 2 = 6 units: 2 blocks left
  Allow(2);
  PlainBuildingChoice choice(&controller_, kBuildNormal, 0x3F);
  choice.Apply();
  // Growing to the 3-unit piece adds 2 units to the single and 1 to the double; each fits the 2
  // free blocks and the allowance of 2. The attached type 2 piece is already that size and is not
  // listed.
  ASSERT_EQ(choice.GetMergeablePieces().size(), 2u);
  EXPECT_EQ(choice.GetMergeablePieces()[0]->GetType(), 0);
  EXPECT_EQ(choice.GetMergeablePieces()[1]->GetType(), 1);

  // Without a free ResidentialTour nothing can grow.
  for (Building* piece : model()->GetAvailableBuildings(2)) piece->SetBuilt(true);
  // The pieces were marked built directly in the model, so the choice has to be told to work out
  // its lists again.
  choice.Refresh();
  EXPECT_TRUE(choice.GetMergeablePieces().empty());
}

TEST_F(BuildingTest, MergeCostsTheExtraUnitsAndCountsThemAgainstTheAllowance) {
  Building* single = model()->GetFreeBuilding(0);
  district()->AddBuilding(single);
  Allow(3);
  PlainBuildingChoice choice(&controller_, kBuildNormal, 0x3F);
  choice.Apply();
  choice.BeginChoice();
  choice.AddMerge(single->GetId(), FreePiece(2));
  // A single replaced by a 3-unit piece adds 3 - 1 = 2 units. Only those are paid, at the unit
  // cost of the new type, and they leave 3 - 2 = 1 of the allowance.
  EXPECT_EQ(choice.GetCartTotal(), 2 * district()->GetUnitCost(2));
  EXPECT_EQ(choice.GetRemainingTradeUnits(), 1);
  EXPECT_EQ(choice.GetUnitsInCart(), 2);
  choice.RemoveFromCart(model()->GetTransactionCart().Front()->piece);
  EXPECT_TRUE(model()->GetTransactionCart().Empty());
  // Taking the merge out of the cart gives back both units: 1 + 2 = 3.
  EXPECT_EQ(choice.GetRemainingTradeUnits(), 3);
}

TEST_F(BuildingTest, OnePieceChoicesAllowNothingOnceThePieceIsPicked) {
  for (int kind : {kBuildPlanningPermission, kBuildHazardCard, kBuildEarthquake}) {
    // The cart belongs to the model and outlives each choice; without this the piece picked for
    // one kind would still be there for the next.
    model()->GetTransactionCart().Clear();
    PlainBuildingChoice choice(&controller_, kind, Bits({10, 14}));
    EXPECT_EQ(choice.GetAllowedTypes(), Bits({10, 14})) << "set to the offer when created";
    choice.Apply();
    EXPECT_EQ(choice.GetAllowedTypes(), Bits({10, 14})) << "kind " << kind;
    choice.BeginChoice();
    choice.AddToCart(FreePiece(14), kCartBuild, true);
    // Picking type 14 also closes type 10, which was never picked: the limit is one piece in all,
    // not one of each type.
    EXPECT_EQ(choice.GetAllowedTypes(), 0u) << "kind " << kind;
  }
}

TEST_F(BuildingTest, SpecialChoiceAllowsOnePieceOfEachType) {
  PlainBuildingChoice choice(&controller_, kBuildSpecial, Bits({6, 8}));
  choice.Apply();
  EXPECT_EQ(choice.GetAllowedTypes(), Bits({6, 8}));
  choice.BeginChoice();
  choice.AddToCart(FreePiece(8), kCartBuild, true);
  // Only the picked type 8 drops out; type 6 stays open, unlike in the one-piece kinds.
  EXPECT_EQ(choice.GetAllowedTypes(), Bits({6}));
  EXPECT_EQ(choice.GetCartTotal(), 2000);
}

TEST_F(BuildingTest, FreeBuildGrantsOneResidentialUnit) {
  PlainBuildingChoice choice(&controller_, kBuildFree, Bits({0}));
  choice.Apply();
  // Allow is not called in this test, so the unit and the flag both come from Apply.
  EXPECT_EQ(data(0)->trade_unit_value(), 1);
  EXPECT_EQ(data(0)->total_trade_unit_value(), 1);
  EXPECT_TRUE(data(0)->trade_united());
  EXPECT_EQ(choice.GetAllowedTypes(), Bits({0}));

  choice.BeginChoice();
  EXPECT_TRUE(choice.IsOpen());
  // Opening the choice switches off the flag that Apply has just set, so code that reads
  // trade_united must mind which of the two ran last.
  EXPECT_FALSE(data(0)->trade_united());
  choice.AddToCart(FreePiece(0), kCartBuild, true);
  EXPECT_EQ(choice.GetAllowedTypes(), 0u);
  choice.EndChoice();
  EXPECT_FALSE(choice.IsOpen());
  EXPECT_EQ(model()->GetTransactionCart().Size(), 1) << "the cart is left for the state";
}

TEST_F(BuildingTest, FreeBuildOnAFullDistrictAllowsNothing) {
  Attach({2, 5, 4});  // 8 units
  PlainBuildingChoice choice(&controller_, kBuildFree, Bits({0}));
  choice.Apply();
  // 3 + 3 + 2 = 8 units fill the district, so even the free unit has no room.
  EXPECT_EQ(choice.GetAllowedTypes(), 0u);
}

TEST_F(BuildingTest, AddedPiecesUseTheOwnersAllowance) {
  Allow(3);
  // Kept in a variable because the checks and the removal below must name this very piece.
  const int piece = FreePiece(1);
  AddBuildingCommand add(&controller_);
  add.Init(piece, district());
  add.Apply();
  EXPECT_TRUE(model()->GetBuilding(piece)->IsBuilt());
  // The level follows the units, not the number of pieces: one double gives 2. It also uses 2 of
  // the allowance, 3 - 2 = 1.
  EXPECT_EQ(district()->GetRentLevel(false), 2);
  EXPECT_EQ(data(0)->trade_unit_value(), 1);
  EXPECT_EQ(model()->GetPlayer(0)->GetStats()->GetBuildCount(1), 1);

  RemoveBuildingCommand remove(&controller_);
  remove.SetPiece(piece);
  remove.Apply();
  EXPECT_FALSE(model()->GetBuilding(piece)->IsBuilt());
  EXPECT_EQ(data(0)->trade_unit_value(), 3) << "taking a piece off gives its units back";
}

TEST_F(BuildingTest, AllowanceIsUntouchedWhenNotInForce) {
  // Only the number is set, not trade_united, so a one-unit piece leaves 2 instead of 1.
  data(0)->set_trade_unit_value(2);
  AddBuildingCommand add(&controller_);
  add.Init(FreePiece(0), district());
  add.Apply();
  EXPECT_EQ(data(0)->trade_unit_value(), 2);
}

TEST_F(BuildingTest, HazardOnAComputersDistrictMarksTheAttacker) {
  Give(1, 5);
  // The selection has to move along with the target, since the piece commands need a selected
  // district and SetUp selected district 0.
  model()->SetSelectedDistricts({5});
  AddBuildingCommand add(&controller_);
  add.Init(FreePiece(16), model()->GetDistrictById(5));
  add.Apply();
  // 0 is the id of the current player, who places the hazard; the mark goes to the district's
  // owner, player 1.
  EXPECT_EQ(data(1)->ai().static_memory().last_player_who_attacked_me(), 0);

  // A bonus is no attack.
  data(1)->mutable_ai()->mutable_static_memory()->set_last_player_who_attacked_me(-1);
  // The mark was put back to -1 first: the hazard above left 0 there, and a bonus that marks
  // nobody would still read 0.
  AddBuildingCommand bonus(&controller_);
  bonus.Init(FreePiece(10), model()->GetDistrictById(5));
  bonus.Apply();
  EXPECT_EQ(data(1)->ai().static_memory().last_player_who_attacked_me(), -1);
}

TEST_F(BuildingTest, TowerMarksItsOwner) {
  AddBuildingCommand add(&controller_);
  add.Init(FreePiece(9), district());
  add.Apply();
  EXPECT_TRUE(data(0)->kestrane_tower());
}

TEST_F(BuildingTest, SwapReplacesAPieceAndCountsTheUnitChange) {
  Building* single = model()->GetFreeBuilding(3);
  district()->AddBuilding(single);
  // Set after the single is attached, so the swap starts from exactly 4 units.
  Allow(4);
  const int tour = FreePiece(5);
  SwapBuildingCommand swap(&controller_);
  swap.Init(single->GetId(), tour, district());
  swap.Apply();
  // Type 5 has 3 units and type 3 has 1, so the change is 3 - 1 = 2. Only this difference is
  // charged: 4 - 2 = 2 remain.
  EXPECT_EQ(swap.GetUnitChange(), 2);
  EXPECT_EQ(swap.GetWorkedDistrict(), district());
  EXPECT_FALSE(single->IsBuilt());
  EXPECT_TRUE(model()->GetBuilding(tour)->IsBuilt());
  EXPECT_EQ(district()->GetRentLevel(false), 3);
  EXPECT_EQ(data(0)->trade_unit_value(), 2);
  EXPECT_EQ(model()->GetPlayer(0)->GetStats()->GetBuildCount(5), 1);
}

TEST_F(BuildingTest, RailroadTakesTheWholeAllowanceUnlessFree) {
  struct Case {
    bool free;
    int allowance_after;
  };
  for (const Case& c : {Case{true, 3}, Case{false, 0}}) {
    // Starts each case with a new game; otherwise the second would find district 4 with the
    // railroad of the first.
    SetUp();
    Allow(3);
    const int built_before = model()->GetBuiltCount(7);
    AddRailroadCommand railroad(&controller_);
    // The railroad names its own district, 4, while the selection is still district 0.
    railroad.Init(4, c.free);
    railroad.Apply();
    EXPECT_TRUE(model()->GetDistrictById(4)->HasRailroad());
    EXPECT_EQ(model()->GetBuiltCount(7), built_before + 1);
    // A paid railroad takes 3 down to 0, not to 2; a free one leaves 3. The flag stays set in both
    // cases, even with no units left.
    EXPECT_EQ(data(0)->trade_unit_value(), c.allowance_after) << "free " << c.free;
    EXPECT_TRUE(data(0)->trade_united());
  }
}

TEST_F(BuildingTest, SelectionsReplaceTheModelsLists) {
  SetSelectedDistrictCommand districts(&controller_);
  districts.SetDistrictIds({7, 2});
  districts.Apply();
  // The order given is kept, 7 before 2, and the district selected in SetUp is gone.
  EXPECT_EQ(model()->GetSelectedDistricts(), (std::vector<int>{7, 2}));
  SetSelectedSpaceCommand spaces(&controller_);
  spaces.SetPositions({12});
  spaces.Apply();
  EXPECT_EQ(model()->GetSelectedSpaces(), std::vector<int>{12});
}

TEST_F(BuildingTest, PieceCommandsWithoutASelectedDistrictChangeNothing) {
  // Must exist before Apply runs, or the error it logs would not be captured.
  LogCapture log(kLogError);
  // Init below still receives a district, yet Apply refuses: the selection is required as well.
  model()->SetSelectedDistricts({});
  const int piece = FreePiece(0);
  AddBuildingCommand add(&controller_);
  add.Init(piece, district());
  add.Apply();
  EXPECT_FALSE(model()->GetBuilding(piece)->IsBuilt());
  EXPECT_TRUE(log.Contains("without a selected district"));
}

}  // namespace
