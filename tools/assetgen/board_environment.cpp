// The city's fixed decorations in "board/buildings", functions "Env00" to
// "Env21", one frame each, registered at the bottom vertex of the city cell
// they stand on (a 108 by 54 pixel diamond above that point). Pieces 0 to
// 9 are park pieces on street cells (piece 6 stands inside a district and
// stays low so that buildings there are not hidden); pieces 10 to 15 and
// 21 are lamps at the cell's far edge; 16 to 20 are pieces of hedge along
// the cell's near right edge, the board's depth bias drawing them in front
// of what stands on the cell.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "tools/assetgen/board_environment.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/greenery.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

// A cell point (fractions of the cell along x and y) relative to the
// registration point.
Point At(double x, double y) { return board_iso::CellOffset(board_iso::kDistrictU, board_iso::kDistrictV, x, y); }

// A flat bed of soil with flowers, following the cell's diamond.
void FlowerBed(cairo_t* cr, double inset, const palette::Rgb& flowers) {
  const Point p[4] = {At(inset, inset), At(1 - inset, inset), At(1 - inset, 1 - inset), At(inset, 1 - inset)};
  cairo_move_to(cr, p[0].x, p[0].y);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
  SetColor(cr, palette::kColorGroup[0]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const Point f = At(inset + (i + 0.5) * (1 - 2 * inset) / 5, inset + (j + 0.5) * (1 - 2 * inset) / 5);
      cairo_arc(cr, f.x, f.y - 2, 2.2, 0, 2 * kPi);
      SetColor(cr, (i + j) % 2 ? flowers : palette::kGrass);
      cairo_fill(cr);
    }
  }
}

void Bench(cairo_t* cr) {
  const Point a = At(0.3, 0.55), b = At(0.7, 0.55);
  GroundShadow(cr, At(0.5, 0.5), 18, 5);
  for (double lift : {0.0, 6.0}) {
    cairo_move_to(cr, a.x, a.y - 6 - lift);
    cairo_line_to(cr, b.x, b.y - 6 - lift);
    cairo_set_line_width(cr, 4);
    SetColor(cr, palette::kColorGroup[0]);
    cairo_stroke(cr);
  }
  for (const Point& p : {a, b}) {
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, p.x, p.y - 12);
    cairo_set_line_width(cr, 2);
    SetColor(cr, palette::kInk);
    cairo_stroke(cr);
  }
}

void Fountain(cairo_t* cr) {
  const Point c = At(0.5, 0.5);
  EllipsePath(cr, c.x, c.y, 34, 17);
  SetColor(cr, palette::kPavement);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
  EllipsePath(cr, c.x, c.y - 2, 27, 13.5);
  SetColor(cr, palette::kWater);
  cairo_fill(cr);
  cairo_rectangle(cr, c.x - 3, c.y - 20, 6, 18);
  SetColor(cr, palette::kPavement);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
  // Spray falling back into the basin.
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::kGlass);
  for (double dx : {-14.0, 14.0}) {
    cairo_move_to(cr, c.x, c.y - 22);
    cairo_curve_to(cr, c.x + dx * 0.5, c.y - 34, c.x + dx, c.y - 26, c.x + dx, c.y - 8);
  }
  cairo_stroke(cr);
}

void PondPiece(cairo_t* cr) {
  Pond(cr, At(0.5, 0.5), 30, 15, palette::kDeepWater);
  Bush(cr, At(0.85, 0.2), 0.8);
}

// A street lamp whose foot is at the cell point.
void Lamp(cairo_t* cr, Point foot, bool double_head) {
  GroundShadow(cr, foot, 5, 2);
  cairo_move_to(cr, foot.x, foot.y);
  cairo_line_to(cr, foot.x, foot.y - 40);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
  for (int head = double_head ? 0 : 1; head < 2; ++head) {
    const double side = head == 0 ? -1 : 1;
    cairo_move_to(cr, foot.x, foot.y - 40);
    cairo_line_to(cr, foot.x + 7 * side, foot.y - 42);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, foot.x + 8 * side, foot.y - 39, 3, 0, 2 * kPi);
    SetColor(cr, palette::kSand);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1);
    SetColor(cr, palette::kInk);
  }
}

// A box hedge along the cell's near right edge (cell y = 0), with rounded
// ends where the row of hedges ends.
void Hedge(cairo_t* cr, bool left_end, bool right_end) {
  constexpr double kDepth = 0.16, kHeight = 12;
  const double x0 = left_end ? 0.08 : 0, x1 = right_end ? 0.92 : 1;
  const Point a = At(x0, 0.04), b = At(x1, 0.04), c = At(x1, 0.04 + kDepth), d = At(x0, 0.04 + kDepth);
  const Point up{0, -kHeight};
  auto quad = [cr](Point p, Point q, Point r, Point s, double shade) {
    PolygonPath(cr, {{p.x, p.y}, {q.x, q.y}, {r.x, r.y}, {s.x, s.y}});
    FillShadedFace(cr, palette::kPark, shade);
  };
  // Front faces turn away from the light; the top catches it.
  quad(a, b, b + up, a + up, palette::kShadeFace);
  if (left_end) quad(a, d, d + up, a + up, palette::kLitFace);
  if (right_end) quad(b, c, c + up, b + up, palette::kShadeFace);
  quad(a + up, b + up, c + up, d + up, palette::kRoof);
}

}  // namespace

void DrawEnvironmentPiece(cairo_t* cr, int piece) {
  switch (piece) {
    case 0: Tree(cr, At(0.5, 0.5), 1.0); break;
    case 1: Bench(cr); break;
    case 2: Fountain(cr); break;
    case 3:
      Tree(cr, At(0.7, 0.3), 0.8);
      Tree(cr, At(0.35, 0.6), 0.95);
      break;
    case 4: FlowerBed(cr, 0.15, palette::kColorGroup[2]); break;
    case 5:
      Bush(cr, At(0.3, 0.6), 1.0);
      Tree(cr, At(0.6, 0.4), 0.8);
      break;
    case 6: FlowerBed(cr, 0.2, palette::kColorGroup[5]); break;
    case 7: PondPiece(cr); break;
    case 8: Tree(cr, At(0.45, 0.55), 1.1); break;
    case 9:
      Bush(cr, At(0.7, 0.5), 0.9);
      Bush(cr, At(0.4, 0.3), 1.0);
      Bush(cr, At(0.35, 0.7), 0.8);
      break;
    case 10: Lamp(cr, At(0.9, 0.9), true); break;
    case 11: Lamp(cr, At(0.5, 0.92), false); break;
    case 12: Lamp(cr, At(0.92, 0.5), false); break;
    case 13: Lamp(cr, At(0.4, 0.92), false); break;
    case 14: Lamp(cr, At(0.9, 0.9), false); break;
    case 15: Lamp(cr, At(0.92, 0.6), true); break;
    case 16: Hedge(cr, true, false); break;
    case 17: Hedge(cr, false, false); break;
    case 18: Hedge(cr, false, true); break;
    case 19: Hedge(cr, false, true); break;
    case 20: Hedge(cr, true, false); break;
    case 21: Lamp(cr, At(0.92, 0.4), false); break;
    default: break;
  }
}

std::string EnvironmentScript(int first_frame) {
  std::string script;
  for (int i = 0; i < kEnvironmentPieces; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "function Env%02d()\n  frames{%d};\nend\n", i, first_frame + i);
    script += line;
  }
  return script;
}
