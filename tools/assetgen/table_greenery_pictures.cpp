// The greenery on the table round the board, background pictures of the
// game layout: "board/trees01" to "09", clusters of one to five trees, and
// two parks, each cut into its back half ("_upperpart") and its front half
// ("_lowerpart"), laid one above the other.
#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/greenery.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

constexpr int kTreeClusterHeight = 100;
constexpr int kClusterSizes[9] = {1, 2, 3, 4, 5, 2, 3, 1, 4};

int ClusterWidth(int trees) { return std::min(256, 60 + 40 * trees); }

// A fixed scatter: trees from back to front so nearer ones cover farther.
bool WriteTreeCluster(const std::string& path, int index) {
  const int trees = kClusterSizes[index];
  return DrawPng(path, ClusterWidth(trees), kTreeClusterHeight, [trees, index](cairo_t* cr) {
    std::vector<Point> feet;
    const double spacing = trees > 1 ? (ClusterWidth(trees) - 64.0) / (trees - 1) : 0;
    for (int i = 0; i < trees; ++i) {
      const double x = trees > 1 ? 32 + i * spacing : ClusterWidth(1) / 2.0;
      feet.push_back({x, 78.0 + ((i * 7 + index * 3) % 5) * 3 - (i % 2) * 8});
    }
    std::sort(feet.begin(), feet.end(), [](Point a, Point b) { return a.y < b.y; });
    for (size_t i = 0; i < feet.size(); ++i) Tree(cr, feet[i], 0.95 + 0.1 * ((i + index) % 4));
  });
}

template <int kIndex>
bool WriteTrees(const std::string& path) {
  return WriteTreeCluster(path, kIndex);
}

// A park: a lawn diamond 400 by 200 with paths, a pond or a round bed, and
// trees; the back half reaches up to hold the trees' crowns.
constexpr int kParkWidth = 400, kParkHeight = 260, kParkCut = 160;

void DrawPark(cairo_t* cr, bool pond) {
  const Point bottom{200, 258}, right{398, 159}, top{200, 60}, left{2, 159};
  PolygonPath(cr, {{bottom.x, bottom.y}, {right.x, right.y}, {top.x, top.y}, {left.x, left.y}});
  SetColor(cr, palette::kPark);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
  // Paths from the middle of each side to the centre.
  const Point centre{200, 159};
  const Point corners[5] = {bottom, right, top, left, bottom};
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, (corners[i].x + corners[i + 1].x) / 2, (corners[i].y + corners[i + 1].y) / 2);
    cairo_line_to(cr, centre.x, centre.y);
  }
  cairo_set_line_width(cr, 8);
  SetColor(cr, palette::kSand);
  cairo_stroke(cr);
  const double basin = pond ? 46 : 30;
  EllipsePath(cr, centre.x, centre.y, basin, basin / 2);
  SetColor(cr, pond ? palette::kWater : palette::kColorGroup[2]);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::kSand);
  cairo_stroke(cr);
  // Trees round the lawn, back to front.
  const Point feet[] = {{200, 92}, {140, 116}, {262, 120}, {80, 150}, {330, 152},
                        {120, 190}, {290, 196}, {200, 232}};
  for (size_t i = 0; i < std::size(feet); ++i) {
    if (i % 3 == 2) {
      Bush(cr, feet[i], 1.2);
    } else {
      Tree(cr, feet[i], pond ? 1.1 : 0.95);
    }
  }
}

// The part of the park above (upper) or below the cut.
bool WriteParkPart(const std::string& path, bool pond, bool upper) {
  const int height = upper ? kParkCut : kParkHeight - kParkCut;
  return DrawPng(path, kParkWidth, height, [pond, upper](cairo_t* cr) {
    if (!upper) cairo_translate(cr, 0, -kParkCut);
    DrawPark(cr, pond);
  });
}

template <bool kPond, bool kUpper>
bool WritePark(const std::string& path) {
  return WriteParkPart(path, kPond, kUpper);
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/trees01.png", WriteTrees<0>);
KESTRANE_GENERATED_ASSET("board/trees02.png", WriteTrees<1>);
KESTRANE_GENERATED_ASSET("board/trees03.png", WriteTrees<2>);
KESTRANE_GENERATED_ASSET("board/trees04.png", WriteTrees<3>);
KESTRANE_GENERATED_ASSET("board/trees05.png", WriteTrees<4>);
KESTRANE_GENERATED_ASSET("board/trees06.png", WriteTrees<5>);
KESTRANE_GENERATED_ASSET("board/trees07.png", WriteTrees<6>);
KESTRANE_GENERATED_ASSET("board/trees08.png", WriteTrees<7>);
KESTRANE_GENERATED_ASSET("board/trees09.png", WriteTrees<8>);
KESTRANE_GENERATED_ASSET("board/park03_upperpart.png", (WritePark<true, true>));
KESTRANE_GENERATED_ASSET("board/park03_lowerpart.png", (WritePark<true, false>));
KESTRANE_GENERATED_ASSET("board/park04_upperpart.png", (WritePark<false, true>));
KESTRANE_GENERATED_ASSET("board/park04_lowerpart.png", (WritePark<false, false>));
