// The pictures of the game screen's dialogs: the auction window's panels
// and highest-bid frames (grey for nobody, then the seats' colours), the
// panels of the question dialogs and notices, the achievement pop-up's
// medal frame, the shade behind modal dialogs and the unlocking medal
// animation, whose "DoAnim" (3 s, not looping) the pop-up waits for.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// A paper panel with an ink border and a soft shadow.
template <int W, int H>
bool WriteDialogPanel(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    RoundedRectPath(cr, 1 + palette::kShadowDx, 1 + palette::kShadowDy, W - 2 - palette::kShadowDx,
                    H - 2 - palette::kShadowDy, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
    RoundedRectPath(cr, 1, 1, W - 2 - palette::kShadowDx, H - 2 - palette::kShadowDy, 10);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

// The square frame round the leader's token: grey (-1) or the seat's colour.
template <int Seat>
bool WriteBidFrame(const std::string& path) {
  return DrawPng(path, 56, 56, [](cairo_t* cr) {
    RoundedRectPath(cr, 3, 3, 50, 50, 8);
    cairo_set_line_width(cr, 6);
    if (Seat < 0) {
      SetColor(cr, palette::kButtonDisabled);
    } else {
      SetColor(cr, palette::kPlayer[Seat]);
    }
    cairo_stroke_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

// A bidder's slot: a small panel the token and the bid sit on.
bool WriteBidSlot(const std::string& path) {
  return DrawPng(path, 96, 120, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 94, 118, 8);
    SetColor(cr, palette::kButtonUpBottom);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// The same slot greyed: no bidder, or a computer's seat.
bool WriteBidSlotDisabled(const std::string& path) {
  return DrawPng(path, 96, 120, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 94, 118, 8);
    SetColor(cr, palette::kButtonDisabled, 0.85);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

// A wide dialog button face, 140 by 36: 1 up, 2 down, 3 over.
template <int Look>
bool WriteWideDialogButton(const std::string& path) {
  return DrawPng(path, 140, 36, [](cairo_t* cr) {
    const double drop = Look == 2 ? 1 : 0;
    if (Look != 2) {
      RoundedRectPath(cr, 2, 3, 137, 32, 6);
      cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
      cairo_fill(cr);
    }
    RoundedRectPath(cr, 1, 1 + drop, 136, 31, 6);
    SetColor(cr, Look == 1 ? palette::kButtonUpTop : Look == 2 ? palette::kButtonDown : palette::kButtonOver);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// The jail pictures on a paper panel: bars across a window for "go to
// jail", the bars swung open beside it for "just visiting".
template <bool Locked>
bool WriteJailPicture(const std::string& path) {
  return DrawPng(path, 360, 240, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 354, 234, 10);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
    cairo_rectangle(cr, 110, 50, 140, 150);
    SetColor(cr, palette::kMutedInk);
    cairo_fill(cr);
    const double left = Locked ? 110 : 260;
    for (int i = 0; i < 6; ++i) {
      const double x = left + 12 + i * (Locked ? 23 : 14);
      cairo_move_to(cr, x, 50);
      cairo_line_to(cr, x, 200);
    }
    cairo_set_line_width(cr, 5);
    SetColor(cr, palette::kStreet);
    cairo_stroke(cr);
  });
}

// The jail notices' emblem: the cell in small, its bars shut for "go to
// jail", swung open beside it for "just visiting".
template <bool Locked>
bool WriteJailEmblem(const std::string& path) {
  return DrawPng(path, 72, 72, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 70, 70, 8);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
    cairo_rectangle(cr, 10, 12, 42, 48);
    SetColor(cr, palette::kMutedInk);
    cairo_fill(cr);
    const double left = Locked ? 10 : 54;
    for (int i = 0; i < 5; ++i) {
      const double x = left + 4 + i * (Locked ? 8.5 : 3.0);
      cairo_move_to(cr, x, 12);
      cairo_line_to(cr, x, 60);
    }
    cairo_set_line_width(cr, Locked ? 3 : 2);
    SetColor(cr, palette::kStreet);
    cairo_stroke(cr);
  });
}

// A round gold frame the medal turns in.
bool WriteMedalFrame(const std::string& path) {
  return DrawPng(path, 220, 220, [](cairo_t* cr) {
    cairo_arc(cr, 110, 110, 104, 0, 2 * kPi);
    cairo_set_line_width(cr, 8);
    SetColor(cr, palette::kGold);
    cairo_stroke_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// The shade behind modal dialogs is of one colour: the layouts stretch a
// small picture over the screen (kOneColourSide), which the display holds
// in a few texels instead of a screenful.
bool WriteShade(const std::string& path) {
  return DrawPng(path, kOneColourSide, kOneColourSide, [](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_paint(cr);
  });
}

// "characters/unlocking/unlocking": a gold medal that spins in over 12
// frames (narrowing and widening like a coin), shines over 8 and rests
// over 4; 125 ms a frame.
constexpr int kMedalFrames = 24;
constexpr int kMedalSide = 200;

void DrawMedal(cairo_t* cr, int frame) {
  const double c = kMedalSide / 2.0;
  const double spin = frame < 12 ? std::cos(frame * kPi / 4.0) : 1.0;
  const double grow = frame < 12 ? 0.4 + 0.05 * frame : 1.0;
  const double rx = std::max(0.08, std::fabs(spin)) * 70 * grow;
  const double ry = 70 * grow;
  cairo_save(cr);
  cairo_translate(cr, c, c);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  SetColor(cr, palette::kGold);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
  // The star on its face, when it faces the viewer.
  if (std::fabs(spin) > 0.5) {
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_scale(cr, rx / 70, ry / 70);
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 == 0 ? 40 : 17;
      const double a = -kPi / 2 + i * kPi / 5;
      if (i == 0) {
        cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
      } else {
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
      }
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill(cr);
  }
  // The shine: a sweep of light across the resting medal.
  if (frame >= 12 && frame < 20) {
    const double x = c - 70 + (frame - 12) * 20;
    cairo_move_to(cr, x - 8, c - 60);
    cairo_line_to(cr, x + 8, c - 60);
    cairo_line_to(cr, x - 2, c + 60);
    cairo_line_to(cr, x - 18, c + 60);
    cairo_close_path(cr);
    SetColor(cr, palette::kButtonUpTop, 0.6);
    cairo_fill(cr);
  }
}

AnimationAsset MedalAnimation() {
  AnimationAsset animation;
  animation.path = "characters/unlocking/unlocking";
  animation.frame_width = kMedalSide;
  animation.frame_height = kMedalSide;
  animation.frame_count = kMedalFrames;
  // The pop-up draws the sprite at its own (0, 0); the medal sits centred
  // in the pop-up's medal frame, 60 pixels in and 10 down.
  animation.regx = -60;
  animation.regy = -10;
  animation.script = PlayOnce("DoAnim", 125, 1, kMedalFrames);
  animation.draw = DrawMedal;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(MedalAnimation());

KESTRANE_GENERATED_ASSET("hud/ico_bidframe_00.png", WriteBidFrame<-1>);
KESTRANE_GENERATED_ASSET("hud/ico_bidframe_01.png", WriteBidFrame<0>);
KESTRANE_GENERATED_ASSET("hud/ico_bidframe_02.png", WriteBidFrame<1>);
KESTRANE_GENERATED_ASSET("hud/ico_bidframe_03.png", WriteBidFrame<2>);
KESTRANE_GENERATED_ASSET("hud/ico_bidframe_04.png", WriteBidFrame<3>);
KESTRANE_GENERATED_ASSET("hud/auction_panel.png", (WriteDialogPanel<538, 154>));
KESTRANE_GENERATED_ASSET("hud/auction_win_panel.png", (WriteDialogPanel<404, 124>));
KESTRANE_GENERATED_ASSET("hud/auction_slot.png", WriteBidSlot);
KESTRANE_GENERATED_ASSET("hud/auction_slot_disabled.png", WriteBidSlotDisabled);
KESTRANE_GENERATED_ASSET("ui/dialog/panel_s.png", (WriteDialogPanel<360, 200>));
KESTRANE_GENERATED_ASSET("ui/dialog/panel_m.png", (WriteDialogPanel<420, 300>));
KESTRANE_GENERATED_ASSET("ui/dialog/panel_mortgage.png", (WriteDialogPanel<260, 146>));
KESTRANE_GENERATED_ASSET("ui/dialog/notice.png", (WriteDialogPanel<360, 240>));
KESTRANE_GENERATED_ASSET("ui/dialog/medal_frame.png", WriteMedalFrame);
KESTRANE_GENERATED_ASSET("ui/common/shade.png", WriteShade);
KESTRANE_GENERATED_ASSET("ui/dialog/gotojail.png", WriteJailPicture<true>);
KESTRANE_GENERATED_ASSET("ui/dialog/justvisiting.png", WriteJailPicture<false>);
KESTRANE_GENERATED_ASSET("ui/dialog/notice_gotojail.png", WriteJailEmblem<true>);
KESTRANE_GENERATED_ASSET("ui/dialog/notice_justvisiting.png", WriteJailEmblem<false>);
KESTRANE_GENERATED_ASSET("ui/dialog/btn_wide_01.png", WriteWideDialogButton<1>);
KESTRANE_GENERATED_ASSET("ui/dialog/btn_wide_02.png", WriteWideDialogButton<2>);
KESTRANE_GENERATED_ASSET("ui/dialog/btn_wide_03.png", WriteWideDialogButton<3>);

}  // namespace
