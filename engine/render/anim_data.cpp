/*
 * Answers queries about a frame table and loads one from a file. LoadAnimData picks the file and
 * passes it to the XML or ANM reader, which fills the frames, reports their sizes through
 * NoteFrameSize and asks MakeDefaultAnimScript for a script when the file has none. The queries
 * look frames up through Frame or CurrentFrame and turn a null into zeros or false.
 */
#include "engine/render/anim_data.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "engine/foundation/file.h"
#include "engine/render/anim_anm_reader.h"
#include "engine/render/anim_xml_reader.h"

int32_t TAnimData::GetCurrentWidth() const {
  const TAnimFrame* frame = CurrentFrame();
  return frame ? frame->w : 0;
}

int32_t TAnimData::GetCurrentHeight() const {
  const TAnimFrame* frame = CurrentFrame();
  return frame ? frame->h : 0;
}

void TAnimData::GetFrameRegPoint(int index, int32_t* regx, int32_t* regy) const {
  const TAnimFrame* frame = Frame(index);
  *regx = frame ? frame->regx : 0;
  *regy = frame ? frame->regy : 0;
}

TAnimRect TAnimData::GetFrameBounds(int index) const {
  const TAnimFrame* frame = Frame(index);
  if (!frame) return {};
  // Widened to 64 bits before the arithmetic: negating a regx of -2147483648 would overflow 32
  // bits, and here it clamps to 2147483647. With w 40 and regx 10 the frame spans -10 to 30.
  return {ClampAnimValue(-int64_t{frame->regx}), ClampAnimValue(-int64_t{frame->regy}),
          ClampAnimValue(int64_t{frame->w} - frame->regx), ClampAnimValue(int64_t{frame->h} - frame->regy)};
}

TAnimRect TAnimData::GetFrameSourceRect(int index) const {
  const TAnimFrame* frame = Frame(index);
  if (!frame) return {};
  return frame->SourceRect();
}

TAnimRect TAnimData::GetBounds() const {
  if (frames.empty()) return {};
  // Starts from a real frame, not a zero rectangle, which would pull the origin into the union
  // even when no frame covers it.
  TAnimRect bounds = GetFrameBounds(0);
  for (int i = 1; i < GetFrameCount(); ++i) {
    const TAnimRect frame = GetFrameBounds(i);
    bounds.left = std::min(bounds.left, frame.left);
    bounds.top = std::min(bounds.top, frame.top);
    bounds.right = std::max(bounds.right, frame.right);
    bounds.bottom = std::max(bounds.bottom, frame.bottom);
  }
  return bounds;
}

// x and y are written only on a match; on false the caller's values stay as they were.
bool TAnimData::GetFrameAnchor(int index, const TString& anchor, int32_t* x, int32_t* y) const {
  const TAnimFrame* frame = Frame(index);
  if (!frame) return false;
  for (const TAnimAnchor& candidate : frame->anchors) {
    if (candidate.name == anchor) {
      *x = candidate.x;
      *y = candidate.y;
      return true;
    }
  }
  return false;
}

void TAnimData::NoteFrameSize(int32_t w, int32_t h) {
  // Width and height grow separately, so the pair may fit no single frame: 10x50 and 40x20 give
  // 40x50.
  max_frame_width = std::max(max_frame_width, w);
  max_frame_height = std::max(max_frame_height, h);
}

TString MakeDefaultAnimScript(int frame_count) {
  // One pass into one growing buffer: a strip of a million frames gives a
  // text of several megabytes.
  std::string script = "function DoAnim()\n    delay(60);\n";
  if (frame_count > 0) {
    script += "    frames{1";
    // The comma stays in slot 0 and the digits go after it, so each append adds both. Three frames
    // give "frames{1,2,3};".
    char number[16] = {','};
    for (int i = 2; i <= frame_count; ++i) {
      const char* end = std::to_chars(number + 1, number + sizeof number, i).ptr;
      script.append(number, static_cast<size_t>(end - number));
    }
    script += "};\n";
  }
  script += "end\n";
  return TString(script.data(), static_cast<int>(script.size()));
}

bool LoadAnimData(const TString& name, const TString& image, const TString& mask, TAnimData* data) {
  // Set before the read, because the XML reader names it in its trace lines.
  data->file_name = name;
  TString file;
  for (const TString& candidate : {name, name + ".xml", name + ".anm"}) {
    if (FileExists(candidate)) {
      file = candidate;
      break;
    }
  }
  if (file.IsEmpty()) return false;

  bool read = false;
  if (file.Find(".xml", kStringNoCase) >= 0) {
    read = ReadAnimXml(file, data);
  } else if (file.Find(".anm", kStringNoCase) >= 0) {
    read = ReadAnimAnm(file, data);
  }
  if (!read) return false;

  const int slash = std::max(file.FindChar('/', kStringBackward), file.FindChar('\\', kStringBackward));
  data->folder = file.Substr(0, slash + 1);
  // Applied after the read, since the readers write image and mask themselves.
  if (!image.IsEmpty()) data->image = image;
  if (!mask.IsEmpty()) data->mask = mask;
  return true;
}
