// The action bar's three small round buttons at its right end (up, down,
// over): the game log (a page of lines), the menu (three bars) and the zoom
// (a magnifying glass).
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// Draws nine 26 x 26 button pictures, three glyphs in three looks each. Every registered asset is
// one instance of a writer template, which paints the round face first and then the glyph over it,
// centred on the height that the face drawing returns.
constexpr int kToolSide = 26;

enum class ToolGlyph { kLog, kMenu, kZoom };

void DrawToolGlyph(cairo_t* cr, ToolGlyph glyph, double cy) {
  const double c = kToolSide / 2.0;
  // Cairo's default cap is butt; the round one set here serves the open lines of all three glyphs.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (glyph == ToolGlyph::kLog) {
    RoundedRectPath(cr, c - 5, cy - 7, 10, 14, 1.5);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.2);
    // The rows fall at cy - 3.5, cy and cy + 3.5, inside the page's cy - 7 to cy + 7.
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, c - 2.5, cy - 3.5 + i * 3.5);
      cairo_line_to(cr, c + 2.5, cy - 3.5 + i * 3.5);
    }
    StrokeInInk(cr, 1.2);
  } else if (glyph == ToolGlyph::kMenu) {
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, c - 5.5, cy + i * 4);
      cairo_line_to(cr, c + 5.5, cy + i * 4);
    }
    // Round caps add half the width at each end, so a bar from 7.5 to 18.5 covers 6.4 to 19.6.
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, palette::kAccentTeal);
    cairo_stroke(cr);
  } else {
    cairo_arc(cr, c - 1.5, cy - 1.5, 4.5, 0, 2 * kPi);
    SetColor(cr, palette::kButtonOver);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.8);
    // The handle starts about 4.95 from the lens's centre, just outside its 4.5 radius, so it
    // meets the rim without crossing the glass.
    cairo_move_to(cr, c + 2, cy + 2);
    cairo_line_to(cr, c + 6, cy + 6);
    cairo_set_line_width(cr, 2.6);
    SetColor(cr, palette::kAccentTeal);
    cairo_stroke(cr);
  }
}

// As template arguments, glyph and look are constants the lambda can use without capturing them.
template <ToolGlyph kGlyph, RoundLook kLook>
bool WriteToolButton(const std::string& path) {
  return DrawPng(path, kToolSide, kToolSide, [](cairo_t* cr) {
    const double cy = DrawRoundFace(cr, kToolSide, 1.5, kLook, 1.5);
    DrawToolGlyph(cr, kGlyph, cy);
  });
}

}  // namespace

// The inner parentheses keep the preprocessor from splitting the macro argument at the template's
// comma.
KESTRANE_GENERATED_ASSET("hud/btn_log_01.png", (WriteToolButton<ToolGlyph::kLog, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("hud/btn_log_02.png", (WriteToolButton<ToolGlyph::kLog, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("hud/btn_log_03.png", (WriteToolButton<ToolGlyph::kLog, RoundLook::kOver>));
KESTRANE_GENERATED_ASSET("hud/btn_menu_01.png", (WriteToolButton<ToolGlyph::kMenu, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("hud/btn_menu_02.png", (WriteToolButton<ToolGlyph::kMenu, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("hud/btn_menu_03.png", (WriteToolButton<ToolGlyph::kMenu, RoundLook::kOver>));
KESTRANE_GENERATED_ASSET("hud/btn_zoom_01.png", (WriteToolButton<ToolGlyph::kZoom, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("hud/btn_zoom_02.png", (WriteToolButton<ToolGlyph::kZoom, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("hud/btn_zoom_03.png", (WriteToolButton<ToolGlyph::kZoom, RoundLook::kOver>));
