// "board/ds_00" (board positions 0 to 19) and "board/ds_01" (20 to 39): the
// faces of the ring's spaces, each at the place its quad's texture points
// give; and the faces the board preloads one by one, drawn the same way.
// A face is painted in the space's own cells and carried into the texture
// by the same affine map the board uses, so every face lands the right way
// round on the board, including the sides whose places lie mirrored in
// the texture. Faces are paper with a plain rim, so where two
// places meet in the texture their filtered edges agree. Pictograms face
// the viewer; there is no text.
#include <cairo.h>

#include <string>

#include "game/board/tiles/board_atlas.h"
#include "game/rules/board_tables.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

constexpr double kRim = 0.12;      // cells
constexpr double kOverlap = 0.05;  // cells the rim reaches past the face

// The group band lies at the face's city end, two cells deep; in the
// space's own cells (x across the ring on sides 0-9 and 20-29, y on the
// others).
struct CellRect {
  double x0, y0, x1, y1;
};
CellRect BandOf(int s, double w, double h) {
  if (s < 10) return {5, 0, 7, h};
  if (s < 20) return {0, 0, w, 2};
  if (s < 30) return {0, 0, 2, h};
  return {0, 5, w, 7};
}

// The group's place in the texture gives the district's number in its
// group (1 to 3), shown as pips.
int NumberInGroup(int district) {
  const int group = kDistrictTable[district].group;
  return district - FirstDistrictOfGroup(group) + 1;
}

int DistrictAt(int position) {
  for (int d = 0; d < kDistrictCount; ++d)
    if (kDistrictTable[d].position == position) return d;
  return -1;
}

void QuestionMark(cairo_t* cr, double size) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 0, -size * 0.3, size * 0.28, kPi * 1.05, kPi * 2.35);
  cairo_curve_to(cr, size * 0.05, -size * 0.08, 0, 0, 0, size * 0.12);
  cairo_set_line_width(cr, size * 0.16);
  SetColor(cr, palette::kAccentTeal);
  cairo_stroke(cr);
  cairo_arc(cr, 0, size * 0.42, size * 0.1, 0, 2 * kPi);
  cairo_fill(cr);
}

void Crane(cairo_t* cr, double size) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double k = size / 100;
  // Mast, jib, counter-jib, cable and a load.
  cairo_move_to(cr, -20 * k, 48 * k);
  cairo_line_to(cr, -20 * k, -40 * k);
  cairo_move_to(cr, -36 * k, -40 * k);
  cairo_line_to(cr, 46 * k, -40 * k);
  cairo_move_to(cr, -20 * k, -52 * k);
  cairo_line_to(cr, 30 * k, -40 * k);
  cairo_move_to(cr, -20 * k, -52 * k);
  cairo_line_to(cr, -36 * k, -40 * k);
  cairo_set_line_width(cr, 7 * k);
  SetColor(cr, palette::kHazardStripe);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2 * k);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
  cairo_move_to(cr, 34 * k, -40 * k);
  cairo_line_to(cr, 34 * k, 4 * k);
  cairo_stroke(cr);
  cairo_rectangle(cr, 24 * k, 4 * k, 20 * k, 14 * k);
  SetColor(cr, palette::kResidentialRoof);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2 * k);
  cairo_rectangle(cr, -34 * k, 44 * k, 28 * k, 8 * k);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
}

void Gavel(cairo_t* cr, double size) {
  const double k = size / 100;
  cairo_save(cr);
  cairo_rotate(cr, -0.6);
  cairo_rectangle(cr, -4 * k, -10 * k, 8 * k, 60 * k);
  SetColor(cr, palette::kResidentialRoof);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2 * k);
  RoundedRectPath(cr, -26 * k, -32 * k, 52 * k, 24 * k, 5 * k);
  SetColor(cr, palette::kColorGroup[0]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.5 * k);
  cairo_restore(cr);
  // The block it strikes.
  EllipsePath(cr, 18 * k, 40 * k, 30 * k, 9 * k);
  SetColor(cr, palette::kColorGroup[0]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2 * k);
}

void Coin(cairo_t* cr, double x, double y, double r) {
  EllipsePath(cr, x, y, r, r * 0.45);
  SetColor(cr, palette::kGold);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, r * 0.12);
}

void ChimneyAndCoins(cairo_t* cr, double size) {
  const double k = size / 100;
  // Smoke, a factory chimney, a stack of coins beside it.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, (-28 + i * 10) * k, (-52 - i * 8) * k, (8 + i * 2) * k, 0, 2 * kPi);
  }
  SetColor(cr, palette::kIndustrialBase, 0.8);
  cairo_fill(cr);
  PolygonPath(cr, {{-38 * k, 46 * k}, {-32 * k, -40 * k}, {-18 * k, -40 * k}, {-12 * k, 46 * k}});
  SetColor(cr, palette::kIndustrialRoof);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.5 * k);
  cairo_rectangle(cr, -36 * k, -20 * k, 22 * k, 7 * k);
  SetColor(cr, palette::kHazardStripe);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) Coin(cr, 22 * k, (40 - i * 11) * k, 20 * k);
}

void GoArrow(cairo_t* cr, double size) {
  // Points the way the tokens leave Go: up the left side of the board.
  const double k = size / 100;
  cairo_save(cr);
  cairo_rotate(cr, -2.68);  // toward the upper left, along the space grid's y
  PolygonPath(cr, {{-50 * k, -12 * k},
                   {14 * k, -12 * k},
                   {14 * k, -30 * k},
                   {52 * k, 0},
                   {14 * k, 30 * k},
                   {14 * k, 12 * k},
                   {-50 * k, 12 * k}});
  cairo_restore(cr);
  SetColor(cr, palette::kColorGroup[4]);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 3 * k);
}

void JailBars(cairo_t* cr, double size) {
  const double k = size / 100;
  RoundedRectPath(cr, -40 * k, -44 * k, 80 * k, 88 * k, 6 * k);
  SetColor(cr, palette::kIndustrialBase);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 3 * k);
  cairo_rectangle(cr, -30 * k, -34 * k, 60 * k, 68 * k);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) cairo_rectangle(cr, (-28 + i * 13) * k, -34 * k, 5 * k, 68 * k);
  SetColor(cr, palette::kIndustrialBase);
  cairo_fill(cr);
}

void ParkedCar(cairo_t* cr, double size) {
  const double k = size / 100;
  // A parking bay's lines and a small car in it.
  cairo_move_to(cr, -52 * k, 40 * k);
  cairo_line_to(cr, 52 * k, 40 * k);
  cairo_move_to(cr, -52 * k, 40 * k);
  cairo_line_to(cr, -52 * k, -20 * k);
  cairo_move_to(cr, 52 * k, 40 * k);
  cairo_line_to(cr, 52 * k, -20 * k);
  cairo_set_line_width(cr, 4 * k);
  SetColor(cr, palette::kMutedInk);
  cairo_stroke(cr);
  PolygonPath(cr, {{-40 * k, 26 * k},
                   {-40 * k, 6 * k},
                   {-24 * k, 2 * k},
                   {-12 * k, -14 * k},
                   {18 * k, -14 * k},
                   {30 * k, 2 * k},
                   {40 * k, 6 * k},
                   {40 * k, 26 * k}});
  SetColor(cr, palette::kColorGroup[7]);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.5 * k);
  cairo_rectangle(cr, -8 * k, -9 * k, 22 * k, 10 * k);
  SetColor(cr, palette::kGlass);
  cairo_fill(cr);
  for (double x : {-24.0, 24.0}) {
    cairo_arc(cr, x * k, 27 * k, 8 * k, 0, 2 * kPi);
    SetColor(cr, palette::kInk);
    cairo_fill(cr);
  }
}

void Whistle(cairo_t* cr, double size) {
  const double k = size / 100;
  cairo_arc(cr, 8 * k, 8 * k, 28 * k, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_rectangle(cr, -48 * k, -20 * k, 56 * k, 18 * k);
  SetColor(cr, palette::kIndustrialBase);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 3 * k);
  cairo_arc(cr, 8 * k, 8 * k, 26 * k, 0, 2 * kPi);
  SetColor(cr, palette::kIndustrialBase);
  cairo_fill(cr);
  cairo_arc(cr, 12 * k, 4 * k, 8 * k, 0, 2 * kPi);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Sound strokes fanning out from the mouthpiece.
  const double strokes[3][4] = {{-56, -22, -68, -32}, {-58, -11, -74, -11}, {-56, 0, -68, 10}};
  for (const auto& line : strokes) {
    cairo_move_to(cr, line[0] * k, line[1] * k);
    cairo_line_to(cr, line[2] * k, line[3] * k);
  }
  cairo_set_line_width(cr, 4 * k);
  SetColor(cr, palette::kColorGroup[4]);
  cairo_stroke(cr);
}

void Pictogram(cairo_t* cr, int type, double size) {
  switch (type) {
    case kSpaceChance: QuestionMark(cr, size); break;
    case kSpacePlanningPermission: Crane(cr, size); break;
    case kSpaceAuction: Gavel(cr, size); break;
    case kSpaceIndustryTax: ChimneyAndCoins(cr, size); break;
    case kSpaceGo: GoArrow(cr, size); break;
    case kSpaceJail: JailBars(cr, size); break;
    case kSpaceFreeParking: ParkedCar(cr, size); break;
    case kSpaceGoToJail: Whistle(cr, size); break;
    default: break;
  }
}

// Paints the face of space s through the map from its own cells to the
// picture.
void DrawFace(cairo_t* cr, int s, const cairo_matrix_t& cells_to_picture) {
  const CellRange cells = SpaceRingCells(s);
  const double w = cells.x1 - cells.x0, h = cells.y1 - cells.y0;
  cairo_save(cr);
  cairo_set_matrix(cr, &cells_to_picture);
  cairo_rectangle(cr, -kOverlap, -kOverlap, w + 2 * kOverlap, h + 2 * kOverlap);
  SetColor(cr, palette::kBoardRim);
  cairo_fill(cr);
  cairo_rectangle(cr, kRim, kRim, w - 2 * kRim, h - 2 * kRim);
  SetColor(cr, palette::kBoardFace);
  cairo_fill(cr);
  Point centre{w / 2, h / 2};
  const int type = kBoardSpaceTable[s];
  const int district = type == kSpaceDistrict ? DistrictAt(s) : -1;
  if (district >= 0) {
    const CellRect band = BandOf(s, w, h);
    cairo_rectangle(cr, band.x0 + kRim, band.y0 + kRim, band.x1 - band.x0 - 2 * kRim, band.y1 - band.y0 - 2 * kRim);
    SetColor(cr, palette::kColorGroup[kDistrictTable[district].group]);
    cairo_fill(cr);
    // Pips along the band's middle line.
    const int pips = NumberInGroup(district);
    const bool along_x = band.x1 - band.x0 > band.y1 - band.y0;
    const Point mid{(band.x0 + band.x1) / 2, (band.y0 + band.y1) / 2};
    for (int i = 0; i < pips; ++i) {
      const double t = (i - (pips - 1) / 2.0) * 0.9;
      cairo_arc(cr, mid.x + (along_x ? t : 0), mid.y + (along_x ? 0 : t), 0.28, 0, 2 * kPi);
    }
    SetColor(cr, palette::kBoardFace);
    cairo_fill(cr);
    // The pictogram area is what the band leaves.
    centre = {along_x ? centre.x : (band.x0 == 0 ? 4.5 : 2.5), along_x ? (band.y0 == 0 ? 4.5 : 2.5) : centre.y};
  }
  // Pictograms stand upright to the viewer: drawn in world pixels about
  // the centre, through the inverse of the cells' world map.
  cairo_matrix_t cells_to_world =
      board_iso::TriangleMap({0, 0}, {1, 0}, {0, 1}, {0, 0}, board_iso::kSpaceU, board_iso::kSpaceV);
  cairo_matrix_invert(&cells_to_world);
  cairo_translate(cr, centre.x, centre.y);
  cairo_transform(cr, &cells_to_world);
  Pictogram(cr, type, s % 10 == 0 ? 150 : 90);
  cairo_restore(cr);
}

template <int kFirst>
bool WriteSpaceFaces(const std::string& path) {
  return DrawPng(path, kSpaceTextureSize, kSpaceTextureSize, [](cairo_t* cr) {
    for (int s = kFirst; s < kFirst + 20; ++s) DrawFace(cr, s, board_iso::SpaceCellsToTexture(s));
  });
}

// A single face as the board shows it, in a picture just holding its
// diamond: a corner is 420 by 210 pixels, another space 360 by 180.
template <int kPosition>
bool WriteSingleFace(const std::string& path) {
  const CellRange cells = SpaceRingCells(kPosition);
  const int w = cells.x1 - cells.x0, h = cells.y1 - cells.y0;
  const double width = 30.0 * (w + h), height = 15.0 * (w + h);
  return DrawPng(path, static_cast<int>(width), static_cast<int>(height), [w, h, width](cairo_t* cr) {
    // Cell (0, 0) of the face is the diamond's bottom vertex.
    const double bottom_x = width * h / (w + h);
    const cairo_matrix_t map = board_iso::TriangleMap({0, 0}, {1, 0}, {0, 1}, {bottom_x, 15.0 * (w + h)},
                                                      Point{bottom_x, 15.0 * (w + h)} + board_iso::kSpaceU,
                                                      Point{bottom_x, 15.0 * (w + h)} + board_iso::kSpaceV);
    DrawFace(cr, kPosition, map);
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("board/ds_00.png", WriteSpaceFaces<0>);
KESTRANE_GENERATED_ASSET("board/ds_01.png", WriteSpaceFaces<20>);
// The faces the board preloads by name: corners (cor), district spaces by
// group (ds), chance (cs), planning permission (ps), tax (ts), auction (as).
KESTRANE_GENERATED_ASSET("board/cor01.png", WriteSingleFace<0>);
KESTRANE_GENERATED_ASSET("board/cor02.png", WriteSingleFace<10>);
KESTRANE_GENERATED_ASSET("board/cor04.png", WriteSingleFace<30>);
KESTRANE_GENERATED_ASSET("board/ds_brown01.png", WriteSingleFace<1>);
KESTRANE_GENERATED_ASSET("board/ds_brown02.png", WriteSingleFace<3>);
KESTRANE_GENERATED_ASSET("board/ds_azure01.png", WriteSingleFace<6>);
KESTRANE_GENERATED_ASSET("board/ds_azure02.png", WriteSingleFace<8>);
KESTRANE_GENERATED_ASSET("board/ds_azure03.png", WriteSingleFace<9>);
KESTRANE_GENERATED_ASSET("board/ds_green01.png", WriteSingleFace<31>);
KESTRANE_GENERATED_ASSET("board/ds_green02.png", WriteSingleFace<32>);
KESTRANE_GENERATED_ASSET("board/ds_green03.png", WriteSingleFace<34>);
KESTRANE_GENERATED_ASSET("board/ds_blue01.png", WriteSingleFace<37>);
KESTRANE_GENERATED_ASSET("board/ds_blue02.png", WriteSingleFace<39>);
KESTRANE_GENERATED_ASSET("board/cs01.png", WriteSingleFace<2>);
KESTRANE_GENERATED_ASSET("board/cs02.png", WriteSingleFace<7>);
KESTRANE_GENERATED_ASSET("board/cs06.png", WriteSingleFace<36>);
KESTRANE_GENERATED_ASSET("board/ps01.png", WriteSingleFace<5>);
KESTRANE_GENERATED_ASSET("board/ps04.png", WriteSingleFace<35>);
KESTRANE_GENERATED_ASSET("board/ts01.png", WriteSingleFace<4>);
KESTRANE_GENERATED_ASSET("board/ts02.png", WriteSingleFace<38>);
KESTRANE_GENERATED_ASSET("board/as02.png", WriteSingleFace<33>);
