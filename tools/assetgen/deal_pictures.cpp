// The deal screen's own shapes: the item slots, the round add, remove and
// cash-step buttons, the offer panel and the turn arrows (live, and grey on
// the result page). Its panels and rectangular buttons are the in-game
// windows' (game_windows_pictures.cpp). Captions are text windows of the
// layout.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// An item slot: filled (white card, ink border) or empty (dashed outline).
template <bool Filled>
bool WriteDealSlot(const std::string& path) {
  return DrawPng(path, 200, 26, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 198, 24, 5);
    if (Filled) {
      FillButtonUpFace(cr, 0, 26);
      StrokeInInk(cr, 1.0);
      return;
    }
    const double dash[] = {4.0, 3.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, palette::kButtonDisabledText);
    cairo_stroke(cr);
  });
}

// A face of the deal screen's buttons: 1 up, 2 down, 3 over, 4 greyed.
RoundLook DealRoundLook(int look) {
  return look == 1 ? RoundLook::kUp : look == 2 ? RoundLook::kDown : look == 3 ? RoundLook::kOver : RoundLook::kDisabled;
}

enum DealMark { kDealPlus, kDealCross, kDealUp, kDealDown };

// A round button of the side with a plus, a cross or a step triangle.
template <int Side, int Mark, int Look>
bool WriteDealRoundButton(const std::string& path) {
  return DrawPng(path, Side, Side, [](cairo_t* cr) {
    const double cy = DrawRoundFace(cr, Side, 1.5, DealRoundLook(Look), 1.2);
    const double c = Side / 2.0;
    const double arm = Side * 0.22;
    SetColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.0);
    switch (Mark) {
      case kDealPlus:
        cairo_move_to(cr, c - arm, cy);
        cairo_line_to(cr, c + arm, cy);
        cairo_move_to(cr, c, cy - arm);
        cairo_line_to(cr, c, cy + arm);
        cairo_stroke(cr);
        break;
      case kDealCross:
        cairo_move_to(cr, c - arm, cy - arm);
        cairo_line_to(cr, c + arm, cy + arm);
        cairo_move_to(cr, c + arm, cy - arm);
        cairo_line_to(cr, c - arm, cy + arm);
        cairo_stroke(cr);
        break;
      default: {
        const double tip = Mark == kDealUp ? -arm : arm;
        PolygonPath(cr, {{c - arm, cy - tip / 2}, {c + arm, cy - tip / 2}, {c, cy + tip}});
        cairo_fill(cr);
        break;
      }
    }
  });
}

// The panel behind the buttons of the side whose turn it is.
bool WriteOfferPanel(const std::string& path) {
  return DrawPng(path, 120, 116, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 118, 114, 8);
    SetColor(cr, palette::kButtonOver);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

// A fat arrow pointing left or right: the turn mark in the button colour,
// or grey on the result page.
template <bool Right, bool Grey>
bool WriteDealArrow(const std::string& path) {
  return DrawPng(path, 48, 32, [](cairo_t* cr) {
    if (Right) {
      cairo_translate(cr, 48, 0);
      cairo_scale(cr, -1, 1);
    }
    PolygonPath(cr, {{2, 16}, {20, 2}, {20, 10}, {46, 10}, {46, 22}, {20, 22}, {20, 30}});
    SetColor(cr, Grey ? palette::kButtonDisabledText : palette::kButtonDown);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("ui/deal/slot_empty.png", WriteDealSlot<false>);
KESTRANE_GENERATED_ASSET("ui/deal/slot_filled.png", WriteDealSlot<true>);
KESTRANE_GENERATED_ASSET("ui/deal/offer_panel.png", WriteOfferPanel);
KESTRANE_GENERATED_ASSET("ui/deal/btn_add_01.png", (WriteDealRoundButton<22, kDealPlus, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_add_02.png", (WriteDealRoundButton<22, kDealPlus, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_add_03.png", (WriteDealRoundButton<22, kDealPlus, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_remove_01.png", (WriteDealRoundButton<18, kDealCross, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_remove_02.png", (WriteDealRoundButton<18, kDealCross, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_remove_03.png", (WriteDealRoundButton<18, kDealCross, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_up_01.png", (WriteDealRoundButton<18, kDealUp, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_up_02.png", (WriteDealRoundButton<18, kDealUp, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_up_03.png", (WriteDealRoundButton<18, kDealUp, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_down_01.png", (WriteDealRoundButton<18, kDealDown, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_down_02.png", (WriteDealRoundButton<18, kDealDown, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_down_03.png", (WriteDealRoundButton<18, kDealDown, 3>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowleft.png", (WriteDealArrow<false, false>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowright.png", (WriteDealArrow<true, false>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowleftgrey.png", (WriteDealArrow<false, true>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowrightgrey.png", (WriteDealArrow<true, true>));
