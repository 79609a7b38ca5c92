// "board/anims/floor01f", "floor02f", "topf", "floor01b", "floor02b": the
// storeys of scaffold a building part stands in while it goes up or comes
// down. Each is one city cell's storey, 18 pixels high, registered at the
// cell's bottom vertex (the cell a 108 by 54 pixel diamond above it): "f"
// the near faces, drawn in front of the part, "b" the far faces and the
// plank deck, drawn behind it; "01" the ground storey with its hoarding and
// footing, "02" a storey above it, "topf" the crane on top of the stack.
// "DoAnim" lifts the storey 12 pixels into place while it fades in,
// "DoAnimReverse" the other way; frame 1 is the clear start pose, shown
// until a storey's turn comes. Frame 1's "TopReference" is where the next
// storey's registration point goes.
#include <cairo.h>

#include <functional>
#include <string>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

constexpr int kStoreyHeight = 18;
constexpr int kRise = 12;
constexpr int kFloorFrames = 6;
constexpr int kFloorDelayMs = 30;
constexpr int kFrameWidth = 112;
constexpr int kRegX = kFrameWidth / 2;
// Near faces reach the side vertices' storey top (27 + 18 up) and the rise
// below; far faces and the crane reach the top vertex's storey top (54 + 18),
// the ground storey's footing the bottom vertex.
constexpr int kNearFrameHeight = 64, kNearRegY = 52;
constexpr int kFarFrameHeight = 92, kFarRegY = 78;

constexpr palette::Rgb kPole = palette::kIndustrialRoof;
constexpr palette::Rgb kRail = palette::kHazardStripe;
constexpr palette::Rgb kNet = palette::kAccentTeal;
constexpr palette::Rgb kPlanks = palette::kSand;

// A point of the cell (fractions along x and y) at a height above the ground.
Point At(double x, double y, double height = 0) {
  const Point p = board_iso::CellOffset(board_iso::kDistrictU, board_iso::kDistrictV, x, y);
  return {p.x, p.y - height};
}

void Line(cairo_t* cr, Point a, Point b, const palette::Rgb& colour, double width) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_set_line_width(cr, width);
  SetColor(cr, colour);
  cairo_stroke(cr);
}

void Quad(cairo_t* cr, Point a, Point b, Point c, Point d) {
  PolygonPath(cr, {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}});
}

// One face of scaffold between two ground corners: a light net, rails at
// mid-height and on top, a brace across and poles at both ends. shade
// darkens faces turned from the light (upper left).
void ScaffoldFace(cairo_t* cr, Point from, Point to, double shade) {
  Quad(cr, {from.x, from.y}, {to.x, to.y}, {to.x, to.y - kStoreyHeight}, {from.x, from.y - kStoreyHeight});
  SetColor(cr, kNet, 0.22 * shade);
  cairo_fill(cr);
  for (double h : {kStoreyHeight / 2.0, kStoreyHeight - 1.0}) {
    Line(cr, {from.x, from.y - h}, {to.x, to.y - h}, kRail, 1.6);
  }
  Line(cr, from, {to.x, to.y - kStoreyHeight}, kPole, 1.0);
  for (Point p : {from, to}) Line(cr, p, {p.x, p.y - kStoreyHeight}, kPole, 2.2);
}

// The hoarding round the ground storey: a low board with hazard stripes.
void Hoarding(cairo_t* cr, Point from, Point to, double shade) {
  constexpr double kBoard = 7;
  Quad(cr, from, to, {to.x, to.y - kBoard}, {from.x, from.y - kBoard});
  FillShadedFace(cr, palette::kPanelPaper, shade);
  for (int i = 0; i < 6; ++i) {
    const double s = (i + 0.25) / 6, t = (i + 0.65) / 6;
    const Point a{from.x + s * (to.x - from.x), from.y + s * (to.y - from.y)};
    const Point b{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    Quad(cr, {a.x, a.y - 1}, {b.x, b.y - 1}, {b.x + 2, b.y - kBoard + 1}, {a.x + 2, a.y - kBoard + 1});
    SetColor(cr, palette::kHazardStripe);
    cairo_fill(cr);
  }
}

void NearFaces(cairo_t* cr, bool ground) {
  const Point left = At(0, 1), bottom = At(0, 0), right = At(1, 0);
  ScaffoldFace(cr, left, bottom, palette::kLitFace);
  ScaffoldFace(cr, bottom, right, palette::kShadeFace);
  if (ground) {
    Hoarding(cr, left, bottom, palette::kLitFace);
    Hoarding(cr, bottom, right, palette::kShadeFace);
  }
}

void FarFaces(cairo_t* cr, bool ground) {
  const Point left = At(0, 1), top = At(1, 1), right = At(1, 0);
  if (ground) {
    Quad(cr, At(0, 0), right, top, left);
    FillShadedFace(cr, palette::kIndustrialBase, palette::kLitFace);
  }
  ScaffoldFace(cr, left, top, palette::kShadeFace);
  ScaffoldFace(cr, top, right, palette::kLitFace);
  // The plank deck on the storey's top, inside the rails.
  Quad(cr, At(0.1, 0.1, kStoreyHeight), At(0.9, 0.1, kStoreyHeight), At(0.9, 0.9, kStoreyHeight),
       At(0.1, 0.9, kStoreyHeight));
  SetColor(cr, kPlanks, 0.85);
  cairo_fill(cr);
  for (int i = 1; i < 4; ++i) {
    Line(cr, At(0.1, i / 4.0, kStoreyHeight), At(0.9, i / 4.0, kStoreyHeight), palette::kMutedInk, 0.6);
  }
}

// A tower crane standing in the middle of the stack's top.
void Crane(cairo_t* cr) {
  const Point foot = At(0.5, 0.5);
  constexpr double kMast = 38, kJib = 48, kCounterJib = 22;
  const Point top{foot.x, foot.y - kMast};
  for (double dx : {-2.5, 2.5}) Line(cr, {foot.x + dx, foot.y}, {top.x + dx, top.y}, kRail, 1.6);
  for (double h = 0; h + 6 <= kMast; h += 6) {
    Line(cr, {foot.x - 2.5, foot.y - h}, {foot.x + 2.5, foot.y - h - 6}, kRail, 0.8);
  }
  // Jib to the right, counter-jib with its weight to the left.
  Line(cr, {top.x - kCounterJib, top.y}, {top.x + kJib, top.y}, kRail, 2.0);
  Line(cr, {top.x, top.y - 7}, {top.x + kJib, top.y}, kPole, 0.8);
  Line(cr, {top.x, top.y - 7}, {top.x - kCounterJib, top.y}, kPole, 0.8);
  cairo_rectangle(cr, top.x - kCounterJib, top.y, 7, 5);
  FillShadedFace(cr, palette::kIndustrialRoof, palette::kLitFace);
  // The cab, and the hook hanging from the trolley.
  cairo_rectangle(cr, top.x + 2, top.y + 1, 5, 4);
  FillShadedFace(cr, palette::kGlass, palette::kLitFace);
  const double trolley = top.x + 0.7 * kJib;
  Line(cr, {trolley, top.y}, {trolley, top.y + 20}, palette::kInk, 0.7);
  cairo_rectangle(cr, trolley - 1.5, top.y + 20, 3, 3);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
}

// Frame k of 0..5: the storey 12 (1 - k / 5) pixels below its place at
// opacity k / 5, so frame 1 is clear and frame 6 stands in place.
std::function<void(cairo_t*, int)> Rising(int reg_y, std::function<void(cairo_t*)> paint) {
  return [reg_y, paint](cairo_t* cr, int frame) {
    const double t = static_cast<double>(frame) / (kFloorFrames - 1);
    if (t <= 0) return;
    cairo_push_group(cr);
    cairo_translate(cr, kRegX, reg_y + kRise * (1 - t));
    paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, t);
  };
}

AnimationAsset Storey(const std::string& name, bool near, std::function<void(cairo_t*)> paint) {
  AnimationAsset animation;
  animation.path = "board/anims/" + name;
  animation.frame_width = kFrameWidth;
  animation.frame_height = near ? kNearFrameHeight : kFarFrameHeight;
  animation.frame_count = kFloorFrames;
  animation.regx = kRegX;
  animation.regy = near ? kNearRegY : kFarRegY;
  animation.script = PlayOnce("DoAnim", kFloorDelayMs, 1, kFloorFrames) +
                     PlayOnce("DoAnimReverse", kFloorDelayMs, kFloorFrames, 1);
  animation.draw = Rising(animation.regy, std::move(paint));
  animation.first_frame_anchors = {{"TopReference", 0, -kStoreyHeight}};
  return animation;
}

KESTRANE_GENERATED_ANIMATION(Storey("floor01f", true, [](cairo_t* cr) { NearFaces(cr, true); }));
KESTRANE_GENERATED_ANIMATION(Storey("floor02f", true, [](cairo_t* cr) { NearFaces(cr, false); }));
KESTRANE_GENERATED_ANIMATION(Storey("topf", false, Crane));
KESTRANE_GENERATED_ANIMATION(Storey("floor01b", false, [](cairo_t* cr) { FarFaces(cr, true); }));
KESTRANE_GENERATED_ANIMATION(Storey("floor02b", false, [](cairo_t* cr) { FarFaces(cr, false); }));

}  // namespace
