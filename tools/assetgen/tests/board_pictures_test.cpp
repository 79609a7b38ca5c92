// The board's generated pictures as the board reads them: their sizes, the
// texture places the board's tables give holding what they should, and the
// animation functions the board plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/anim_data.h"
#include "engine/render/anim_xml_reader.h"
#include "engine/render/decoded_image.h"
#include "engine/render/png_decoder.h"
#include "game/board/tiles/board_atlas.h"
#include "game/board/tiles/city_tiles.h"
#include "tools/assetgen/palette.h"

namespace {

class BoardPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualFiles();
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/board", "board/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
  }
  void TearDown() override { ClearVirtualFiles(); }

  static TDecodedImage Load(const std::string& name) {
    TDecodedImage image;
    EXPECT_TRUE(DecodePngFile(TString(name.c_str()), kMaxTextureSide, &image)) << name;
    return image;
  }
};

struct Bgra {
  int b, g, r, a;
};

// The texel under a texture point (a pixel of the tables, before their
// division by size - 1), as the board samples it.
Bgra TexelAt(const TDecodedImage& image, double x, double y) {
  const double scale = image.width / (image.width - 1.0);
  const int px = static_cast<int>(std::floor(x * scale)), py = static_cast<int>(std::floor(y * scale));
  if (px < 0 || py < 0 || px >= int(image.width) || py >= int(image.height)) return {0, 0, 0, 0};
  const uint8_t* p = image.Row(py) + 4 * px;
  return {p[0], p[1], p[2], p[3]};
}

bool Near(const Bgra& texel, const palette::Rgb& colour, int tolerance = 3) {
  return std::abs(texel.r - colour.r) <= tolerance && std::abs(texel.g - colour.g) <= tolerance &&
         std::abs(texel.b - colour.b) <= tolerance && texel.a == 255;
}

TEST_F(BoardPictures, TexturesHaveTheSizesTheirTexturePointsAssume) {
  struct Size {
    const char* name;
    uint32_t width, height;
  };
  const Size sizes[] = {
      {"board/tileset_district_all.png", 512, 512}, {"board/city_center.png", 1024, 1024},
      {"board/ds_00.png", 1024, 1024},              {"board/ds_01.png", 1024, 1024},
      {"board/ico_ownertags.png", 512, 512},        {"board/ico_ownertags_g.png", 512, 512},
      {"board/ico_ownertags_y.png", 512, 512},      {"board/ico_ownertags_b.png", 512, 512},
      {"board/ico_glown.png", 128, 64},             {"board/ico_gloww.png", 128, 64},
      {"board/board_borderwidth.png", 64, 32},      {"board/ico_railroad.png", 48, 40},
      {"board/city_center01.png", 900, 675},        {"board/city_center02.png", 900, 675},
      {"board/city_center03.png", 900, 675},        {"board/city_center04.png", 900, 675},
      {"board/city_park01.png", 900, 675},          {"board/city_park02.png", 900, 675},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.name);
    const TDecodedImage image = Load(size.name);
    EXPECT_EQ(image.width, size.width);
    EXPECT_EQ(image.height, size.height);
  }
}

TEST_F(BoardPictures, EveryBoardAndMoverPictureFitsATexture) {
  int pictures = 0;
  for (const std::string folder : {"board/", "board/anims/", "characters/movers/"}) {
    for (const auto& entry : std::filesystem::directory_iterator(KESTRANE_BUILD_ASSETS_DIR "/" + folder)) {
      if (entry.path().extension() != ".png") continue;
      const std::string name = folder + entry.path().filename().string();
      SCOPED_TRACE(name);
      TDecodedImage image;
      // The decoder refuses a side above the limit from the file's header.
      EXPECT_TRUE(DecodePngFile(TString(name.c_str()), kMaxTextureSide, &image));
      ++pictures;
    }
  }
  EXPECT_GE(pictures, 18 + 1 + 5 + 12);
}

// Each tile's triangle and the 4 pixels round it hold the variant's ground,
// so that filtering at a region's edge never reaches into clear texels.
TEST_F(BoardPictures, TilesetRegionsCarryTheirColourPastTheirEdges) {
  const TDecodedImage image = Load("board/tileset_district_all.png");
  auto check_tile = [&](const TileShape& tile, int variant, int min_alpha) {
    std::array<AtlasPixel, 3> p;
    for (int i = 0; i < 3; ++i) p[i] = TileAtlasPixel(tile.corners[i], variant);
    const double cx = (p[0].x + p[1].x + p[2].x) / 3, cy = (p[0].y + p[1].y + p[2].y) / 3;
    for (int i = 0; i < 3; ++i) {
      // The middle of each edge and of each corner's neighbourhood, moved
      // 3 pixels outward from the triangle's centre.
      const AtlasPixel a = p[i], b = p[(i + 1) % 3];
      for (double t : {0.15, 0.5, 0.85}) {
        double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        const double dx = x - cx, dy = y - cy, length = std::hypot(dx, dy);
        x += 3 * dx / length, y += 3 * dy / length;
        const Bgra texel = TexelAt(image, x, y);
        EXPECT_GE(texel.a, min_alpha) << "variant " << variant << " edge " << i << " at " << x << ", " << y;
      }
    }
  };
  for (int variant = 0; variant < 3; ++variant) {
    for (int t = 0; t < kTileCount; ++t) {
      SCOPED_TRACE(t);
      check_tile(TileShapes()[t], variant, variant == 2 ? 80 : 255);
    }
  }
  check_tile(TileShapes()[0], 3, 255);
  check_tile(TileShapes()[1], 3, 255);
  for (int n = 0; n < 2 * kMarkerPairCount; n += 2) {
    check_tile(TileShapes()[MarkerTilePair(n).first], 3, 255);
    check_tile(TileShapes()[MarkerTilePair(n).second], 3, 255);
  }
}

// Kerbs are opaque in the colour layer and the rest lets a third of the
// tint through; the overlay's cell is white.
TEST_F(BoardPictures, TilesetColourLayerAndOverlayCell) {
  const TDecodedImage image = Load("board/tileset_district_all.png");
  for (const TileShape& tile : TileShapes()) {
    std::array<AtlasPixel, 3> p;
    for (int i = 0; i < 3; ++i) p[i] = TileAtlasPixel(tile.corners[i], 2);
    const Bgra middle = TexelAt(image, (p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3);
    EXPECT_NEAR(middle.a, 0.35 * 255, 3);
  }
  // Tile 9's kerb runs along its upper-right edge: corners 1 and 2 of the
  // right half are the cell's right and top vertices.
  const TileShape& kerbed = TileShapes()[9];
  ASSERT_TRUE(kerbed.kerbs & kEdgeUpperRight);
  const AtlasPixel right = TileAtlasPixel(kerbed.corners[1], 2), top = TileAtlasPixel(kerbed.corners[2], 2);
  const AtlasPixel bottom = TileAtlasPixel(kerbed.corners[0], 2);
  const double x = (right.x + top.x) / 2 + 0.02 * (bottom.x - (right.x + top.x) / 2);
  const double y = (right.y + top.y) / 2 + 0.02 * (bottom.y - (right.y + top.y) / 2);
  EXPECT_EQ(TexelAt(image, x, y).a, 255);
  const AtlasPixel overlay = TileAtlasPixel({0, 0}, 3), overlay_far = TileAtlasPixel({1, 1}, 3);
  const Bgra white = TexelAt(image, (overlay.x + overlay_far.x) / 2, (overlay.y + overlay_far.y) / 2);
  EXPECT_TRUE(Near(white, {255, 255, 255}, 0));
}

TEST_F(BoardPictures, OwnerTagsShowPlayerColoursAndKeepTheirCornersClear) {
  const char* names[] = {"board/ico_ownertags.png", "board/ico_ownertags_g.png", "board/ico_ownertags_y.png",
                         "board/ico_ownertags_b.png"};
  for (int copy = 0; copy < 4; ++copy) {
    SCOPED_TRACE(names[copy]);
    const TDecodedImage image = Load(names[copy]);
    constexpr int kCorners[4][2] = {{0, 0}, {511, 0}, {0, 511}, {511, 511}};
    for (const auto& corner : kCorners) {
      EXPECT_EQ(image.Row(corner[1])[4 * corner[0] + 3], 0) << corner[0] << ", " << corner[1];
    }
    for (int player = 0; player < 4; ++player) {
      const std::array<AtlasPixel, 4> corners = OwnerTagPixels(PlayerTagCell(player));
      const double cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
      EXPECT_TRUE(Near(TexelAt(image, cx, cy), palette::kPlayer[copy == 0 ? player : copy])) << player;
    }
  }
  // Token badges are white silhouettes: some texel of each place is white.
  const TDecodedImage image = Load("board/ico_ownertags.png");
  for (int token = 0; token < 6; ++token) {
    const std::array<AtlasPixel, 4> corners = OwnerTagPixels(TokenTagCell(token));
    bool white = false;
    for (double s = 0.3; s <= 0.7; s += 0.05) {
      for (double t = 0.3; t <= 0.7; t += 0.05) {
        const double x = corners[0].x + s * (corners[3].x - corners[0].x) + t * (corners[1].x - corners[0].x);
        const double y = corners[0].y + s * (corners[3].y - corners[0].y) + t * (corners[1].y - corners[0].y);
        const Bgra texel = TexelAt(image, std::fmod(x + 512, 512), std::fmod(y + 512, 512));
        white = white || Near(texel, {255, 255, 255}, 0);
      }
    }
    EXPECT_TRUE(white) << token;
  }
}

// The glow is white, clear in the middle and rising to the rim, the same
// along u and v (its texture points run 0 to 1 both ways); the border is
// one opaque colour, which both strips repeat, one along u, one along v.
TEST_F(BoardPictures, GlowRisesToItsRimAndTheBorderIsPlain) {
  for (const char* name : {"board/ico_glown.png", "board/ico_gloww.png"}) {
    SCOPED_TRACE(name);
    const TDecodedImage glow = Load(name);
    auto alpha = [&](double u, double v) {
      return glow.Row(static_cast<uint32_t>(v * glow.height))[4 * static_cast<uint32_t>(u * glow.width) + 3];
    };
    EXPECT_LT(alpha(0.5, 0.5), 8);
    EXPECT_GT(alpha(0.0, 0.5), 200);
    for (double u : {0.1, 0.2, 0.3, 0.4}) {
      EXPECT_GT(alpha(u, 0.5), alpha(u + 0.05, 0.5));
      EXPECT_NEAR(alpha(u, 0.5), alpha(0.5, u), 8);
    }
    const uint8_t* texel = glow.Row(glow.height / 2) + 4 * (glow.width / 8);
    EXPECT_EQ(texel[0] + texel[1] + texel[2], 3 * 255);
  }
  const TDecodedImage border = Load("board/board_borderwidth.png");
  const uint8_t* first = border.Row(0);
  for (uint32_t y = 0; y < border.height; ++y) {
    for (uint32_t x = 0; x < border.width; ++x) {
      ASSERT_EQ(std::memcmp(border.Row(y) + 4 * x, first, 4), 0) << x << ", " << y;
    }
  }
  EXPECT_EQ(first[3], 255);
}

// Every space's quad lands on its face: the rim at the corners, opaque
// paper or band within.
TEST_F(BoardPictures, SpaceFacesFillTheirQuads) {
  const TDecodedImage textures[2] = {Load("board/ds_00.png"), Load("board/ds_01.png")};
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    SCOPED_TRACE(s);
    const TDecodedImage& image = textures[SpaceTextureIndex(s)];
    const std::array<AtlasPixel, 4> p = SpaceTexturePixels(s);
    const double cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
    for (const AtlasPixel& corner : p) {
      // A pixel in from each corner is rim; 3 pixels out is still covered.
      const double length = std::hypot(cx - corner.x, cy - corner.y);
      const double ux = (cx - corner.x) / length, uy = (cy - corner.y) / length;
      EXPECT_TRUE(Near(TexelAt(image, corner.x + 2 * ux, corner.y + 2 * uy), palette::kBoardRim, 8));
    }
    EXPECT_EQ(TexelAt(image, cx, cy).a, 255);
  }
}

// The script functions of an animation file.
std::set<std::string> Functions(const std::string& name, TAnimData* data) {
  EXPECT_TRUE(ReadAnimXml(TString(name.c_str()), data)) << name;
  const std::string script = data->script.CStr();
  std::set<std::string> functions;
  const std::regex function(R"(function\s+([A-Za-z0-9_]+)\s*\()");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), function); it != std::sregex_iterator(); ++it)
    functions.insert((*it)[1]);
  // Every frame a script names exists.
  const std::regex frames(R"(frames\{([0-9,]+)\})");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), frames); it != std::sregex_iterator(); ++it) {
    std::string list = (*it)[1];
    for (size_t start = 0; start < list.size();) {
      const size_t comma = list.find(',', start);
      const int frame = std::stoi(list.substr(start, comma - start));
      EXPECT_GE(frame, 1);
      EXPECT_LE(frame, data->GetFrameCount()) << name;
      start = comma == std::string::npos ? list.size() : comma + 1;
    }
  }
  return functions;
}

TEST_F(BoardPictures, MoversHaveEveryFunctionTheBoardPlays) {
  const char* tokens[] = {"dog", "van", "truck", "paint", "keys", "helm"};
  for (const char* token : tokens) {
    for (const char* size : {"", "_large"}) {
      const std::string name = std::string("characters/movers/mover_") + token + size + ".xml";
      SCOPED_TRACE(name);
      TAnimData data;
      const std::set<std::string> functions = Functions(name, &data);
      for (const char* prefix : {"Idle", "Move", "Happy", "Sad", ""}) {
        for (const char* direction : {"North", "East", "South", "West"}) {
          EXPECT_TRUE(functions.count(std::string(prefix) + direction)) << prefix << direction;
        }
      }
      // Right-facing frames are left-facing ones turned by the transform,
      // about the registration point in the middle of the foot.
      int mirrored = 0;
      for (const TAnimFrame& frame : data.frames) {
        if (!frame.HasTransform()) continue;
        ++mirrored;
        EXPECT_EQ(frame.transform[0], -1.0f);
        EXPECT_EQ(frame.regx * 2, frame.w);
      }
      EXPECT_EQ(mirrored * 2, data.GetFrameCount());
      EXPECT_NEAR(data.frames[0].w, size[0] ? 64 : 28, 4);
      EXPECT_NEAR(data.frames[0].h, size[0] ? 72 : 32, 4);
    }
  }
}

// The construction storeys: "DoAnim" and "DoAnimReverse" over six frames,
// the first clear (shown until the storey's turn), the last standing;
// "TopReference" on the first frame one storey up from the registration
// point, which lies inside the frame.
TEST_F(BoardPictures, ConstructionStoreysRiseOneStoreyHigh) {
  for (const char* name : {"floor01f", "floor02f", "topf", "floor01b", "floor02b"}) {
    const std::string path = std::string("board/anims/") + name;
    SCOPED_TRACE(path);
    TAnimData data;
    const std::set<std::string> functions = Functions(path + ".xml", &data);
    EXPECT_TRUE(functions.count("DoAnim"));
    EXPECT_TRUE(functions.count("DoAnimReverse"));
    ASSERT_EQ(data.GetFrameCount(), 6);
    int32_t x = 0, y = 0;
    EXPECT_TRUE(data.GetFrameAnchor(0, "TopReference", &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -18);
    const TAnimFrame& first = data.frames[0];
    EXPECT_EQ(first.regx * 2, first.w);
    EXPECT_GT(first.regy, 45);
    EXPECT_LT(first.regy, first.h);
    const TDecodedImage strip = Load(path + ".png");
    auto opaque_texels = [&strip](const TAnimFrame& frame) {
      int count = 0;
      for (int row = frame.y; row < frame.y + frame.h; ++row) {
        for (int column = frame.x; column < frame.x + frame.w; ++column) count += strip.Row(row)[4 * column + 3] > 128;
      }
      return count;
    };
    EXPECT_EQ(opaque_texels(data.frames[0]), 0);
    EXPECT_GT(opaque_texels(data.frames[5]), 100);
  }
}

TEST_F(BoardPictures, BuildingsHoldEveryEnvironmentPiece) {
  TAnimData data;
  const std::set<std::string> functions = Functions("board/buildings.xml", &data);
  for (int piece = 0; piece < 22; ++piece) {
    char name[8];
    std::snprintf(name, sizeof name, "Env%02d", piece);
    EXPECT_TRUE(functions.count(name)) << name;
  }
}

}  // namespace

namespace {

// The game layout's background table, read from its entries: the pieces of
// the city's underlay tile the district grid's box exactly, and the
// greenery stands on the table, clear of the ring and inside the world.
TEST_F(BoardPictures, LayoutBackgroundTilesTheCityAndKeepsOffTheRing) {
  std::ifstream file(KESTRANE_BUILD_ASSETS_DIR "/scripts/kestrane_game.lua");
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::regex entry(R"re(Picture\("([a-z0-9_]+)", (-?[0-9]+), (-?[0-9]+)\))re");
  // The background sits at world (60, 110); the ring's outer edge is the
  // diamond about (1842, 1000) reaching 1770 across and 885 down.
  constexpr double kBackgroundX = 60, kBackgroundY = 110;
  long underlay_area = 0;
  int entries = 0;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator(); ++it) {
    ++entries;
    const std::string name = (*it)[1];
    SCOPED_TRACE(name);
    const TDecodedImage image = Load("board/" + name + ".png");
    const double left = kBackgroundX + std::stoi((*it)[2]), top = kBackgroundY + std::stoi((*it)[3]);
    const double right = left + image.width, bottom = top + image.height;
    if (name.rfind("city_", 0) == 0) {
      EXPECT_GE(left, 493);
      EXPECT_GE(top, 326);
      EXPECT_LE(right, 3193);
      EXPECT_LE(bottom, 1676);
      underlay_area += long(image.width) * image.height;
      continue;
    }
    EXPECT_GE(left, 0);
    EXPECT_GE(top, -400);
    EXPECT_LE(right, 3768);
    EXPECT_LE(bottom, 2426);
    const double nearest_x = std::clamp(1842.0, left, right), nearest_y = std::clamp(1000.0, top, bottom);
    EXPECT_GE(std::fabs(nearest_x - 1842) / 1770 + std::fabs(nearest_y - 1000) / 885, 1.0);
  }
  EXPECT_EQ(entries, 6 + 4 + 9);
  EXPECT_EQ(underlay_area, 2700L * 1350);
}

}  // namespace
