#pragma once
// TTextLayout: a block of marked-up UTF-8 text (markup.h) laid out into
// lines of styled runs in vector fonts, and drawn through the glyph
// rasteriser (text_layout_draw.cpp). Text windows, text sprites and the
// renderer's overlay each hold one.
//
// Units: horizontal lengths during layout are quarter pixels (layout
// units); line heights and positions are whole pixels; font metrics are
// font units. Every setter lays out again when its value changed, so the
// lines are always current; drawing only walks them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/markup.h"

class TTexture;
class TVecFont;

// Alignment flags.
enum TTextAlign : int32_t {
  kTextCenter = 1,
  kTextRight = 2,
  kTextCenterVertical = 4,
  kTextBottom = 8,
};

// One stretch of text in one style.
struct TTextRun {
  TVecFont* font = nullptr;            // the font it is drawn in
  float scale = 0.0f;                  // layout units per font unit
  int32_t font_size = 0;               // pixels; 0 for an empty run
  int32_t baseline = 0;                // layout units below the line's top; 0 for an empty run
  TVecFont* requested_font = nullptr;  // set while drawn in the fallback font
  TVec4 color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool cursor = false;  // a caret is drawn at its end
  int32_t first_byte = -2;  // both inclusive; first > last for no bytes
  int32_t last_byte = -2;
  int32_t start_x = 0;  // pixels (layout units / 4, truncated)
  int32_t end_x = 0;
  TString link_id;
  TVec4 link_color;
  float outline_size = 0.0f;
  TVec4 outline_color;
  int32_t tab = 0;  // layout units; set when a tab tag ended the run
  int font_depth = 0;
};

struct TTextLine {
  int32_t height = 0;    // pixels
  int32_t baseline = 0;  // layout units
  int32_t x = 0;         // pixels
  float x_offset = 0.0f;
  std::vector<TTextRun> runs;
};

class TTextLayout {
 public:
  TTextLayout();
  static std::unique_ptr<TTextLayout> Create(const TString& text, int32_t width, int32_t height, int32_t flags,
                                             const TString& font_name, int32_t font_size, const TVec4& color);

  // Each lays out again only when the value changed.
  void SetText(const TString& text);
  // Empty means "__DEFAULT".
  void SetFont(const TString& name);
  void SetFontSize(int32_t pixels);
  void SetColor(const TVec4& color);
  void SetFlags(int32_t flags);
  void SetSize(int32_t width, int32_t height);
  // Always lays out. Cosine and sine within 0.0001 of 1 and 0 become them.
  void SetRotation(float degrees, int32_t pivot_x, int32_t pivot_y);

  const TString& GetText() const { return text_; }
  const TString& GetFont() const { return font_name_; }
  int32_t GetFontSize() const { return font_size_; }
  const TVec4& GetColor() const { return color_; }
  int32_t GetFlags() const { return flags_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  const std::vector<TTextLine>& GetLines() const { return lines_; }
  // Layout's vertical placement: top and bottom (pixels), vertical offset.
  int32_t GetTop() const { return top_; }
  int32_t GetBottom() const { return bottom_; }
  float GetVerticalOffset() const { return vertical_offset_; }

  // The scroll position in lines; its whole part is the first line drawn.
  float GetFirstLine() const { return first_line_; }
  void SetFirstLine(float first_line) { first_line_ = first_line; }
  bool IsSpriteRenderMode() const { return sprite_render_mode_; }
  void SetSpriteRenderMode(bool on) { sprite_render_mode_ = on; }

  // The first line from which the rest fits the height, at the scale and
  // line spacing; 0 when all lines fit.
  int GetMaxFirstLine(float scale, int32_t line_spacing) const;
  // The rectangle the laid-out text covers, from the first drawn line on.
  TRect GetBounds(float scale) const;
  // The link id under the point, or empty.
  TString LinkAt(TPoint point, int32_t line_spacing) const;
  // The link under the point (none: null) becomes the hover link; true when
  // it changed.
  bool SetHoverPoint(const TPoint* point, int32_t line_spacing);
  const TString& GetHoverLink() const { return hover_link_; }

  // Draws from the first drawn line on at the position (pixels), lines
  // ending below max_height (0xFFFFFFFF: no limit) left out; into the
  // target's pixels, or on the screen without one. A scale that is not a
  // finite number above 0 draws nothing.
  void Draw(TVec2 position, uint32_t max_height, float scale, int32_t line_spacing, float alpha,
            const std::shared_ptr<TTexture>& target);

 private:
  void Layout();
  int FirstDrawnLine() const;
  // The line's runs from the rasteriser's origin (BeginAt).
  void DrawLine(const TTextLine& line, float scale, float stroke_factor, float alpha);

  TString text_;
  TMarkupState markup_;
  int32_t top_ = 0;
  int32_t bottom_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  float cosine_ = 1.0f;
  float sine_ = 0.0f;
  int32_t pivot_x_ = 0;
  int32_t pivot_y_ = 0;
  std::vector<TTextLine> lines_;
  TString font_name_ = "__DEFAULT";
  int32_t font_size_ = 0;
  TVec4 color_;
  float first_line_ = 0.0f;
  float vertical_offset_ = 0.0f;
  TString hover_link_;
  int32_t flags_ = 0;
  bool sprite_render_mode_ = false;
  // The last layout read a tag: without one, every run has the base colour
  // and a new colour recolours the runs in place of laying out again.
  bool tags_read_ = false;

  friend class TLayoutBuilder;
};

// Draws the layout at the rectangle's top-left corner with its height as the
// maximum height; the text windows draw through it.
void LayoutTextInRect(TTextLayout* layout, const TRect& rect, float scale, int32_t line_spacing, float alpha,
                      const std::shared_ptr<TTexture>& target);
