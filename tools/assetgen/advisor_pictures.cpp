// The advisor panel's pictures. Each is the whole panel, 250 x 150: a
// speech bubble on the left, where the layout puts the message, the
// counter and the arrows, and on the right the character or the auction
// icon. The mirrored layout flips the picture and moves the text by 107 and
// the controls by 102 pixels, so the bubble spans the same share of the
// panel from either side, and nothing on a picture is lettering that would
// read backwards: the countdown shows its seconds as pips on a clock.
//
// Each picture has a narrow twin, 196 x 150, for the place beside the buy
// and rent pop-ups, where the screen's right edge leaves no room for the
// wide panel: the same bubble, where the layout puts the same text and
// controls, with a smaller figure beside it.
//
// Also the arrow buttons that page through the messages (up, down, over,
// and the disabled arrow that lies under each).
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kPanelHeight = 150;
// The bubble's box; flipped it spans 104 to 246.
constexpr double kBubbleLeft = 4, kBubbleTop = 6, kBubbleRight = 146, kBubbleBottom = 144;
// The figures are drawn standing at this centre, their feet at kFeet.
constexpr double kFigureCentre = 200;
constexpr double kFeet = 146;

// A panel's width, where its figure stands and how large, and where the
// bubble's tail points (its top; it is 22 high).
struct PanelShape {
  int width;
  double figure_centre;
  double figure_scale;
  double tail_top;
  double tail_reach;
};
constexpr PanelShape kWidePanel{250, kFigureCentre, 1.0, 50, 14};
// The narrow twins: the people at 0.55, the auction's icons, which are
// wider, at 0.46; the tail points at the head or the clock's centre.
// A margin is left on the right, where the panel meets the screen's edge.
constexpr PanelShape kNarrowPanel{196, 168, 0.55, 90, 8};
constexpr PanelShape kNarrowIconPanel{196, 167, 0.46, 98, 8};
constexpr int kArrowSide = 24;

void FillAndStroke(cairo_t* cr, const palette::Rgb& fill, double width) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, width);
}

// Paper with the ink border and the panels' soft shadow; its tail points
// at the character.
void DrawBubble(cairo_t* cr, const PanelShape& shape) {
  const double w = kBubbleRight - kBubbleLeft;
  const double h = kBubbleBottom - kBubbleTop - palette::kShadowDy;
  const double tail = shape.tail_top;
  auto outline = [&](double dx, double dy) {
    RoundedRectPath(cr, kBubbleLeft + dx, kBubbleTop + dy, w - palette::kShadowDx, h, 12);
    cairo_move_to(cr, kBubbleRight - palette::kShadowDx - 1 + dx, tail + dy);
    cairo_line_to(cr, kBubbleRight + shape.tail_reach + dx, tail + 12 + dy);
    cairo_line_to(cr, kBubbleRight - palette::kShadowDx - 1 + dx, tail + 22 + dy);
    cairo_close_path(cr);
  };
  outline(palette::kShadowDx, palette::kShadowDy);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  outline(0, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
  // The tail's seam is painted over so that bubble and tail read as one.
  cairo_rectangle(cr, kBubbleRight - palette::kShadowDx - 3, tail + 2, 4, 18);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill(cr);
}

// The town planner, turned towards the bubble: teal jacket, hard hat,
// what he holds drawn by the caller in front of him.
void DrawPlanner(cairo_t* cr) {
  const double cx = kFigureCentre;
  // Shadow at the feet.
  cairo_save(cr);
  cairo_translate(cr, cx + 2, 145);
  cairo_scale(cr, 38, 4);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  // Jacket: shoulders rounding into the body.
  cairo_move_to(cr, cx - 34, 146);
  cairo_line_to(cr, cx - 32, 104);
  cairo_curve_to(cr, cx - 30, 92, cx - 18, 88, cx, 88);
  cairo_curve_to(cr, cx + 18, 88, cx + 30, 92, cx + 32, 104);
  cairo_line_to(cr, cx + 34, 146);
  cairo_close_path(cr);
  FillAndStroke(cr, palette::kAccentTeal, 2.0);
  // Collar and the vest's gold band.
  cairo_move_to(cr, cx - 10, 89);
  cairo_line_to(cr, cx, 101);
  cairo_line_to(cr, cx + 10, 89);
  cairo_close_path(cr);
  FillAndStroke(cr, palette::kPanelPaper, 1.5);
  cairo_rectangle(cr, cx - 33, 122, 66, 6);
  SetColor(cr, palette::kGold);
  cairo_fill(cr);
  // Head, looking left.
  cairo_arc(cr, cx - 2, 64, 19, 0, 2 * kPi);
  FillAndStroke(cr, palette::kSkin, 2.0);
  SetColor(cr, palette::kInk);
  cairo_arc(cr, cx - 10, 64, 2.2, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, cx + 2, 64, 2.2, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, cx - 5, 71, 6, 0.2 * kPi, 0.8 * kPi);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Hard hat: dome, ridge and brim.
  cairo_arc(cr, cx - 2, 56, 20, kPi, 2 * kPi);
  cairo_close_path(cr);
  FillAndStroke(cr, palette::kGold, 2.0);
  cairo_move_to(cr, cx - 2, 36);
  cairo_line_to(cr, cx - 2, 56);
  StrokeInInk(cr, 1.5);
  RoundedRectPath(cr, cx - 28, 54, 52, 6, 3);
  FillAndStroke(cr, palette::kGold, 2.0);
}

// The clipboard held up in front, with the lines of a plan.
void DrawClipboard(cairo_t* cr) {
  const double x = kFigureCentre - 34, y = 100;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.12);
  RoundedRectPath(cr, 0, 0, 26, 34, 3);
  FillAndStroke(cr, palette::kColorGroup[0], 1.5);
  cairo_rectangle(cr, 3, 5, 20, 26);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill(cr);
  cairo_rectangle(cr, 8, -2, 10, 5);
  FillAndStroke(cr, palette::kMutedInk, 1.0);
  SetColor(cr, palette::kMutedInk);
  cairo_set_line_width(cr, 1.2);
  for (double ly = 11; ly < 29; ly += 5) {
    cairo_move_to(cr, 6, ly);
    cairo_line_to(cr, 20, ly);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  // The hand that holds it.
  cairo_arc(cr, x + 22, y + 22, 5, 0, 2 * kPi);
  FillAndStroke(cr, palette::kSkin, 1.5);
}

// The deal portrait: a sign on a post showing two hands meeting in the
// players' red and blue.
void DrawHandshakeSign(cairo_t* cr) {
  const double x = kFigureCentre - 56, y = 86;
  cairo_rectangle(cr, x + 20, y + 34, 4, 58);
  FillAndStroke(cr, palette::kColorGroup[0], 1.5);
  RoundedRectPath(cr, x, y, 44, 36, 4);
  FillAndStroke(cr, palette::kPanelPaper, 2.0);
  cairo_save(cr);
  cairo_translate(cr, x + 22, y + 18);
  cairo_rotate(cr, -0.35);
  RoundedRectPath(cr, -17, -5, 20, 10, 4);
  FillAndStroke(cr, palette::kPlayer[0], 1.2);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, x + 22, y + 18);
  cairo_rotate(cr, 0.35);
  RoundedRectPath(cr, -3, -5, 20, 10, 4);
  FillAndStroke(cr, palette::kPlayer[3], 1.2);
  cairo_restore(cr);
  cairo_arc(cr, x + 22, y + 18, 4, 0, 2 * kPi);
  FillAndStroke(cr, palette::kSkin, 1.2);
  // The hand that holds the post.
  cairo_arc(cr, x + 22, y + 58, 5, 0, 2 * kPi);
  FillAndStroke(cr, palette::kSkin, 1.5);
}

// The auction clock: the seconds left as a teal share of the face and as
// gold pips beneath it (symmetric, so the picture reads when flipped).
void DrawCountdown(cairo_t* cr, int seconds_left) {
  const double cx = kFigureCentre, cy = 66, r = 42;
  cairo_arc(cr, cx + 2, cy + 3, r + 4, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r + 3, 0, 2 * kPi);
  FillAndStroke(cr, palette::kGold, 2.0);
  cairo_arc(cr, cx, cy, r - 4, 0, 2 * kPi);
  FillAndStroke(cr, palette::kPanelPaper, 1.5);
  // The share left runs symmetrically down both sides from the top.
  const double half = kPi * seconds_left / 3.0;
  cairo_move_to(cr, cx, cy);
  cairo_arc(cr, cx, cy, r - 8, -kPi / 2 - half, -kPi / 2 + half);
  cairo_close_path(cr);
  SetColor(cr, palette::kAccentTeal);
  cairo_fill(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 2.0);
  for (int tick = 0; tick < 12; ++tick) {
    const double a = tick * kPi / 6;
    cairo_move_to(cr, cx + (r - 4) * std::cos(a), cy + (r - 4) * std::sin(a));
    cairo_line_to(cr, cx + (r - 10) * std::cos(a), cy + (r - 10) * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 4, 0, 2 * kPi);
  FillAndStroke(cr, palette::kInk, 1.0);
  const double spacing = 22;
  const double first = cx - spacing * (seconds_left - 1) / 2.0;
  for (int pip = 0; pip < seconds_left; ++pip) {
    cairo_arc(cr, first + pip * spacing, 130, 8, 0, 2 * kPi);
    FillAndStroke(cr, palette::kGold, 2.0);
  }
}

// "Sold": the gavel striking its block, with marks of the blow.
void DrawGavel(cairo_t* cr) {
  const double cx = kFigureCentre;
  RoundedRectPath(cr, cx - 34, 116, 68, 16, 4);
  FillAndStroke(cr, palette::kColorGroup[0], 2.0);
  cairo_save(cr);
  cairo_translate(cr, cx - 4, 110);
  cairo_rotate(cr, -0.5);
  RoundedRectPath(cr, -4, -74, 8, 72, 3);
  FillAndStroke(cr, palette::kColorGroup[0], 2.0);
  RoundedRectPath(cr, -24, -14, 48, 18, 5);
  FillAndStroke(cr, palette::kGold, 2.0);
  cairo_restore(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * 40, 112);
    cairo_line_to(cr, cx + side * 48, 104);
    cairo_move_to(cr, cx + side * 44, 120);
    cairo_line_to(cr, cx + side * 54, 118);
  }
  cairo_stroke(cr);
}

// The figure is drawn at its wide place, then scaled about its feet and
// moved to the shape's centre.
template <typename Figure>
bool WritePanel(const std::string& path, const PanelShape& shape, Figure figure) {
  return DrawPng(path, shape.width, kPanelHeight, [&](cairo_t* cr) {
    DrawBubble(cr, shape);
    cairo_save(cr);
    cairo_translate(cr, shape.figure_centre, kFeet);
    cairo_scale(cr, shape.figure_scale, shape.figure_scale);
    cairo_translate(cr, -kFigureCentre, -kFeet);
    figure(cr);
    cairo_restore(cr);
  });
}

void DrawAdvisor(cairo_t* cr) {
  DrawPlanner(cr);
  DrawClipboard(cr);
}

void DrawAdvisorDeal(cairo_t* cr) {
  DrawPlanner(cr);
  DrawHandshakeSign(cr);
}

template <int kSecondsLeft>
void DrawCountdownOf(cairo_t* cr) {
  DrawCountdown(cr, kSecondsLeft);
}

template <const PanelShape& kShape, void (*kFigure)(cairo_t*)>
bool WritePanelOf(const std::string& path) {
  return WritePanel(path, kShape, kFigure);
}

// [Arrow buttons]

// A round face with a fat triangle pointing left (-1) or right (+1).
void DrawArrow(cairo_t* cr, int direction, RoundLook look) {
  const double c = kArrowSide / 2.0;
  const double cy = DrawRoundFace(cr, kArrowSide, 2, look, 1.5);
  const palette::Rgb& ink = look == RoundLook::kDisabled ? palette::kButtonDisabledText : palette::kInk;
  cairo_move_to(cr, c + 5 * direction, cy);
  cairo_line_to(cr, c - 4 * direction, cy - 6);
  cairo_line_to(cr, c - 4 * direction, cy + 6);
  cairo_close_path(cr);
  SetColor(cr, look == RoundLook::kDisabled ? palette::kButtonDisabledText : palette::kAccentTeal);
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, ink);
  cairo_stroke(cr);
}

template <int kDirection, RoundLook kLook>
bool WriteArrow(const std::string& path) {
  return DrawPng(path, kArrowSide, kArrowSide, [](cairo_t* cr) { DrawArrow(cr, kDirection, kLook); });
}

}  // namespace

KESTRANE_GENERATED_ASSET("hud/shape_5.png", (WritePanelOf<kWidePanel, DrawAdvisor>));
KESTRANE_GENERATED_ASSET("hud/shape_5_cut.png", (WritePanelOf<kWidePanel, DrawAdvisorDeal>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction0.png", (WritePanelOf<kWidePanel, DrawGavel>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction1.png", (WritePanelOf<kWidePanel, DrawCountdownOf<3>>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction2.png", (WritePanelOf<kWidePanel, DrawCountdownOf<2>>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction3.png", (WritePanelOf<kWidePanel, DrawCountdownOf<1>>));
KESTRANE_GENERATED_ASSET("hud/shape_5_narrow.png", (WritePanelOf<kNarrowPanel, DrawAdvisor>));
KESTRANE_GENERATED_ASSET("hud/shape_5_cut_narrow.png", (WritePanelOf<kNarrowPanel, DrawAdvisorDeal>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction0_narrow.png", (WritePanelOf<kNarrowIconPanel, DrawGavel>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction1_narrow.png", (WritePanelOf<kNarrowIconPanel, DrawCountdownOf<3>>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction2_narrow.png", (WritePanelOf<kNarrowIconPanel, DrawCountdownOf<2>>));
KESTRANE_GENERATED_ASSET("hud/ico_tzoauction3_narrow.png", (WritePanelOf<kNarrowIconPanel, DrawCountdownOf<1>>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_left_01.png", (WriteArrow<-1, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_left_02.png", (WriteArrow<-1, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_left_03.png", (WriteArrow<-1, RoundLook::kOver>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_left_04.png", (WriteArrow<-1, RoundLook::kDisabled>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_right_01.png", (WriteArrow<1, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_right_02.png", (WriteArrow<1, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_right_03.png", (WriteArrow<1, RoundLook::kOver>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_right_04.png", (WriteArrow<1, RoundLook::kDisabled>));
