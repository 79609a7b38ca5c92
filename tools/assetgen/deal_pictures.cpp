// The pictures of the deal screen: the side panels with their item slots,
// add and remove buttons and cash steps, the item picker, the offer panels
// and buttons, the result page and the turn arrows (live, and grey on the
// result page). Plain shapes in the palette's colours; captions are text
// windows of the layout.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

template <int W, int H>
bool WriteDealPaper(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    RoundedRectPath(cr, 1 + palette::kShadowDx, 1 + palette::kShadowDy, W - 2 - palette::kShadowDx,
                    H - 2 - palette::kShadowDy, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
    RoundedRectPath(cr, 1, 1, W - 2 - palette::kShadowDx, H - 2 - palette::kShadowDy, 8);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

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

// A rectangular face: 1 up, 2 down, 3 over, 4 greyed.
template <int W, int H, int Look>
bool WriteDealButtonFace(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    const double drop = Look == 2 ? 1 : 0;
    if (Look != 2) {
      RoundedRectPath(cr, 2, 3, W - 3, H - 4, 6);
      cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
      cairo_fill(cr);
    }
    RoundedRectPath(cr, 1, 1 + drop, W - 4, H - 5, 6);
    if (Look == 1) {
      FillButtonUpFace(cr, 0, H);
    } else {
      SetColor(cr, Look == 2 ? palette::kButtonDown : Look == 3 ? palette::kButtonOver : palette::kButtonDisabled);
      cairo_fill_preserve(cr);
    }
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Look == 4 ? palette::kButtonDisabledText : palette::kInk);
    cairo_stroke(cr);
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

KESTRANE_GENERATED_ASSET("ui/deal/panel.png", (WriteDealPaper<264, 236>));
KESTRANE_GENERATED_ASSET("ui/deal/picker.png", (WriteDealPaper<248, 164>));
KESTRANE_GENERATED_ASSET("ui/deal/result.png", (WriteDealPaper<300, 110>));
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
KESTRANE_GENERATED_ASSET("ui/deal/pick_01.png", (WriteDealButtonFace<30, 30, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_02.png", (WriteDealButtonFace<30, 30, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_03.png", (WriteDealButtonFace<30, 30, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_01.png", (WriteDealButtonFace<104, 32, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_02.png", (WriteDealButtonFace<104, 32, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_03.png", (WriteDealButtonFace<104, 32, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_04.png", (WriteDealButtonFace<104, 32, 4>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowleft.png", (WriteDealArrow<false, false>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowright.png", (WriteDealArrow<true, false>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowleftgrey.png", (WriteDealArrow<false, true>));
KESTRANE_GENERATED_ASSET("hud/ico_arrowrightgrey.png", (WriteDealArrow<true, true>));
