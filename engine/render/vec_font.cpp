/*
 * Parses a font image once and then answers glyph queries straight from its bytes. The constructor
 * reads the table, then measures the outlines, then derives line metrics and fit scales, each step
 * relying on the one before. A failed step empties codes_, and because the accessors check indexes
 * against its size, such a font answers with defaults instead of reading the image.
 */
#include "engine/render/vec_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/byte_order.h"

namespace {

constexpr size_t kFontHeaderBytes = 12;
constexpr size_t kEntryBytes = 18;
constexpr float kUnitsPerValue = 1.0f / 128.0f;
constexpr float kTopPadding = 0.15f;
constexpr float kBottomPadding = 0.05f;

int16_t ReadValue(const uint8_t* bytes) { return static_cast<int16_t>(ReadLe16(bytes)); }

}  // namespace

int OutlineOperandBytes(uint8_t op) {
  switch (op) {
    case kOutlineLayer:
    case kOutlineEnd:
      return 0;
    case kOutlineFill0:
    case kOutlineFill1:
      return 1;
    case kOutlineColor:
      return 3;
    case kOutlineMove:
    case kOutlineLine:
      return 4;
    case kOutlineCurve:
      return 8;
    default:
      return -1;
  }
}

TVecFont::TVecFont(std::vector<uint8_t> image) : image_(std::move(image)) {
  if (!ParseTable()) {
    codes_.clear();
    return;
  }
  CheckOutlines();
  ComputeMetrics();
}

bool TVecFont::ParseTable() {
  // The size test comes first because the magic and the count are read without further checks.
  if (image_.size() < kFontHeaderBytes || std::memcmp(image_.data(), "MVC4", 4) != 0) return false;
  const size_t count = ReadLe16(image_.data() + 4);
  if (kFontHeaderBytes + kEntryBytes * count > image_.size()) return false;
  codes_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    codes_[i] = ReadLe32(Entry(static_cast<int>(i)));
    // FindGlyph's binary search needs this strict order. Codes stored before a failure are cleared
    // by the constructor.
    if (i > 0 && codes_[i] <= codes_[i - 1]) return false;
  }
  return true;
}

// Streams may share bytes (two glyphs at one offset, or one starting inside
// another), so each opcode position is checked once and remembered: the
// work stays linear in the image whatever the table says.
void TVecFont::CheckOutlines() {
  const int64_t size = static_cast<int64_t>(image_.size());
  std::vector<int32_t> stream_end(image_.size(), -1);  // where a stream from here ends
  std::vector<int64_t> path;
  outline_sizes_.assign(codes_.size(), 0);
  for (size_t i = 0; i < codes_.size(); ++i) {
    // In 64 bits an offset above 2^31 stays positive and is caught by the size test, leaving the
    // outline empty.
    const int64_t start = ReadLe32(Entry(static_cast<int>(i)) + 14);
    if (start >= size) continue;
    int64_t pos = start;
    int64_t end = 0;
    path.clear();
    for (;;) {
      if (pos >= size) {
        end = size;
        break;
      }
      if (stream_end[pos] >= 0) {
        end = stream_end[pos];
        break;
      }
      const int operands = OutlineOperandBytes(image_[pos]);
      if (operands < 0 || image_[pos] == kOutlineEnd || pos + 1 + operands > size) {
        end = pos;
        break;
      }
      path.push_back(pos);
      pos += 1 + operands;
    }
    // Positions walked together share one end. With a move at 100, a line at 105 and the end
    // opcode at 110, both record 110, so a glyph starting at 105 gets size 5 without another walk.
    for (int64_t visited : path) stream_end[visited] = static_cast<int32_t>(end);
    outline_sizes_[i] = static_cast<int32_t>(end - start);
  }
}

void TVecFont::ComputeMetrics() {
  const int w = FindGlyph('W');
  float ascent = 0.0f;
  float descent = 0.0f;
  bool any_ascent = false;
  // The codes are sorted, so the loop can stop at the first one from 128 up.
  for (int i = 0; i < GetGlyphCount() && codes_[i] < 128; ++i) {
    // The first glyph sets the ascent even when its value is negative.
    if (!any_ascent || -GetMinY(i) > ascent) ascent = -GetMinY(i);
    any_ascent = true;
    if (codes_[i] != '_') descent = std::max(descent, GetMaxY(i));
  }
  ascent_ = w >= 0 ? -GetMinY(w) : ascent;
  descent_ = descent;
  // Must come before the room and scale divisions below, which need a positive sum.
  if (!(ascent_ + descent_ > 0.0f)) {
    codes_.clear();
    return;
  }
  // GetPadding reads ascent_ and descent_, so both are set by now. Ascent 0.6 and descent 0.2 make
  // a box of 1.0 with 0.75 of room above the baseline and 0.25 below; a glyph rising 1.0 gets
  // scale 0.75.
  const float top_room = ascent_ + GetPadding(true);
  const float bottom_room = descent_ + GetPadding(false);
  fit_scales_.resize(codes_.size());
  for (int i = 0; i < GetGlyphCount(); ++i) {
    // A "W" lying below the baseline can make the top room zero or negative; the bottom room stays
    // positive.
    const float top = top_room > 0.0f ? -GetMinY(i) / top_room : 0.0f;
    const float bottom = GetMaxY(i) / bottom_room;
    const float larger = std::max(top, bottom);
    fit_scales_[i] = larger > 1.0f ? 1.0f / larger : 1.0f;
  }
}

int TVecFont::FindGlyph(uint32_t code_point) const {
  auto it = std::lower_bound(codes_.begin(), codes_.end(), code_point);
  if (it == codes_.end() || *it != code_point) return -1;
  return static_cast<int>(it - codes_.begin());
}

TGlyphOutline TVecFont::GetGlyphOutline(int index) const {
  if (index < 0 || index >= GetGlyphCount() || outline_sizes_[index] == 0) return TGlyphOutline{};
  // Points into image_, so the outline is valid only while the font lives.
  return TGlyphOutline{image_.data() + ReadLe32(Entry(index) + 14), outline_sizes_[index]};
}

float TVecFont::Metric(int index, int offset) const {
  if (index < 0 || index >= GetGlyphCount()) return 0.0f;
  return ReadValue(Entry(index) + offset) * kUnitsPerValue;
}

float TVecFont::GetFitScale(int index) const {
  if (index < 0 || index >= GetGlyphCount()) return 1.0f;
  return fit_scales_[index];
}

float TVecFont::GetPadding(bool top) const {
  return (top ? kTopPadding : kBottomPadding) * (ascent_ + descent_) / GetBoxFraction();
}
