/*
 * Exercises the piece logic that depends on a building's type: which rotations and cells it
 * offers, how stepping through rotations wraps, and the static lookups per type. A piece works on
 * a BuildingData that the test owns, so the data is declared first and outlives the piece.
 */
#include "game/rules/building.h"

#include <gtest/gtest.h>

#include "gen_src/BuildingData.pb.h"

namespace {

// A rotation the type does not offer is replaced, not refused: a double residential asked for
// south stores north. SetRotation returns what was stored, which lets a caller notice the
// replacement.
TEST(Building, SetRotationFallsBackToTheFirstOfferedRotation) {
  struct Case {
    int type, asked, stored;
  } cases[] = {
      {kResidentialDouble, kRotationSouth, kRotationNorth},
      {kResidentialDouble, kRotationEast, kRotationEast},
      {kPark, kRotationWest, kRotationWest},
      {kPark, 7, kRotationNorth},
      {kResidential, kRotationEast, kRotationNorth},
      {kSewagePlant, kRotationWest, kRotationNorth},
  };
  for (const Case& c : cases) {
    BuildingData data;
    Building piece(0, c.type, &data);
    EXPECT_EQ(piece.SetRotation(c.asked), c.stored) << c.type << " " << c.asked;
    EXPECT_EQ(piece.GetRotation(), c.stored);
  }
}

TEST(Building, RotationsCycle) {
  BuildingData data;
  Building l_piece(0, kPowerStation, &data);
  l_piece.SetRotation(kRotationWest);
  EXPECT_EQ(l_piece.GetNextRotation(), kRotationNorth);
  l_piece.SetRotation(kRotationNorth);
  EXPECT_EQ(l_piece.GetPreviousRotation(), kRotationWest);
  EXPECT_EQ(l_piece.GetNextRotation(), kRotationEast);

  BuildingData single_data;
  Building single(0, kSkyscraper, &single_data);
  // With a single rotation, both steps stay where they are.
  EXPECT_EQ(single.GetNextRotation(), kRotationNorth);
  EXPECT_EQ(single.GetPreviousRotation(), kRotationNorth);

  BuildingData two_data;
  Building two(0, kSchool, &two_data);
  two.SetRotation(kRotationEast);
  // With two rotations, next and previous lead to the same one.
  EXPECT_EQ(two.GetNextRotation(), kRotationNorth);
  EXPECT_EQ(two.GetPreviousRotation(), kRotationNorth);
  EXPECT_EQ(two.GetRotationByIndex(1), kRotationEast);
  // An index past the last rotation gives 0.
  EXPECT_EQ(two.GetRotationByIndex(2), 0);
}

TEST(Building, FootprintsPerType) {
  struct Case {
    int type, rotations, cells;
  } cases[] = {
      {kResidential, 1, 1}, {kResidentialDouble, 2, 2}, {kStadium, 1, 4}, {kPrison, 1, 4},
      {kPark, 4, 3},        {kSewagePlant, 2, 3},       {kRailRoad, 0, 0}, {kRubbishDump, 2, 2},
  };
  for (const Case& c : cases) {
    BuildingData data;
    Building piece(0, c.type, &data);
    EXPECT_EQ(piece.CountRotations(), c.rotations) << c.type;
    // A railroad offers no rotation, so there is no current shape to measure.
    if (c.rotations > 0) {
      EXPECT_EQ(static_cast<int>(piece.GetCurrentShape()->size()), c.cells) << c.type;
    }
  }
  // Each L rotation leaves one cell of the square out.
  const auto& l = Building::GetShapesOfType(kPark);
  const CityCell left_out[] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
  // left_out follows the rotation index, so reordering the shapes fails here even if the same four
  // remain.
  for (int r = 0; r < 4; ++r) {
    for (const CityCell& cell : l.at(r)) EXPECT_NE(cell, left_out[r]);
  }
}

TEST(Building, TypeFunctions) {
  EXPECT_EQ(Building::GetUnits(kResidentialTour), 3);
  EXPECT_EQ(Building::GetUnits(kIndustrialDouble), 2);
  EXPECT_EQ(Building::GetUnits(kSkyscraper), 0);
  EXPECT_EQ(Building::GetUnits(-1), 0);
  EXPECT_STREQ(Building::GetTypeName(kSchool), "bonus.school");
  // An unknown type gives an empty string and not a null pointer, which EXPECT_STREQ would tell
  // apart.
  EXPECT_STREQ(Building::GetTypeName(18), "");
  EXPECT_EQ(Building::GetCategoryBase(kPark), 10);
  EXPECT_EQ(Building::GetCategoryBase(kPrison), 14);
  EXPECT_EQ(Building::GetCategoryBase(kStadium), -1);
  EXPECT_EQ(Building::GetHazardRemovalFactor(kPrison), 4);
  EXPECT_EQ(Building::GetHazardRemovalFactor(kRubbishDump), 2);
  EXPECT_EQ(Building::GetHazardRemovalFactor(kPark), 0);
  BuildingData data;
  EXPECT_EQ(Building(0, kIndustrialDouble, &data).GetTourType(), kIndustrialTour);
  EXPECT_EQ(Building(0, kResidential, &data).GetTourType(), kResidentialTour);
  // A park gets the residential answer too, so this result does not prove that a piece is
  // residential.
  EXPECT_EQ(Building(0, kPark, &data).GetTourType(), kResidentialTour);
}

}  // namespace
