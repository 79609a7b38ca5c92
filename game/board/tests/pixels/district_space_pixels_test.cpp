// The district and space views as drawn on OpenGL (xvfb-run with Mesa),
// over the generated city ground: a district lit to level 2 shows more of
// its tint than at rest, and its overlay brightens it; the generated mortgage banner hangs down in its
// mortgaged pose and shows only its rod in the other, on both kinds of
// side; the generated deal arrow over a space shows the first seat's red.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/decoded_image.h"
#include "engine/render/png_decoder.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "game/base/asset_cache.h"
#include "game/base/colors.h"
#include "game/board/board_view.h"
#include "game/board/district_view.h"
#include "game/board/iso_sprite.h"
#include "game/board/space_view.h"
#include "game/board/tiles/board_atlas.h"
#include "game/rules/board_tables.h"
#include "game/rules/game_model.h"

namespace {

constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;
// The banner's cloth, as the asset generator paints it.
constexpr uint32_t kBannerRed = 0xFFC62828u;

class DistrictSpacePixels : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    // The city's ground, the banner and the arrow are the build's generated
    // ones; the rest plain white.
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/game_static", "game_static/");
    AssetCache::Instance().AddImage("board/tileset_district_all", Generated("board/tileset_district_all.png"));
    for (const char* name :
         {"board/city_center", "board/ds_00", "board/ds_01", "board/ico_ownertags", "board/ico_glown",
          "board/board_borderwidth"}) {
      AssetCache::Instance().AddImage(name, Texture(64, 64, std::vector<uint32_t>(64 * 64, kWhitePixel)));
    }
    model_ = std::make_unique<GameModel>(3u);
    for (int i = 0; i < 4; ++i) model_->AddPlayer();
    board_ = std::make_unique<BoardView>(model_.get());
    board_->Init(nullptr);
    board_->SetWorldRect(-1e6f, -1e6f, 1e6f, 1e6f);
    platform_.tasks.Run(0);
  }
  void TearDown() override {
    board_.reset();
    platform_.tasks.Run(0);
    AssetCache::Instance().Clear();
    ClearVirtualFiles();
    GlTest::TearDown();
  }
  // A picture of the build's generated assets, as a texture.
  std::shared_ptr<TTexture> Generated(const char* name) {
    TDecodedImage image;
    const bool decoded = DecodePngFile(TString(name), 2048, &image);
    EXPECT_TRUE(decoded) << name;
    if (!decoded) return nullptr;
    // Decoded rows are B, G, R, A bytes: 0xAARRGGBB words on this machine.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (uint32_t y = 0; y < image.height; ++y) std::memcpy(&pixels[y * image.width], image.Row(y), 4 * image.width);
    return Texture(image.width, image.height, pixels);
  }
  // Zoom 1, the world point at the view's centre (400, 300).
  void LookAt(const TVec2& world) {
    const TVec2 pan = board_->GetPan();
    board_->Pan(TVec2(pan.x - (400 - world.x), pan.y - (300 - world.y)));
  }
  void DrawFrame() {
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    ASSERT_TRUE(Renderer()->Begin2d());
    board_->Draw();
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
  static int Brightness(uint32_t pixel) {
    return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
  }
  static int DistanceSquared(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) {
      const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
      sum += d * d;
    }
    return sum;
  }
  static bool Reddish(uint32_t pixel) {
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return r > 150 && g < 80 && b < 80;
  }

  FakePlatform platform_;  // runs the animations' scripts
  TAssetManager assets_;
  std::unique_ptr<GameModel> model_;
  std::unique_ptr<BoardView> board_;
};

// A cell of the district away from its marker, at the view's centre.
TVec2 PlainCellOf(const DistrictView& view, int district_id) {
  const CityCell marker = DistrictMarkers()[static_cast<size_t>(district_id)].cell;
  for (const CityCell& cell : view.GetCells()) {
    if (cell.x != marker.x || cell.y != marker.y) return TVec2(cell.x + 0.5f, cell.y + 0.5f);
  }
  return TVec2(marker.x + 0.5f, marker.y + 0.5f);
}

// The colour layer (white, a third opaque, over the meadow) takes the
// district's tint at the level's alpha: at level 2 (alpha 1.0) the ground
// shows more of the tint than at rest (0.6); the overlay, added on top,
// brightens it. A district of each tint group.
TEST_F(DistrictSpacePixels, LevelTwoAndTheOverlayBrightenADistrict) {
  for (int id : {0, 2, 5, 8, 11, 14, 17, 20}) {
    SCOPED_TRACE(id);
    DistrictView* view = board_->GetDistrictView(id);
    ASSERT_NE(view, nullptr);
    const uint32_t tint = DistrictTintColor(model_->GetDistrictById(id)).Get();
    LookAt(board_->GetDistrictGrid().CellToWorld(PlainCellOf(*view, id)));
    view->Tick();  // level 0: the steady resting alpha
    DrawFrame();
    const uint32_t resting = Pixel(400, 300);
    board_->SetDistrictHighlight(id, 2);
    for (int frame = 0; frame < 4; ++frame) view->Tick();  // 0.7, 0.8, 0.9, 1.0
    DrawFrame();
    const uint32_t bright = Pixel(400, 300);
    EXPECT_LT(DistanceSquared(bright, tint) * 100, DistanceSquared(resting, tint) * 85)
        << std::hex << resting << " -> " << bright << " for the tint " << tint;
    board_->ShowDistrictOverlay(id);
    view->Tick();
    DrawFrame();
    const uint32_t overlaid = Pixel(400, 300);
    EXPECT_GT(Brightness(overlaid), Brightness(bright) + 60) << std::hex << bright << " -> " << overlaid;
    board_->HideDistrictOverlay(id);
    board_->SetDistrictHighlight(id, 0);
    for (int frame = 0; frame < 60; ++frame) view->Tick();
    DrawFrame();
    EXPECT_TRUE(Near(resting, Pixel(400, 300), 2)) << "back at rest";
  }
}

// The banner's registration point (the post's foot) at the view's centre:
// a frame point (x, y) of the 60 x 80 picture, registered at (30, 78),
// shows at (370 + x, 222 + y). The cloth's first stripe is red; the rolled
// cloth is a thick red rod along the top.
TEST_F(DistrictSpacePixels, TheBannerHangsDownWhenMortgagedAndRollsUpOtherwise) {
  struct Case {
    int position;
    int cloth_x;  // a frame column in the cloth's red stripe; side 2's picture is mirrored
    int rod_x;
  };
  for (const Case& c : {Case{15, 13, 13}, Case{35, 13, 13}, Case{25, 47, 47}, Case{5, 47, 47}}) {
    SCOPED_TRACE(c.position);
    SpaceView* space = board_->GetSpaceView(c.position);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(space->GetBanner(), nullptr);
    LookAt(board_->GetSpaceGrid().CellToWorld(space->GetBanner()->GetCell()));
    // The rod runs from (8, 22) up to (52, 6); at column x it is at
    // 22 - 16 (x - 8) / 44, mirrored on side 2.
    const int column = c.cloth_x < 30 ? c.cloth_x : 60 - c.cloth_x;
    const int rod_y = 22 - 16 * (column - 8) / 44;
    const int x = 370 + c.cloth_x;
    space->SetMortgaged(1, false);
    platform_.tasks.Run(0);
    DrawFrame();
    EXPECT_TRUE(Reddish(Pixel(x, 222 + rod_y + 20))) << "cloth: " << std::hex << Pixel(x, 222 + rod_y + 20);
    EXPECT_TRUE(Reddish(Pixel(x, 222 + rod_y + 35))) << "cloth: " << std::hex << Pixel(x, 222 + rod_y + 35);
    EXPECT_TRUE(Near(kBannerRed, Pixel(x, 222 + rod_y + 20), 12));
    space->SetMortgaged(0, false);
    platform_.tasks.Run(0);
    DrawFrame();
    EXPECT_FALSE(Reddish(Pixel(x, 222 + rod_y + 20))) << "rolled up: " << std::hex << Pixel(x, 222 + rod_y + 20);
    EXPECT_FALSE(Reddish(Pixel(x, 222 + rod_y + 35))) << "rolled up: " << std::hex << Pixel(x, 222 + rod_y + 35);
    const int rod_x = 370 + c.rod_x;
    EXPECT_TRUE(Reddish(Pixel(rod_x, 222 + rod_y))) << "the rolled cloth: " << std::hex << Pixel(rod_x, 222 + rod_y);
  }
}

// The arrow is white, tinted by the seat's colour kind: seat 0's is red.
// It stands above the space's centre, drawn four times its size.
TEST_F(DistrictSpacePixels, TheDealArrowShowsTheFirstSeatsRed) {
  const int id = 7;
  DistrictView* view = board_->GetDistrictView(id);
  ASSERT_NE(view, nullptr);
  SpaceView* space = view->GetSpaceView();
  ASSERT_NE(space, nullptr);
  ASSERT_NE(space->GetArrow(), nullptr);
  LookAt(board_->GetSpaceGrid().CellToWorld(space->GetArrow()->GetCell()));
  DrawFrame();
  std::vector<uint32_t> before;
  for (int y = 150; y < 320; ++y) before.push_back(Pixel(400, y));
  board_->ShowDistrictArrow(id, 0);
  DrawFrame();
  int red = 0;
  for (int y = 150; y < 320; ++y) red += Near(0xFFFF0000u, Pixel(400, y), 3) ? 1 : 0;
  // The arrow's white body, 14 of its 16 rows, four pixels each.
  EXPECT_GE(red, 32);
  board_->HideDistrictArrow(id);
  DrawFrame();
  for (int y = 150; y < 320; ++y) EXPECT_EQ(Pixel(400, y), before[static_cast<size_t>(y - 150)]) << y;
}

}  // namespace

// The build overlay over a district lit to level 2 lightens it but keeps
// the ground's cells visible on every tint, the palest too: no part of it
// clips to flat white, and the ground keeps at least 40% of its contrast
// (give or take rounding).
TEST_F(DistrictSpacePixels, TheOverlaysCellsShowOnEveryTint) {
  for (int id : {0, 2, 5, 8, 11, 14, 18, 20}) {
    SCOPED_TRACE(id);
    DistrictView* view = board_->GetDistrictView(id);
    ASSERT_NE(view, nullptr);
    // Two neighbouring cells of the district, neither its marker: the line
    // between their centres crosses the edge they share.
    const CityCell marker = DistrictMarkers()[static_cast<size_t>(id)].cell;
    const auto plain = [&](int x, int y) {
      if (x == marker.x && y == marker.y) return false;
      for (const CityCell& cell : view->GetCells()) {
        if (cell.x == x && cell.y == y) return true;
      }
      return false;
    };
    TVec2 from, to;
    bool found = false;
    for (const CityCell& cell : view->GetCells()) {
      if (!found && plain(cell.x, cell.y) && plain(cell.x + 1, cell.y)) {
        from = TVec2(cell.x + 0.5f, cell.y + 0.5f), to = TVec2(cell.x + 1.5f, cell.y + 0.5f);
        found = true;
      }
    }
    ASSERT_TRUE(found);
    const IsoGrid& grid = board_->GetDistrictGrid();
    LookAt(grid.CellToWorld(from));
    board_->SetDistrictHighlight(id, 2);
    for (int frame = 0; frame < 4; ++frame) view->Tick();
    const TVec2 step = (grid.CellToWorld(to) - grid.CellToWorld(from)) * 0.01f;
    const auto spread = [&] {
      DrawFrame();
      int darkest = 765, brightest = 0;
      for (int k = 0; k <= 100; ++k) {
        const int brightness =
            Brightness(Pixel(static_cast<int>(400 + step.x * k), static_cast<int>(300 + step.y * k)));
        darkest = std::min(darkest, brightness);
        brightest = std::max(brightest, brightness);
      }
      return std::pair(darkest, brightest);
    };
    const auto [ground_darkest, ground_brightest] = spread();
    board_->ShowDistrictOverlay(id);
    view->Tick();
    const auto [darkest, brightest] = spread();
    EXPECT_LT(brightest, 750) << "the overlay washes the ground out to white";
    EXPECT_GE((brightest - darkest + 2) * 10, (ground_brightest - ground_darkest) * 4)
        << ground_darkest << ".." << ground_brightest << " -> " << darkest << ".." << brightest;
    board_->HideDistrictOverlay(id);
    board_->SetDistrictHighlight(id, 0);
  }
}
