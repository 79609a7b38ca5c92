// The game screen's mouse cursors (32x32 with alpha) and the plain white
// pictures that code tints: the sandbox's arrow and the one-colour square.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// The arrow's outline, from its tip at (0, 0).
constexpr double kCursorArrow[][2] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}};

void ArrowPath(cairo_t* cr, double tip_x, double tip_y) {
  cairo_move_to(cr, tip_x, tip_y);
  for (const auto& point : kCursorArrow) cairo_line_to(cr, tip_x + point[0], tip_y + point[1]);
  cairo_close_path(cr);
}

// The arrow with its tip on (6, 3), the game screen's hot spot: white with
// an ink outline over a soft shadow.
bool WriteCursorArrow(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) {
    ArrowPath(cr, 6.5 + 1.5, 3.5 + 2);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
    ArrowPath(cr, 6.5, 3.5);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

// A magnifier whose lens is centred on (12, 12), the hot spot, with a plus
// (zoom in) or a minus (zoom out) in it.
void DrawMagnifier(cairo_t* cr, bool plus) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 19, 19);
  cairo_line_to(cr, 28, 28);
  cairo_set_line_width(cr, 5);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
  cairo_arc(cr, 12, 12, 9, 0, 2 * kPi);
  SetColor(cr, palette::kButtonUpTop, 0.9);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
  cairo_move_to(cr, 8, 12);
  cairo_line_to(cr, 16, 12);
  if (plus) {
    cairo_move_to(cr, 12, 8);
    cairo_line_to(cr, 12, 16);
  }
  StrokeInInk(cr, 2.0);
}

bool WriteCursorZoomIn(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) { DrawMagnifier(cr, true); });
}

bool WriteCursorZoomOut(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) { DrawMagnifier(cr, false); });
}

// A hand holding a die; the fingertip at (11, 11) is the hot spot.
bool WriteCursorDice(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) {
    // The die, behind the hand, with three pips.
    RoundedRectPath(cr, 14, 3, 15, 15, 3);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
    SetColor(cr, palette::kInk);
    for (const double offset : {0.0, 4.5, 9.0}) {
      cairo_arc(cr, 17 + offset, 6 + offset, 1.4, 0, 2 * kPi);
      cairo_fill(cr);
    }
    // The hand: a palm and a pointing finger reaching to (11, 11).
    RoundedRectPath(cr, 10, 16, 15, 13, 4);
    cairo_move_to(cr, 11, 11);
    cairo_line_to(cr, 15, 11);
    cairo_line_to(cr, 15, 18);
    cairo_line_to(cr, 11, 18);
    cairo_close_path(cr);
    SetColor(cr, palette::kSkin);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

// 24x32: a white arrow pointing down, tinted by whoever draws it.
bool WriteWhiteDownArrow(const std::string& path) {
  return DrawPng(path, 24, 32, [](cairo_t* cr) {
    cairo_move_to(cr, 7, 0);
    cairo_line_to(cr, 17, 0);
    cairo_line_to(cr, 17, 18);
    cairo_line_to(cr, 24, 18);
    cairo_line_to(cr, 12, 32);
    cairo_line_to(cr, 0, 18);
    cairo_line_to(cr, 7, 18);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

// 16x16 of opaque white.
bool WriteWhiteSquare(const std::string& path) {
  return DrawPng(path, 16, 16, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("cursor/cursor.png", WriteCursorArrow);
KESTRANE_GENERATED_ASSET("cursor/cur_zoomin.png", WriteCursorZoomIn);
KESTRANE_GENERATED_ASSET("cursor/cur_zoomout.png", WriteCursorZoomOut);
KESTRANE_GENERATED_ASSET("cursor/cur_dice32.png", WriteCursorDice);
KESTRANE_GENERATED_ASSET("hud/ico_arrow.png", WriteWhiteDownArrow);
KESTRANE_GENERATED_ASSET("squares/square.png", WriteWhiteSquare);
