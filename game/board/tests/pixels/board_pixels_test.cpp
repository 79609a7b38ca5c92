// The board's ground and sprites as drawn on OpenGL (xvfb-run with Mesa):
// a district's marker cell shows its colour group's colour, a glow at alpha
// 0 leaves a space as it was, a sprite drawn after the tilesets is not
// brightened by the glow's additive blending, of two grid sprites the
// nearer covers the farther, and an owner tag drawn from the generated
// tag picture shows its player's colour, and a building piece shows its
// tints.
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/decoded_image.h"
#include "engine/render/png_decoder.h"

#include "engine/render/sprite.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "game/base/asset_cache.h"
#include "game/base/colors.h"
#include "game/board/board_view.h"
#include "game/board/building_instance.h"
#include "game/board/building_view.h"
#include "game/board/iso_sprite.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tiles/board_atlas.h"
#include "game/rules/building.h"
#include "game/rules/game_model.h"
#include "gen_src/BuildingData.pb.h"

namespace {

constexpr uint32_t kOpaqueWhitePixel = 0xFFFFFFFFu;
constexpr uint32_t kGreyPixel = 0xFF808080u;

class BoardPixels : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    // Plain white pictures: what shows is the vertices' colour.
    const std::pair<const char*, uint32_t> pictures[] = {
        {"board/tileset_district_all", 512}, {"board/city_center", 64}, {"board/ds_00", 64},
        {"board/ds_01", 64}, {"board/ico_ownertags", 64}, {"board/ico_glown", 64}, {"board/board_borderwidth", 64}};
    for (const auto& [name, side] : pictures) AssetCache::Instance().AddImage(name, Plain(side, kOpaqueWhitePixel));
    model_ = std::make_unique<GameModel>(3u);
    board_ = std::make_unique<BoardView>(model_.get());
    board_->Init(nullptr);
    board_->SetWorldRect(-1e6f, -1e6f, 1e6f, 1e6f);
  }
  void TearDown() override {
    board_.reset();
    AssetCache::Instance().Clear();
    GlTest::TearDown();
  }
  // A picture of the build's generated assets.
  std::shared_ptr<TTexture> Generated(const char* name) {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
    TDecodedImage image;
    const bool decoded = DecodePngFile(TString(name), 1024, &image);
    ClearVirtualFiles();
    EXPECT_TRUE(decoded) << name;
    if (!decoded) return nullptr;
    // Decoded rows are B, G, R, A bytes: 0xAARRGGBB words on this machine.
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (uint32_t y = 0; y < image.height; ++y) std::memcpy(&pixels[y * image.width], image.Row(y), 4 * image.width);
    return Texture(image.width, image.height, pixels);
  }
  void NewBoard() {
    board_ = std::make_unique<BoardView>(model_.get());
    board_->Init(nullptr);
    board_->SetWorldRect(-1e6f, -1e6f, 1e6f, 1e6f);
  }
  std::shared_ptr<TTexture> Plain(uint32_t side, uint32_t pixel) {
    return Texture(side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, pixel));
  }
  // Zoom 1, the world point at the view's centre.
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
  static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
        return false;
    }
    return true;
  }

  std::unique_ptr<GameModel> model_;
  std::unique_ptr<BoardView> board_;
};

TEST_F(BoardPixels, MarkerCellsShowTheirColourGroupsColour) {
  struct Case {
    int district;
    uint32_t colour;
  };
  // District 5 is pink, 14 yellow, 20 blue.
  for (const Case& c : {Case{5, 0xFFCE1840u}, Case{14, 0xFFDAB901u}, Case{20, 0xFF005CB0u}}) {
    const CityCell cell = DistrictMarkers()[c.district].cell;
    LookAt(board_->GetDistrictGrid().CellToWorld(TVec2(cell.x + 0.5f, cell.y + 0.5f)));
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(400, 300), c.colour)) << c.district << ": " << std::hex << Pixel(400, 300);
  }
}

TEST_F(BoardPixels, AGlowAtAlphaZeroChangesNothingAndAFloatingSpriteIsNotBrightened) {
  const TVec2 space = board_->GetSpaceGrid().CellToWorld(board_->GetSpaceCentre(12));
  LookAt(space);
  board_->GetSpacesTileset()->SetGlowColour(12, 0xFFFFFFFFu);
  AssetCache::Instance().AddImage("board/ds_00", Plain(64, kGreyPixel));
  // The space pictures came with the tileset: a new board takes the grey one.
  board_ = std::make_unique<BoardView>(model_.get());
  board_->Init(nullptr);
  board_->SetWorldRect(-1e6f, -1e6f, 1e6f, 1e6f);
  LookAt(space);
  DrawFrame();
  const uint32_t plain = Pixel(400, 300);
  EXPECT_TRUE(Near(plain, kGreyPixel)) << std::hex << plain;
  board_->GetSpacesTileset()->SetGlowColour(12, 0xFFFFFFFFu);
  DrawFrame();
  EXPECT_FALSE(Near(Pixel(400, 300), plain));  // a full glow does show
  board_->GetSpacesTileset()->SetGlowColour(12, 0x00FFFFFFu);
  // A grey sprite over the space, drawn after the glow.
  TSpritePtr over = TSprite::Create(0, Plain(16, kGreyPixel));
  over->GetDrawParams().matrix.row[2] = TVec3(space.x + 100, space.y, 1);
  board_->AddFloatingSprite(over);
  DrawFrame();
  EXPECT_TRUE(Near(Pixel(400, 300), plain)) << std::hex << Pixel(400, 300);
  EXPECT_TRUE(Near(Pixel(500, 300), kGreyPixel)) << std::hex << Pixel(500, 300);
}

TEST_F(BoardPixels, NearerGridSpritesCoverFartherOnes) {
  auto far_sprite = IsoSprite::Create(&board_->GetDistrictGrid(), "far");
  auto near_sprite = IsoSprite::Create(&board_->GetDistrictGrid(), "near");
  near_sprite->SetTexture(Plain(32, 0xFFFF0000u));
  far_sprite->SetTexture(Plain(32, 0xFF0000FFu));
  // Inserted in the other order, and on cells whose points lie close.
  near_sprite->SetCell(TVec2(12, 12));
  far_sprite->SetCell(TVec2(12.1f, 12.1f));
  LookAt(board_->GetDistrictGrid().CellToWorld(TVec2(12, 12)));
  DrawFrame();
  EXPECT_TRUE(Near(Pixel(400, 300), 0xFFFF0000u)) << std::hex << Pixel(400, 300);
}

// A piece's tints colour its picture: white stays white in the normal
// tint, turns red when blocked, green when free, 0.9 grey unhighlighted;
// the tints' alpha of 2/3 is carried but does not fade the piece.
TEST_F(BoardPixels, BuildingTintsColourThePiecesPicture) {
  BuildingData data;
  data.set_x(12);
  data.set_y(12);
  Building piece(0, kResidential, &data);
  BuildingView view;
  ASSERT_TRUE(view.Bind(&piece, &board_->GetDistrictGrid(), nullptr));
  view.GetSprites()[0]->SetTexture(Plain(32, kOpaqueWhitePixel));
  LookAt(board_->GetDistrictGrid().CellToWorld(TVec2(12, 12)));
  DrawFrame();
  const uint32_t ground = Pixel(400, 300);
  view.Show();
  struct Case {
    int state;
    uint32_t pixel;
  };
  for (const Case& c : {Case{0, kOpaqueWhitePixel}, Case{1, 0xFFFF0000u}, Case{2, 0xFF00FF00u}}) {
    view.SetState(c.state);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(400, 300), c.pixel)) << c.state << ": " << std::hex << Pixel(400, 300);
  }
  view.SetHighlighted(false);
  DrawFrame();
  EXPECT_TRUE(Near(Pixel(400, 300), 0xFFE5E5E5u, 2)) << std::hex << Pixel(400, 300);
  // Hidden while blocked, it leaves the ground showing.
  view.SetState(1);
  view.Hide();
  DrawFrame();
  EXPECT_TRUE(Near(Pixel(400, 300), ground)) << std::hex << Pixel(400, 300);
}

// The generated part pictures on the board: a piece's part covers its own
// cells above the piece cell's bottom vertex, the tower rises far above a
// house, and a double residence turned a quarter (its footprint mirrored)
// stands on the other side of its cell.
TEST_F(BoardPixels, GeneratedBuildingPartsStandOnTheirCells) {
  FakePlatform platform;  // runs the parts' scripts
  ClearVirtualFiles();
  ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
  struct Case {
    int type, rotation;
    int left, right, height;  // covered at 54 pixels left and right of the vertex, rows covered above it
  };
  const Case cases[] = {{kResidential, 0, 0, 0, 75}, {kKestraneTower, 0, 0, 0, 240},
                        {kResidentialDouble, 0, 1, 0, 75}, {kResidentialDouble, 1, 0, 1, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", rotation " << c.rotation);
    BuildingData data;
    data.set_x(12);
    data.set_y(12);
    data.set_rotation(static_cast<BuildingData_RotationType>(c.rotation));
    Building piece(0, c.type, &data);
    BuildingView view;
    ASSERT_TRUE(view.Bind(&piece, &board_->GetDistrictGrid(), nullptr));
    view.SetHighlighted(true);
    LookAt(board_->GetDistrictGrid().CellToWorld(TVec2(12, 12)));
    DrawFrame();
    std::vector<uint32_t> ground(600);
    for (int y = 0; y < 600; ++y) ground[static_cast<size_t>(y)] = Pixel(400, y);
    const uint32_t left = Pixel(346, 290), right = Pixel(454, 290);
    view.Show();
    platform.tasks.Run(0);
    DrawFrame();
    int rows = 0;
    for (int y = 0; y < 600; ++y) rows += !Near(Pixel(400, y), ground[static_cast<size_t>(y)], 6);
    EXPECT_NEAR(rows, c.height, c.height / 4);
    for (int y = 301; y < 600; ++y) EXPECT_TRUE(Near(Pixel(400, y), ground[static_cast<size_t>(y)], 6)) << y;
    EXPECT_EQ(!Near(Pixel(346, 290), left, 6), c.left == 1);
    EXPECT_EQ(!Near(Pixel(454, 290), right, 6), c.right == 1);
  }
  ClearVirtualFiles();
}

// The tag place's middle shows the player's plate in the player's colour;
// the token's white silhouette lies within it; a hidden tag leaves the
// table showing. One district on each side of the ring.
TEST_F(BoardPixels, OwnerTagsShowTheirPlayersColourFromTheGeneratedPicture) {
  AssetCache::Instance().AddImage("board/ico_ownertags", Generated("board/ico_ownertags.png"));
  NewBoard();
  for (int district_index : {0, 5, 13, 19}) {
    const int position = OwnerTagPosition(district_index);
    const std::array<CellPoint, 4> corners = OwnerTagCorners(district_index);
    const TVec2 middle((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    LookAt(board_->GetSpaceGrid().CellToWorld(middle));
    for (int player = 0; player < 4; ++player) {
      SCOPED_TRACE(testing::Message() << "position " << position << ", player " << player);
      board_->GetSpacesTileset()->SetOwnerTag(position, player, -1);
      DrawFrame();
      const uint32_t colour = PlayerColorOfIndex(player).Get();
      EXPECT_TRUE(Near(Pixel(400, 300), colour, 6)) << std::hex << Pixel(400, 300) << " for " << colour;
      board_->GetSpacesTileset()->SetOwnerTag(position, player, player);
      DrawFrame();
      bool white = false;
      for (int y = 285; y <= 315 && !white; y += 2) {
        for (int x = 370; x <= 430 && !white; x += 2) white = Near(Pixel(x, y), kOpaqueWhitePixel, 8);
      }
      EXPECT_TRUE(white) << "the token's silhouette";
    }
    board_->GetSpacesTileset()->SetOwnerTag(position, -1, -1);
    DrawFrame();
    EXPECT_TRUE(Near(Pixel(400, 300), 0xFF000000u)) << std::hex << Pixel(400, 300);
  }
}

}  // namespace
