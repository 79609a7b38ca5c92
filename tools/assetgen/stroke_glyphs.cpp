/*
 * Turns a short text into one cairo path and strokes it centred on a point. The label's width
 * gives its left edge, then each character's polylines are looked up and scaled from grid units to
 * pixels. Measuring and drawing share the same scale and advance, so a change to one must be
 * matched in the other or labels drift off centre.
 */
#include "tools/assetgen/stroke_glyphs.h"

#include <vector>

namespace {

// Glyphs on a grid 4 units wide and 6 high, y downward; each a list of
// polylines.
struct Point {
  double x, y;
};
using Polyline = std::vector<Point>;

constexpr double kGlyphWidth = 4.0, kGlyphHeight = 6.0, kAdvance = 5.5;

// Returns null for an unknown character, lower case included; the pointer is to a static table, so
// callers never free it.
const std::vector<Polyline>* Glyph(char c) {
  static const std::vector<Polyline> kZero = {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}};
  static const std::vector<Polyline> kOne = {{{0.8, 1.2}, {2.2, 0}, {2.2, 6}}};
  static const std::vector<Polyline> kTwo = {{{0, 1.2}, {1, 0}, {3, 0}, {4, 1}, {4, 2.2}, {0, 6}, {4, 6}}};
  static const std::vector<Polyline> kFive = {{{4, 0}, {0.3, 0}, {0, 2.8}, {3, 2.6}, {4, 3.6}, {4, 5}, {3, 6}, {0, 6}}};
  static const std::vector<Polyline> kG = {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.3}, {2.2, 3.3}}};
  static const std::vector<Polyline> kK = {{{0, 0}, {0, 6}}, {{4, 0}, {0, 4}}, {{1.4, 2.6}, {4, 6}}};
  static const std::vector<Polyline> kM = {{{0, 6}, {0, 0}, {2, 3.4}, {4, 0}, {4, 6}}};
  static const std::vector<Polyline> kP = {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2.2}, {3, 3.2}, {0, 3.2}}};
  switch (c) {
    case '0':
    case 'O': return &kZero;
    case '1': return &kOne;
    case '2': return &kTwo;
    case '5': return &kFive;
    case 'G': return &kG;
    case 'K': return &kK;
    case 'M': return &kM;
    case 'P': return &kP;
    default: return nullptr;
  }
}

}  // namespace

// The last glyph adds no gap: "50" at height 12 has unit 2 and gives (5.5 + 4) * 2 = 19. Round
// caps reach half a line width further.
double StrokeLabelWidth(const std::string& text, double height) {
  if (text.empty()) return 0.0;
  const double unit = height / kGlyphHeight;
  return (static_cast<double>(text.size() - 1) * kAdvance + kGlyphWidth) * unit;
}

void StrokeLabel(cairo_t* cr, const std::string& text, double cx, double cy, double height, double line_width) {
  const double unit = height / kGlyphHeight;
  const double left = cx - StrokeLabelWidth(text, height) / 2.0;
  const double top = cy - height / 2.0;
  cairo_save(cr);
  cairo_set_line_width(cr, line_width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (size_t i = 0; i < text.size(); ++i) {
    const std::vector<Polyline>* glyph = Glyph(text[i]);
    // The index still advances, which leaves the blank space.
    if (!glyph) continue;
    const double x0 = left + static_cast<double>(i) * kAdvance * unit;
    for (const Polyline& line : *glyph) {
      // Starting a new subpath keeps separate strokes, as in K, unjoined; every polyline needs at
      // least one point.
      cairo_move_to(cr, x0 + line[0].x * unit, top + line[0].y * unit);
      for (size_t p = 1; p < line.size(); ++p) cairo_line_to(cr, x0 + line[p].x * unit, top + line[p].y * unit);
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}
