/*
 * Checks how a district turns its pieces, owner and mortgage into rent, what pieces cost, and how
 * they are attached and removed. Each test makes a fresh game, sets up districts and pieces, and
 * then reads the results from the district, its color group or its save data. AttachPiece skips
 * the grid, so the test of ClearHouses uses BuildPiece instead.
 */
#include "game/rules/district.h"

#include <gtest/gtest.h>

#include "game/rules/district_color_group.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "model_fixture.h"

namespace {

TEST(District, RentLevelsAndRents) {
  // Pieces on district 0 (rent 20, 100, 200, 400, 800, 1600, ...).
  struct Case {
    std::vector<int> types;
    int level;          // every unit
    int aware_level;    // hazard cancels residential units
    int rent;           // GetRent(true, true)
  } cases[] = {
      {{}, 0, 0, 20},
      {{kResidential}, 1, 1, 100},
      {{kResidentialTour, kIndustrialDouble}, 5, 5, 1600},
      {{kResidentialTour, kIndustrialDouble, kPrison}, 5, 2, 200},
      {{kResidentialTour, kResidentialTour, kResidentialDouble}, 8, 8, 5500},
      {{kIndustrialTour, kSchool, kSkyscraper}, 3, 3, 400},
  };
  // A Tour piece counts three units and a Double two, so a residential tour with an industrial
  // double reaches level 5 and rent 1600. Adding the prison cancels the three residential units,
  // which leaves level 2 and rent 200. School and skyscraper add no units.
  for (const Case& c : cases) {
    auto model = MakeGame(2);
    for (int type : c.types) AttachPiece(*model, 0, type);
    const District* d = model->GetDistrictById(0);
    EXPECT_EQ(d->GetRentLevel(false), c.level);
    EXPECT_EQ(d->GetRentLevel(true), c.aware_level);
    EXPECT_EQ(d->GetRent(true, true), c.rent);
  }
}

TEST(District, HazardLossAndMortgage) {
  auto model = MakeGame(2);
  AttachPiece(*model, 0, kResidentialTour);
  AttachPiece(*model, 0, kIndustrialDouble);
  District* d = model->GetDistrictById(0);
  // Level 5 pays 1600 now; a hazard would cancel the three residential units and leave level 2,
  // which pays 200.
  EXPECT_EQ(d->GetHazardRentLoss(), 1600 - 200);
  d->GetData()->set_mortgage_value(300);
  // The first argument decides whether the mortgage counts: with true a mortgaged district earns
  // nothing, with false it keeps the 1600 of its level.
  EXPECT_EQ(d->GetRent(true, true), 0);
  EXPECT_EQ(d->GetRent(false, true), 1600);
  Building* hazard = AttachPiece(*model, 0, kRubbishDump);
  EXPECT_EQ(d->GetHazardRentLoss(), 0);
  EXPECT_EQ(d->GetHazardBuilding(), hazard);
  EXPECT_EQ(d->GetBonusBuilding(), nullptr);
}

TEST(District, SkyscraperDoublesItsOwnersGroupOnly) {
  auto model = MakeGame(2);
  Give(*model, 0, {0, 1, 2});
  AttachPiece(*model, 1, kSkyscraper);
  // Group 0 is districts 0 and 1, so the skyscraper on 1 also doubles the 20 of district 0.
  // District 2 lies in group 1 and stays at 60.
  EXPECT_EQ(model->GetDistrictById(0)->GetRent(true, true), 40);
  EXPECT_EQ(model->GetDistrictById(2)->GetRent(true, true), 60);
  EXPECT_TRUE(model->GetColorGroup(0)->HasSkyscraperOf(model->GetPlayer(0)));
  EXPECT_FALSE(model->GetColorGroup(0)->HasSkyscraperOf(model->GetPlayer(1)));
  // A group owned whole but without a skyscraper does not double.
  Give(*model, 1, {20, 21});
  EXPECT_EQ(model->GetDistrictById(20)->GetRent(true, true), 350);
}

TEST(District, TowerDoublesForWhoeverOwnsItsDistrictNow) {
  auto model = MakeGame(2);
  Give(*model, 0, {5, 10});
  AttachPiece(*model, 5, kKestraneTower);
  EXPECT_TRUE(model->GetPlayer(0)->GetData()->kestrane_tower());
  // District 10 has a base rent of 160; the tower on district 5 doubles it because both have the
  // same owner.
  EXPECT_EQ(model->GetDistrictById(10)->GetRent(true, true), 320);

  // The tower's district changes hands: the doubling and the flag go with
  // it instead of sticking to the builder.
  District* tower_district = model->GetDistrictById(5);
  model->GetPlayer(0)->RemoveDistrict(tower_district);
  Give(*model, 1, {5, 11});
  EXPECT_FALSE(model->GetPlayer(0)->GetData()->kestrane_tower());
  EXPECT_TRUE(model->GetPlayer(1)->GetData()->kestrane_tower());
  EXPECT_EQ(model->GetDistrictById(10)->GetRent(true, true), 160);
  EXPECT_EQ(model->GetDistrictById(11)->GetRent(true, true), 360);

  // A stale flag in the data doubles nothing.
  model->GetPlayer(0)->GetData()->set_kestrane_tower(true);
  EXPECT_EQ(model->GetDistrictById(10)->GetRent(true, true), 160);
}

TEST(District, BuildAndUnitCosts) {
  auto model = MakeGame(1);
  const District* d11 = model->GetDistrictById(11);
  struct Case {
    int type, build, unit;
  } cases[] = {
      {kResidential, 1500, 1500}, {kResidentialTour, 4500, 1500}, {kIndustrialDouble, 6000, 3000},
      {kSkyscraper, 4000, 4000},  {kRailRoad, 0, 0},              {kStadium, 2000, 0},
      {kKestraneTower, 7000, 0},  {kPark, 0, 0},                  {-1, 0, 0},
  };
  // Build cost is the unit cost times the units: three at 1500 make 4500, two at 3000 make 6000.
  // Stadium and tower have a price but no unit cost, and the unknown type -1 costs nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(d11->GetBuildCost(c.type), c.build) << c.type;
    EXPECT_EQ(d11->GetUnitCost(c.type), c.unit) << c.type;
  }
  // The index is the place within the group, counted from 0: district 4 is the third of its group,
  // 21 the second.
  EXPECT_EQ(model->GetDistrictById(4)->GetGroupIndex(), 2);
  EXPECT_EQ(model->GetDistrictById(21)->GetGroupIndex(), 1);
}

TEST(District, PiecesStayInStepWithTheSaveData) {
  auto model = MakeGame(1);
  District* d = model->GetDistrictById(3);
  Building* a = AttachPiece(*model, 3, kResidential);
  Building* b = AttachPiece(*model, 3, kIndustrial);
  d->AddBuilding(a);  // twice: still once
  EXPECT_EQ(d->GetBuildings().size(), 2u);
  EXPECT_EQ(d->GetData()->building_ids_size(), 2);
  d->RemoveBuilding(a);
  EXPECT_FALSE(a->IsBuilt());
  ASSERT_EQ(d->GetData()->building_ids_size(), 1);
  EXPECT_EQ(d->GetData()->building_ids(0), b->GetId());
  EXPECT_EQ(d->CountIndustrialUnits(), 1);
  EXPECT_EQ(d->CountResidentialUnits(), 0);
}

TEST(District, ClearHousesTakesHousesOffTheGridAndKeepsTheRest) {
  auto model = MakeGame(1);
  District* d = model->GetDistrictById(11);
  Building* house = BuildPiece(*model, 11, kResidentialTour);
  Building* factory = BuildPiece(*model, 11, kIndustrialDouble);
  Building* school = BuildPiece(*model, 11, kSchool);
  d->ClearHouses();
  EXPECT_EQ(d->GetBuildings(), std::vector<Building*>{school});
  EXPECT_FALSE(house->IsBuilt());
  EXPECT_FALSE(factory->IsBuilt());
  EXPECT_TRUE(school->IsBuilt());
  // The cells list piece ids, so a house or factory left on the grid would show up as an id other
  // than the school's.
  for (const auto& [cell, list] : model->GetRealEstateMap().GetCells()) {
    for (int index : list) EXPECT_EQ(index, school->GetId());
  }
}

}  // namespace
