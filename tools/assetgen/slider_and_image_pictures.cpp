// The slider's rail and thumb pictures (game assets) and the image window's
// test pictures: an opaque and a see-through 200x100, and the 400x400 and
// 1600x1600 squares that autoscale fits to the display.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// The rail pictures are drawn upright (a vertical slider's); a horizontal
// slider lays them on their side.
constexpr int kRailWidth = 12;
constexpr int kRailEndLength = 10;
constexpr int kRailMiddleLength = 16;
constexpr int kThumbSide = 20;

// The groove: paper with an ink outline, open at the far end (the start
// cap) or the near end (the end cap), or open at both (the middle).
void DrawRailPart(cairo_t* cr, int length, bool closed_top, bool closed_bottom) {
  const double inset = 3.0;
  const double left = inset;
  const double right = kRailWidth - inset;
  const double radius = (right - left) / 2.0;
  const double top = closed_top ? 1.0 + radius : -1.0;
  const double bottom = closed_bottom ? length - 1.0 - radius : length + 1.0;
  cairo_new_path(cr);
  if (closed_top) {
    cairo_arc(cr, kRailWidth / 2.0, top, radius, kPi, 2 * kPi);
  } else {
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right, top);
  }
  if (closed_bottom) {
    cairo_arc(cr, kRailWidth / 2.0, bottom, radius, 0, kPi);
  } else {
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, left, bottom);
  }
  cairo_close_path(cr);
  SetColor(cr, palette::kButtonUpBottom);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.0);
}

bool WriteRailTop(const std::string& path) {
  return DrawPng(path, kRailWidth, kRailEndLength, [](cairo_t* cr) { DrawRailPart(cr, kRailEndLength, true, false); });
}

bool WriteRailMiddle(const std::string& path) {
  return DrawPng(path, kRailWidth, kRailMiddleLength,
                 [](cairo_t* cr) { DrawRailPart(cr, kRailMiddleLength, false, false); });
}

bool WriteRailBottom(const std::string& path) {
  return DrawPng(path, kRailWidth, kRailEndLength, [](cairo_t* cr) { DrawRailPart(cr, kRailEndLength, false, true); });
}

// A round knob lit from the upper left; the hover knob in the accent teal.
void DrawThumb(cairo_t* cr, const palette::Rgb& face) {
  const double centre = kThumbSide / 2.0;
  cairo_arc(cr, centre + 1.0, centre + 1.5, centre - 2.0, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  cairo_arc(cr, centre, centre, centre - 2.0, 0, 2 * kPi);
  cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, kThumbSide, kThumbSide);
  cairo_pattern_add_color_stop_rgb(light, 0, palette::kButtonUpTop.R(), palette::kButtonUpTop.G(),
                                   palette::kButtonUpTop.B());
  cairo_pattern_add_color_stop_rgb(light, 1, face.R(), face.G(), face.B());
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(light);
  StrokeInInk(cr, 1.5);
}

bool WriteThumb(const std::string& path) {
  return DrawPng(path, kThumbSide, kThumbSide, [](cairo_t* cr) { DrawThumb(cr, palette::kButtonUpBottom); });
}

bool WriteThumbOver(const std::string& path) {
  return DrawPng(path, kThumbSide, kThumbSide, [](cairo_t* cr) { DrawThumb(cr, palette::kButtonOver); });
}

// Without an alpha channel, so that textures fetched with the file deciding
// the alpha come out opaque.
bool DrawOpaquePng(const std::string& path, int width, int height, void (*draw)(cairo_t*, int, int)) {
  return DrawPng(path, width, height, [&](cairo_t* cr) { draw(cr, width, height); }, CAIRO_FORMAT_RGB24);
}

// Paper with a teal band and an ink frame: which way up it is shows.
void DrawTestPicture(cairo_t* cr, int width, int height) {
  SetColor(cr, palette::kPanelPaper);
  cairo_paint(cr);
  SetColor(cr, palette::kAccentTeal);
  cairo_rectangle(cr, 0, 0, width / 2.0, height / 4.0);
  cairo_fill(cr);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 2.0);
  cairo_rectangle(cr, 1, 1, width - 2, height - 2);
  cairo_stroke(cr);
}

bool WriteOpaque200x100(const std::string& path) { return DrawOpaquePng(path, 200, 100, DrawTestPicture); }

// The same picture with a clear hole in its right half.
bool WriteAlpha200x100(const std::string& path) {
  return DrawPng(path, 200, 100, [](cairo_t* cr) {
    DrawTestPicture(cr, 200, 100);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 120, 30, 60, 40);
    cairo_fill(cr);
  });
}

bool WriteSquare400(const std::string& path) { return DrawOpaquePng(path, 400, 400, DrawTestPicture); }

bool WriteSquare1600(const std::string& path) { return DrawOpaquePng(path, 1600, 1600, DrawTestPicture); }

}  // namespace

KESTRANE_GENERATED_ASSET("interface/slider_rail_top.png", WriteRailTop);
KESTRANE_GENERATED_ASSET("interface/slider_rail_mid.png", WriteRailMiddle);
KESTRANE_GENERATED_ASSET("interface/slider_rail_bot.png", WriteRailBottom);
KESTRANE_GENERATED_ASSET("interface/slider_thumb.png", WriteThumb);
KESTRANE_GENERATED_ASSET("interface/slider_thumb_over.png", WriteThumbOver);
KESTRANE_GENERATED_FIXTURE("image_window/opaque_200x100.png", WriteOpaque200x100);
KESTRANE_GENERATED_FIXTURE("image_window/alpha_200x100.png", WriteAlpha200x100);
KESTRANE_GENERATED_FIXTURE("image_window/square_400.png", WriteSquare400);
KESTRANE_GENERATED_FIXTURE("image_window/square_1600.png", WriteSquare1600);
