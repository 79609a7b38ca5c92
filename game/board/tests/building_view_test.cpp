// The sprites of building pieces on the district grid, on the hand-stepped
// clock: what each type is made of, how a piece is placed and turned, its
// tints, the construction and demolition animations as the tick
// controller runs them, and views that are not bound. The parts play a
// stand-in "board/buildings" whose function for rotation r and part i
// shows frame 3 r + i, each frame standing higher above its registration
// point than the one before; the construction storeys and the dust are
// the build's generated ones.
#include "game/board/building_view.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/animated_texture.h"
#include "engine/windows/tests/support/recording_display.h"
#include "game/base/asset_cache.h"
#include "game/base/tick_controller.h"
#include "game/board/build_animation.h"
#include "game/board/building_instance.h"
#include "game/board/building_tables.h"
#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"
#include "game/board/tests/support/storey_animations.h"
#include "game/rules/building.h"
#include "gen_src/BuildingData.pb.h"

namespace {

constexpr int kStandInFrames = 12;

// Frame k (from 0): 8 by 8 pixels, its registration point 4 + 4 k above
// its top edge's 4 pixels below, so from frame 2 on it lies wholly above.
std::string StandInPartsXml() {
  std::string xml =
      "<sequence name=\"buildings\">\n  <img w=\"8\" h=\"8\" name=\"board/anims/destroy.png\"/>\n  <framelist>\n";
  for (int k = 0; k < kStandInFrames; ++k) {
    xml += "    <frame x=\"0\" y=\"0\" w=\"8\" h=\"8\" regx=\"4\" regy=\"" + std::to_string(4 + 4 * k) + "\"/>\n";
  }
  xml += "  </framelist>\n  <script>";
  for (int t = 0; t < 18; ++t) {
    for (int r = 0; r < 4; ++r) {
      for (int i = 1; i <= 3; ++i) {
        xml += "function Anim" + std::to_string(t) + "_" + std::to_string(r) + "_part" + std::to_string(i) +
               "() frames{" + std::to_string(3 * r + i) + "}; end\n";
      }
    }
  }
  return xml + "</script>\n</sequence>\n";
}

// A piece's sprites built and placed setter by setter, one call per field as
// the layout is described, each entry moved on the depth map at once (the
// map is read after every setter): the model the instance's own placement
// (fewer re-keys, moved when the map is next read, names kept) must match
// exactly, depth order included.
class StepByStepPiece {
 public:
  StepByStepPiece(Building* building, IsoGrid* grid) : building_(building), grid_(grid) {
    const int type = building->GetType();
    const int id = building->GetId();
    for (int i = 0; i < GetBuildingPartCount(type); ++i) {
      auto part = IsoSprite::Create(grid, TString::Format("Building%d_part%d", id, i));
      part->SetTexture(TAnimatedTexture::Get("board/buildings"));
      part->SetScreenOffset(TVec2(0, 0));
      part->SetSortMode(GetBuildingPartSortValue(type, i));
      part->SetVisible(false);
      parts_.push_back(part);
    }
    const size_t cells = building->GetShape(Rotation())->size();
    for (size_t j = 0; j < cells; ++j) {
      stacks_.push_back(std::make_unique<BuildAnimation>(id, static_cast<int>(j)));
      stacks_.back()->BuildFloors(grid, GetConstructionFloors(type));
      stacks_.back()->SetVisible(false);
    }
    for (size_t j = 0; j < cells; ++j) {
      auto dust = IsoSprite::Create(grid, TString::Format("Destroy Building%d", id));
      dust->SetTexture(TAnimatedTexture::Get("board/anims/destroy"));
      dust->SetVisible(false);
      dust->SetLayerInGrid(-1);
      dust_.push_back(dust);
    }
    Layout(false);
  }
  ~StepByStepPiece() {
    for (const auto& sprite : parts_) sprite->GetGrid()->RemoveSprite(sprite.get());
    for (const auto& sprite : dust_) sprite->GetGrid()->RemoveSprite(sprite.get());
  }

  void Layout(bool skip_placement) {
    const int type = building_->GetType();
    const int r = Rotation();
    const TVec2 cell(static_cast<float>(building_->GetX()), static_cast<float>(building_->GetY()));
    for (size_t i = 0; i < parts_.size(); ++i) {
      const int index = static_cast<int>(i);
      if (!skip_placement) {
        parts_[i]->SetCell(cell);
        Settle();
        if (GetBuildingPartSortValue(type, index) == 1) parts_[i]->SetSortMode(r % 2 == 0 ? 1 : 2);
        Settle();
        parts_[i]->SetDepthBias(GetBuildingPartDepthBias(type, r, index));
        Settle();
      }
      parts_[i]->Play(TString::Format("Anim%d_%d_part%d", type, r, index + 1));
    }
    const Building::Shape& shape = *building_->GetShape(r);
    for (size_t j = 0; j < stacks_.size() && j < shape.size(); ++j) {
      const TVec2 at(cell.x + static_cast<float>(shape[j].x), cell.y + static_cast<float>(shape[j].y));
      const size_t anchor = static_cast<size_t>(GetBuildingAnchorPart(type, r, static_cast<int>(j)));
      IsoSprite* front = stacks_[j]->GetFirstFrontPiece();
      IsoSprite* back = stacks_[j]->GetFirstBackPiece();
      for (IsoSprite* first : {front, back}) {
        first->SetLayerInGrid(0);
        Settle();
        first->SetDepthBias(0);
        Settle();
        first->SetCell(at);
        Settle();
      }
      const float bias = (anchor < parts_.size() ? parts_[anchor]->GetDepthKey() : 0.0f) - front->GetDepthKey();
      front->SetDepthBias(bias);
      Settle();
      back->SetDepthBias(bias);
      Settle();
      front->SetLayerInGrid(shape[j].x + shape[j].y - 5);
      Settle();
      back->SetLayerInGrid(shape[j].x + shape[j].y + 5);
      Settle();
      dust_[j]->SetCell(at);
      Settle();
    }
  }

 private:
  void Settle() const { grid_->GetDepthMap(); }
  int Rotation() const {
    const int stored = building_->GetRotation();
    return building_->GetShape(stored) ? stored : building_->GetShapes().begin()->first;
  }

  Building* building_;
  IsoGrid* grid_;
  std::vector<std::shared_ptr<IsoSprite>> parts_;
  std::vector<std::unique_ptr<BuildAnimation>> stacks_;
  std::vector<std::shared_ptr<IsoSprite>> dust_;
};

// Every entry of a grid's depth map in drawing order, with what places it.
std::vector<std::string> DepthOrder(const IsoGrid& grid) {
  std::vector<std::string> entries;
  for (const auto& [key, sprite] : grid.GetDepthMap()) {
    const TVec3& at = sprite->GetDrawParams().matrix.row[2];
    entries.push_back(std::string(sprite->GetName().CStr()) + " key " +
                      std::to_string(std::bit_cast<uint32_t>(key)) + " cell " + std::to_string(sprite->GetCell().x) +
                      "," + std::to_string(sprite->GetCell().y) + " layer " +
                      std::to_string(sprite->GetLayerInGrid()) + " bias " + std::to_string(sprite->GetDepthBias()) +
                      " sort " + std::to_string(sprite->GetSortMode()) + " at " + std::to_string(at.x) + "," +
                      std::to_string(at.y) + " frame " + std::to_string(sprite->GetCurrentFrame()));
  }
  return entries;
}

class BuildingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
    parts_xml_ = StandInPartsXml();
    RegisterMemoryFile("board/buildings.xml", parts_xml_.data(), parts_xml_.size());
    ASSERT_TRUE(CacheConstructionStoreys());
    ticks_ = TickController::Create();
    ASSERT_TRUE(ticks_);
  }
  void TearDown() override {
    views_.clear();
    ticks_.reset();
    platform_.tasks.Run(0);
    AssetCache::Instance().Clear();
    ClearVirtualFiles();
  }

  // A piece of the type at (x, y) in the rotation, bound to a new view.
  BuildingView& Bound(int type, int x = 10, int y = 10, int rotation = 0) {
    auto& data = data_.emplace_back(std::make_unique<BuildingData>());
    data->set_x(x);
    data->set_y(y);
    data->set_rotation(static_cast<BuildingData_RotationType>(rotation));
    pieces_.push_back(std::make_unique<Building>(static_cast<int>(pieces_.size()), type, data.get()));
    views_.push_back(std::make_unique<BuildingView>());
    EXPECT_TRUE(views_.back()->Bind(pieces_.back().get(), &grid_, ticks_.get()));
    return *views_.back();
  }
  size_t Registrations(const BuildingView& view) const {
    size_t count = 0;
    for (TickListener* listener : ticks_->GetListeners()) count += listener == view.GetInstance();
    return count;
  }
  // One frame of the game screen: the clock, the animations, the ticks.
  void Frame() {
    time_.Advance(16);
    platform_.tasks.Run(0);
    ticks_->Tick();
  }
  // Frames until the view rests; how many it took.
  int RunToRest(const BuildingView& view) {
    int frames = 0;
    while (view.IsAnimating() && frames < 2000) {
      Frame();
      ++frames;
    }
    return frames;
  }
  static bool AllParts(const BuildingView& view, bool visible) {
    for (const auto& part : view.GetSprites()) {
      if (part->IsVisible() != visible) return false;
    }
    return true;
  }
  static bool AllStacks(const BuildingView& view, bool visible) {
    for (const auto& stack : view.GetInstance()->GetFloorStacks()) {
      if (stack->GetFirstFrontPiece()->IsVisible() != visible || stack->GetFirstBackPiece()->IsVisible() != visible) {
        return false;
      }
    }
    return true;
  }

  FakeEngineTime time_;
  FakePlatform platform_;
  RecordingDisplay display_;
  TAssetManager assets_;
  IsoGrid grid_{TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom};
  std::string parts_xml_;
  std::shared_ptr<TickController> ticks_;
  std::vector<std::unique_ptr<BuildingData>> data_;
  std::vector<std::unique_ptr<Building>> pieces_;
  std::vector<std::unique_ptr<BuildingView>> views_;
};

TEST_F(BuildingViewTest, EachTypeHasItsPartsStacksAndDust) {
  struct Case {
    int type;
    size_t parts;
    int part0_sort;
    int middle_floors;
    size_t cells;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 1},  {1, 1, 1, 0, 2},  {2, 1, 0, 3, 1},  {3, 1, 0, 1, 1},  {4, 1, 1, 1, 2},  {5, 1, 0, 3, 1},
      {6, 1, 0, 4, 1},  {8, 1, 3, 1, 4},  {9, 1, 0, 7, 1},  {10, 1, 1, 1, 2}, {11, 1, 0, 2, 1}, {12, 1, 0, 2, 1},
      {13, 3, 0, 0, 3}, {14, 3, 0, 1, 3}, {15, 2, 1, 1, 3}, {16, 1, 3, 1, 4}, {17, 1, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BuildingView& view = Bound(c.type);
    const BuildingInstance& instance = *view.GetInstance();
    ASSERT_EQ(instance.GetParts().size(), c.parts);
    EXPECT_EQ(instance.GetParts()[0]->GetName(), TString::Format("Building%d_part0", view.GetBuildingId()));
    // Sort value 1 follows rotation 0 as mode 1.
    EXPECT_EQ(instance.GetParts()[0]->GetSortMode(), c.part0_sort);
    for (size_t i = 1; i < c.parts; ++i) EXPECT_EQ(instance.GetParts()[i]->GetSortMode(), 0);
    ASSERT_EQ(instance.GetFloorStacks().size(), c.cells);
    ASSERT_EQ(instance.GetDustSprites().size(), c.cells);
    for (const auto& stack : instance.GetFloorStacks()) EXPECT_EQ(stack->GetFloorCount(), c.middle_floors + 2);
    for (const auto& dust : instance.GetDustSprites()) {
      EXPECT_EQ(dust->GetName(), TString::Format("Destroy Building%d", view.GetBuildingId()));
      EXPECT_FALSE(dust->IsVisible());
      EXPECT_EQ(dust->GetLayerInGrid(), -1);
    }
    // A new piece stands hidden, at 0.9 grey, in its rotation's pose.
    EXPECT_TRUE(AllParts(view, false));
    EXPECT_TRUE(AllStacks(view, false));
    EXPECT_EQ(instance.GetParts()[0]->GetDrawParams().colour.x, 0.9f);
    EXPECT_EQ(instance.GetParts()[0]->GetCurrentFrame(), 0);
  }
}

TEST_F(BuildingViewTest, LayoutPlacesPartsStacksAndDustByCellAndRotation) {
  // The power station: three parts, its footprint and biases change with
  // every rotation.
  BuildingView& view = Bound(14, 6, 9, 0);
  const BuildingInstance& instance = *view.GetInstance();
  struct Case {
    int rotation;
    float biases[3];
  };
  const Case cases[] = {{0, {-1, -1, -2}}, {1, {0, -1, -2}}, {2, {0, -1, -1}}, {3, {0, -1, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    view.SetRotation(c.rotation);
    EXPECT_EQ(view.GetRotation(), c.rotation);
    for (size_t i = 0; i < 3; ++i) {
      const IsoSprite& part = *instance.GetParts()[i];
      EXPECT_EQ(part.GetCell(), TVec2(6, 9));
      EXPECT_EQ(part.GetDepthBias(), c.biases[i]);
      EXPECT_EQ(part.GetCurrentFrame(), 3 * c.rotation + static_cast<int>(i));
    }
    const Building::Shape& shape = *pieces_.back()->GetShape(c.rotation);
    for (size_t j = 0; j < 3; ++j) {
      const TVec2 cell(static_cast<float>(6 + shape[j].x), static_cast<float>(9 + shape[j].y));
      EXPECT_EQ(instance.GetDustSprites()[j]->GetCell(), cell);
      EXPECT_EQ(instance.GetFloorStacks()[j]->GetFirstFrontPiece()->GetCell(), cell);
      // Keyed by its anchor part: cells 0, 1, 2 by parts 0, 1, 2, all by
      // part 0 at rotation 3 (the stack sits beside the part's key).
      const size_t anchor = c.rotation == 3 ? 0 : j;
      const float layer = 0.001f * static_cast<float>(shape[j].x + shape[j].y + 5);
      EXPECT_NEAR(instance.GetFloorStacks()[j]->GetFirstBackPiece()->GetDepthKey(),
                  instance.GetParts()[anchor]->GetDepthKey() + layer, 1e-3);
    }
  }
  // A double house's sort mode follows the rotation.
  BuildingView& house = Bound(1, 3, 3, 0);
  EXPECT_EQ(house.GetSprites()[0]->GetSortMode(), 1);
  EXPECT_EQ(house.GetSprites()[0]->GetDepthBias(), -0.5f);
  house.SetRotation(1);
  EXPECT_EQ(house.GetSprites()[0]->GetSortMode(), 2);
  EXPECT_EQ(house.GetSprites()[0]->GetDepthBias(), 0.0f);
}

TEST_F(BuildingViewTest, AFloatingPieceTurnsInPlaceWhileItsStacksFollowTheFootprint) {
  BuildingView& view = Bound(1, 8, 8, 0);
  view.SetFloating(true);
  view.FollowPoint(TVec2(300, 200));
  IsoSprite& part = *view.GetSprites()[0];
  pieces_.back()->SetPosition(12, 4);
  view.SetRotation(1);
  EXPECT_EQ(part.GetCurrentFrame(), 3);
  EXPECT_EQ(part.GetCell(), TVec2(8, 8));
  EXPECT_EQ(part.GetSortMode(), 1);
  EXPECT_EQ(part.GetDepthBias(), -0.5f);
  EXPECT_EQ(part.GetDrawParams().matrix.row[2].x, 300.0f);
  EXPECT_EQ(part.GetDrawParams().matrix.row[2].y, 200.0f);
  // East footprint: (0, 0), (0, -1).
  EXPECT_EQ(view.GetInstance()->GetDustSprites()[1]->GetCell(), TVec2(12, 3));
  // Show and Relayout leave a floating piece where it hangs too.
  view.Show();
  view.Relayout();
  EXPECT_EQ(part.GetCell(), TVec2(8, 8));
  view.SetFloating(false);
  view.Relayout();
  EXPECT_EQ(part.GetCell(), TVec2(12, 4));
  EXPECT_EQ(part.GetSortMode(), 2);
}

TEST_F(BuildingViewTest, ARotationTheFootprintDoesNotOfferLaysOutAsTheFirstOffered) {
  // A damaged save: a double house (north and east only) stored facing west.
  BuildingView& view = Bound(1, 5, 5, 3);
  const BuildingInstance& instance = *view.GetInstance();
  ASSERT_EQ(instance.GetFloorStacks().size(), 2u);
  EXPECT_EQ(instance.GetParts()[0]->GetCurrentFrame(), 0);
  EXPECT_EQ(instance.GetDustSprites()[1]->GetCell(), TVec2(4, 5));
  // Turned through the view, the piece itself falls back.
  view.SetRotation(2);
  EXPECT_EQ(view.GetRotation(), 0);
}

TEST_F(BuildingViewTest, TintsHighlightAndFadeColourEveryPart) {
  BuildingView& view = Bound(13);
  auto colours_are = [&view](float r, float g, float b, float a) {
    for (const auto& part : view.GetSprites()) {
      const TVec4& c = part->GetDrawParams().colour;
      if (c.x != r || c.y != g || c.z != b || std::fabs(c.w - a) > 1e-6f) return false;
    }
    return true;
  };
  view.SetState(0);
  EXPECT_TRUE(colours_are(1, 1, 1, 2.0f / 3));
  view.SetState(1);
  EXPECT_TRUE(colours_are(1, 0, 0, 2.0f / 3));
  view.SetState(2);
  EXPECT_TRUE(colours_are(0, 1, 0, 2.0f / 3));
  // Other states change nothing and start nothing.
  view.SetState(5);
  view.SetState(-1);
  EXPECT_TRUE(colours_are(0, 1, 0, 2.0f / 3));
  EXPECT_FALSE(view.IsAnimating());
  view.SetHighlighted(false);
  EXPECT_TRUE(colours_are(0.9f, 0.9f, 0.9f, 1));
  view.SetHighlighted(true);
  EXPECT_TRUE(colours_are(1, 1, 1, 1));
  // The fade is the sprites' own alpha, apart from the colour.
  view.SetFaded(true);
  for (const auto& part : view.GetSprites()) EXPECT_EQ(part->GetDrawParams().alpha, 0.2f);
  EXPECT_TRUE(colours_are(1, 1, 1, 1));
  view.SetFaded(false);
  for (const auto& part : view.GetSprites()) EXPECT_EQ(part->GetDrawParams().alpha, 1.0f);
}

TEST_F(BuildingViewTest, ConstructionRaisesTheStacksThenShowsThePieceAndFoldsThemAway) {
  struct Case {
    int type;
    int storeys;  // ground, middle floors and the top
  };
  for (const Case& c : {Case{0, 2}, Case{3, 3}, Case{9, 9}}) {
    SCOPED_TRACE(c.type);
    BuildingView& view = Bound(c.type);
    view.Show();
    view.SetState(BuildingViewInterface::kConstruct);
    // Started twice (say, by two presenters' steps), it still ticks once.
    view.SetState(BuildingViewInterface::kConstruct);
    EXPECT_EQ(Registrations(view), 1u);
    EXPECT_TRUE(AllParts(view, false));
    EXPECT_TRUE(AllStacks(view, true));
    const BuildAnimation& stack = *view.GetInstance()->GetFloorStacks()[0];
    int frames = 0;
    while (stack.GetMode() == BuildAnimation::kBuildingUp && frames++ < 1000) {
      EXPECT_TRUE(AllParts(view, false));
      Frame();
    }
    // Risen to the top: the piece appears and the stacks fold down.
    Frame();
    EXPECT_TRUE(AllParts(view, true));
    EXPECT_EQ(stack.GetMode(), BuildAnimation::kTearingDown);
    const int folding = RunToRest(view);
    // Each storey plays six 30 ms frames, one after the other.
    EXPECT_GE(folding * 16, (c.storeys - 1) * 180);
    EXPECT_TRUE(AllParts(view, true));
    EXPECT_TRUE(AllStacks(view, false));
    EXPECT_EQ(Registrations(view), 0u);
    EXPECT_FALSE(view.GetInstance()->IsRegistered());
  }
}

TEST_F(BuildingViewTest, DemolitionShrinksAndFadesThePartsEachTickWhileTheDustPlays) {
  BuildingView& view = Bound(15, 7, 7, 0);
  view.Show();
  const BuildingInstance& instance = *view.GetInstance();
  // Parts show frames 0 and 1: registration points 4 and 8 above the top.
  const float height = static_cast<float>(instance.GetHeightSpan());
  ASSERT_EQ(height, 12.0f);
  view.SetState(BuildingViewInterface::kDemolish);
  EXPECT_EQ(Registrations(view), 1u);
  for (const auto& dust : instance.GetDustSprites()) EXPECT_TRUE(dust->IsVisible());
  float scale = 1.0f;
  int ticks = 0;
  while (instance.GetDustSprites()[0]->IsPlaying(-1)) {
    ASSERT_LT(ticks, 200);
    Frame();
    if (!instance.GetDustSprites()[0]->IsPlaying(-1)) break;
    ++ticks;
    scale *= 0.8f;
    for (const auto& part : instance.GetParts()) {
      const TDrawParams& params = part->GetDrawParams();
      EXPECT_NEAR(params.matrix.row[1].y, scale, 1e-5);
      EXPECT_EQ(params.matrix.row[0].x, 1.0f);
      EXPECT_NEAR(params.alpha, scale, 1e-5);
      EXPECT_NEAR(part->GetScreenOffset().y, (1 - scale) * height / 2 - height / 2, 1e-4);
      EXPECT_TRUE(part->IsVisible());
    }
  }
  // About 0.8 s of dust at 16 ms a frame.
  EXPECT_GE(ticks, 40);
  EXPECT_LE(ticks, 60);
  Frame();
  EXPECT_FALSE(view.IsAnimating());
  for (const auto& part : instance.GetParts()) {
    EXPECT_FALSE(part->IsVisible());
    EXPECT_EQ(part->GetDrawParams().matrix.row[1].y, 1.0f);
    EXPECT_EQ(part->GetDrawParams().alpha, 1.0f);
    EXPECT_EQ(part->GetScreenOffset(), TVec2(0, 0));
    EXPECT_EQ(part->GetCell(), TVec2(7, 7));
  }
  // The dust stays, on its last, empty frame.
  for (const auto& dust : instance.GetDustSprites()) EXPECT_TRUE(dust->IsVisible());
  EXPECT_EQ(Registrations(view), 0u);
}

TEST_F(BuildingViewTest, DemolitionBegunMidConstructionTakesTheScaffoldAwayAndTicksOnce) {
  BuildingView& view = Bound(9);
  view.SetState(BuildingViewInterface::kConstruct);
  // Another listener comes after it: the controller would append the
  // instance a second time.
  TickListener other;
  ticks_->AddListener(&other);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_EQ(view.GetInstance()->GetMode(), BuildingInstance::kConstructing);
  view.SetState(BuildingViewInterface::kDemolish);
  EXPECT_EQ(view.GetInstance()->GetMode(), BuildingInstance::kDemolishing);
  EXPECT_EQ(Registrations(view), 1u);
  EXPECT_TRUE(AllStacks(view, false));
  RunToRest(view);
  EXPECT_TRUE(AllParts(view, false));
  EXPECT_TRUE(AllStacks(view, false));
  // Built again after a demolition, the piece comes back whole.
  view.SetState(BuildingViewInterface::kConstruct);
  RunToRest(view);
  for (const auto& part : view.GetSprites()) {
    EXPECT_TRUE(part->IsVisible());
    EXPECT_EQ(part->GetDrawParams().matrix.row[1].y, 1.0f);
    EXPECT_EQ(part->GetDrawParams().alpha, 1.0f);
  }
  EXPECT_EQ(ticks_->GetListeners(), std::vector<TickListener*>{&other});
  ticks_->RemoveListener(&other);
}

TEST_F(BuildingViewTest, HeightSpanCountsFromTheRegistrationPoint) {
  // Rotation 3 shows frames 9, 10, 11: 8 pixels high, from 40 to 48 above
  // the point; the span still reaches down to it.
  BuildingView& park = Bound(13, 10, 10, 3);
  EXPECT_EQ(park.GetInstance()->GetHeightSpan(), 48);
  // Frame 0 straddles the point: 4 above, 4 below.
  BuildingView& house = Bound(0);
  EXPECT_EQ(house.GetInstance()->GetHeightSpan(), 8);
}

TEST_F(BuildingViewTest, ADestroyedInstanceLeavesTheControllerAndTheGrid) {
  const size_t empty_grid = grid_.GetDepthMap().size();
  BuildingView& view = Bound(8);
  view.SetState(BuildingViewInterface::kDemolish);
  ASSERT_EQ(Registrations(view), 1u);
  EXPECT_GT(grid_.GetDepthMap().size(), empty_grid);
  views_.clear();
  EXPECT_TRUE(ticks_->GetListeners().empty());
  EXPECT_EQ(grid_.GetDepthMap().size(), empty_grid);
  Frame();
}

TEST_F(BuildingViewTest, AnUnboundViewIgnoresEverything) {
  BuildingView view;
  EXPECT_EQ(view.GetBuildingId(), -1);
  EXPECT_TRUE(view.IsMovable());
  EXPECT_FALSE(view.IsFloating());
  for (int state = 0; state <= 5; ++state) view.SetState(state);
  view.Show();
  view.Hide();
  view.Relayout();
  view.SetRotation(1);
  view.SetVisible(true);
  view.SetFaded(true);
  view.SetHighlighted(true);
  view.FollowPoint(TVec2(1, 1));
  EXPECT_FALSE(view.HitTest(TVec2(0, 0)));
  EXPECT_TRUE(view.GetSprites().empty());
  EXPECT_FALSE(view.IsAnimating());
  EXPECT_EQ(view.GetRotation(), 0);
  EXPECT_TRUE(ticks_->GetListeners().empty());
  EXPECT_TRUE(grid_.GetDepthMap().empty());
  // Binding needs a piece and a grid, and happens once.
  EXPECT_FALSE(view.Bind(nullptr, &grid_, ticks_.get()));
  BuildingView& bound = Bound(0);
  EXPECT_FALSE(bound.Bind(pieces_.back().get(), &grid_, ticks_.get()));
  EXPECT_EQ(bound.GetInstance()->GetParts().size(), 1u);
}

TEST_F(BuildingViewTest, RandomMovesAndTurnsLayOutAsSetterBySetterPlacement) {
  // Pieces of every type on the fixture's grid and the same pieces placed
  // by the model on a second grid, crowded on a few cells so that many
  // keys tie, then moved, turned (an unoffered rotation stored as a damaged
  // save would) and laid out, pinned or hanging, in a seeded order.
  IsoGrid model_grid(TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom);
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  std::vector<std::unique_ptr<StepByStepPiece>> models;
  for (int type : types) {
    BuildingView& view = Bound(type, 3 + type % 3, 4 + type % 2, type % 4);
    models.push_back(std::make_unique<StepByStepPiece>(pieces_.back().get(), &model_grid));
    ASSERT_EQ(DepthOrder(grid_), DepthOrder(model_grid)) << "type " << type;
    (void)view;
  }
  std::mt19937 random(20261215u);
  for (int step = 0; step < 600 && !HasFailure(); ++step) {
    const size_t n = random() % views_.size();
    Building& piece = *pieces_[n];
    switch (random() % 4) {
      case 0:
        piece.SetPosition(static_cast<int>(2 + random() % 5), static_cast<int>(2 + random() % 5));
        break;
      case 1:
        piece.SetRotation(static_cast<int>(random() % 4));
        break;
      case 2:
        data_[n]->set_rotation(static_cast<BuildingData_RotationType>(random() % 4));
        break;
      default:
        break;
    }
    const bool skip = random() % 4 == 0;
    views_[n]->GetInstance()->Layout(skip);
    models[n]->Layout(skip);
    // The grids read now and then, so that re-keys also pile up between.
    if (random() % 8 == 0) {
      ASSERT_EQ(DepthOrder(grid_), DepthOrder(model_grid)) << "step " << step;
    }
  }
  EXPECT_EQ(DepthOrder(grid_), DepthOrder(model_grid));
  models.clear();
}

}  // namespace
