#include "engine/render/anim_anm_reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/foundation/file.h"

namespace {

// Far above any animation; a larger file is refused before it is read.
constexpr size_t kMaxAnmFileSize = 64u << 20;

// The smallest a frame record and an anchor can be: every field present,
// strings empty.
constexpr size_t kMinFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;
constexpr size_t kMinAnchorBytes = 2 * 4 + 4;

// Reads fields from the file's bytes; every read fails rather than run past
// the end.
class AnmCursor {
 public:
  explicit AnmCursor(const std::string& bytes)
      : at_(reinterpret_cast<const uint8_t*>(bytes.data())), left_(bytes.size()) {}

  size_t Left() const { return left_; }

  bool Int(int32_t* value) {
    uint32_t bits;
    if (!Word(&bits)) return false;
    *value = static_cast<int32_t>(bits);
    return true;
  }
  bool Float(float* value) {
    uint32_t bits;
    if (!Word(&bits)) return false;
    std::memcpy(value, &bits, sizeof bits);
    return true;
  }
  bool Tag(const char* tag) {
    if (left_ < 4 || std::memcmp(at_, tag, 4) != 0) return false;
    Skip(4);
    return true;
  }
  bool String(TString* text) {
    int32_t length;
    if (!Int(&length)) return false;
    if (length <= 0) {
      *text = TString();
      return true;
    }
    if (static_cast<size_t>(length) > left_) return false;
    *text = TString(reinterpret_cast<const char*>(at_), length);
    Skip(static_cast<size_t>(length));
    return true;
  }
  // A count of records of at least min_bytes each: 0 or less is none, and
  // more than the bytes left can hold fails.
  bool Count(size_t min_bytes, size_t* count) {
    int32_t value;
    if (!Int(&value)) return false;
    *count = value > 0 ? static_cast<size_t>(value) : 0;
    return *count <= left_ / min_bytes;
  }
  bool SkipBytes(size_t count) {
    if (count > left_) return false;
    Skip(count);
    return true;
  }

 private:
  bool Word(uint32_t* bits) {
    if (left_ < 4) return false;
    *bits = static_cast<uint32_t>(at_[0]) | static_cast<uint32_t>(at_[1]) << 8 | static_cast<uint32_t>(at_[2]) << 16 |
            static_cast<uint32_t>(at_[3]) << 24;
    Skip(4);
    return true;
  }
  void Skip(size_t count) {
    at_ += count;
    left_ -= count;
  }

  const uint8_t* at_;
  size_t left_;
};

bool ReadFrame(AnmCursor& in, int32_t version, TAnimFrame* frame) {
  if (!in.Int(&frame->regx) || !in.Int(&frame->regy) || !in.Int(&frame->x) || !in.Int(&frame->y) ||
      !in.Int(&frame->w) || !in.Int(&frame->h))
    return false;
  if (version > 1 && !in.Float(&frame->alpha)) return false;
  for (float& value : frame->transform)
    if (!in.Float(&value)) return false;
  size_t anchors = 0;
  if (!in.String(&frame->name) || !in.Count(kMinAnchorBytes, &anchors)) return false;
  frame->anchors.resize(anchors);
  for (TAnimAnchor& anchor : frame->anchors)
    if (!in.Int(&anchor.x) || !in.Int(&anchor.y) || !in.String(&anchor.name)) return false;
  return true;
}

}  // namespace

bool ReadAnimAnm(const TString& file, TAnimData* data) {
  std::string bytes;
  if (!ReadWholeFile(file, &bytes, kMaxAnmFileSize)) return false;
  AnmCursor in(bytes);

  int32_t reserved = 0, version = 0;
  if (!in.Tag("ANIM") || !in.Int(&reserved) || !in.Int(&version) || !in.String(&data->name) ||
      !in.String(&data->source))
    return false;

  if (!in.Tag("IMGN") || !in.Int(&data->image_regx) || !in.Int(&data->image_regy) || !in.Int(&data->image_width) ||
      !in.Int(&data->image_height))
    return false;
  if (version == 1 && !in.SkipBytes(4 * 4)) return false;
  if (!in.String(&data->image) || !in.String(&data->mask)) return false;

  size_t frame_count = 0;
  if (!in.Tag("FRMS") || !in.Count(kMinFrameBytes, &frame_count)) return false;
  data->frames.assign(frame_count, TAnimFrame());
  for (TAnimFrame& frame : data->frames) {
    if (!ReadFrame(in, version, &frame)) return false;
    data->NoteFrameSize(frame.w, frame.h);
  }

  // The script chunk is optional, but what follows the frames is either
  // nothing or that chunk whole.
  if (in.Left() > 0) return in.Tag("SCRP") && in.String(&data->script);
  data->script = MakeDefaultAnimScript(data->GetFrameCount());
  return true;
}
