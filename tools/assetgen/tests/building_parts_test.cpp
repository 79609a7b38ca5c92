// The building pieces' parts in "board/buildings" as the board plays them:
// every function a piece's part plays, unoffered rotations showing the
// fallback rotation, mirrored footprints sharing turned pictures, each part
// standing on its own cells about the piece cell's bottom vertex, about as
// tall as its construction scaffold and light enough to take the tints.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/anim_data.h"
#include "engine/render/anim_xml_reader.h"
#include "engine/render/decoded_image.h"
#include "engine/render/png_decoder.h"
#include "game/board/building_tables.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "tools/assetgen/tests/played_frames.h"

namespace {

using Cells = std::vector<CityCell>;

class BuildingParts : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
    ASSERT_TRUE(ReadAnimXml("board/buildings.xml", &data_));
    // The decoder refuses a side above 1024: a "slow" texture is never drawn.
    ASSERT_TRUE(DecodePngFile("board/buildings.png", 1024, &strip_));
    functions_ = ReadPlayedFrames(data_.script.CStr());
  }
  void TearDown() override { ClearVirtualFiles(); }

  static std::string Function(int type, int rotation, int part) {
    return "Anim" + std::to_string(type) + "_" + std::to_string(rotation) + "_part" + std::to_string(part + 1);
  }
  const TAnimFrame& Frame(int number) const { return data_.frames[static_cast<size_t>(number - 1)]; }

  // The opaque texels of a frame's box, relative to its registration point
  // (turned left for right with the frame).
  struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    long red = 0, green = 0, count = 0;
  };
  Ink InkOf(const TAnimFrame& frame) const {
    Ink ink;
    const bool turned = frame.HasTransform() && frame.transform[0] < 0;
    for (int row = 0; row < frame.h; ++row) {
      const uint8_t* texel = strip_.Row(static_cast<uint32_t>(frame.y + row)) + 4 * frame.x;
      for (int column = 0; column < frame.w; ++column, texel += 4) {
        if (texel[3] < 128) continue;
        const int x = turned ? frame.regx - column : column - frame.regx, y = row - frame.regy;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.red += texel[2];
        ink.green += texel[1];
        ++ink.count;
      }
    }
    return ink;
  }

  TAnimData data_;
  TDecodedImage strip_;
  std::map<std::string, PlayedFrames> functions_;
};

// The cells part i of the type shows in that footprint.
Cells PartCells(int type, const Cells& footprint, int part) {
  if (type == kPark || type == kPowerStation) return {footprint[static_cast<size_t>(part)]};
  if (type == kSewagePlant) return part == 0 ? Cells{footprint[0], footprint[1]} : Cells{footprint[2]};
  return footprint;
}

Cells Sorted(Cells cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

Cells Swapped(const Cells& cells) {
  Cells swapped;
  for (const CityCell& c : cells) swapped.push_back({c.y, c.x});
  return Sorted(swapped);
}

TEST_F(BuildingParts, EveryPartOfEveryRotationPlaysAndUnofferedRotationsFallBack) {
  int part_functions = 0;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    if (type == kRailRoad) continue;
    const auto& shapes = Building::GetShapesOfType(type);
    for (int rotation = 0; rotation < 4; ++rotation) {
      for (int part = 0; part < GetBuildingPartCount(type); ++part) {
        const std::string name = Function(type, rotation, part);
        SCOPED_TRACE(name);
        ASSERT_TRUE(functions_.count(name));
        ++part_functions;
        const PlayedFrames& played = functions_.at(name);
        ASSERT_FALSE(played.frames.empty());
        for (int f : played.frames) {
          ASSERT_GE(f, 1);
          ASSERT_LE(f, data_.GetFrameCount());
        }
        if (!shapes.count(rotation)) {
          EXPECT_EQ(played.frames, functions_.at(Function(type, shapes.begin()->first, part)).frames);
        }
        // The turbines turn for ever; everything else stands still.
        EXPECT_EQ(played.loops, type == kWindFarm);
        EXPECT_EQ(played.frames.size() > 1, type == kWindFarm);
      }
    }
  }
  EXPECT_EQ(part_functions, 88);
}

// Part i stands on its own cells: its lowest ink at the nearest cell's
// bottom vertex, its middle over the cells' middle; a footprint mirroring
// another, (dx, dy) to (dy, dx), shows that one's picture turned.
TEST_F(BuildingParts, PartsStandOnTheirCellsAndMirroredFootprintsShareTurnedPictures) {
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    std::map<Cells, const PlayedFrames*> shown;
    for (const auto& [rotation, footprint] : Building::GetShapesOfType(type)) {
      for (int part = 0; part < GetBuildingPartCount(type); ++part) {
        const std::string name = Function(type, rotation, part);
        SCOPED_TRACE(name);
        const Cells cells = Sorted(PartCells(type, footprint, part));
        const PlayedFrames& played = functions_.at(name);
        int nearest = 1 << 20;
        double middle = 0;
        for (const CityCell& c : cells) {
          nearest = std::min(nearest, c.x + c.y);
          middle += 54.0 * (c.x - c.y) / static_cast<double>(cells.size());
        }
        const Ink ink = InkOf(Frame(played.frames[0]));
        ASSERT_GT(ink.count, 0);
        EXPECT_NEAR(ink.bottom, -27 * nearest, 14);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, middle, 24);
        const Cells mirror = Swapped(cells);
        if (mirror != cells && shown.count(mirror)) {
          const PlayedFrames& other = *shown.at(mirror);
          ASSERT_EQ(other.frames.size(), played.frames.size());
          for (size_t k = 0; k < played.frames.size(); ++k) {
            const TAnimFrame &a = Frame(played.frames[k]), &b = Frame(other.frames[k]);
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h);
            EXPECT_NE(a.HasTransform() && a.transform[0] < 0, b.HasTransform() && b.transform[0] < 0);
          }
        }
        shown[cells] = &played;
      }
    }
  }
}

// Heights against the construction scaffold over the same cells (its
// diamond and n + 2 storeys of 18 pixels); residences at most four storeys
// and a roof, the tower within 260 pixels; colours light enough that the
// red and green tints show.
TEST_F(BuildingParts, PartsAreAboutAsTallAsTheirScaffoldAndTakeTheTints) {
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    for (const auto& [rotation, footprint] : Building::GetShapesOfType(type)) {
      for (int part = 0; part < GetBuildingPartCount(type); ++part) {
        const std::string name = Function(type, rotation, part);
        SCOPED_TRACE(name);
        const Cells cells = PartCells(type, footprint, part);
        int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
        for (const CityCell& c : cells) {
          x0 = std::min(x0, c.x), x1 = std::max(x1, c.x + 1), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y + 1);
        }
        const int diamond = 27 * (x1 - x0 + y1 - y0);
        const int scaffold = diamond + (GetConstructionFloors(type) + 2) * 18;
        for (int f : functions_.at(name).frames) {
          const Ink ink = InkOf(Frame(f));
          const int height = ink.bottom - ink.top;
          EXPECT_GE(height, scaffold * 0.55);
          EXPECT_LE(height, scaffold * 1.5);
          if (Building::IsResidentialType(type)) {
            EXPECT_LE(height - diamond, 4 * 18 + 20);
          }
          if (type == kKestraneTower) {
            EXPECT_LE(Frame(f).h, 260);
          }
          EXPECT_GE(ink.red / ink.count, 100);
          EXPECT_GE(ink.green / ink.count, 100);
        }
      }
    }
  }
}

}  // namespace
