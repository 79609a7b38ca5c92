// "board/tileset_district_all": the ground of the city's districts, four
// 256-pixel quadrants of half-cell tiles at the places of the board's tile
// table (game/board/tiles). Variant 0 is meadow (a district nobody owns),
// 1 a paved lot (owned), 2 the colour layer the board tints with the
// district's colour: white at a third opacity, opaque along kerbs; 3 holds
// a white cell for the overlay and six white marker plates with one to
// three pips, tinted with the district's group colour.
//
// Every tile is painted in its cell's own coordinates and carried to its
// place by the map the board's texture points give, so a tile's kerbs lie
// on the edges the table names. Each tile's picture first reaches 4 whole
// pixels past its triangle, then the tiles are painted exactly, so
// filtering at the edge of a region picks up the region's own colours.
#include <cairo.h>

#include <array>
#include <cmath>
#include <string>

#include "game/board/tiles/board_atlas.h"
#include "game/board/tiles/city_tiles.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

constexpr double kKerb = 0.09;       // kerb width, in cells
// The picture's reach past a region: 4 whole pixels round it, and the
// antialiased one beyond.
constexpr double kEdgePixels = 5.0;
constexpr double kColourLayerAlpha = 0.35;
constexpr int kOverlayVariant = 3;

// The half's cell points, in the order of the tile's corners.
std::array<Point, 3> HalfCellPoints(TileHalf half) {
  if (half == TileHalf::kLeft) return {Point{0, 0}, Point{0, 1}, Point{1, 1}};
  return {Point{0, 0}, Point{1, 0}, Point{1, 1}};
}

std::array<Point, 3> TilePixels(const TileShape& tile, int variant) {
  constexpr double kScale = kAtlasSize / (kAtlasSize - 1.0);
  std::array<Point, 3> pixels;
  for (int i = 0; i < 3; ++i) {
    const AtlasPixel p = TileAtlasPixel(tile.corners[i], variant);
    pixels[i] = kScale * Point{p.x, p.y};
  }
  return pixels;
}

// The triangle moved out by `grow` pixels on every side: scaled about its
// incentre so that its inscribed circle grows by that much.
std::array<Point, 3> Grown(const std::array<Point, 3>& t, double grow) {
  auto length = [](Point d) { return std::hypot(d.x, d.y); };
  const double a = length(t[1] - t[2]), b = length(t[0] - t[2]), c = length(t[0] - t[1]);
  const double perimeter = a + b + c;
  const Point centre = (1 / perimeter) * (a * t[0] + b * t[1] + c * t[2]);
  const Point e1 = t[1] - t[0], e2 = t[2] - t[0];
  const double area = std::fabs(e1.x * e2.y - e1.y * e2.x) / 2;
  const double inradius = 2 * area / perimeter;
  const double k = (inradius + grow) / inradius;
  std::array<Point, 3> out;
  for (int i = 0; i < 3; ++i) out[i] = centre + k * (t[i] - centre);
  return out;
}

void TrianglePath(cairo_t* cr, const std::array<Point, 3>& t) {
  PolygonPath(cr, {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}});
}

// Replaces what lies under the tile's region with a colour: repainting a
// translucent region must not add up with what is already there.
void PaintBase(cairo_t* cr, double r, double g, double b, double alpha = 1) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, r, g, b, alpha);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void PaintBase(cairo_t* cr, const palette::Rgb& c) { PaintBase(cr, c.R(), c.G(), c.B()); }

// Meadow: grass with tufts repeating once per cell, so cells join without
// seams.
void PaintMeadow(cairo_t* cr) {
  PaintBase(cr, palette::kGrass);
  static constexpr Point kTufts[] = {{0.13, 0.21}, {0.42, 0.08}, {0.71, 0.33}, {0.28, 0.57}, {0.86, 0.71},
                                     {0.55, 0.86}, {0.09, 0.82}, {0.62, 0.55}, {0.36, 0.37}, {0.91, 0.12}};
  for (int i = 0; i < 10; ++i) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kTufts[i].x + dx, kTufts[i].y + dy, 0.035, 0, 2 * kPi);
      }
    }
    SetColor(cr, i % 2 ? palette::kPark : palette::kSand, i % 2 ? 0.7 : 0.35);
    cairo_fill(cr);
  }
}

// A paved lot: slabs in a grid of four per cell side.
void PaintPavedLot(cairo_t* cr) {
  PaintBase(cr, palette::kPavement);
  for (int i = -4; i < 8; ++i) {
    const double t = 0.125 + 0.25 * i;
    cairo_move_to(cr, t, -1);
    cairo_line_to(cr, t, 2);
    cairo_move_to(cr, -1, t);
    cairo_line_to(cr, 2, t);
  }
  cairo_set_line_width(cr, 0.012);
  SetColor(cr, palette::kMutedInk, 0.25);
  cairo_stroke(cr);
}

// The kerb strips and kerb-end squares of a tile, in cell coordinates; the
// strips run on past the cell so that a grown region continues them.
void KerbPath(cairo_t* cr, const TileShape& tile) {
  if (tile.kerbs & kEdgeLowerLeft) cairo_rectangle(cr, -1, -1, 1 + kKerb, 3);
  if (tile.kerbs & kEdgeUpperRight) cairo_rectangle(cr, 1 - kKerb, -1, 1 + kKerb, 3);
  if (tile.kerbs & kEdgeLowerRight) cairo_rectangle(cr, -1, -1, 3, 1 + kKerb);
  if (tile.kerbs & kEdgeUpperLeft) cairo_rectangle(cr, -1, 1 - kKerb, 3, 1 + kKerb);
  if (tile.kerb_ends & kVertexBottom) cairo_rectangle(cr, -1, -1, 1 + kKerb, 1 + kKerb);
  if (tile.kerb_ends & kVertexLeft) cairo_rectangle(cr, -1, 1 - kKerb, 1 + kKerb, 1 + kKerb);
  if (tile.kerb_ends & kVertexTop) cairo_rectangle(cr, 1 - kKerb, 1 - kKerb, 1 + kKerb, 1 + kKerb);
  if (tile.kerb_ends & kVertexRight) cairo_rectangle(cr, 1 - kKerb, -1, 1 + kKerb, 1 + kKerb);
}

void PaintGroundTile(cairo_t* cr, const TileShape& tile, int variant) {
  if (variant == 2) {
    PaintBase(cr, 1, 1, 1, kColourLayerAlpha);
    KerbPath(cr, tile);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    return;
  }
  if (variant == 0) {
    PaintMeadow(cr);
  } else {
    PaintPavedLot(cr);
  }
  KerbPath(cr, tile);
  SetColor(cr, palette::kKerb);
  cairo_fill(cr);
}

// A marker plate filling the cell, with pips along its middle.
void PaintMarkerPlate(cairo_t* cr, int pips) {
  PaintBase(cr, 0.6, 0.6, 0.6);
  cairo_rectangle(cr, 0.1, 0.1, 0.8, 0.8);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  for (int i = 0; i < pips; ++i) {
    const double t = 0.5 + (i - (pips - 1) / 2.0) * 0.24;
    cairo_new_sub_path(cr);
    cairo_arc(cr, t, t, 0.08, 0, 2 * kPi);
  }
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_fill(cr);
}

// Runs paint in the tile's cell coordinates, clipped to its place grown
// by `grow` pixels.
template <typename Paint>
void PaintTile(cairo_t* cr, const TileShape& tile, int variant, double grow, Paint paint) {
  const std::array<Point, 3> pixels = TilePixels(tile, variant);
  const std::array<Point, 3> cells = HalfCellPoints(tile.half);
  cairo_save(cr);
  TrianglePath(cr, grow > 0 ? Grown(pixels, grow) : pixels);
  cairo_clip(cr);
  const cairo_matrix_t map = board_iso::TriangleMap(cells[0], cells[1], cells[2], pixels[0], pixels[1], pixels[2]);
  cairo_transform(cr, &map);
  paint(cr);
  cairo_restore(cr);
}

// What variant 3 holds: the overlay's cell (tiles 0 and 1) and the marker
// pairs; the plate of pair number n carries n / 2 % 3 + 1 pips.
template <typename Each>
void ForEachOverlayTile(Each each) {
  const auto& tiles = TileShapes();
  each(tiles[0], 0);
  each(tiles[1], 0);
  for (int n = 0; n < 2 * kMarkerPairCount; n += 2) {
    const TilePair pair = MarkerTilePair(n);
    each(tiles[pair.first], n / 2 % 3 + 1);
    each(tiles[pair.second], n / 2 % 3 + 1);
  }
}

bool WriteDistrictTileset(const std::string& path) {
  return DrawPng(path, kAtlasSize, kAtlasSize, [](cairo_t* cr) {
    // First every region grown, then exactly, so that grown edges never
    // cover a neighbouring tile.
    for (double grow : {kEdgePixels, 0.0}) {
      for (int variant = 0; variant < kOverlayVariant; ++variant) {
        for (const TileShape& tile : TileShapes()) {
          PaintTile(cr, tile, variant, grow, [&](cairo_t* c) { PaintGroundTile(c, tile, variant); });
        }
      }
      ForEachOverlayTile([&](const TileShape& tile, int pips) {
        PaintTile(cr, tile, kOverlayVariant, grow, [pips](cairo_t* c) {
          if (pips == 0) {
            PaintBase(c, 1, 1, 1);
          } else {
            PaintMarkerPlate(c, pips);
          }
        });
      });
    }
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/tileset_district_all.png", WriteDistrictTileset);
