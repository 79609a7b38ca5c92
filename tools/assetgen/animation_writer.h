#pragma once
// Writing frame animations as the engine reads them: an XML frame table
// ("<sequence>", "<img>", "<framelist>", "<script>") over a PNG strip in the
// same folder. Both files come from one description, so the table and the
// picture cannot disagree: the frames are equal boxes laid out in rows of
// the strip, as many to a row as fit in 1024 pixels, and the drawing
// function draws each frame inside its own box. Boxes are kept apart by a
// transparent gutter, so that a frame drawn between whole pixels does not
// filter in the edge of its neighbour.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/asset_registry.h"

// A named point of a frame, relative to its registration point.
struct AnimationAnchor {
  std::string name;
  int x = 0;
  int y = 0;
};

struct AnimationAsset {
  // The animation's name without extension ("characters/bills/bill"): the
  // files are "<path>.xml" and "<path>.png".
  std::string path;
  int frame_width = 0;
  int frame_height = 0;
  int frame_count = 0;
  // Every frame's registration point, in frame pixels: the point drawn at
  // the sprite's position.
  int regx = 0;
  int regy = 0;
  // The animation's script (its functions, such as "DoAnim"); empty for the
  // engine's default script (every frame once, 60 ms each).
  std::string script;
  // Draws frame i (from 0) with the frame's top-left corner at the origin,
  // clipped to the frame.
  std::function<void(cairo_t* cr, int frame)> draw;
  // Frames listed after the drawn ones: entry k makes frame frame_count + k
  // show drawn frame mirrored[k] turned left for right about the
  // registration point (the frame's "xform"), so a figure facing right
  // costs no strip space. They follow every drawn frame, because a frame
  // without "xform" takes the one before it.
  std::vector<int> mirrored;
  // Anchors of the first frame (the engine looks them up by frame and name).
  std::vector<AnimationAnchor> first_frame_anchors;
};

// Where the frames lie in the strip: frame i's box has its top-left corner
// at (i % columns, i / columns) times the frame size plus the gutter.
struct StripLayout {
  int columns = 0;
  int rows = 0;
  int width = 0;
  int height = 0;
};
inline constexpr int kMaxStripSide = 1024;
inline constexpr int kStripGutter = 2;
StripLayout LayOutStrip(const AnimationAsset& animation);

// The XML form; the strip is named by its file name alone.
std::string AnimationXml(const AnimationAsset& animation);
// False (with a message) when the strip would exceed 1024 pixels a side or
// cannot be written.
bool WriteAnimationStrip(const AnimationAsset& animation, const std::string& png_path);

// Registers "<path>.xml" and "<path>.png" as generated assets.
void RegisterAnimation(AnimationAsset animation);

// Script helpers: "{1,2,3}" counting from first to last (1-based, either
// direction), and a function that plays those frames once with a delay.
std::string FrameList(int first, int last);
std::string PlayOnce(const std::string& function, int delay_ms, int first, int last);

// Registers at static-initialisation time:
//   KESTRANE_GENERATED_ANIMATION(BillAnimation());
struct AnimationRegistration {
  explicit AnimationRegistration(AnimationAsset animation) { RegisterAnimation(std::move(animation)); }
};
#define KESTRANE_GENERATED_ANIMATION(animation) \
  static const AnimationRegistration KESTRANE_GENERATED_ASSET_CONCAT(animation_registration_, __COUNTER__){animation}
