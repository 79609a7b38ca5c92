// The city's ground under the districts. "board/city_center" is asphalt
// that repeats seamlessly every 1024 pixels, with no lines, since the
// board draws it over four rectangles whose texture points run well past
// the image (sampled with wrap). "board/city_center01" to "04" and
// "board/city_park01", "02" are the six 900 by 675 pieces of the board's
// background that tile the district grid's box, three across and two
// down; they show the same asphalt inside the grid's diamond, where it is
// seen through the street cells the city centre leaves open, and are clear
// outside it, where the box reaches over the ring and the table.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kAsphaltSide = 1024;

// Value noise on a square lattice of the given period that wraps at the
// image's side, smoothly interpolated: a fixed seed makes every run the
// same.
class WrappingNoise {
 public:
  WrappingNoise(int cells, uint32_t seed) : cells_(cells), values_(static_cast<size_t>(cells) * cells) {
    uint32_t state = seed;
    for (double& v : values_) {
      state = state * 1664525u + 1013904223u;
      v = (state >> 8) / double(1 << 24);
    }
  }
  // x, y in image pixels.
  double At(double x, double y) const {
    const double fx = x * cells_ / kAsphaltSide, fy = y * cells_ / kAsphaltSide;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
    const double top = Lerp(Value(ix, iy), Value(ix + 1, iy), tx);
    const double bottom = Lerp(Value(ix, iy + 1), Value(ix + 1, iy + 1), tx);
    return Lerp(top, bottom, ty);
  }

 private:
  static double Smooth(double t) { return t * t * (3 - 2 * t); }
  static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
  double Value(int x, int y) const {
    const int wx = ((x % cells_) + cells_) % cells_, wy = ((y % cells_) + cells_) % cells_;
    return values_[static_cast<size_t>(wy) * cells_ + wx];
  }
  int cells_;
  std::vector<double> values_;
};

// The asphalt's colour at an image pixel: street grey with coarse patches
// and fine grain.
uint32_t AsphaltPixel(const WrappingNoise& coarse, const WrappingNoise& fine, const WrappingNoise& grain, int x,
                      int y) {
  const double shade = 0.94 + 0.06 * coarse.At(x, y) + 0.05 * fine.At(x, y) + 0.05 * (grain.At(x, y) - 0.5);
  return PremultipliedArgb(palette::kStreet.R() * shade, palette::kStreet.G() * shade,
                           palette::kStreet.B() * shade, 1);
}

// Computed once: the city centre and the six pieces all show it.
const std::vector<uint32_t>& AsphaltPixels() {
  static const std::vector<uint32_t> pixels = [] {
    const WrappingNoise coarse(16, 7), fine(64, 11), grain(512, 13);
    std::vector<uint32_t> out(static_cast<size_t>(kAsphaltSide) * kAsphaltSide);
    for (int y = 0; y < kAsphaltSide; ++y) {
      for (int x = 0; x < kAsphaltSide; ++x) {
        out[static_cast<size_t>(y) * kAsphaltSide + x] = AsphaltPixel(coarse, fine, grain, x, y);
      }
    }
    return out;
  }();
  return pixels;
}

void PaintAsphalt(cairo_t* cr) {
  FillPixels(cr, [](int x, int y) { return AsphaltPixels()[static_cast<size_t>(y) * kAsphaltSide + x]; });
}

bool WriteCityCentre(const std::string& path) { return DrawPng(path, kAsphaltSide, kAsphaltSide, PaintAsphalt); }

// The district grid's box in the background's coordinates (the board puts
// the background at world (60, 110)) and the grid's diamond in world
// pixels: bottom vertex (1843, 1676), 2700 by 1350.
constexpr int kPieceWidth = 900, kPieceHeight = 675;
constexpr double kBoxLeft = 433, kBoxTop = 216, kBackgroundX = 60, kBackgroundY = 110;
constexpr double kGridBottomX = 1843, kGridBottomY = 1676, kGridWidth = 2700, kGridHeight = 1350;

// The piece in column i (0..2) and row j (0..1).
bool WriteUnderlayPiece(const std::string& path, int i, int j) {
  return DrawPng(path, kPieceWidth, kPieceHeight, [i, j](cairo_t* cr) {
    // World pixel of the piece's top-left corner.
    const double x0 = kBackgroundX + kBoxLeft + i * kPieceWidth, y0 = kBackgroundY + kBoxTop + j * kPieceHeight;
    cairo_translate(cr, -x0, -y0);
    cairo_move_to(cr, kGridBottomX, kGridBottomY);
    cairo_line_to(cr, kGridBottomX + kGridWidth / 2, kGridBottomY - kGridHeight / 2);
    cairo_line_to(cr, kGridBottomX, kGridBottomY - kGridHeight);
    cairo_line_to(cr, kGridBottomX - kGridWidth / 2, kGridBottomY - kGridHeight / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_surface_t* asphalt = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kAsphaltSide, kAsphaltSide);
    cairo_t* asphalt_cr = cairo_create(asphalt);
    PaintAsphalt(asphalt_cr);
    cairo_destroy(asphalt_cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(asphalt);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(asphalt);
  });
}

template <int kColumn, int kRow>
bool WriteUnderlay(const std::string& path) {
  return WriteUnderlayPiece(path, kColumn, kRow);
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/city_center.png", WriteCityCentre);
// Top row left to right, then the bottom row; the right column's pieces
// carry the park names.
KESTRANE_GENERATED_ASSET("board/city_center01.png", (WriteUnderlay<0, 0>));
KESTRANE_GENERATED_ASSET("board/city_center02.png", (WriteUnderlay<1, 0>));
KESTRANE_GENERATED_ASSET("board/city_park01.png", (WriteUnderlay<2, 0>));
KESTRANE_GENERATED_ASSET("board/city_center03.png", (WriteUnderlay<0, 1>));
KESTRANE_GENERATED_ASSET("board/city_center04.png", (WriteUnderlay<1, 1>));
KESTRANE_GENERATED_ASSET("board/city_park02.png", (WriteUnderlay<2, 1>));
