#include "game/rules/real_estate_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "engine/foundation/game_random.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "gen_src/BuildingData.pb.h"

namespace {

// A few free-standing pieces with their own data.
class MapTest : public ::testing::Test {
 protected:
  Building* Piece(int type) {
    data_.emplace_back();
    pieces_.emplace_back(std::make_unique<Building>(static_cast<int>(pieces_.size()), type, &data_.back()));
    return pieces_.back().get();
  }
  bool InDistrict(int id, const CityCell& cell) {
    return RealEstateMap::GetDistrictAt(cell.x, cell.y) == id;
  }

  RealEstateMap map_;
  std::deque<BuildingData> data_;
  std::vector<std::unique_ptr<Building>> pieces_;
};

TEST_F(MapTest, StadiumHangingOffTheGridIsBlocked) {
  Building* stadium = Piece(kStadium);
  stadium->SetPosition(0, 0);
  map_.AddBuilding(stadium);
  for (CityCell cell : {CityCell{0, 0}, CityCell{-1, 0}, CityCell{-1, -1}, CityCell{0, -1}}) {
    ASSERT_NE(map_.GetPiecesAt(cell.x, cell.y), nullptr);
    EXPECT_EQ(*map_.GetPiecesAt(cell.x, cell.y), std::vector<int>{stadium->GetId()});
  }
  EXPECT_TRUE(map_.IsBlocked(0, stadium->GetId()));
  stadium->SetPosition(1, 1);
  map_.UpdateBuilding(stadium);
  EXPECT_FALSE(map_.IsBlocked(0, stadium->GetId()));
  EXPECT_TRUE(map_.IsBlocked(1, stadium->GetId()));
}

TEST_F(MapTest, OverlapBlocksAndRemovalFrees) {
  Building* a = Piece(kResidential);
  Building* b = Piece(kResidentialDouble);
  a->SetPosition(2, 2);
  b->SetPosition(3, 2);  // covers (3,2) and (2,2)
  map_.AddBuilding(a);
  map_.AddBuilding(b);
  EXPECT_TRUE(map_.IsBlocked(0, a->GetId()));
  EXPECT_TRUE(map_.IsBlocked(0, b->GetId()));
  b->SetBuilt(true);
  map_.RemoveBuilding(b);
  EXPECT_FALSE(b->IsBuilt());
  EXPECT_FALSE(map_.IsBlocked(0, a->GetId()));
}

TEST_F(MapTest, CanPlaceAndFindPlaceSewagePlantOnTheSmallestDistrict) {
  Building* plant = Piece(kSewagePlant);
  EXPECT_TRUE(map_.CanPlace(13, plant));
  EXPECT_FALSE(plant->IsBuilt());
  for (const auto& [cell, list] : map_.GetCells()) EXPECT_TRUE(list.empty());

  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    GameSrand(seed);
    CityCell cell{-5, -5};
    ASSERT_TRUE(map_.FindPlace(13, &cell, plant));
    EXPECT_TRUE(InDistrict(13, cell));
    EXPECT_EQ(plant->GetX(), cell.x);
    EXPECT_EQ(plant->GetY(), cell.y);
    for (const CityCell& offset : *plant->GetCurrentShape()) {
      EXPECT_TRUE(InDistrict(13, {cell.x + offset.x, cell.y + offset.y}));
    }
    map_.AddBuilding(plant);
    EXPECT_FALSE(map_.IsBlocked(13, plant->GetId()));
    map_.RemoveBuilding(plant);
  }
}

TEST_F(MapTest, APieceStillRegisteredElsewhereIsTakenOffByTheSearch) {
  Building* school = Piece(kSchool);
  school->SetPosition(1, 1);
  map_.AddBuilding(school);
  EXPECT_TRUE(map_.CanPlace(13, school));
  for (const auto& [cell, list] : map_.GetCells()) EXPECT_TRUE(list.empty());
  // A sound rest of the layout is needed: two pieces sharing a cell
  // anywhere leave no place on any district.
  Building* a = Piece(kResidential);
  Building* b = Piece(kResidential);
  a->SetPosition(2, 2);
  b->SetPosition(2, 2);
  map_.AddBuilding(a);
  map_.AddBuilding(b);
  EXPECT_FALSE(map_.CanPlace(13, school));
}

// The placement search draws from the game's stream in a fixed order: a
// cell index, then a rotation index, and again until the cell fits. A
// one-cell piece fits exactly on the free cells, so the draws it takes can
// be counted off the same stream: on an empty district one try, and on a
// district with one free cell as many tries as it takes to draw that cell.
TEST_F(MapTest, FindPlaceDrawsACellThenARotationUntilOneFits) {
  const int district = 13;
  const std::vector<CityCell>& cells = DistrictPlacementCells(district);
  const int count = static_cast<int>(cells.size());
  for (const bool crowded : {false, true}) {
    SCOPED_TRACE(crowded ? "one free cell" : "an empty district");
    map_.Clear();
    const CityCell free_cell = cells[count / 2];
    if (crowded) {
      for (const CityCell& cell : cells) {
        if (cell == free_cell) continue;
        Building* filler = Piece(kResidential);
        filler->SetPosition(cell.x, cell.y);
        map_.AddBuilding(filler);
      }
    }
    // What the stream gives: the tries up to the first fitting cell.
    GameSrand(42);
    CityCell expected;
    int draws = 0;
    do {
      expected = cells[GameRand() % count];
      GameRand();  // the rotation of a one-rotation piece
      draws += 2;
    } while (crowded && !(expected == free_cell));
    const int next = GameRand();

    GameSrand(42);
    Building* piece = Piece(kResidential);
    CityCell found;
    ASSERT_TRUE(map_.FindPlace(district, &found, piece));
    EXPECT_EQ(found, expected);
    EXPECT_EQ(GameRand(), next) << "FindPlace took " << draws << " draws";
    EXPECT_EQ(crowded, draws > 2) << "the crowded search took several tries";
  }
}

TEST_F(MapTest, RailroadNeverFitsAndDrawsNothing) {
  Building* railroad = Piece(kRailRoad);
  EXPECT_FALSE(map_.CanPlace(0, railroad));
  GameSrand(7);
  CityCell cell;
  EXPECT_FALSE(map_.FindPlace(0, &cell, railroad));
  const int next = GameRand();
  GameSrand(7);
  EXPECT_EQ(next, GameRand());
}

TEST_F(MapTest, FullDistrictHasNoPlace) {
  // Fill district 13 (15 cells) with one-cell pieces.
  for (const CityCell& cell : RealEstateMap::GetDistrictCells(13)) {
    Building* piece = Piece(kResidential);
    piece->SetPosition(cell.x, cell.y);
    map_.AddBuilding(piece);
  }
  Building* extra = Piece(kSkyscraper);
  EXPECT_FALSE(map_.CanPlace(13, extra));
  CityCell cell;
  EXPECT_FALSE(map_.FindPlace(13, &cell, extra));
  EXPECT_TRUE(map_.CanPlace(12, extra));
}

// Whether a type has room is CanPlace's answer for a free piece of the
// type, found without a piece: on an empty grid, on one where every square
// of four has a taken cell (no stadium nor prison, but pairs and lines
// still fit), and with a shared cell anywhere (nothing fits).
TEST_F(MapTest, RoomForATypeIsCanPlacesAnswerWithoutMovingAPiece) {
  const struct {
    const char* layout;
    bool even_cells_taken;
    bool shared_cell;
  } layouts[] = {{"empty", false, false}, {"squares broken", true, false}, {"a shared cell", false, true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.layout);
    map_.Clear();
    for (int x = 0; x < kCityGridSize && layout.even_cells_taken; x += 2) {
      for (int y = 0; y < kCityGridSize; y += 2) {
        if (RealEstateMap::GetDistrictAt(x, y) < 0) continue;
        Building* filler = Piece(kResidential);
        filler->SetPosition(x, y);
        map_.AddBuilding(filler);
      }
    }
    if (layout.shared_cell) {
      for (int i = 0; i < 2; ++i) {
        Building* filler = Piece(kResidential);
        filler->SetPosition(4, 4);
        map_.AddBuilding(filler);
      }
    }
    int fits = 0;
    int answers = 0;
    for (int district = 0; district < kDistrictCount; ++district) {
      for (int type = 0; type < kBuildingTypeCount; ++type) {
        const bool room = map_.HasRoomFor(district, type);
        EXPECT_EQ(room, map_.CanPlace(district, Piece(type))) << "district " << district << ", type " << type;
        fits += room ? 1 : 0;
        ++answers;
      }
    }
    if (layout.shared_cell) {
      EXPECT_EQ(fits, 0);
    }
    if (layout.even_cells_taken) {
      EXPECT_GT(fits, 0);
      for (int district = 0; district < kDistrictCount; ++district) {
        EXPECT_FALSE(map_.HasRoomFor(district, kPrison)) << district;
        EXPECT_FALSE(map_.HasRoomFor(district, kStadium)) << district;
      }
    }
    if (!layout.even_cells_taken && !layout.shared_cell) {
      EXPECT_EQ(fits, answers - kDistrictCount) << "all but the railroad";
    }
  }
  EXPECT_FALSE(map_.HasRoomFor(0, -1));
  EXPECT_FALSE(map_.HasRoomFor(0, kBuildingTypeCount));
}

TEST_F(MapTest, StadiumNeedsASquareInsideTheDistrict) {
  // The four cells of the square all lie in the district.
  Building* stadium = Piece(kStadium);
  EXPECT_TRUE(map_.CanPlace(0, stadium));
  GameSrand(5);
  CityCell cell;
  ASSERT_TRUE(map_.FindPlace(0, &cell, stadium));
  map_.AddBuilding(stadium);
  EXPECT_FALSE(map_.IsBlocked(0, stadium->GetId()));
}

}  // namespace
