// The small pictures of the board's ring: the glow laid over a space (white,
// its alpha rising toward the rim, the code tints and fades it), the
// board's thickness along its two front edges, and the railroad icon
// beside a district space.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kGlowWidth = 128, kGlowHeight = 64;

// The glow is stretched over the whole space quad with texture points
// (0, 0) to (1, 1), so it is computed in those points: the distance to the
// nearest rim, the same for u and v swapped. The power sets how far in it
// reaches (below 1 the wider glow).
bool WriteGlow(const std::string& path, double power) {
  return DrawPng(path, kGlowWidth, kGlowHeight, [power](cairo_t* cr) {
    FillPixels(cr, [power](int x, int y) {
      const double u = (x + 0.5) / kGlowWidth, v = (y + 0.5) / kGlowHeight;
      const double inward = 2 * std::min({u, 1 - u, v, 1 - v});  // 0 at the rim, 1 in the middle
      return PremultipliedArgb(1, 1, 1, std::pow(1 - inward, power));
    });
  });
}

bool WriteGlowNarrow(const std::string& path) { return WriteGlow(path, 2.2); }
bool WriteGlowWide(const std::string& path) { return WriteGlow(path, 0.9); }

// One plain colour: the strips repeat it once per cell, one along u and one
// along v, so any line or shading in it would stripe one of them.
bool WriteBorder(const std::string& path) {
  return DrawPng(path, 64, 32, [](cairo_t* cr) {
    SetColor(cr, palette::kBoardEdge);
    cairo_paint(cr);
  });
}

// A little station on a rail track with a signal at its side, seen from
// the board's camera; it reads the same when the board mirrors it.
bool WriteRailroadIcon(const std::string& path) {
  return DrawPng(path, 48, 40, [](cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow on the ground, light from the upper left.
    EllipsePath(cr, 26, 35, 20, 7);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
    // Track: two rails and their sleepers.
    SetColor(cr, palette::kMutedInk);
    for (int i = 0; i < 7; ++i) cairo_rectangle(cr, 5 + i * 6, 31, 3, 6);
    cairo_fill(cr);
    SetColor(cr, palette::kInk);
    cairo_rectangle(cr, 3, 32, 42, 1.5);
    cairo_rectangle(cr, 3, 35, 42, 1.5);
    cairo_fill(cr);
    // Station: lit front, shaded side, roof.
    cairo_rectangle(cr, 12.5, 17.5, 18, 12);
    FillShadedFace(cr, palette::kResidentialBase, palette::kLitFace);
    PolygonPath(cr, {{30.5, 17.5}, {36.5, 14.5}, {36.5, 26.5}, {30.5, 29.5}});
    FillShadedFace(cr, palette::kResidentialBase, palette::kShadeFace);
    PolygonPath(cr, {{10.5, 18.5}, {21.5, 9.5}, {38.5, 9.5}, {32.5, 18.5}});
    FillShadedFace(cr, palette::kResidentialRoof, palette::kRoof);
    // Door and windows.
    SetColor(cr, palette::kGlass);
    cairo_rectangle(cr, 15, 21, 4, 4);
    cairo_rectangle(cr, 24, 21, 4, 4);
    cairo_fill(cr);
    SetColor(cr, palette::kInk);
    cairo_rectangle(cr, 20, 22, 3, 7.5);
    cairo_fill(cr);
    // Signal: a post with a red and a green lamp.
    SetColor(cr, palette::kInk);
    cairo_rectangle(cr, 41, 12, 2, 19);
    cairo_fill(cr);
    RoundedRectPath(cr, 39, 5, 6, 11, 2);
    cairo_fill(cr);
    SetColor(cr, palette::kPlayer[0]);
    cairo_arc(cr, 42, 8, 1.6, 0, 2 * kPi);
    cairo_fill(cr);
    SetColor(cr, palette::kPlayer[1]);
    cairo_arc(cr, 42, 13, 1.6, 0, 2 * kPi);
    cairo_fill(cr);
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/ico_glown.png", WriteGlowNarrow);
KESTRANE_GENERATED_ASSET("board/ico_gloww.png", WriteGlowWide);
KESTRANE_GENERATED_ASSET("board/board_borderwidth.png", WriteBorder);
KESTRANE_GENERATED_ASSET("board/ico_railroad.png", WriteRailroadIcon);
