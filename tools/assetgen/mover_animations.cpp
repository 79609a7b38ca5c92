// The players' tokens on the board, "characters/movers/mover_<token>" and
// "..._large": pewter board pieces on a round foot, drawn facing left. A
// token walking up the left side of the board (North) turns its back to
// the viewer and one walking down (West) its front; East and South are
// those two mirrored by the frames' transform, so the strip holds only the
// left-facing frames. The board draws the normal frames 2.5 times larger
// and the large ones as they are; both register at the middle of the foot.
#include <cairo.h>

#include <string>
#include <vector>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/token_figures.h"

namespace {

// The drawing's own frame: the large size.
constexpr int kLargeWidth = 64, kLargeHeight = 72;
constexpr int kNormalWidth = 28, kNormalHeight = 32;

// Frames of one facing, in this order.
enum Pose { kIdle = 0, kMove = 2, kHappy = 6, kSad = 10, kFramesPerFacing = 13 };
constexpr const char* kTokenNames[kTokenKinds] = {"dog", "van", "truck", "paint", "keys", "helm"};

// How a pose moves the token: lift above the foot, squash, lean (radians,
// negative leans forward to the left).
struct PoseStep {
  double lift, sx, sy, lean;
};
PoseStep StepOf(int pose_frame) {
  static constexpr PoseStep kSteps[kFramesPerFacing] = {
      {0, 1, 1, 0},          {0, 1.02, 0.97, 0},    // idle: breathing
      {0, 1.05, 0.94, -0.05}, {5, 0.98, 1.03, -0.08}, {8, 1, 1, -0.06}, {4, 1, 1, -0.03},  // move: a hop
      {2, 1.04, 0.95, 0},    {10, 0.97, 1.04, 0},   {12, 1, 1, 0.06}, {4, 1.02, 0.98, 0},  // happy: a jump
      {0, 1, 0.97, -0.05},   {0, 1.01, 0.94, -0.1}, {0, 1.02, 0.92, -0.14},                // sad: sagging
  };
  return kSteps[pose_frame];
}

void DrawMoverFrame(cairo_t* cr, int token, int frame, double scale) {
  const bool front = frame >= kFramesPerFacing;
  const int pose_frame = frame % kFramesPerFacing;
  const PoseStep step = StepOf(pose_frame);
  cairo_scale(cr, scale, scale);
  // Shadow on the board, smaller as the token rises.
  const double shadow = 22 - step.lift * 0.6;
  EllipsePath(cr, kFootX + 1.5, kFootY, shadow, shadow * 0.32);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, kFootX, kFootY - step.lift);
  cairo_rotate(cr, step.lean);
  cairo_scale(cr, step.sx, step.sy);
  cairo_translate(cr, -kFootX, -kFootY);
  DrawTokenFoot(cr);
  DrawTokenFigure(cr, token, front);
  cairo_restore(cr);
  // Happy sparkles and a sad drop beside the token.
  if (pose_frame >= kHappy && pose_frame < kSad) {
    const int k = pose_frame - kHappy;
    SetColor(cr, palette::kGold);
    for (int i = 0; i < 3; ++i) {
      const double x = 8 + i * 22 + (k % 2) * 3, y = 14 - (i % 2) * 6 + k;
      cairo_move_to(cr, x, y - 4);
      cairo_line_to(cr, x + 1.2, y - 1.2);
      cairo_line_to(cr, x + 4, y);
      cairo_line_to(cr, x + 1.2, y + 1.2);
      cairo_line_to(cr, x, y + 4);
      cairo_line_to(cr, x - 1.2, y + 1.2);
      cairo_line_to(cr, x - 4, y);
      cairo_line_to(cr, x - 1.2, y - 1.2);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
  } else if (pose_frame >= kSad) {
    const double y = 14 + (pose_frame - kSad) * 5;
    cairo_move_to(cr, 10, y - 5);
    cairo_curve_to(cr, 13, y, 13, y + 3, 10, y + 3);
    cairo_curve_to(cr, 7, y + 3, 7, y, 10, y - 5);
    SetColor(cr, palette::kWater);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1);
  }
}

// The 20 functions: per direction the mood loops (idle, move) or plays once
// and falls back to idle (happy, sad), and the bare direction holds still.
std::string MoverScript() {
  struct Direction {
    const char* name;
    int first;  // 1-based number of the direction's first frame
  };
  const int mirrored = 2 * kFramesPerFacing + 1;
  const Direction directions[] = {{"North", 1},
                                  {"East", mirrored},
                                  {"South", mirrored + kFramesPerFacing},
                                  {"West", 1 + kFramesPerFacing}};
  std::string script;
  for (const Direction& d : directions) {
    const std::string name = d.name;
    const std::string idle = "  delay(420);\n  while true do\n    frames" +
                             FrameList(d.first + kIdle, d.first + kIdle + 1) + ";\n  end\n";
    script += "function Idle" + name + "()\n" + idle + "end\n";
    script += "function Move" + name + "()\n  delay(90);\n  while true do\n    frames" +
              FrameList(d.first + kMove, d.first + kMove + 3) + ";\n  end\nend\n";
    const std::string happy = FrameList(d.first + kHappy, d.first + kHappy + 3);
    script += "function Happy" + name + "()\n  delay(100);\n  frames" + happy + ";\n  frames" + happy + ";\n" + idle +
              "end\n";
    script += "function Sad" + name + "()\n  delay(220);\n  frames" + FrameList(d.first + kSad, d.first + kSad + 2) +
              ";\n  pause(600);\n" + idle + "end\n";
    script += "function " + name + "()\n  frames{" + std::to_string(d.first) + "};\nend\n";
  }
  return script;
}

AnimationAsset MoverAnimation(int token, bool large) {
  AnimationAsset animation;
  animation.path = std::string("characters/movers/mover_") + kTokenNames[token] + (large ? "_large" : "");
  const double scale = large ? 1.0 : double(kNormalWidth) / kLargeWidth;
  animation.frame_width = large ? kLargeWidth : kNormalWidth;
  animation.frame_height = large ? kLargeHeight : kNormalHeight;
  animation.frame_count = 2 * kFramesPerFacing;
  animation.regx = static_cast<int>(kFootX * scale);
  animation.regy = static_cast<int>(kFootY * scale);
  for (int i = 0; i < 2 * kFramesPerFacing; ++i) animation.mirrored.push_back(i);
  animation.script = MoverScript();
  animation.draw = [token, scale](cairo_t* cr, int frame) { DrawMoverFrame(cr, token, frame, scale); };
  return animation;
}

struct MoverRegistration {
  MoverRegistration() {
    for (int token = 0; token < kTokenKinds; ++token) {
      RegisterAnimation(MoverAnimation(token, false));
      RegisterAnimation(MoverAnimation(token, true));
    }
  }
};
const MoverRegistration kMoverRegistration;

}  // namespace
