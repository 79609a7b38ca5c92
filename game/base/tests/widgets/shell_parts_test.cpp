// The asset cache's phases and lists, the asset group's placement, the
// cursor modes, the timer and the colour tables.
#include <memory>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/base/asset_cache.h"
#include "game/base/asset_group.h"
#include "game/base/colors.h"
#include "game/base/cursor_mode.h"
#include "game/base/game_timer.h"
#include "game/base/tests/support/game_widget_fixture.h"
#include "game/base/tick_controller.h"

namespace {

// The cache is one shared instance, so it is emptied on both sides of a test: the counts below
// start from zero whatever ran before. The cursor folder is scanned for every test, other folders
// only by the tests that need them.
class ShellPartsTest : public GameWidgetTest {
 protected:
  void SetUp() override {
    GameWidgetTest::SetUp();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/cursor", "cursor/");
    AssetCache::Instance().Clear();
  }
  void TearDown() override {
    AssetCache::Instance().Clear();
    GameWidgetTest::TearDown();
  }
};

// A budget of 0 still lets one item through per call, which makes the phases countable. The 44
// queued entries are 16 animations and 28 images. Calls 1 to 16 load an animation each, call 17
// only moves on to the images, 28 more load those, one moves on again and one passes the last
// phase: 47 calls that answer true.
TEST_F(ShellPartsTest, TheCacheLoadsOneItemPerCallWithABudgetOfZero) {
  AssetCache& cache = AssetCache::Instance();
  cache.AddPreloadLists();
  EXPECT_EQ(cache.GetQueuedCount(), 44u);
  int calls = 0;
  while (cache.LoadStep(0)) {
    ++calls;
    // Each list's last call only moves on to the next phase.
    if (calls <= 16) {
      EXPECT_EQ(cache.GetLoadedCount(), static_cast<size_t>(calls));
    }
    if (calls == 17) {
      EXPECT_EQ(cache.GetPhase(), AssetCache::kPhaseImages);
    }
    // Ends the test if LoadStep never answers false, instead of hanging.
    ASSERT_LT(calls, 1000);
  }
  EXPECT_EQ(calls, 16 + 1 + 28 + 1 + 1);
  EXPECT_EQ(cache.GetPhase(), AssetCache::kPhaseDone);
  // The count is of distinct items, so the 28 image entries give 27 and the total is 43, one less
  // than was queued.
  EXPECT_EQ(cache.GetLoadedCount(), 16u + 27u) << "one image stands twice";
  // Once the phase is done, a larger budget changes nothing: the answer stays false.
  EXPECT_FALSE(cache.LoadStep(16));
}

// The board shows its pictures smaller from its first frame: each makes its
// mipmap chain as it loads, not at that frame.
TEST_F(ShellPartsTest, TheCacheMakesEachBoardPicturesChainAsItLoadsIt) {
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  AssetCache& cache = AssetCache::Instance();
  // A reference to the fake's own record, so each Count below sees the calls made up to that
  // moment.
  const FakeDxScript& calls = display_->platform.dx.script;
  cache.AddPreloadLists();
  while (cache.GetPhase() == AssetCache::kPhaseAnimations) cache.LoadStep(16);
  EXPECT_EQ(calls.Count("D3DXMakeMipmaps"), 0) << "the animations are drawn at their size";
  // One image with a budget of 0 must bring exactly one chain, which ties the chain to the load
  // and not to a later draw.
  cache.LoadStep(0);
  EXPECT_EQ(calls.Count("D3DXMakeMipmaps"), 1);
  while (cache.LoadStep(16)) {
  }
  EXPECT_EQ(calls.Count("D3DXMakeMipmaps"), static_cast<int>(AssetCache::kPreloadImageCount));
}

// Clear in the middle of loading also rewinds the phase, so the cache walks from the animations to
// the end again: three calls answer true, one for each phase, and the fourth answers false.
TEST_F(ShellPartsTest, TheCacheAfterClearPassesItsThreeEmptyPhases) {
  AssetCache& cache = AssetCache::Instance();
  cache.AddPreloadLists();
  cache.LoadStep(16);
  cache.Clear();
  EXPECT_EQ(cache.GetPhase(), AssetCache::kPhaseAnimations);
  EXPECT_EQ(cache.GetLoadedCount(), 0u);
  EXPECT_TRUE(cache.LoadStep(16));
  EXPECT_TRUE(cache.LoadStep(16));
  EXPECT_TRUE(cache.LoadStep(16));
  EXPECT_FALSE(cache.LoadStep(16));
}

// Queuing does not look for duplicates, so two rounds give 2 x 44 = 88 entries. Loading does: the
// second round names the same items and the loaded count stays at 43.
TEST_F(ShellPartsTest, TheCacheQueuesTwiceAndAnswersOnlyForItsLists) {
  AssetCache& cache = AssetCache::Instance();
  cache.AddPreloadLists();
  cache.AddPreloadLists();
  EXPECT_EQ(cache.GetQueuedCount(), 88u);
  int calls = 0;
  while (cache.LoadStep(16) && calls < 10) ++calls;
  // No time passes between calls, so a budget of 16 never runs out and each call finishes a phase.
  // The loop's limit of 10 only stops a runaway.
  EXPECT_EQ(calls, 3) << "the clock stands still: a whole list per call";
  EXPECT_EQ(cache.GetLoadedCount(), 16u + 27u);
  EXPECT_NE(TTexture::GetSimple("cursor/cursor"), nullptr);
  // The texture lookup above finds the file through the scanned folder, while the cache answers
  // only for names its lists have loaded.
  EXPECT_EQ(cache.GetImage("cursor/cursor"), nullptr) << "on disk, not in the lists";
  EXPECT_EQ(cache.GetAnimation("board/ds_00"), nullptr) << "an image, not an animation";
}

// A negative budget must neither block loading nor lift the limit: one call loads one item, as
// with 0.
TEST_F(ShellPartsTest, ABudgetBelowZeroReadsZero) {
  AssetCache& cache = AssetCache::Instance();
  cache.AddPreloadLists();
  EXPECT_TRUE(cache.LoadStep(-5));
  EXPECT_EQ(cache.GetLoadedCount(), 1u);
}

// The style gives a picture's top-left corner, but the sprite's matrix holds its centre. For a 40
// x 20 picture at (10, 20) that is 10 + 20 = 30 and 20 + 10 = 30. Picture b has no x, which counts
// as 0, so its centre lies at 20.
TEST_F(ShellPartsTest, AnAssetGroupPlacesItsPicturesByTheirCorners) {
  tables_.Run("picture = 'fixtures/entity/game_static/button_up'");  // 40 x 20
  TWindowStyle style(tables_.Make(
      "{ group = { { image = picture, name = 'a', x = 10, y = 20 }, 'not a table', { name = 'b', image = picture } } }"));
  AssetGroup group;
  group.Load(&style, "group");
  ASSERT_NE(group.GetRoot(), nullptr);
  // The string entry between the two tables is passed over without ending the load.
  EXPECT_EQ(group.GetRoot()->GetChildren().size(), 2u);
  const std::shared_ptr<TSprite> a = group.GetSprite("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetDrawParams().matrix.At(2, 0), 30.0f);
  EXPECT_EQ(a->GetDrawParams().matrix.At(2, 1), 30.0f);
  const std::shared_ptr<TSprite> b = group.GetSprite("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetDrawParams().matrix.At(2, 0), 20.0f);
  EXPECT_EQ(group.GetSprite("c"), nullptr);
  group.Hide();
  EXPECT_FALSE(group.GetRoot()->IsVisible());

  // A group whose key is absent from the style still gets a root, only without children, so
  // callers can hide or attach it without a special case.
  AssetGroup empty;
  empty.Load(&style, "missing");
  ASSERT_NE(empty.GetRoot(), nullptr);
  EXPECT_TRUE(empty.GetRoot()->GetChildren().empty());
}

// A new cursor already counts as being in arrow mode, so setting the arrow loads nothing.
TEST_F(ShellPartsTest, TheCursorChangesOnlyWithItsMode) {
  CursorMode cursor;
  cursor.Set(CursorMode::kArrow);
  EXPECT_EQ(platform_.cursor_sets, 0) << "the current mode";
  struct Case {
    int32_t mode;
    std::pair<int, int> hot_spot;
  };
  // The order matters: each mode differs from the one before, so each must cause exactly one set.
  // Mode 9 is unknown and takes the arrow's hot spot, yet it still counts as a change from mode 0.
  const Case cases[] = {{1, {12, 12}}, {2, {12, 12}}, {3, {11, 11}}, {0, {6, 3}}, {9, {6, 3}}};
  int sets = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    cursor.Set(c.mode);
    EXPECT_EQ(platform_.cursor_sets, ++sets);
    EXPECT_EQ(platform_.cursor_hot_spot, c.hot_spot);
    EXPECT_NE(platform_.cursor_image, nullptr);
    cursor.Set(c.mode);
    EXPECT_EQ(platform_.cursor_sets, sets) << "no reload";
  }
}

TEST_F(ShellPartsTest, TheTimerCountsThroughZeroAndLeavesTheTicks) {
  const std::shared_ptr<TickController> ticks = TickController::Create();
  // Create answers null while another controller lives, so this also shows that no earlier test
  // left one behind.
  ASSERT_NE(ticks, nullptr);
  {
    // The inner scope destroys the timer while the controller still lives, so that the last check
    // can see its entry gone.
    Timer timer;
    timer.value = 100;
    timer.Start(true);
    timer.Start(true);
    // A second entry would take 32 off per frame instead of 16, and the ten frames below would end
    // at -220.
    EXPECT_EQ(ticks->GetListeners().size(), 1u) << "started twice, ticked once";
    for (int i = 0; i < 10; ++i) {
      Frame();
      ticks->Tick();
    }
    // Ten frames of 16 ms take 160 from 100. The value is not held at zero, and the timer keeps
    // its counting-down mode.
    EXPECT_EQ(timer.value, -60);
    EXPECT_EQ(timer.mode, Timer::kCountingDown);
    timer.Stop();
    Frame();
    ticks->Tick();
    EXPECT_EQ(timer.value, -60);
    timer.SetTarget(0);
    timer.value = timer.target;
    // Started with false, the timer counts up: one frame from 0 gives 16.
    timer.Start(false);
    Frame();
    ticks->Tick();
    EXPECT_EQ(timer.value, 16);
  }
  EXPECT_TRUE(ticks->GetListeners().empty()) << "a timer that goes leaves";
}

// There are four player colours and eight group colours, so -1 and the first index past each end
// are the edges to try. A null player or district gives white as well, in bytes or in floats.
TEST(ColorTables, IndicesOutsideTheTablesAreWhite) {
  const uint32_t white = 0xFFFFFFFFu;
  EXPECT_EQ(PlayerColorOfIndex(0).Get(), 0xFFEE2121u);
  EXPECT_EQ(PlayerColorOfIndex(3).Get(), 0xFF2878FCu);
  EXPECT_EQ(ColorGroupColor(0).Get(), 0xFFA65220u);
  EXPECT_EQ(ColorGroupColor(7).Get(), 0xFF005CB0u);
  for (int index : {-1, 4, 8}) EXPECT_EQ(PlayerColorOfIndex(index).Get(), white) << index;
  for (int group : {-1, 8}) EXPECT_EQ(ColorGroupColor(group).Get(), white) << group;
  EXPECT_EQ(PlayerColor(nullptr).Get(), white);
  EXPECT_EQ(DistrictColor(nullptr).Get(), white);
  EXPECT_EQ(DistrictTintColor(nullptr).Get(), white);
  float colour[4];
  DistrictColorFloat(nullptr, colour);
  EXPECT_EQ(colour[0], 1.0f);
  // Bytes become floats by division by 255: 51 / 255 = 0.2.
  SetColorBytes(colour, 255, 0, 51, 255);
  EXPECT_FLOAT_EQ(colour[2], 0.2f);
}

// Names in a player's or group's colour on the log's paper reach WCAG's
// 4.5 to 1 and keep their hue; a district's name on its card band takes ink
// or white, whichever reads better.
TEST(ColorTables, NamesReadOnTheirGround) {
  // Black on white is the largest ratio the formula can give, (1 + 0.05) / (0 + 0.05) = 21, which
  // checks ContrastRatio itself before the tests that rely on it.
  EXPECT_NEAR(ContrastRatio(TColor(0, 0, 0, 255), TColor(255, 255, 255, 255)), 21.0, 0.01);
  std::vector<TColor> colours;
  for (int seat = 0; seat < 4; ++seat) colours.push_back(PlayerColorOfIndex(seat));
  for (int group = 0; group < 8; ++group) colours.push_back(ColorGroupColor(group));
  for (const TColor& colour : colours) {
    const TColor readable = ReadableOn(colour, PaperColor());
    EXPECT_GE(ContrastRatio(readable, PaperColor()), 4.5) << std::hex << colour.Get();
    // A colour that already reaches the limit must come back unchanged, so only the weak ones are
    // altered.
    if (ContrastRatio(colour, PaperColor()) >= 4.5) {
      EXPECT_EQ(readable, colour) << "kept as it is";
    }
  }
  for (int group = 0; group < 8; ++group) {
    const TColor band = ColorGroupColor(group);
    // The limit is lower than on paper because the band keeps its colour and the text has just two
    // choices, ink or white.
    EXPECT_GE(ContrastRatio(TextColorOn(band), band), 3.4) << group;
  }
  EXPECT_EQ(TextColorOn(ColorGroupColor(4)).Get(), 0xFFFFFFFFu) << "white on red";
  EXPECT_EQ(TextColorOn(ColorGroupColor(5)).Get(), 0xFF333F3Bu) << "ink on yellow";
}

}  // namespace
