// "board/ico_ownertags": the owner tags laid beside the district spaces,
// an atlas of tags on the lattice the board's texture points use: tag
// (a, b) spans the parallelogram from (0, 52) + a (104, -52) + b (82, 41)
// along (104, -52) and back along (82, 41). The board draws a player's
// plate and over it the player's token, a white silhouette. Each tag is
// painted as the board shows it beside spaces 31 to 39, a 3 by 3 cell
// square seen from the camera; the other sides show it mirrored or turned,
// so it carries no text. Tags that cross the image's edge are painted
// wrapped, since the board samples it with wrap addressing. The corner
// texels stay clear: a hidden tag samples (0, 0).
//
// "_g", "_y" and "_b" are copies with every plate in the green, yellow or
// blue player's colour.
#include <cairo.h>

#include <array>
#include <string>

#include "game/board/tiles/board_atlas.h"

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/token_figures.h"

namespace {

using board_iso::Point;

constexpr int kAtlasSide = kOwnerTagTextureSize;

// The tag seen on the board: a diamond 180 by 90 pixels about its centre
// (3 cells of 60 by 30). The map takes those pixels to the tag's texture
// pixels (texture points are divided by 511 in a 512 image).
cairo_matrix_t TagMap(LatticePoint tag) {
  constexpr double kScale = kAtlasSide / (kAtlasSide - 1.0);
  const std::array<AtlasPixel, 4> t = OwnerTagPixels(tag);
  auto pixel = [](AtlasPixel p) { return kScale * Point{p.x, p.y}; };
  // Vertex 0 is the diamond's near corner, 3 its right and 1 its left.
  return board_iso::TriangleMap({0, 45}, {90, 0}, {-90, 0}, pixel(t[0]), pixel(t[3]), pixel(t[1]));
}

// Runs paint once for each copy of the tag that can reach the image.
template <typename Paint>
void PaintWrapped(cairo_t* cr, LatticePoint tag, Paint paint) {
  const cairo_matrix_t map = TagMap(tag);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_translate(cr, dx * kAtlasSide, dy * kAtlasSide);
      cairo_transform(cr, &map);
      paint(cr);
      cairo_restore(cr);
    }
  }
}

void DiamondPath(cairo_t* cr, double half_width) {
  PolygonPath(cr, {{0, half_width / 2}, {half_width, 0}, {0, -half_width / 2}, {-half_width, 0}});
}

void PaintPlate(cairo_t* cr, const palette::Rgb& colour, const palette::Rgb& dark) {
  DiamondPath(cr, 84);
  SetColor(cr, dark);
  cairo_fill(cr);
  DiamondPath(cr, 76);
  SetColor(cr, colour);
  cairo_fill(cr);
}

// The token's figure as a white silhouette in the plate's middle.
void PaintTokenSilhouette(cairo_t* cr, int token) {
  cairo_push_group(cr);
  cairo_translate(cr, -kFootX, -kFootY + 30);
  DrawTokenFigure(cr, token, true);
  cairo_pattern_t* figure = cairo_pop_group(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_mask(cr, figure);
  cairo_pattern_destroy(figure);
}

// plate_player < 0 gives every player their own colour, else all plates
// take that player's.
bool WriteTags(const std::string& path, int plate_player) {
  return DrawPng(path, kAtlasSide, kAtlasSide, [plate_player](cairo_t* cr) {
    for (int player = 0; player < 4; ++player) {
      const int colour = plate_player < 0 ? player : plate_player;
      PaintWrapped(cr, PlayerTagCell(player), [colour](cairo_t* c) {
        PaintPlate(c, palette::kPlayer[colour], palette::kPlayerDark[colour]);
      });
    }
    for (int token = 0; token < kTokenKinds; ++token) {
      PaintWrapped(cr, TokenTagCell(token), [token](cairo_t* c) { PaintTokenSilhouette(c, token); });
    }
  });
}

bool WriteOwnTags(const std::string& path) { return WriteTags(path, -1); }
template <int kPlayer>
bool WriteTintedTags(const std::string& path) {
  return WriteTags(path, kPlayer);
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/ico_ownertags.png", WriteOwnTags);
KESTRANE_GENERATED_ASSET("board/ico_ownertags_g.png", WriteTintedTags<1>);
KESTRANE_GENERATED_ASSET("board/ico_ownertags_y.png", WriteTintedTags<2>);
KESTRANE_GENERATED_ASSET("board/ico_ownertags_b.png", WriteTintedTags<3>);
