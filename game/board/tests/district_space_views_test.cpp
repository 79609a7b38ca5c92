/*
 * Checks the board's district and space views by driving them through the board and reading back
 * what they leave in the tilesets' vertex data. A typical test calls Init, changes a highlight,
 * owner, mortgage, arrow or overlay, steps the fixture's ticks by hand where the effect takes
 * time, then compares alpha bytes, texture coordinates or banner function names. The built banner
 * and arrow assets are scanned before the board is initialised. Two tests use no board and check
 * the banner naming rules and the assets directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/render/texture.h"
#include "game/board/building_view.h"
#include "game/board/district_view.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/space_view.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/district.h"
#include "game/rules/real_estate_map.h"
#include "gen_src/DistrictData.pb.h"

namespace {

int Byte(double alpha) { return static_cast<int>(alpha * 255 + 0.5); }

// The banner and arrow as the build made them.
void ScanBannerAndArrow() {
  // Files registered earlier in the same process are dropped first, so that lookups depend on
  // these two folders and not on which tests ran before.
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters/mortgage", "characters/mortgage/");
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/game_static/ui/deal", "game_static/ui/deal/");
}

// Assets are scanned in SetUp, but Init is left to each test, so a test can edit the model before
// the views are built from it.
class DistrictSpaceViews : public ::testing::Test {
 protected:
  void SetUp() override { ScanBannerAndArrow(); }
  void Init() { fixture_.Board().Init(nullptr); }
  BoardView& Board() { return fixture_.Board(); }
  // The alpha byte of the district's tint on its first cell.
  int DistrictAlpha(int id) {
    // The first cell stands for the whole district, so a tint that went wrong on a later cell
    // would not show up here.
    const CityCell cell = RealEstateMap::GetDistrictCells(id)[0];
    // The alpha is the top byte of the packed diffuse colour, so shifting right by 24 leaves a
    // value from 0 to 255.
    return static_cast<int>(
        Board().GetRealEstateTileset()->GetGroundB()[RealEstateTileset::CellIndex(cell.x, cell.y)].diffuse >> 24);
  }
  int GlowAlpha(int position) {
    // The glow list is indexed with six vertices to a position, and the first of them is read:
    // position 12 starts at index 72.
    return static_cast<int>(Board().GetSpacesTileset()->GetGlow()[static_cast<size_t>(position) * 6].diffuse >> 24);
  }
  BoardFixture fixture_;
};

// One frame is one manual tick. From the resting 0.6 the pulse climbs 0.1 a tick, so the first
// four frames show 0.7, 0.8, 0.9 and 1.0, and the breathing follows.
TEST_F(DistrictSpaceViews, ADistrictLitToLevelTwoBrightensByATenthPerFrameThenBreathesBelowFull) {
  Init();
  EXPECT_EQ(DistrictAlpha(3), 153);
  Board().SetDistrictHighlight(3, 2);
  std::vector<int> bytes;
  for (int frame = 0; frame < 60; ++frame) {
    fixture_.Ticks().Tick();
    bytes.push_back(DistrictAlpha(3));
  }
  const int expected[] = {Byte(0.7), Byte(0.8), Byte(0.9), 255};
  // One byte of slack absorbs float rounding, since a tenth has no exact binary form.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bytes[static_cast<size_t>(i)], expected[i], 1) << "frame " << i;
  int lowest = 255;
  for (size_t i = 1; i < bytes.size(); ++i) {
    // A tenth of 255 is 25.5, which can show as 26 after rounding. A larger step would be a
    // visible jump, also where the climb hands over to the sine.
    EXPECT_LE(std::abs(bytes[i] - bytes[i - 1]), 26) << "frame " << i;
    lowest = std::min(lowest, bytes[i]);
  }
  EXPECT_LT(lowest, 255);  // the sine takes it below full once past half a period
  // Lighting the district through the board must also reach the space view it is paired with.
  EXPECT_EQ(Board().GetDistrictView(3)->GetSpaceView()->GetHighlightLevel(), 2);
}

TEST_F(DistrictSpaceViews, ARestingDistrictStaysSteadyAndASpaceLeavingLevelOneFadesOut) {
  Init();
  Board().SetSpaceHighlight(12, 1);
  for (int frame = 0; frame < 40; ++frame) {
    fixture_.Ticks().Tick();
    // Space 12 is lit while district 0 is watched, so the highlight must not spill over and a
    // resting district must not breathe.
    EXPECT_EQ(DistrictAlpha(0), 153);
  }
  const float lit = Board().GetSpaceView(12)->GetPulse().GetCurrent();
  // The fade has to start from a clearly lit value, otherwise the loop below would end almost at
  // once and prove little.
  ASSERT_GT(lit, 0.4f);
  Board().SetSpaceHighlight(12, 0);
  float expected = lit;
  while (expected > 0) {
    fixture_.Ticks().Tick();
    // The expected value mirrors the fade: a tenth less per tick, clamped at zero. From 0.45 it
    // would go 0.35, 0.25, 0.15, 0.05, 0.
    expected = std::max(0.0f, expected - 0.1f);
    EXPECT_NEAR(GlowAlpha(12), Byte(expected), 1);
  }
  // One more tick after reaching zero shows that the glow stays dark and does not wrap round or
  // start again.
  fixture_.Ticks().Tick();
  EXPECT_EQ(GlowAlpha(12), 0);
}

TEST_F(DistrictSpaceViews, UnknownLevelsAreKeptButActAsZero) {
  Init();
  DistrictView& view = *Board().GetDistrictView(5);
  // The district view stores the raw 7, yet its pulse aims at the resting 0.6 and its space view
  // is given level 0.
  view.SetHighlight(7);
  EXPECT_EQ(view.GetHighlightLevel(), 7);
  EXPECT_FLOAT_EQ(view.GetPulse().GetTarget(), 0.6f);
  EXPECT_EQ(view.GetSpaceView()->GetHighlightLevel(), 0);
  view.SetHighlight(1);
  EXPECT_FLOAT_EQ(view.GetPulse().GetTarget(), 0.8f);
  Board().ResetDistrictHighlights();
  EXPECT_EQ(view.GetHighlightLevel(), 0);
}

// Odd sides use the Play1 functions and even ones, 0 included, Play2. Mortgaged picks Roll over
// Unroll, and without animation End is added to go straight to the final pose.
TEST(SpaceViewBanner, FunctionBySideStateAndAnimation) {
  struct Case {
    int side;
    bool mortgaged;
    bool animate;
    const char* function;
  } cases[] = {
      {1, true, true, "Play1Roll"},        {3, false, true, "Play1Unroll"}, {2, true, false, "Play2RollEnd"},
      {4, false, false, "Play2UnrollEnd"}, {0, true, true, "Play2Roll"},    {3, true, false, "Play1RollEnd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(SpaceView::BannerFunction(c.side, c.mortgaged, c.animate).CStr()), c.function)
        << c.side << " " << c.mortgaged << " " << c.animate;
  }
  // Corners and positions off the board give side 0. The others run in order from position 1: 5 is
  // on side 4, 15 on side 1, 25 on side 2 and 35 on side 3.
  const int sides[][2] = {{0, 0}, {5, 4}, {10, 0}, {15, 1}, {20, 0}, {25, 2}, {30, 0}, {35, 3}, {-1, 0}, {40, 0}};
  for (const auto& [position, side] : sides) EXPECT_EQ(SpaceView::SideOf(position), side) << position;
}

TEST(SpaceViewAssets, TheBannerHasEveryFunctionPlayedAndTheArrowItsSize) {
  RecordingDisplay display;
  ScanBannerAndArrow();
  auto banner = TAnimatedTexture::Get(SpaceView::kBannerAnimation);
  ASSERT_TRUE(banner);
  const std::string script = banner->GetScript().CStr();
  // Sides 1 and 2 cover both parities, so these loops build all eight names the cases above can
  // yield. A name missing from the script would leave a banner with nothing to play.
  for (int side : {1, 2}) {
    for (bool mortgaged : {false, true}) {
      for (bool animate : {false, true}) {
        const std::string name = SpaceView::BannerFunction(side, mortgaged, animate).CStr();
        EXPECT_NE(script.find("function " + name + "()"), std::string::npos) << name;
      }
    }
  }
  auto arrow = TTexture::Get(SpaceView::kArrowPicture);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->GetWidth(), 12);
  EXPECT_EQ(arrow->GetHeight(), 16);
}

TEST_F(DistrictSpaceViews, BannersStartRolledUpMortgagedOnesDownAndOnlyAChangePlays) {
  District* mortgaged = fixture_.Model().GetDistrictAtPosition(39);
  ASSERT_TRUE(mortgaged);
  // The mortgage value must be set before Init, because the banner's starting pose is taken from
  // the model at that point.
  mortgaged->GetData()->set_mortgage_value(200);
  Init();
  // The starting poses are the End forms, so nothing animates when the board appears. Position 5
  // is on side 4, hence Play2, while 15 and 39 are on odd sides, hence Play1.
  EXPECT_STREQ(Board().GetSpaceView(5)->GetBannerFunction().CStr(), "Play2UnrollEnd");
  EXPECT_STREQ(Board().GetSpaceView(15)->GetBannerFunction().CStr(), "Play1UnrollEnd");
  EXPECT_STREQ(Board().GetSpaceView(39)->GetBannerFunction().CStr(), "Play1RollEnd");
  EXPECT_EQ(Board().GetSpaceView(39)->GetMortgageState(), 1);

  const int district = fixture_.Model().GetDistrictAtPosition(21)->GetId();
  Board().SetDistrictMortgaged(district, true);
  EXPECT_STREQ(Board().GetSpaceView(21)->GetBannerFunction().CStr(), "Play2Roll");
  Board().GetSpaceView(21)->SetMortgaged(1, false);  // unchanged: nothing plays
  EXPECT_STREQ(Board().GetSpaceView(21)->GetBannerFunction().CStr(), "Play2Roll");
  Board().SetDistrictMortgaged(district, false);
  EXPECT_STREQ(Board().GetSpaceView(21)->GetBannerFunction().CStr(), "Play2Unroll");
  Board().GetSpaceView(21)->SetMortgaged(5, true);  // stored, nothing played
  EXPECT_EQ(Board().GetSpaceView(21)->GetMortgageState(), 5);
  EXPECT_STREQ(Board().GetSpaceView(21)->GetBannerFunction().CStr(), "Play2Unroll");
}

TEST_F(DistrictSpaceViews, ArrowsTakeTheirKindsColourAndAnOtherKindKeepsIt) {
  Init();
  DistrictView& view = *Board().GetDistrictView(0);
  const auto& arrow = view.GetSpaceView()->GetArrow();
  ASSERT_TRUE(arrow);
  EXPECT_FALSE(arrow->IsVisible());
  EXPECT_STREQ(arrow->GetName().CStr(), "Arrow");
  // The arrow picture is 16 high, so twice its height gives the offset of 32, negative here.
  EXPECT_FLOAT_EQ(arrow->GetScreenOffset().y, -32);  // twice the picture's height
  view.ShowArrow(3);
  EXPECT_TRUE(arrow->IsVisible());
  const auto blue = [&arrow] {
    const TVec4& c = arrow->GetDrawParams().colour;
    return c.x == 0 && c.y == 0 && c.z == 1 && c.w == 1;
  };
  EXPECT_TRUE(blue());
  // Kind 9 has no colour of its own, so the blue set by kind 3 stays.
  view.ShowArrow(9);
  EXPECT_TRUE(blue());
  view.HideArrow();
  EXPECT_FALSE(arrow->IsVisible());
}

// The deal screen puts its arrows through the board: the seat picks the
// colour, and an unknown district does nothing.
TEST_F(DistrictSpaceViews, TheBoardsDealArrowsReachTheDistrictsSpace) {
  Init();
  const auto& arrow = Board().GetDistrictView(5)->GetSpaceView()->GetArrow();
  ASSERT_TRUE(arrow);
  Board().ShowDistrictArrow(5, 1);
  EXPECT_TRUE(arrow->IsVisible());
  const TVec4& colour = arrow->GetDrawParams().colour;
  EXPECT_TRUE(colour.x == 0 && colour.y == 1 && colour.z == 0) << "seat 1 is green";
  // Neither 22 nor -1 is a known district, so district 5's arrow must stay as it was until it is
  // hidden by its own id.
  Board().ShowDistrictArrow(22, 0);
  Board().HideDistrictArrow(-1);
  EXPECT_TRUE(arrow->IsVisible());
  Board().HideDistrictArrow(5);
  EXPECT_FALSE(arrow->IsVisible());
}

TEST_F(DistrictSpaceViews, OwnerTagsAndMarkingFollowTheOwner) {
  Init();
  const int district = 4;
  const int position = fixture_.Model().GetDistrictById(district)->GetPosition();
  // Both vertex lists are copied, not referenced, because the board changes the originals and the
  // copies are the baseline for the later comparisons.
  const std::vector<TVertex> untagged = Board().GetSpacesTileset()->GetTags();
  const std::vector<TVertex> unmarked = Board().GetRealEstateTileset()->GetGroundA();
  Board().SetDistrictOwner(district, 2);
  bool tag_changed = false;
  // Ownership shows as a shift in the texture coordinate u, so one differing vertex is enough to
  // prove that a tag changed.
  for (size_t i = 0; i < untagged.size(); ++i)
    tag_changed |= Board().GetSpacesTileset()->GetTags()[i].u != untagged[i].u;
  EXPECT_TRUE(tag_changed) << "position " << position;
  const CityCell cell = RealEstateMap::GetDistrictCells(district)[0];
  const size_t index = static_cast<size_t>(RealEstateTileset::CellIndex(cell.x, cell.y));
  EXPECT_NE(Board().GetRealEstateTileset()->GetGroundA()[index].u, unmarked[index].u);
  // Owner -1 means nobody. Clearing must bring back the u of every tag vertex, not just those of
  // this district.
  Board().SetDistrictOwner(district, -1);
  for (size_t i = 0; i < untagged.size(); ++i) ASSERT_EQ(Board().GetSpacesTileset()->GetTags()[i].u, untagged[i].u);
  EXPECT_EQ(Board().GetRealEstateTileset()->GetGroundA()[index].u, unmarked[index].u);
}

TEST_F(DistrictSpaceViews, OverlayPulsesWithTheDistrictWhileShown) {
  Init();
  Board().ShowDistrictOverlay(6);
  EXPECT_TRUE(Board().GetRealEstateTileset()->HasOverlay());
  // The overlay lays the tiles over themselves: a veil at most half opaque,
  // the cells seen through it, from its first frame on.
  const auto overlay_alpha = [this] { return Board().GetRealEstateTileset()->GetOverlay()[0].diffuse >> 24; };
  EXPECT_LE(overlay_alpha(), 128u);
  Board().SetDistrictHighlight(6, 2);
  for (int tick = 0; tick < 40; ++tick) {
    fixture_.Ticks().Tick();
    EXPECT_LE(overlay_alpha(), 128u) << tick;
  }
  EXPECT_GT(overlay_alpha(), 0u);
  // The low three bytes hold the colour and must stay white, so that the overlay changes opacity
  // without tinting the tiles.
  EXPECT_EQ(Board().GetRealEstateTileset()->GetOverlay()[0].diffuse & 0x00FFFFFFu, 0x00FFFFFFu);
  Board().HideDistrictOverlay(6);
  EXPECT_FALSE(Board().GetRealEstateTileset()->HasOverlay());
  EXPECT_FALSE(Board().GetDistrictView(6)->IsOverlayShown());
}

TEST_F(DistrictSpaceViews, ViewsTickOnceEachWhileTheBoardLivesAndOutOfRangeCallsDoNothing) {
  Init();
  // One listener for each space and each district: a view registered twice would run its pulse at
  // double speed, and a missing one would never animate.
  EXPECT_EQ(fixture_.Ticks().GetListeners().size(), size_t{kBoardSpaceCount + kDistrictCount});
  for (int bad : {-1, 22, 1000}) {
    Board().SetDistrictHighlight(bad, 2);
    Board().SetDistrictOwner(bad, 0);
    Board().SetDistrictMortgaged(bad, true);
    Board().ShowDistrictOverlay(bad);
    EXPECT_EQ(Board().GetDistrictView(bad), nullptr);
  }
  for (int bad : {-1, 40, 64}) {
    Board().SetSpaceHighlight(bad, 1);
    EXPECT_EQ(Board().GetSpaceView(bad), nullptr);
  }
  Board().SetDistrictOwner(0, 9);  // no such player: nothing
}

TEST_F(DistrictSpaceViews, BuildingListsHoldEachViewOnce) {
  Init();
  // The lists hold plain pointers and these views are locals that die before the fixture's board,
  // so both are removed again before the test ends.
  BuildingView first, second;
  DistrictView& chosen = *Board().GetDistrictView(2);
  chosen.AddBuildingView(&first);
  chosen.AddBuildingView(&first);
  chosen.AddBuildingView(nullptr);
  Board().GetDistrictView(3)->AddBuildingView(&second);
  EXPECT_EQ(chosen.GetBuildingViews(), std::vector<BuildingView*>{&first});
  chosen.RemoveBuildingView(&first);
  EXPECT_TRUE(chosen.GetBuildingViews().empty());
  Board().GetDistrictView(3)->RemoveBuildingView(&second);
}

}  // namespace
