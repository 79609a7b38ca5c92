// The dice: "game_animated/characters/dice/dice.anm" (chunked form), which
// the dice view plays on two sprites drawn at the screen's origin, and
// "…/dice_fixed", the six faces at the player panels' size. "Do1" to "Do6"
// throw a die from the lower right toward the middle of the screen: the
// path is in the frames' transforms (turn and place), the die tumbling
// through cube views and landing on the face the function names well
// before the view hides it (2.5 s after the second die starts). "DoIdle"
// shows the die resting on face 1 where a throw ends.
#include <cairo.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kFaces = 6;
constexpr int kTumbleViews = 6;
constexpr int kDieFrame = 40;
constexpr int kFixedFrame = 24;
constexpr int kPathFrames = 30;
constexpr int kThrowDelayMs = 40;
// Where the die flies from and lands, in screen pixels.
constexpr double kStartX = 700, kStartY = 490, kEndX = 372, kEndY = 278;

// Pip places on a face of side 1 about its centre, by face value.
const std::vector<std::array<double, 2>>& Pips(int face) {
  static const std::array<std::vector<std::array<double, 2>>, kFaces> kPips = {{
      {{0, 0}},
      {{-0.25, -0.25}, {0.25, 0.25}},
      {{-0.25, -0.25}, {0, 0}, {0.25, 0.25}},
      {{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}},
      {{-0.25, -0.25}, {0.25, -0.25}, {0, 0}, {-0.25, 0.25}, {0.25, 0.25}},
      {{-0.25, -0.27}, {0.25, -0.27}, {-0.25, 0}, {0.25, 0}, {-0.25, 0.27}, {0.25, 0.27}},
  }};
  return kPips[static_cast<size_t>(face - 1)];
}

// A face seen square on: side s about (cx, cy), with its shadow.
void FlatFace(cairo_t* cr, double cx, double cy, double side, int face, bool shadow) {
  if (shadow) {
    RoundedRectPath(cr, cx - side / 2 + 2, cy - side / 2 + 3, side, side, side * 0.2);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
  }
  RoundedRectPath(cr, cx - side / 2, cy - side / 2, side, side, side * 0.2);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, side > 30 ? 1.5 : 1);
  SetColor(cr, face == 1 ? palette::kPlayer[0] : palette::kInk);
  const double r = side * (face == 1 ? 0.11 : 0.08);
  for (const auto& p : Pips(face)) {
    cairo_arc(cr, cx + p[0] * side, cy + p[1] * side, r, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// One face of the cube in a tumbling view: the unit square mapped onto
// the parallelogram at origin o with edges u and v.
void SlantedFace(cairo_t* cr, const double o[2], const double u[2], const double v[2], int face, double shade) {
  cairo_save(cr);
  cairo_matrix_t m;
  cairo_matrix_init(&m, u[0], u[1], v[0], v[1], o[0], o[1]);
  cairo_transform(cr, &m);
  RoundedRectPath(cr, 0, 0, 1, 1, 0.12);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, palette::kPanelPaper.R() * shade, palette::kPanelPaper.G() * shade,
                       palette::kPanelPaper.B() * shade);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.2);
  SetColor(cr, face == 1 ? palette::kPlayer[0] : palette::kInk);
  for (const auto& p : Pips(face)) {
    const double s = 0.5 + p[0], t = 0.5 + p[1];
    cairo_arc(cr, o[0] + s * u[0] + t * v[0], o[1] + s * u[1] + t * v[1], 1.7, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// The cube seen from above a corner: a top face and two sides, turned by
// view so that each view shows other faces.
void TumbleView(cairo_t* cr, int view) {
  static constexpr int kFacesShown[kTumbleViews][3] = {{1, 2, 3}, {5, 3, 1}, {4, 6, 2}, {2, 4, 6}, {6, 5, 4}, {3, 1, 5}};
  const double c = kDieFrame / 2.0, a = 0.35 + 0.18 * (view % 3);
  const double e = 19;
  // Edges of the top face and the height of the sides.
  const double u[2] = {e * std::cos(a), e * std::sin(a) * 0.6};
  const double v[2] = {-e * std::sin(a), e * std::cos(a) * 0.6};
  const double down[2] = {0, e * 0.9};
  const double top[2] = {c - (u[0] + v[0]) / 2, c - (u[1] + v[1]) / 2 - down[1] / 2};
  cairo_arc(cr, c + 3, c + 12, 12, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha * 0.6);
  cairo_fill(cr);
  const double near_left[2] = {top[0] + v[0], top[1] + v[1]};
  const double near_right[2] = {top[0] + u[0] + v[0], top[1] + u[1] + v[1]};
  const double minus_v[2] = {-v[0], -v[1]};
  SlantedFace(cr, near_left, u, down, kFacesShown[view][1], palette::kLitFace * 0.95);
  SlantedFace(cr, near_right, minus_v, down, kFacesShown[view][2], palette::kShadeFace + 0.1);
  SlantedFace(cr, top, u, v, kFacesShown[view][0], 1.0);
}

void DrawDieFrame(cairo_t* cr, int frame) {
  if (frame < kFaces) {
    FlatFace(cr, kDieFrame / 2.0, kDieFrame / 2.0, 30, frame + 1, true);
  } else {
    TumbleView(cr, frame - kFaces);
  }
}

// Frame k of a throw: its place on the path, its turn, and the drawn
// frame it shows. The die slows as it goes, hops twice and settles.
TransformedFrame ThrowFrame(int face, int k) {
  const double t = static_cast<double>(k) / (kPathFrames - 1);
  const double along = 1 - (1 - t) * (1 - t) * (1 - t);
  const double hop = std::fabs(std::sin(t * 2.5 * kPi)) * 40 * (1 - t) * (1 - t);
  const double x = kStartX + (kEndX - kStartX) * along;
  const double y = kStartY + (kEndY - kStartY) * along - hop;
  const double turn = (1 - along) * (3 + face) * 1.7;
  const bool landed = k >= kPathFrames - 8;
  TransformedFrame frame;
  frame.drawn = landed ? face - 1 : kFaces + (k + face) % kTumbleViews;
  const float c = static_cast<float>(std::cos(turn)), s = static_cast<float>(std::sin(turn));
  frame.xform = {c, s, -s, c, static_cast<float>(std::lround(x)), static_cast<float>(std::lround(y))};
  return frame;
}

AnimationAsset DiceAnimation() {
  AnimationAsset animation;
  animation.path = "game_animated/characters/dice/dice";
  animation.frame_width = kDieFrame;
  animation.frame_height = kDieFrame;
  animation.frame_count = kFaces + kTumbleViews;
  animation.regx = kDieFrame / 2;
  animation.regy = kDieFrame / 2;
  animation.draw = DrawDieFrame;
  int next = animation.frame_count + 1;
  for (int face = 1; face <= kFaces; ++face) {
    const int first = next;
    for (int k = 0; k < kPathFrames; ++k) animation.transformed.push_back(ThrowFrame(face, k));
    next += kPathFrames;
    animation.script += PlayOnce("Do" + std::to_string(face), kThrowDelayMs, first, next - 1);
  }
  animation.transformed.push_back({0, {1, 0, 0, 1, static_cast<float>(kEndX), static_cast<float>(kEndY)}});
  animation.script += "function DoIdle()\n  frames{" + std::to_string(next) + "};\nend\n";
  return animation;
}

AnimationAsset FixedDiceAnimation() {
  AnimationAsset animation;
  animation.path = "game_animated/characters/dice/dice_fixed";
  animation.frame_width = kFixedFrame;
  animation.frame_height = kFixedFrame;
  animation.frame_count = kFaces;
  animation.regx = kFixedFrame / 2;
  animation.regy = kFixedFrame / 2;
  animation.draw = [](cairo_t* cr, int frame) { FlatFace(cr, kFixedFrame / 2.0, kFixedFrame / 2.0, 21, frame + 1, false); };
  return animation;
}

KESTRANE_GENERATED_ANM_ANIMATION(DiceAnimation());
KESTRANE_GENERATED_ANIMATION(FixedDiceAnimation());

}  // namespace
