// The normal build panel's pictures: its paper panel, the face of its level
// buttons with the six level icons (residential and industrial blocks of one
// to three units), and the round 32 by 32 buttons that stand beside a piece
// on the board (turn left, turn right, destroy, merge) in their three looks.
// Captions are text windows of the layout.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kPanelW = 200;
constexpr int kPanelH = 470;
constexpr int kIconSide = 32;
constexpr int kLevelButtonSide = 48;

// The panel: paper with an ink border and a soft shadow.
bool WriteBuildPanel(const std::string& path) {
  return DrawPng(path, kPanelW, kPanelH, [](cairo_t* cr) { DrawPaperPanel(cr, kPanelW, kPanelH, 10); });
}

// A level button's face: 1 up, 2 down, 3 over.
template <int Look>
bool WriteLevelButton(const std::string& path) {
  return DrawPng(path, kLevelButtonSide, kLevelButtonSide, [](cairo_t* cr) {
    const double drop = Look == 2 ? 1.0 : 0.0;
    if (Look != 2) {
      RoundedRectPath(cr, 2.5, 3.5, kLevelButtonSide - 5, kLevelButtonSide - 5, 7);
      cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
      cairo_fill(cr);
    }
    RoundedRectPath(cr, 1.5, 1.5 + drop, kLevelButtonSide - 5, kLevelButtonSide - 5, 7);
    if (Look == 1) {
      FillButtonUpFace(cr, 0, kLevelButtonSide);
    } else {
      SetColor(cr, Look == 3 ? palette::kButtonOver : palette::kButtonDown);
      cairo_fill_preserve(cr);
    }
    StrokeInInk(cr, 1.5);
  });
}

// One block of a level icon: an isometric box, walls lit on the left and
// shaded on the right, its roof on top, standing on (x, bottom).
void DrawBlock(cairo_t* cr, double x, double bottom, double height, const palette::Rgb& wall,
               const palette::Rgb& roof) {
  const double half = 7, rise = 3.5;
  PolygonPath(cr, {{x - half, bottom - rise}, {x, bottom}, {x, bottom - height}, {x - half, bottom - rise - height}});
  FillShadedFace(cr, wall, palette::kLitFace);
  PolygonPath(cr, {{x, bottom}, {x + half, bottom - rise}, {x + half, bottom - rise - height}, {x, bottom - height}});
  FillShadedFace(cr, wall, palette::kShadeFace);
  PolygonPath(cr, {{x - half, bottom - rise - height},
                   {x, bottom - height},
                   {x + half, bottom - rise - height},
                   {x, bottom - 2 * rise - height}});
  FillShadedFace(cr, roof, palette::kRoof);
}

// A level icon: Units blocks side by side, residential (brick) or
// industrial (steel); the three-unit piece is a tower.
template <bool Industrial, int Units>
bool WriteLevelIcon(const std::string& path) {
  return DrawPng(path, kIconSide, kIconSide, [](cairo_t* cr) {
    const palette::Rgb& wall = Industrial ? palette::kIndustrialBase : palette::kResidentialBase;
    const palette::Rgb& roof = Industrial ? palette::kIndustrialRoof : palette::kResidentialRoof;
    if (Units == 3) {
      DrawBlock(cr, 16, 29, 20, wall, roof);
    } else if (Units == 2) {
      DrawBlock(cr, 10, 27, 10, wall, roof);
      DrawBlock(cr, 22, 30, 10, wall, roof);
    } else {
      DrawBlock(cr, 16, 29, 10, wall, roof);
    }
  });
}

enum PieceMark { kTurnLeft, kTurnRight, kDestroy, kMerge };

// A round button beside a piece: 1 up, 2 down, 3 over, with its mark.
template <int Mark, int Look>
bool WritePieceButton(const std::string& path) {
  return DrawPng(path, kIconSide, kIconSide, [](cairo_t* cr) {
    const RoundLook look = Look == 1 ? RoundLook::kUp : Look == 2 ? RoundLook::kDown : RoundLook::kOver;
    const double cy = DrawRoundFace(cr, kIconSide, 2.0, look, 1.5);
    const double c = kIconSide / 2.0;
    SetColor(cr, palette::kInk);
    cairo_set_line_width(cr, 2.2);
    switch (Mark) {
      case kTurnLeft:
      case kTurnRight: {
        // Three quarters of a circle with an arrow head at its open end.
        const double r = 7;
        const bool right = Mark == kTurnRight;
        if (right) {
          cairo_arc(cr, c, cy, r, -kPi / 2, kPi);
        } else {
          cairo_arc_negative(cr, c, cy, r, -kPi / 2, 0);
        }
        cairo_stroke(cr);
        const double tip_x = c + (right ? -r : r);
        PolygonPath(cr, {{tip_x - 4, cy - 1}, {tip_x + 4, cy - 1}, {tip_x, cy + 4}});
        cairo_fill(cr);
        break;
      }
      case kDestroy: {
        const double arm = 6;
        cairo_move_to(cr, c - arm, cy - arm);
        cairo_line_to(cr, c + arm, cy + arm);
        cairo_move_to(cr, c + arm, cy - arm);
        cairo_line_to(cr, c - arm, cy + arm);
        SetColor(cr, palette::kNegativeMoney);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
        break;
      }
      default: {
        // Two arrows meeting in the middle.
        PolygonPath(cr, {{c - 9, cy - 4}, {c - 3, cy}, {c - 9, cy + 4}});
        cairo_fill(cr);
        PolygonPath(cr, {{c + 9, cy - 4}, {c + 3, cy}, {c + 9, cy + 4}});
        cairo_fill(cr);
        SetColor(cr, palette::kAccentTeal);
        cairo_arc(cr, c, cy, 2.5, 0, 2 * kPi);
        cairo_fill(cr);
        break;
      }
    }
  });
}

}  // namespace

KESTRANE_GENERATED_ASSET("ui/build/panel_normal.png", WriteBuildPanel);
KESTRANE_GENERATED_ASSET("ui/build/btn_level_01.png", WriteLevelButton<1>);
KESTRANE_GENERATED_ASSET("ui/build/btn_level_02.png", WriteLevelButton<2>);
KESTRANE_GENERATED_ASSET("ui/build/btn_level_03.png", WriteLevelButton<3>);
KESTRANE_GENERATED_ASSET("ui/icons/residential_1.png", (WriteLevelIcon<false, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/residential_2.png", (WriteLevelIcon<false, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/residential_3.png", (WriteLevelIcon<false, 3>));
KESTRANE_GENERATED_ASSET("ui/icons/industry_1.png", (WriteLevelIcon<true, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/industry_2.png", (WriteLevelIcon<true, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/industry_3.png", (WriteLevelIcon<true, 3>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_left_01.png", (WritePieceButton<kTurnLeft, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_left_02.png", (WritePieceButton<kTurnLeft, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_left_03.png", (WritePieceButton<kTurnLeft, 3>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_right_01.png", (WritePieceButton<kTurnRight, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_right_02.png", (WritePieceButton<kTurnRight, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/rotate_right_03.png", (WritePieceButton<kTurnRight, 3>));
KESTRANE_GENERATED_ASSET("ui/icons/destroy_01.png", (WritePieceButton<kDestroy, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/destroy_02.png", (WritePieceButton<kDestroy, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/destroy_03.png", (WritePieceButton<kDestroy, 3>));
KESTRANE_GENERATED_ASSET("ui/icons/merge_01.png", (WritePieceButton<kMerge, 1>));
KESTRANE_GENERATED_ASSET("ui/icons/merge_02.png", (WritePieceButton<kMerge, 2>));
KESTRANE_GENERATED_ASSET("ui/icons/merge_03.png", (WritePieceButton<kMerge, 3>));
