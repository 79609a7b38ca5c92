// The mortgage banner that rolls down over a mortgaged district's space, and
// the deal arrow that marks a district offered in a deal.
//
// "characters/mortgage/mortgage": a striped red banner with a padlock
// hanging from a rod on a post, 60 by 80, registered at the post's foot.
// Frames 1..8 have the rod along the ring's x axis (the spaces 11..19 and
// 31..39), rolled up to fully down; frames 9..16 mirror them for the rod
// along y. "Play1Roll"/"Play2Roll" lower it, "Play1Unroll"/"Play2Unroll"
// raise it (8 frames, 40 ms each); each "...End" shows its last pose at once.
//
// "game_static/ui/deal/ico_arrow": a white down arrow with an ink outline,
// 12 by 16, tinted by the deal side's colour.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kBannerFrames = 8;
constexpr int kFrameWidth = 60, kFrameHeight = 80;
constexpr int kRegX = 30, kRegY = 78;
constexpr int kDelayMs = 40;
constexpr palette::Rgb kBannerRed{0xC6, 0x28, 0x28};
constexpr palette::Rgb kBannerStripe{0xF4, 0xF1, 0xE8};

// The rod runs up to the right, as the ring's x axis does on screen.
constexpr double kRodLeftX = 8, kRodLeftY = 22, kRodRightX = 52, kRodRightY = 6;
constexpr double kBannerDrop = 44;

double RodY(double x) { return kRodLeftY + (kRodRightY - kRodLeftY) * (x - kRodLeftX) / (kRodRightX - kRodLeftX); }

void DrawBanner(cairo_t* cr, int frame) {
  const double drop = kBannerDrop * frame / (kBannerFrames - 1);
  // The post from the foot to the rod's middle.
  const double mid_x = (kRodLeftX + kRodRightX) / 2;
  cairo_rectangle(cr, kRegX - 1.5, RodY(mid_x), 3, kRegY - RodY(mid_x));
  SetColor(cr, palette::kMutedInk);
  cairo_fill(cr);
  if (drop > 0.5) {
    // Stripes across the hanging cloth, each a slanted band.
    constexpr int kStripes = 6;
    for (int i = 0; i < kStripes; ++i) {
      const double x0 = kRodLeftX + 2 + (kRodRightX - kRodLeftX - 4) * i / kStripes;
      const double x1 = kRodLeftX + 2 + (kRodRightX - kRodLeftX - 4) * (i + 1) / kStripes;
      PolygonPath(cr, {{x0, RodY(x0)}, {x1, RodY(x1)}, {x1, RodY(x1) + drop}, {x0, RodY(x0) + drop}});
      SetColor(cr, i % 2 == 0 ? kBannerRed : kBannerStripe);
      cairo_fill(cr);
    }
    const double left = kRodLeftX + 2, right = kRodRightX - 2;
    PolygonPath(cr, {{left, RodY(left)}, {right, RodY(right)}, {right, RodY(right) + drop}, {left, RodY(left) + drop}});
    StrokeInInk(cr, 1);
    // The padlock shows once the cloth is half down.
    if (frame * 2 >= kBannerFrames) {
      const double cy = RodY(mid_x) + drop * 0.55;
      cairo_arc(cr, mid_x, cy - 3, 3.5, kPi, 2 * kPi);
      SetColor(cr, palette::kInk);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_rectangle(cr, mid_x - 5, cy - 3, 10, 8);
      SetColor(cr, palette::kGold);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1);
    }
  }
  // The rod, with the rolled cloth around it.
  cairo_move_to(cr, kRodLeftX, kRodLeftY);
  cairo_line_to(cr, kRodRightX, kRodRightY);
  cairo_set_line_width(cr, drop > 0.5 ? 3 : 6);
  SetColor(cr, drop > 0.5 ? palette::kInk : kBannerRed);
  cairo_stroke(cr);
}

std::string EndPose(const std::string& function, int frame) {
  return "function " + function + "()\n  frames" + FrameList(frame, frame) + ";\nend\n";
}

AnimationAsset MortgageBanner() {
  AnimationAsset animation;
  animation.path = "characters/mortgage/mortgage";
  animation.frame_width = kFrameWidth;
  animation.frame_height = kFrameHeight;
  animation.frame_count = kBannerFrames;
  animation.regx = kRegX;
  animation.regy = kRegY;
  for (int i = 0; i < kBannerFrames; ++i) animation.mirrored.push_back(i);
  const int up1 = 1, down1 = kBannerFrames, up2 = kBannerFrames + 1, down2 = 2 * kBannerFrames;
  animation.script = PlayOnce("Play1Roll", kDelayMs, up1, down1) + PlayOnce("Play1Unroll", kDelayMs, down1, up1) +
                     PlayOnce("Play2Roll", kDelayMs, up2, down2) + PlayOnce("Play2Unroll", kDelayMs, down2, up2) +
                     EndPose("Play1RollEnd", down1) + EndPose("Play1UnrollEnd", up1) + EndPose("Play2RollEnd", down2) +
                     EndPose("Play2UnrollEnd", up2);
  animation.draw = DrawBanner;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(MortgageBanner());

bool WriteDealArrow(const std::string& path) {
  return DrawPng(path, 12, 16, [](cairo_t* cr) {
    PolygonPath(cr, {{3.5, 1}, {8.5, 1}, {8.5, 8}, {11, 8}, {6, 15}, {1, 8}, {3.5, 8}});
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1);
  });
}

KESTRANE_GENERATED_ASSET("game_static/ui/deal/ico_arrow.png", WriteDealArrow);

}  // namespace
