// The pictures the program carries inside itself: the system cursor and the
// main window's icon.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// A 32x32 arrow on magenta, the key colour that the display makes
// transparent. Drawn without smoothing so that no edge pixel is a blend of
// the arrow and the key; the tip is pixel (6, 3), the cursor's hot spot.
bool WriteSystemCursor(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) {
    SetColor(cr, palette::kColorKeyMagenta);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    static const double kArrow[][2] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
    // Pixel centres, so the one-pixel outline covers whole pixels.
    cairo_move_to(cr, 6.5 + kArrow[0][0], 3.5 + kArrow[0][1]);
    for (const auto& point : kArrow) cairo_line_to(cr, 6.5 + point[0], 3.5 + point[1]);
    cairo_close_path(cr);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

// 64x64: a city block on the board, a teal tile with the ink outline, three
// towers of the player colours on paper-white ground and a gold sun.
bool WriteWindowIcon(const std::string& path) {
  return DrawPng(path, 64, 64, [](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, 60, 60, 10);
    SetColor(cr, palette::kAccentTeal);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);

    cairo_arc(cr, 46, 17, 6, 0, 2 * kPi);
    SetColor(cr, palette::kGold);
    cairo_fill(cr);

    cairo_rectangle(cr, 8, 46, 48, 9);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill(cr);

    struct Tower {
      double x, top, width;
      palette::Rgb color;
    };
    const Tower towers[] = {{12, 30, 11, palette::kPlayer[0]},
                            {25, 16, 12, palette::kPlayer[3]},
                            {39, 26, 11, palette::kPlayer[1]}};
    for (const Tower& t : towers) {
      cairo_rectangle(cr, t.x, t.top, t.width, 46 - t.top);
      SetColor(cr, t.color);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.5);
      // Windows, two per floor.
      SetColor(cr, palette::kPanelPaper, 0.85);
      for (double y = t.top + 4; y + 3 < 44; y += 6) {
        cairo_rectangle(cr, t.x + 2.5, y, 2.5, 3);
        cairo_rectangle(cr, t.x + t.width - 5, y, 2.5, 3);
      }
      cairo_fill(cr);
    }
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("__systemcursor__.png", WriteSystemCursor);
KESTRANE_GENERATED_ASSET("__windowicon__.png", WriteWindowIcon);
