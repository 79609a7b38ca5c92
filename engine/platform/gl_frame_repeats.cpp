/*
 * Decides whether a frame's draws need to run again. Matches compares a new frame with the one
 * kept in last_, Drawn records what drawing it left behind, and Holds answers from the picture
 * stamps Drawn has proven stable. HashData has to run on a draw before it is compared or kept,
 * since the kept frame loses its vertices and indices.
 */
#include "engine/platform/gl_frame_repeats.h"

#include <algorithm>
#include <functional>
#include <string_view>

void GlRecordedDraw::HashData() {
  data_hash = Checksum64(vertices.data(), vertices.size());
  // Seeded with the vertices' hash, so one value covers both arrays in this order.
  data_hash = Checksum64(indices.data(), indices.size() * sizeof(uint32_t), data_hash);
}

bool GlRecordedDraw::SameAs(const GlRecordedDraw& other) const {
  if (clear != other.clear) return false;
  if (clear) {
    return clear_flags == other.clear_flags && clear_color == other.clear_color && clear_z == other.clear_z &&
           clear_rects == other.clear_rects;
  }
  return texture_stamp == other.texture_stamp && mode == other.mode && fvf == other.fvf &&
         data_hash == other.data_hash && state == other.state;
}

bool GlFrameRepeats::Matches(const std::vector<GlRecordedDraw>& frame) const {
  if (!last_known_ || frame.size() != last_.size()) return false;
  for (size_t i = 0; i < frame.size(); ++i)
    if (!frame[i].SameAs(last_[i])) return false;
  return true;
}

bool GlFrameRepeats::Holds(uint64_t picture) const {
  return std::find(fixed_.begin(), fixed_.end(), picture) != fixed_.end();
}

void GlFrameRepeats::Drawn(std::vector<GlRecordedDraw> frame, bool matched, uint64_t before, uint64_t after,
                           std::optional<uint64_t> sum) {
  if (!matched) {
    // A new frame: what the last one left says nothing of it.
    last_ = std::move(frame);
    for (GlRecordedDraw& draw : last_) {
      draw.texture.reset();
      // Swapping with an empty vector frees the memory, which clear() would keep.
      std::vector<uint8_t>().swap(draw.vertices);
      std::vector<uint32_t>().swap(draw.indices);
    }
    last_known_ = true;
    sums_.clear();
    fixed_.clear();
  }
  if (!sum) return;
  for (const Sum& known : sums_) {
    if (known.picture == before && known.sum == *sum) {
      // The frame left the picture it found: it leaves it every time, on
      // this buffer and on any other that holds the same.
      fixed_.push_back(after);
      // With two buffers and equal sums, repeats drawn 5 to 7, 6 to 8, then 7 to 9: the third
      // finds 7 in sums_, so 9, 7 and 8 become fixed, and the other buffer, holding 8, is
      // recognised too.
      for (const Sum& other : sums_)
        if (other.sum == *sum) fixed_.push_back(other.picture);
      break;
    }
  }
  sums_.push_back(Sum{after, *sum});
  if (sums_.size() > 2) sums_.erase(sums_.begin());
  if (fixed_.size() > 4) fixed_.erase(fixed_.begin(), fixed_.end() - 4);
}

uint64_t Checksum64(const void* bytes, size_t size, uint64_t sum) {
  const uint64_t part = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
  return sum * 0x100000001B3ull ^ part;
}
