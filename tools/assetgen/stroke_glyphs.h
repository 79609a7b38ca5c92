#pragma once
// A few letters and digits drawn as strokes, for labels inside pictures
// (note values, a parking sign). Drawn by path alone, so the pictures do not
// depend on the fonts installed where the generator runs.
#include <cairo.h>

#include <string>

// The characters StrokeLabel knows; others are left out as spaces.
inline constexpr const char* kStrokeGlyphs = "0125GKMOP";

// Width of the label in pixels at that cap height.
double StrokeLabelWidth(const std::string& text, double height);
// Strokes the label with its cap height, centred on (cx, cy), in the
// current source colour.
void StrokeLabel(cairo_t* cr, const std::string& text, double cx, double cy, double height, double line_width);
