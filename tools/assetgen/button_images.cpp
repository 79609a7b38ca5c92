// The looks of the window system's buttons: a push button (up, down, over),
// a check-box toggle (up, down = on, over, over while on) and the click
// mask of a round button (white disc, black outside: black does not click).
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kPushWidth = 160;
constexpr int kPushHeight = 40;
constexpr int kToggleSide = 32;
constexpr int kMaskSide = 64;

enum class Look { kUp, kDown, kOver, kDisabled };

// A face lit from the upper left: a gradient for up, flat fills for over,
// down and disabled; down sits one pixel lower, without its shadow, and a
// disabled face has a muted border.
void FillFace(cairo_t* cr, Look look, double x, double y, double w, double h, double r) {
  const double drop = look == Look::kDown ? 1.0 : 0.0;
  if (look != Look::kDown) {
    RoundedRectPath(cr, x + 1, y + 2, w, h, r);
    SetColor(cr, palette::kInk, palette::kShadowAlpha);
    cairo_fill(cr);
  }
  RoundedRectPath(cr, x, y + drop, w, h, r);
  if (look == Look::kUp) {
    FillButtonUpFace(cr, y, y + h);
  } else {
    SetColor(cr, look == Look::kOver       ? palette::kButtonOver
                 : look == Look::kDisabled ? palette::kButtonDisabled
                                           : palette::kButtonDown);
    cairo_fill_preserve(cr);
  }
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, look == Look::kDisabled ? palette::kButtonDisabledText : palette::kPanelBorder);
  cairo_stroke(cr);
}

bool WritePush(const std::string& path, Look look) {
  return DrawPng(path, kPushWidth, kPushHeight,
                 [look](cairo_t* cr) { FillFace(cr, look, 1, 1, kPushWidth - 3, kPushHeight - 4, 8); });
}

// A check box; on draws the tick.
bool WriteToggle(const std::string& path, Look look, bool on) {
  return DrawPng(path, kToggleSide, kToggleSide, [look, on](cairo_t* cr) {
    FillFace(cr, look, 1, 1, kToggleSide - 3, kToggleSide - 4, 5);
    if (!on) return;
    const double drop = look == Look::kDown ? 1.0 : 0.0;
    cairo_move_to(cr, 8, 15 + drop);
    cairo_line_to(cr, 13, 21 + drop);
    cairo_line_to(cr, 23, 8 + drop);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, palette::kAccentTeal);
    cairo_stroke(cr);
  });
}

// Opaque: black outside the disc, white inside, without smoothing so that
// every pixel is one or the other.
bool WriteRoundMask(const std::string& path) {
  return DrawPng(path, kMaskSide, kMaskSide, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_arc(cr, kMaskSide / 2.0, kMaskSide / 2.0, kMaskSide / 2.0 - 1, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

// The round button the mask belongs to.
bool WriteRoundButton(const std::string& path) {
  return DrawPng(path, kMaskSide, kMaskSide, [](cairo_t* cr) {
    cairo_arc(cr, kMaskSide / 2.0, kMaskSide / 2.0, kMaskSide / 2.0 - 2, 0, 2 * kPi);
    SetColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

bool WritePushUp(const std::string& path) { return WritePush(path, Look::kUp); }
bool WritePushDown(const std::string& path) { return WritePush(path, Look::kDown); }
bool WritePushOver(const std::string& path) { return WritePush(path, Look::kOver); }
bool WritePushDisabled(const std::string& path) { return WritePush(path, Look::kDisabled); }
bool WriteToggleUp(const std::string& path) { return WriteToggle(path, Look::kUp, false); }
bool WriteToggleDown(const std::string& path) { return WriteToggle(path, Look::kDown, true); }
bool WriteToggleOver(const std::string& path) { return WriteToggle(path, Look::kOver, false); }
bool WriteToggleOverOn(const std::string& path) { return WriteToggle(path, Look::kOver, true); }

}  // namespace

KESTRANE_GENERATED_ASSET("interface/button_up.png", WritePushUp);
KESTRANE_GENERATED_ASSET("interface/button_down.png", WritePushDown);
KESTRANE_GENERATED_ASSET("interface/button_over.png", WritePushOver);
KESTRANE_GENERATED_ASSET("interface/button_disabled.png", WritePushDisabled);
KESTRANE_GENERATED_ASSET("interface/toggle_up.png", WriteToggleUp);
KESTRANE_GENERATED_ASSET("interface/toggle_down.png", WriteToggleDown);
KESTRANE_GENERATED_ASSET("interface/toggle_over.png", WriteToggleOver);
KESTRANE_GENERATED_ASSET("interface/toggle_over_on.png", WriteToggleOverOn);
KESTRANE_GENERATED_ASSET("interface/button_round.png", WriteRoundButton);
KESTRANE_GENERATED_ASSET("interface/button_round_mask.png", WriteRoundMask);
