#pragma once
// Writing cairo drawings as asset files.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/assetgen/palette.h"

// The source colour of the palette entry, with the given opacity.
inline void SetColor(cairo_t* cr, const palette::Rgb& c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.R(), c.G(), c.B(), alpha);
}

inline constexpr double kPi = 3.14159265358979323846;

// A full-screen picture of one colour is written this small, with sides
// that are powers of two (the display pads other sides with transparent
// texels, which a stretched picture would blend in at its edges); its
// layouts stretch it over the screen (Bitmap's "stretch").
inline constexpr int kOneColourSide = 8;

// Starts a closed sub-path: the rectangle with quarter-circle corners of
// radius r.
inline void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Starts a closed sub-path through the points in order.
struct PathPoint {
  double x, y;
};
inline void PolygonPath(cairo_t* cr, std::initializer_list<PathPoint> points) {
  cairo_new_sub_path(cr);
  for (const PathPoint& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Starts a closed sub-path: the ellipse about (cx, cy) with radii rx, ry.
inline void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// Strokes the current path in the palette's ink, width pixels wide.
inline void StrokeInInk(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
}

// A w x h paper panel with an ink border and a soft shadow.
inline void DrawPaperPanel(cairo_t* cr, double w, double h, double radius) {
  RoundedRectPath(cr, 1 + palette::kShadowDx, 1 + palette::kShadowDy, w - 2 - palette::kShadowDx,
                  h - 2 - palette::kShadowDy, radius);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  RoundedRectPath(cr, 1, 1, w - 2 - palette::kShadowDx, h - 2 - palette::kShadowDy, radius);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
}

// Fills the current path with a face of a building or object: the base
// colour times the face's shade (palette::kLitFace, kShadeFace, kRoof),
// outlined with the palette's faint 1-pixel ink.
inline void FillShadedFace(cairo_t* cr, const palette::Rgb& c, double shade) {
  auto channel = [shade](double v) { return v * shade > 1 ? 1.0 : v * shade; };
  cairo_set_source_rgb(cr, channel(c.R()), channel(c.G()), channel(c.B()));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::kInk, palette::kSilhouetteInkAlpha);
  cairo_stroke(cr);
}

// Fills the current path, keeping it, with a button's up face: white at the
// top shading to the paper tone at the bottom, light from above.
inline void FillButtonUpFace(cairo_t* cr, double top, double bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, palette::kButtonUpTop.R(), palette::kButtonUpTop.G(),
                                   palette::kButtonUpTop.B());
  cairo_pattern_add_color_stop_rgb(gradient, 1, palette::kButtonUpBottom.R(), palette::kButtonUpBottom.G(),
                                   palette::kButtonUpBottom.B());
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
}

// The looks of a round button.
enum class RoundLook { kUp, kDown, kOver, kDisabled };

// A round button face centred in a square canvas of the side, inset pixels
// in from its edge: lit from the upper left, with its shadow below it (none
// when down, which sits a pixel lower), outlined outline pixels wide in ink
// (the disabled text colour when disabled). Answers the height of the
// face's centre, the drop included.
inline double DrawRoundFace(cairo_t* cr, double side, double inset, RoundLook look, double outline) {
  const double c = side / 2.0;
  const double drop = look == RoundLook::kDown ? 1.0 : 0.0;
  if (look != RoundLook::kDown) {
    cairo_arc(cr, c + 0.5, c + 1.5, c - inset, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
  }
  const double cy = c - 0.5 + drop;
  cairo_arc(cr, c, cy, c - inset, 0, 2 * kPi);
  if (look == RoundLook::kUp) {
    FillButtonUpFace(cr, 0, side);
  } else {
    SetColor(cr, look == RoundLook::kOver   ? palette::kButtonOver
                 : look == RoundLook::kDown ? palette::kButtonDown
                                            : palette::kButtonDisabled);
    cairo_fill_preserve(cr);
  }
  cairo_set_line_width(cr, outline);
  SetColor(cr, look == RoundLook::kDisabled ? palette::kButtonDisabledText : palette::kInk);
  cairo_stroke(cr);
  return cy;
}

// Sets every pixel of the context's image surface from pixel(x, y), a
// premultiplied ARGB word: for pictures computed texel by texel (glows,
// noise) rather than drawn.
template <typename Pixel>
void FillPixels(cairo_t* cr, Pixel pixel) {
  cairo_surface_t* surface = cairo_get_target(cr);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  cairo_surface_mark_dirty(surface);
}

// The premultiplied ARGB word of a colour at an opacity from 0 to 1.
inline uint32_t PremultipliedArgb(double r, double g, double b, double alpha) {
  auto channel = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 1 ? 255 : v * 255 + 0.5); };
  return channel(alpha) << 24 | channel(r * alpha) << 16 | channel(g * alpha) << 8 | channel(b * alpha);
}

// Writes the surface as PNG at path; false (with a message on standard
// error) when cairo reports a drawing or writing error.
bool WriteCairoPng(cairo_surface_t* surface, const std::string& path);

// Makes a surface of the given size (ARGB32 unless told otherwise; RGB24
// writes a PNG without an alpha channel), runs draw on its context and
// writes it as PNG.
template <typename Draw>
bool DrawPng(const std::string& path, int width, int height, Draw draw, cairo_format_t format = CAIRO_FORMAT_ARGB32) {
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  const bool ok = WriteCairoPng(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}
