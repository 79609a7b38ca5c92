// TTextLayout::Draw: the laid-out lines as glyphs, strokes, caret and
// underline bars through the glyph rasteriser, scaled, rotated about the
// layout's pivot and faded.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/platform.h"
#include "engine/render/mini_vec_draw.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/vec_font.h"

namespace {

// Bold stroke width per pixel of scaled font size: size 40 at scale 1 gives 0.5.
constexpr float kBoldFactor = 0.0125f;
// Bars are outlines in the font format, whose values are 16-bit in 1/128
// units: a bar side longer than this many units is drawn at a coarser scale.
constexpr float kMaxBarUnits = 200.0f;

// The value is already in quarter pixels, so nothing is multiplied here; callers round or truncate
// it first.
int32_t ToQuarter(float value) { return ClampToInt32(value); }

// Calls visit(code point) for each shown character of the run's bytes.
template <class Visit>
void ForEachCharacter(const TString& text, const TTextRun& run, Visit visit) {
  const char* bytes = text.CStr();
  const int32_t length = text.Length();
  const int32_t last = std::min(run.last_byte, length - 1);
  for (int32_t i = std::max(run.first_byte, 0); i <= last; ++i) {
    // A backslash is skipped and the character after it shown as it stands. A backslash that ends
    // the run shows nothing.
    if (bytes[i] == '\\' && ++i > last) break;
    visit(DecodeUtf8At(bytes, length, &i));
  }
}

void PutValue(uint8_t*& out, float units) {
  const auto value = static_cast<int16_t>(std::clamp(std::lround(units * 128.0f), -32767L, 32767L));
  *out++ = static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF);
  *out++ = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
}

// A one-contour rectangle from (x0, y0) to (x1, y1), quarter pixels from
// the pen, rasterised like a glyph in the text colour, without strokes or
// slant. Bars are not cached: their outline lives on the stack.
void DrawBarGlyph(TQmMiniVecDraw& rasteriser, int32_t pen_x, int32_t pen_y, float x0, float y0, float x1,
                  float y1) {
  // A side of 500 gives 3: the corner is stored as 166.67 and the state's scale of 3 brings it
  // back, where 500 * 128 would not fit in 16 bits.
  const float units_x = std::max(1.0f, std::ceil(std::max(std::fabs(x0), std::fabs(x1)) / kMaxBarUnits));
  const float units_y = std::max(1.0f, std::ceil(std::max(std::fabs(y0), std::fabs(y1)) / kMaxBarUnits));
  // An infinite corner makes the scale infinite too, and dividing one by the other would give NaN.
  if (!std::isfinite(units_x) || !std::isfinite(units_y)) return;
  uint8_t outline[2 + 5 * 5];
  uint8_t* out = outline;
  *out++ = kOutlineFill0;
  *out++ = 1;
  const float corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int i = 0; i < 5; ++i) {
    *out++ = i == 0 ? kOutlineMove : kOutlineLine;
    PutValue(out, corners[i][0] / units_x);
    PutValue(out, corners[i][1] / units_y);
  }
  TGlyphState& state = rasteriser.State();
  state.x_scale = units_x;
  state.y_scale = units_y;
  state.stroke_width[0] = state.stroke_width[1] = 0.0f;
  state.italic = false;
  rasteriser.DrawGlyph(TGlyphOutline{outline, static_cast<int32_t>(out - outline)}, pen_x, pen_y, false);
}

}  // namespace

// Places each line's origin and leaves its glyphs to DrawLine. Without a target the position is
// relative to the viewport and takes the embedded window's factor.
void TTextLayout::Draw(TVec2 position, uint32_t max_height, float scale, int32_t line_spacing, float alpha,
                       const std::shared_ptr<TTexture>& target) {
  // 0 would divide in sprite render mode; pop-in tweens start at 0.
  if (!std::isfinite(scale) || !(scale > 0.0f)) return;
  TQmMiniVecDraw* rasteriser = TQmMiniVecDraw::Instance();
  if (!rasteriser || lines_.empty()) return;
  float stroke_factor = 1.0f;
  if (!target) {
    const TRect viewport = TRenderer::Instance()->GetViewport();
    position += TVec2(static_cast<float>(viewport.left), static_cast<float>(viewport.top));
    // Embedded, the window shows the game scaled: text is drawn at the
    // window's own resolution.
    TPlatform* platform = TPlatform::Instance();
    const float factor = platform && platform->IsEmbedded() ? platform->GetViewportScale() : 1.0f;
    if (factor != 1.0f && std::isfinite(factor) && factor > 0.0f) {
      // With factor 1.5, scale 1 becomes 1.5 and position (10, 21) becomes (15, 32). Outline
      // widths do not follow scale, so they need the factor on its own; bold strokes get it
      // through scale.
      scale *= factor;
      stroke_factor = factor;
      position = TVec2(std::round(position.x * factor), std::round(position.y * factor));
    }
  }
  rasteriser->State().cosine = cosine_;
  rasteriser->State().sine = sine_;
  const int first = FirstDrawnLine();
  const float fraction = first_line_ > 0.0f ? first_line_ - std::trunc(first_line_) : 0.0f;
  // The fractional part of first_line_ scrolls within a line: 2.25 with font size 20 at scale 1
  // moves the text up 5 pixels.
  position.y -= static_cast<float>(font_size_) * fraction * scale;
  // In sprite render mode top_ is divided by scale because y0 below multiplies it again.
  float top = sprite_render_mode_ ? static_cast<float>(top_) / scale + vertical_offset_
                                  : vertical_offset_ * scale + static_cast<float>(top_);
  for (size_t i = first; i < lines_.size(); ++i) {
    const TTextLine& line = lines_[i];
    const float test = sprite_render_mode_ ? (static_cast<float>(font_size_) + top) * scale
                                           : static_cast<float>(line.height) * scale + top;
    // The first line that fails the test ends the drawing; later lines are not tried.
    if (test > static_cast<float>(max_height) || test < 0.0f) break;
    float x0 = static_cast<float>(line.x) + line.x_offset * scale;
    float y0 = (top + static_cast<float>(line.baseline) / 4.0f) * scale;
    if (sine_ != 0.0f) {
      const float dx = x0 - static_cast<float>(pivot_x_);
      const float dy = y0 - static_cast<float>(pivot_y_);
      x0 = static_cast<float>(pivot_x_) + dx * cosine_ - dy * sine_;
      y0 = static_cast<float>(pivot_y_) + dx * sine_ + dy * cosine_;
    }
    rasteriser->BeginAt(position.x + x0, position.y + y0, target);
    DrawLine(line, scale, stroke_factor, alpha);
    // Added in 64 bits, so a large line height and spacing cannot overflow.
    top += static_cast<float>(int64_t{line.height} + line_spacing);
  }
  rasteriser->EndDraw();
}

void TTextLayout::DrawLine(const TTextLine& line, float scale, float stroke_factor, float alpha) {
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::Instance();
  TGlyphState& state = rasteriser.State();
  // The pen, in quarter pixels from the line's origin along the rotation.
  float pen = 0.0f;
  // The pen itself stays an unrounded length along the line, so rounding errors do not add up. Pen
  // 40 with cosine 0.6 and sine 0.8 is drawn at (24, 32).
  auto pen_x = [&] { return ToQuarter(std::round(pen * cosine_)); };
  auto pen_y = [&] { return ToQuarter(std::trunc(pen * sine_)); };
  bool previous_italic = false;
  for (const TTextRun& run : line.runs) {
    TVecFont* font = run.font;
    if (!font) continue;
    float strokes[2] = {0.0f, 0.0f};
    const TVec4& text_color =
        (!hover_link_.IsEmpty() && hover_link_ == run.link_id) ? run.link_color : run.color;
    if (run.outline_size != 0.0f) {
      strokes[0] = run.outline_size * stroke_factor;
      rasteriser.SetColorSlot(255, run.outline_color, alpha);
    }
    if (run.bold) {
      const bool outlined = run.outline_size != 0.0f;
      const float bold = static_cast<float>(run.font_size) * scale * kBoldFactor;
      // The outline grows by the bold stroke so that it still shows around it: size 40 at scale 1
      // with outline 2 gives widths 2.5 and 0.5. Without an outline the bold stroke takes slot 255
      // itself.
      strokes[outlined ? 1 : 0] = bold;
      if (outlined) strokes[0] += bold;
      rasteriser.SetColorSlot(outlined ? 254 : 255, text_color, alpha);
    }
    rasteriser.SetColorSlot(1, text_color, alpha);
    if (run.italic != previous_italic) {
      // The pen shifts by a third of the descent going into italics and of the ascent coming out.
      // A line that starts in italics shifts too, as previous_italic begins false.
      pen += run.scale / 3.0f * (run.italic ? font->GetDescent() : font->GetAscent()) * scale;
    }
    previous_italic = run.italic;
    const float glyph_scale = scale * run.scale;
    const float run_start = pen;
    ForEachCharacter(text_, run, [&](uint32_t code) {
      const int glyph = font->FindGlyph(code);
      if (glyph < 0) return;
      state.x_scale = glyph_scale;
      state.y_scale = glyph_scale * font->GetFitScale(glyph);
      state.stroke_width[0] = strokes[0];
      state.stroke_width[1] = strokes[1];
      state.italic = run.italic;
      rasteriser.DrawGlyph(font->GetGlyphOutline(glyph), pen_x(), pen_y());
      // The fit scale changes only the glyph's height, so it stays out of the advance.
      pen += font->GetAdvance(glyph) * glyph_scale;
    });
    if (run.cursor) {
      const float ascent = std::round(font->GetAscent()) * glyph_scale;
      const float descent = std::round(font->GetDescent()) * glyph_scale;
      DrawBarGlyph(rasteriser, pen_x(), pen_y(), 0.0f, -ascent, 3.0f, descent);
    }
    if (run.underline && pen > run_start) {
      const float start = pen;
      // pen_x and pen_y read the pen by reference, so it goes back to the run's start for the bar
      // and is restored after it.
      pen = run_start;
      DrawBarGlyph(rasteriser, pen_x(), pen_y(), 0.0f, 8.0f, start - run_start, 11.0f);
      pen = start;
    }
    // A tab is a position from the line's origin, not a distance: it replaces the pen instead of
    // adding to it.
    if (run.tab != 0) pen = static_cast<float>(run.tab) * scale;
  }
}

void LayoutTextInRect(TTextLayout* layout, const TRect& rect, float scale, int32_t line_spacing, float alpha,
                      const std::shared_ptr<TTexture>& target) {
  if (!layout) return;
  // A negative rectangle height becomes 0; cast directly to unsigned, it would turn into a huge
  // limit.
  layout->Draw(TVec2(static_cast<float>(rect.left), static_cast<float>(rect.top)),
               static_cast<uint32_t>(std::max(RectHeight(rect), 0)), scale, line_spacing, alpha, target);
}
