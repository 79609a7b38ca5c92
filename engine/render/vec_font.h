#pragma once
// TVecFont: a vector font parsed from a VecFontFile image (".mvec", magic
// "MVC4"). Little-endian: the magic, a 16-bit glyph count N, six unread
// bytes, N 18-byte entries sorted by code point (code point, xmin, xmax,
// ymin, ymax, advance, outline offset), then outline streams anywhere in the
// file. Values are signed 16-bit in 1/128 font units, y growing downwards.
//
// Font files come from outside, so the image is checked once here: the
// header and the table must lie inside it with code points strictly rising,
// else the font has no glyphs; each outline is cut where an opcode outside 1
// to 8, an operand past the image or the image end would be read, so drawing
// needs no further checks. A font whose ascent plus descent is not above 0
// has no glyphs either (layout and fit scales divide by it).
#include <cstddef>
#include <cstdint>
#include <vector>

// Opcodes of the outline streams.
enum TOutlineOp : uint8_t {
  kOutlineLayer = 1,    // a new layer
  kOutlineFill0 = 2,    // fill style 0 (1 byte)
  kOutlineFill1 = 3,    // fill style 1 (1 byte)
  kOutlineMove = 4,     // x, y
  kOutlineLine = 5,     // x, y
  kOutlineCurve = 6,    // control x, y, end x, y (quadratic)
  kOutlineColor = 7,    // red, green, blue bytes
  kOutlineEnd = 8,
};

// Operand bytes of an opcode; -1 for a byte that is no opcode.
int OutlineOperandBytes(uint8_t op);

// An outline stream: every opcode in [data, data + size) is valid and whole;
// the stream ends at size (its end opcode is not counted). The data address
// identifies the outline in the glyph cache.
struct TGlyphOutline {
  const uint8_t* data = nullptr;
  int32_t size = 0;
};

class TVecFont {
 public:
  // Takes the image.
  explicit TVecFont(std::vector<uint8_t> image);
  TVecFont(const TVecFont&) = delete;
  TVecFont& operator=(const TVecFont&) = delete;

  int GetGlyphCount() const { return static_cast<int>(codes_.size()); }
  // The glyph index of the code point (binary search), or -1.
  int FindGlyph(uint32_t code_point) const;
  bool HasGlyph(uint32_t code_point) const { return FindGlyph(code_point) >= 0; }

  // An empty outline for an index out of range.
  TGlyphOutline GetGlyphOutline(int index) const;
  // Font units; 0 for an index out of range.
  float GetAdvance(int index) const { return Metric(index, 12); }
  float GetMinX(int index) const { return Metric(index, 4); }
  float GetMaxX(int index) const { return Metric(index, 6); }
  float GetMinY(int index) const { return Metric(index, 8); }
  float GetMaxY(int index) const { return Metric(index, 10); }
  // The factor that squeezes a tall glyph into the line box; 1 out of range.
  float GetFitScale(int index) const;

  // Font units: the height of "W" above the baseline (without a "W", the
  // greatest height of the codes 0 to 127), and the greatest depth below it
  // of the codes 0 to 127 except "_", at least 0.
  float GetAscent() const { return ascent_; }
  float GetDescent() const { return descent_; }
  // Ascent plus descent fill this fraction of a line box.
  static float GetBoxFraction() { return 0.8f; }
  // The space above the ascent (top) or below the descent in the line box.
  float GetPadding(bool top) const;

 private:
  // Reads the header and the table; false leaves the font without glyphs.
  bool ParseTable();
  // The checked length of every glyph's outline.
  void CheckOutlines();
  void ComputeMetrics();
  float Metric(int index, int offset) const;
  const uint8_t* Entry(int index) const { return image_.data() + 12 + 18 * static_cast<size_t>(index); }

  std::vector<uint8_t> image_;
  std::vector<uint32_t> codes_;
  std::vector<int32_t> outline_sizes_;
  std::vector<float> fit_scales_;
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
};
