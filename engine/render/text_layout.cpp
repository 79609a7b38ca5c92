/*
 * Holds the text, style and box of a text block and answers questions about its laid-out lines. A
 * setter stores its new value and runs Layout, which rebuilds the lines from nothing; most return
 * early when the value is unchanged. The scroll position selects a first drawn line, and the
 * bounds and link lookups start from that line. Link lookup in turn feeds the hover link.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/config.h"
#include "engine/render/font_cache.h"

namespace {

bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

bool SameColor(const TVec4& a, const TVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

int32_t TruncateToInt(float value) { return ClampToInt32(value); }

}  // namespace

TTextLayout::TTextLayout() : sprite_render_mode_(GetConfig("textspriterender").ToInt() > 0) {}

std::unique_ptr<TTextLayout> TTextLayout::Create(const TString& text, int32_t width, int32_t height, int32_t flags,
                                                 const TString& font_name, int32_t font_size, const TVec4& color) {
  // Writes the fields directly, because each setter would run a layout of its own; one Layout at
  // the end serves them all.
  auto layout = std::make_unique<TTextLayout>();
  layout->flags_ = flags;
  layout->font_name_ = font_name.IsEmpty() ? TString(kDefaultFontName) : font_name;
  layout->font_size_ = font_size;
  layout->color_ = color;
  layout->width_ = width;
  layout->height_ = height;
  layout->text_ = text;
  layout->Layout();
  return layout;
}

void TTextLayout::SetText(const TString& text) {
  if (text == text_) return;
  text_ = text;
  Layout();
}

void TTextLayout::SetFont(const TString& name) {
  const TString font = name.IsEmpty() ? TString(kDefaultFontName) : name;
  if (font == font_name_) return;
  font_name_ = font;
  Layout();
}

void TTextLayout::SetFontSize(int32_t pixels) {
  if (pixels == font_size_) return;
  font_size_ = pixels;
  Layout();
}

void TTextLayout::SetColor(const TVec4& color) {
  if (SameColor(color, color_)) return;
  color_ = color;
  // With tags, a link may have taken the base colour as its own and a font tag may have replaced
  // it, so only a new layout gets every run right.
  if (tags_read_) {
    Layout();
    return;
  }
  // The colour places nothing: untagged runs only take it.
  markup_.fonts[0].color = color;
  for (TTextLine& line : lines_)
    for (TTextRun& run : line.runs) run.color = color;
}

void TTextLayout::SetFlags(int32_t flags) {
  if (flags == flags_) return;
  flags_ = flags;
  Layout();
}

void TTextLayout::SetSize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Layout();
}

void TTextLayout::SetRotation(float degrees, int32_t pivot_x, int32_t pivot_y) {
  const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  cosine_ = static_cast<float>(std::cos(radians));
  sine_ = static_cast<float>(std::sin(radians));
  // Rounding leaves a sine near -2.4e-16 at 360 degrees; snapping turns that into exactly no
  // rotation.
  if (NearlyEqual(cosine_, 1.0f)) cosine_ = 1.0f;
  if (NearlyEqual(sine_, 0.0f)) sine_ = 0.0f;
  // Not a number (an infinite angle) is no rotation.
  if (!std::isfinite(cosine_) || !std::isfinite(sine_)) {
    cosine_ = 1.0f;
    sine_ = 0.0f;
  }
  pivot_x_ = pivot_x;
  pivot_y_ = pivot_y;
  Layout();
}

int TTextLayout::FirstDrawnLine() const {
  if (!(first_line_ > 0.0f)) return 0;
  return first_line_ >= static_cast<float>(lines_.size()) ? GetLineCount() : static_cast<int>(first_line_);
}

int TTextLayout::GetMaxFirstLine(float scale, int32_t line_spacing) const {
  float sum = 0.0f;
  // Adds heights from the last line upwards until they exceed the box. With three lines of 20, no
  // spacing, scale 1 and a height of 50, the sums are 20, 40 and 60, so the answer is 1. A last
  // line too tall by itself gives the line count.
  for (int i = GetLineCount() - 1; i >= 0; --i) {
    sum += scale * static_cast<float>(int64_t{line_spacing} + lines_[i].height);
    if (sum > static_cast<float>(height_)) return i + 1;
  }
  return 0;
}

TRect TTextLayout::GetBounds(float scale) const {
  TRect bounds;
  bool any = false;
  for (size_t i = FirstDrawnLine(); i < lines_.size(); ++i) {
    const TTextLine& line = lines_[i];
    if (line.runs.empty()) continue;
    const int32_t left = TruncateToInt(line.x + scale * (line.x_offset + line.runs.front().start_x));
    const int32_t right = TruncateToInt(line.x + scale * (line.x_offset + line.runs.back().end_x));
    bounds.left = any ? std::min(bounds.left, left) : left;
    bounds.right = any ? std::max(bounds.right, right) : right;
    any = true;
  }
  if (!any) bounds.left = 0;
  // Only the offset is scaled, since top_ is a place in the box. The height is that of the whole
  // text, scrolled or not.
  bounds.top = SaturatingAdd(top_, TruncateToInt(scale * vertical_offset_));
  bounds.bottom = SaturatingAdd(bounds.top, TruncateToInt(scale * static_cast<float>(int64_t{bottom_} - top_)));
  return bounds;
}

TString TTextLayout::LinkAt(TPoint point, int32_t line_spacing) const {
  float y = static_cast<float>(top_) + vertical_offset_;
  for (size_t i = FirstDrawnLine(); i < lines_.size(); ++i) {
    const TTextLine& line = lines_[i];
    const float py = static_cast<float>(point.y);
    // The spacing above a line belongs to it, so the bands meet without gaps: with height 20 and
    // spacing 4, the first covers -4 to 20 and the second 20 to 44, relative to the text's top.
    if (py >= y - static_cast<float>(line_spacing) && py < y + static_cast<float>(line.height)) {
      const float px = static_cast<float>(point.x);
      for (const TTextRun& run : line.runs) {
        const float x = static_cast<float>(line.x) + line.x_offset;
        const float left = x + static_cast<float>(run.start_x);
        const float right = x + static_cast<float>(run.end_x);
        if (left <= px && px < right) return run.link_id;
      }
      return TString();
    }
    y += static_cast<float>(int64_t{line.height} + line_spacing);
  }
  return TString();
}

bool TTextLayout::SetHoverPoint(const TPoint* point, int32_t line_spacing) {
  // No point gives an empty link, which clears the hover. Moving between runs with the same id
  // reports no change.
  const TString link = point ? LinkAt(*point, line_spacing) : TString();
  if (link == hover_link_) return false;
  hover_link_ = link;
  return true;
}
