#pragma once
// TAnimData: the frame table of a frame animation, as read from an animation
// XML file or a chunked ".anm" file: the image strip (and mask) it cuts
// frames from, each frame's rectangle, registration point, anchors, optional
// transform and alpha, the current frame and the script that plays them.
//
// The queries take frame indices from scripts and files: an index outside
// the table answers zeros or false, and sums of file values are clamped to
// 32 bits instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/foundation/tstring.h"

struct TAnimAnchor {
  TString name;
  int32_t x = 0;
  int32_t y = 0;
};

// The first transform value that means "no transform".
inline constexpr float kNoAnimTransform = -10000000.0f;

// A sum of file values, clamped to 32 bits.
inline int32_t ClampAnimValue(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Left, top, right, bottom in frame pixels; right and bottom exclusive.
struct TAnimRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TAnimRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// What a draw reads comes first, together: a board draws many frames of
// one table every frame.
struct TAnimFrame {
  int32_t x = 0, y = 0, w = 0, h = 0;  // the rectangle in the strip
  int32_t regx = 0, regy = 0;          // placed at the draw origin
  float alpha = 1.0f;
  // The affine matrix with rows (a, b, 0), (c, d, 0), (e, f, 1).
  float transform[6] = {kNoAnimTransform, 0, 0, 0, 0, 0};
  TString name;
  std::vector<TAnimAnchor> anchors;

  bool HasTransform() const { return transform[0] != kNoAnimTransform; }
  // (x, y, x + w, y + h), the sums clamped to 32 bits.
  TAnimRect SourceRect() const { return {x, y, ClampAnimValue(int64_t{x} + w), ClampAnimValue(int64_t{y} + h)}; }
};

struct TAnimData {
  TString name;       // the sequence name from the file
  TString source;     // the sequence source from the file, kept unused
  TString file_name;  // the name the animation was asked for under
  TString image;      // the image strip's file, relative to folder
  TString mask;       // may be empty
  TString folder;     // the animation file's folder, ending in its separator
  TString script;
  int32_t max_frame_width = 0;
  int32_t max_frame_height = 0;
  int32_t current_frame = 0;                                                  // -1: none
  int32_t image_regx = 0, image_regy = 0, image_width = 0, image_height = 0;  // stored, unused
  std::vector<TAnimFrame> frames;

  int GetFrameCount() const { return static_cast<int>(frames.size()); }
  // The frame at the index, or null outside the table.
  const TAnimFrame* Frame(int index) const {
    if (index < 0 || index >= GetFrameCount()) return nullptr;
    return &frames[static_cast<size_t>(index)];
  }
  const TAnimFrame* CurrentFrame() const { return Frame(current_frame); }
  // Sets the current frame when -1 <= index < the frame count.
  void SelectFrame(int index) {
    if (index >= -1 && index < GetFrameCount()) current_frame = index;
  }
  // The current frame's size; 0 with no frame selected.
  int32_t GetCurrentWidth() const;
  int32_t GetCurrentHeight() const;

  // (0, 0) outside the table.
  void GetFrameRegPoint(int index, int32_t* regx, int32_t* regy) const;
  // (-regx, -regy, w - regx, h - regy); all zero outside the table.
  TAnimRect GetFrameBounds(int index) const;
  // (x, y, x + w, y + h); all zero outside the table.
  TAnimRect GetFrameSourceRect(int index) const;
  // The union of every frame's bounds; all zero without frames.
  TAnimRect GetBounds() const;
  // The first anchor of that name in the frame; false outside the table or
  // without one.
  bool GetFrameAnchor(int index, const TString& anchor, int32_t* x, int32_t* y) const;
  bool GetAnchor(const TString& anchor, int32_t* x, int32_t* y) const {
    return GetFrameAnchor(current_frame, anchor, x, y);
  }

  // Widens the largest frame size to take a frame in.
  void NoteFrameSize(int32_t w, int32_t h);
};

// The script of an animation file that gives none: 60 ms between frames,
// frames 1 to frame_count in order.
TString MakeDefaultAnimScript(int frame_count);

// Finds the animation file (the name itself, else name + ".xml", else
// name + ".anm"), reads it by its kind (".xml" or ".anm" anywhere in the
// file name, in any case) into data, and on success sets the folder and
// applies the image and mask overrides that are not empty. data->file_name
// becomes name.
bool LoadAnimData(const TString& name, const TString& image, const TString& mask, TAnimData* data);
