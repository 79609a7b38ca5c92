// The game screen's own pictures: the black picture behind both fades (the
// code sets its alpha) and the button that cancels a choice on the board,
// a curved back arrow on a round face (up, down, over), plus a taxi variant
// with a small taxi for a cancelled ride.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kUndoSide = 48;

// Of one colour: stretched over the screen by the layouts.
bool WriteBlack(const std::string& path) {
  return DrawPng(path, kOneColourSide, kOneColourSide, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  });
}

// A small taxi at the lower right of the face.
void DrawTaxi(cairo_t* cr, double drop) {
  RoundedRectPath(cr, 25, 30 + drop, 17, 8, 2.5);
  SetColor(cr, palette::kGold);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.2);
  RoundedRectPath(cr, 29, 26 + drop, 9, 5, 1.5);
  SetColor(cr, palette::kGold);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.0);
  for (double x : {29.5, 37.5}) {
    cairo_arc(cr, x, 38.5 + drop, 2.2, 0, 2 * kPi);
    SetColor(cr, palette::kInk);
    cairo_fill(cr);
  }
}

void DrawUndo(cairo_t* cr, RoundLook look, bool taxi) {
  const double c = kUndoSide / 2.0;
  const double drop = look == RoundLook::kDown ? 1.0 : 0.0;
  DrawRoundFace(cr, kUndoSide, 3, look, 2.0);
  // The back arrow: an arc turning left, its head at the left end.
  const double cy = c + 2 + drop - (taxi ? 4 : 0);
  cairo_arc(cr, c + 1, cy, 10, kPi, 2 * kPi);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4.0);
  SetColor(cr, palette::kAccentTeal);
  cairo_stroke(cr);
  cairo_move_to(cr, c - 15, cy - 1);
  cairo_line_to(cr, c - 4, cy - 1);
  cairo_line_to(cr, c - 9, cy + 7);
  cairo_close_path(cr);
  SetColor(cr, palette::kAccentTeal);
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeInInk(cr, 1.2);
  if (taxi) DrawTaxi(cr, drop);
}

template <RoundLook kLook, bool kTaxi>
bool WriteUndo(const std::string& path) {
  return DrawPng(path, kUndoSide, kUndoSide, [](cairo_t* cr) { DrawUndo(cr, kLook, kTaxi); });
}

}  // namespace

KESTRANE_GENERATED_ASSET("ui/common/black.png", WriteBlack);
KESTRANE_GENERATED_ASSET("hud/btn_undo_01.png", (WriteUndo<RoundLook::kUp, false>));
KESTRANE_GENERATED_ASSET("hud/btn_undo_02.png", (WriteUndo<RoundLook::kDown, false>));
KESTRANE_GENERATED_ASSET("hud/btn_undo_03.png", (WriteUndo<RoundLook::kOver, false>));
KESTRANE_GENERATED_ASSET("hud/btn_taxiundo_01.png", (WriteUndo<RoundLook::kUp, true>));
KESTRANE_GENERATED_ASSET("hud/btn_taxiundo_02.png", (WriteUndo<RoundLook::kDown, true>));
KESTRANE_GENERATED_ASSET("hud/btn_taxiundo_03.png", (WriteUndo<RoundLook::kOver, true>));
