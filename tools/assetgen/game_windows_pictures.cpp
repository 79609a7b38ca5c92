// The pictures of the game screen's in-game windows: the player panels'
// plates, frames, glows, dice faces, district and card icons and token
// icons; the action bar's strip and buttons; the code-built pop-ups' frame,
// buttons and cards; the trade-unit wheel. Plain shapes in the palette's
// colours; the windows' captions are text windows of the layout.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/token_figures.h"

namespace {

// The size is a template argument, so the lambda needs no capture and each size becomes a function
// of the path alone, the form in which the registrations below pass their writers.
template <int W, int H>
bool WritePanel(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) { DrawPaperPanel(cr, W, H, 8); });
}

// A plate in the seat's colour.
template <int Seat, int W, int H>
bool WriteNamePlate(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    // The radius is half the plate's inner height, which turns the ends into half circles: for H =
    // 22 the plate is 20 high and the radius is 22 / 2.0 - 1 = 10. Dividing by 2.0 keeps the half
    // when H is odd.
    RoundedRectPath(cr, 1, 1, W - 2, H - 2, H / 2.0 - 1);
    SetColor(cr, palette::kPlayer[Seat]);
    // The preserving fill keeps the path for the ink outline that follows; a plain cairo_fill
    // would clear it and leave nothing to stroke.
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// A ring in the seat's colour round the token icon.
template <int Seat>
bool WriteIconFrame(const std::string& path) {
  return DrawPng(path, 48, 48, [](cairo_t* cr) {
    // The band is centred on radius 21 and 5 wide, so it covers 18.5 to 23.5 and just fits the
    // half width of 24. A larger radius or line would be cut off at the picture's edges.
    cairo_arc(cr, 24, 24, 21, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    SetColor(cr, palette::kPlayer[Seat]);
    cairo_stroke_preserve(cr);
    // The ink goes along the same circle, so it is a thin line in the middle of the coloured band
    // and not a border at its edges.
    StrokeInInk(cr, 1.0);
  });
}

// The selection glow (in the seat's colour) or the hover frame (white,
// Seat -1): a thick rounded outline the size of the panel.
template <int Seat>
bool WritePanelGlow(const std::string& path) {
  return DrawPng(path, 200, 104, [](cairo_t* cr) {
    // Three outlines, each 2 wide, are nested without gaps: they start at 1, 3 and 5 and are 198,
    // 194 and 190 wide, so together they cover the outer 6 units. The inset step must stay equal
    // to the line width, or the rings would overlap or come apart.
    for (int ring = 0; ring < 3; ++ring) {
      RoundedRectPath(cr, 1 + ring * 2, 1 + ring * 2, 198 - ring * 4, 102 - ring * 4, 8);
      cairo_set_line_width(cr, 2);
      // Seat -1 has to be caught here, because the other branch uses Seat as an index into
      // kPlayer. The white frame fades inwards with alphas 0.8, 0.55 and 0.3.
      if (Seat < 0) {
        SetColor(cr, palette::kButtonUpTop, 0.8 - ring * 0.25);
      } else {
        // The seat's glow starts stronger and fades inwards in larger steps, with alphas 0.9, 0.6
        // and 0.3. A fourth ring would come out at zero and be invisible.
        SetColor(cr, palette::kPlayer[Seat], 0.9 - ring * 0.3);
      }
      cairo_stroke(cr);
    }
  });
}

// A die face showing the value's pips.
void DrawDieFace(cairo_t* cr, int value, double side) {
  // Corner and pips are fractions of the side, so a face keeps its proportions at another size;
  // the one-unit inset and the ink width stay fixed. At side 24 the corner radius is 4.
  RoundedRectPath(cr, 1, 1, side - 2, side - 2, side / 6);
  SetColor(cr, palette::kButtonUpTop);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.5);
  // Pip places on a 3 by 3 grid, by value.
  static constexpr int kPips[7][9] = {{},
                                      {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                      {1, 0, 0, 0, 0, 0, 0, 0, 1},
                                      {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                      {1, 0, 1, 0, 0, 0, 1, 0, 1},
                                      {1, 0, 1, 0, 1, 0, 1, 0, 1},
                                      {1, 0, 1, 1, 0, 1, 1, 0, 1}};
  SetColor(cr, palette::kInk);
  // The value picks its row directly because row 0 is an empty filler, so it must lie between 0
  // and 6. Places run left to right and then down: i % 3 is the column and i / 3, in whole
  // numbers, the row.
  for (int i = 0; i < 9; ++i) {
    if (!kPips[value][i]) continue;
    // Centres fall at a quarter, a half and three quarters of the side. At side 24, place 5 is
    // column 2, row 1, which gives (18, 12), with a pip radius of about 2.2.
    cairo_arc(cr, side * (0.25 + 0.25 * (i % 3)), side * (0.25 + 0.25 * (i / 3)), side / 11, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

// The value is fixed by the template but handed on as an ordinary argument, so all six faces share
// one drawing routine.
template <int Value>
bool WriteDieFace(const std::string& path) {
  return DrawPng(path, 24, 24, [](cairo_t* cr) { DrawDieFace(cr, Value, 24); });
}

// A small card in the district's colour group; mortgaged, it is faded and
// crossed.
template <int Group, bool Mortgaged>
bool WriteDistrictIcon(const std::string& path) {
  return DrawPng(path, 8, 12, [](cairo_t* cr) {
    // The half-unit offset centres the one-unit outline on whole units, from 0 to 1 at the left
    // and 7 to 8 at the right. This keeps the line crisp on so small a picture and inside its
    // edges.
    cairo_rectangle(cr, 0.5, 0.5, 7, 11);
    // The lower alpha applies to the colour alone; the outline and the cross are inked separately
    // and do not fade with it.
    SetColor(cr, palette::kColorGroup[Group], Mortgaged ? 0.35 : 1.0);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
    if (Mortgaged) {
      // Each move starts a new stroke within the same path, so both diagonals are inked by one
      // call and no line joins the end of the first to the start of the second.
      cairo_move_to(cr, 1, 1);
      cairo_line_to(cr, 7, 11);
      cairo_move_to(cr, 7, 1);
      cairo_line_to(cr, 1, 11);
      StrokeInInk(cr, 1.0);
    }
  });
}

// A special card's icon: a card with a mark (bars, a shield, a wheel, a
// coin) of the kind.
enum CardMark { kMarkJail, kMarkRentDodge, kMarkTaxi, kMarkTaxDodge };

// The mark is placed from the card's centre and sized by a quarter of its width, so one routine
// serves each card size. A 14 by 18 card gives centre (7, 9) and r = 3.5.
void DrawCardMark(cairo_t* cr, int mark, double w, double h) {
  const double cx = w / 2, cy = h / 2, r = w / 4;
  switch (mark) {
    case kMarkJail:
      // The offsets -1, 0 and 1 put the bars evenly about the centre. On a 14 by 18 card they
      // stand at x = 4.2, 7 and 9.8 and run from y = 4.8 to 13.2.
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * r * 0.8, cy - r * 1.2);
        cairo_line_to(cr, cx + i * r * 0.8, cy + r * 1.2);
      }
      StrokeInInk(cr, 1.5);
      break;
    case kMarkRentDodge:
      // Four points go clockwise from the top: the peak, the right shoulder, the low tip and the
      // left shoulder. The shoulders are 0.6 r above the centre and the tip 1.2 r below it, which
      // makes the shape longer towards the bottom.
      cairo_move_to(cr, cx, cy - r * 1.2);
      cairo_line_to(cr, cx + r, cy - r * 0.6);
      cairo_line_to(cr, cx, cy + r * 1.2);
      cairo_line_to(cr, cx - r, cy - r * 0.6);
      // A fill closes the shape by itself but a stroke does not; without this call the edge from
      // the left shoulder to the peak would have no ink.
      cairo_close_path(cr);
      SetColor(cr, palette::kAccentTeal);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
      break;
    case kMarkTaxi:
      cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
      SetColor(cr, palette::kGold);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
      break;
    // kMarkTaxDodge is drawn here, as is a value outside the enum. The disc equals the taxi one
    // except for its colour, so colour alone tells the two cards apart.
    default:
      cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
      SetColor(cr, palette::kBanknoteGreen);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
      break;
  }
}

// Mark, W and H are free to combine, so a new card size needs only another registration.
template <int Mark, int W, int H>
bool WriteCardIcon(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, W - 2, H - 2, 2);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
    // The mark grows with the card, while the corner radius of 2 and the line widths do not: at 14
    // by 18 the mark's r is 3.5, at 120 by 160 it is 30 with the same thin outline.
    DrawCardMark(cr, Mark, W, H);
  });
}

// A token figure scaled into a round plate of the side.
template <int Token, int Side>
bool WriteTokenIcon(const std::string& path) {
  return DrawPng(path, Side, Side, [](cairo_t* cr) {
    // The plate stays one unit inside the picture and has no outline, so the token figure carries
    // the only ink.
    cairo_arc(cr, Side / 2.0, Side / 2.0, Side / 2.0 - 1, 0, 2 * kPi);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill(cr);
    // Dividing by 76 fits a box 72 high with 2 units of its own scale to spare above and below. At
    // Side 40 the scale is about 0.526 and the 64 by 72 box becomes about 33.7 by 37.9.
    const double scale = Side / 76.0;
    cairo_save(cr);
    // This centres the scaled box, with offsets of about 3.2 and 1.1 at Side 40. It must come
    // before the scaling, because the offsets are in picture units; after it they would shrink as
    // well and the figure would sit too far up and left.
    cairo_translate(cr, (Side - 64 * scale) / 2, (Side - 72 * scale) / 2);
    cairo_scale(cr, scale, scale);
    DrawTokenFigure(cr, Token, true);
    cairo_restore(cr);
  });
}

// The seat's player icon of the sprite panel: a disc in its colour.
template <int Seat>
bool WriteSeatIcon(const std::string& path) {
  return DrawPng(path, 40, 40, [](cairo_t* cr) {
    // Radius 18 plus half the outline's width reaches 18.75, which stays within the half width of
    // 20.
    cairo_arc(cr, 20, 20, 18, 0, 2 * kPi);
    SetColor(cr, palette::kPlayer[Seat]);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// A rectangular button face: 1 up, 2 down, 3 over, 4 disabled.
template <int W, int H, int Look>
bool WriteButtonFace(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    // A pressed face moves down by one unit and loses its shadow, which together make it look
    // pushed in.
    const double drop = Look == 2 ? 1 : 0;
    if (Look != 2) {
      // The shadow is painted first so that the face covers most of it. For a 44 by 24 button the
      // face ends at (41, 20) and the shadow at (43, 23), so a rim of 2 units shows at the right
      // and 3 below.
      RoundedRectPath(cr, 2, 3, W - 3, H - 4, 6);
      cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
      cairo_fill(cr);
    }
    RoundedRectPath(cr, 1, 1 + drop, W - 4, H - 5, 6);
    // Values other than 1, 2 and 3 end in the disabled colour.
    SetColor(cr, Look == 1   ? palette::kButtonUpTop
                 : Look == 2 ? palette::kButtonDown
                 : Look == 3 ? palette::kButtonOver
                             : palette::kButtonDisabled);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    // The outline is set by hand and not through StrokeInInk because the disabled look needs a
    // paler line in place of ink.
    SetColor(cr, Look == 4 ? palette::kButtonDisabledText : palette::kInk);
    cairo_stroke(cr);
  });
}

// The action bar's strip along the bottom of the screen.
bool WriteActionBar(const std::string& path) {
  return DrawPng(path, 800, 56, [](cairo_t* cr) {
    // The top 4 units of the picture are not painted, so the paper begins a little below the upper
    // edge.
    cairo_rectangle(cr, 0, 4, 800, 52);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 5);
    cairo_line_to(cr, 800, 5);
    StrokeInInk(cr, 2.0);
  });
}

// The build button's trade-unit pips (Units 0 to 3) on a button face, and
// its disabled look.
template <int Units, bool Disabled>
bool WriteTradeUnitBadge(const std::string& path) {
  return DrawPng(path, 28, 12, [](cairo_t* cr) {
    for (int i = 0; i < 3; ++i) {
      // The centres are at x = 5, 14 and 23. With radius 3.5 and half the line's width the last
      // pip ends at 27, inside the 28 units; a fourth would not fit.
      cairo_arc(cr, 5 + i * 9, 6, 3.5, 0, 2 * kPi);
      // The first Units pips are filled and the rest stay hollow, so 2 gives two full pips and one
      // ring. A skipped fill leaves the circle's path in place, and the stroke below outlines it
      // either way.
      if (i < Units) {
        SetColor(cr, Disabled ? palette::kButtonDisabledText : palette::kGold);
        cairo_fill_preserve(cr);
      }
      SetColor(cr, Disabled ? palette::kButtonDisabledText : palette::kInk);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  });
}

// A translucent veil over an out player's panel, with a cross.
bool WriteInactiveVeil(const std::string& path) {
  return DrawPng(path, 200, 104, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 194, 98, 8);
    // The alpha of 0.55 lets the panel beneath show through dimly. The cross comes later and at
    // full strength, so it is not dulled by the veil.
    SetColor(cr, palette::kMutedInk, 0.55);
    cairo_fill(cr);
    // The arms cross at (100, 50) and span 40 units each way; both are in one path and stroked
    // together.
    cairo_move_to(cr, 80, 30);
    cairo_line_to(cr, 120, 70);
    cairo_move_to(cr, 120, 30);
    cairo_line_to(cr, 80, 70);
    cairo_set_line_width(cr, 6);
    SetColor(cr, palette::kNegativeMoney);
    cairo_stroke(cr);
  });
}

// The raised hand of a pending intervention request.
bool WriteInterventionIcon(const std::string& path) {
  return DrawPng(path, 20, 20, [](cairo_t* cr) {
    cairo_arc(cr, 10, 10, 8.5, 0, 2 * kPi);
    SetColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
    // The two strokes on one vertical line form an exclamation mark: a bar from y = 4 to 12 and,
    // after a gap, a dot one unit long. Both are stroked at width 2.
    cairo_move_to(cr, 10, 4);
    cairo_line_to(cr, 10, 12);
    cairo_move_to(cr, 10, 14.5);
    cairo_line_to(cr, 10, 15.5);
    StrokeInInk(cr, 2.0);
  });
}

// Bars over the token while the player is in jail.
bool WritePrisonIcon(const std::string& path) {
  return DrawPng(path, 40, 40, [](cairo_t* cr) {
    // The bars start at x = 5, 14, 23 and 32 and are 3 wide, so the last ends at 35 and the
    // margins are 5 on both sides. They are gathered into one path and filled once; the gaps stay
    // unpainted for the token to show.
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, 5 + i * 9, 2, 3, 36);
    }
    SetColor(cr, palette::kMutedInk, 0.85);
    cairo_fill(cr);
  });
}

// The trade-unit wheel: the value's count of gold units on a disc, or the
// closed wheel (Units -1).
template <int Units, int Side>
bool WriteTradeUnitWheel(const std::string& path) {
  return DrawPng(path, Side, Side, [](cairo_t* cr) {
    const double c = Side / 2.0;
    // At Side 160 the radius is 78 and the outline 4 wide, so the ink just reaches the edge at 80.
    // A larger side would have its outline cut off, since the margin of 2 does not grow.
    cairo_arc(cr, c, c, c - 2, 0, 2 * kPi);
    SetColor(cr, Units < 0 ? palette::kMutedInk : palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, Side / 40.0);
    // The loop does not run for 0 or for -1, so these two wheels differ only in the disc's colour:
    // light paper for no units, muted ink for closed.
    for (int i = 0; i < Units; ++i) {
      // y grows downwards, so -90 degrees is the top and each step of 120 degrees goes clockwise.
      // With c = 80 the three places are about (80, 48), (108, 96) and (52, 96).
      const double angle = -kPi / 2 + i * 2 * kPi / 3;
      // A single unit sits in the middle; two or three sit at 0.4 of the half width, far enough
      // apart that discs of radius 0.25 do not touch.
      const double x = Units == 1 ? c : c + c * 0.4 * std::cos(angle);
      const double y = Units == 1 ? c : c + c * 0.4 * std::sin(angle);
      cairo_arc(cr, x, y, c * 0.25, 0, 2 * kPi);
      SetColor(cr, palette::kGold);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, Side / 60.0);
    }
  });
}

}  // namespace

// Player panels.
KESTRANE_GENERATED_ASSET("hud/player_panel.png", (WritePanel<200, 104>));
KESTRANE_GENERATED_ASSET("hud/player_inactive.png", WriteInactiveVeil);
KESTRANE_GENERATED_ASSET("hud/ico_intervention.png", WriteInterventionIcon);
KESTRANE_GENERATED_ASSET("hud/ico_prison.png", WritePrisonIcon);
// The extra parentheses are needed because the preprocessor would split the template arguments at
// their comma and see too many macro arguments. Writers with one template argument or none go
// without.
KESTRANE_GENERATED_ASSET("hud/dice_panel.png", (WritePanel<60, 34>));
// The number in a button's file name equals the Look argument. The small button is registered with
// looks 1 to 3 only.
KESTRANE_GENERATED_ASSET("hud/btn_small_01.png", (WriteButtonFace<44, 24, 1>));
KESTRANE_GENERATED_ASSET("hud/btn_small_02.png", (WriteButtonFace<44, 24, 2>));
KESTRANE_GENERATED_ASSET("hud/btn_small_03.png", (WriteButtonFace<44, 24, 3>));
// File names count seats from 1, the template from 0 as an index into kPlayer, so 01 goes with
// Seat 0. The same shift holds for the frames, glows and seat icons.
KESTRANE_GENERATED_ASSET("hud/ico_playername_01.png", (WriteNamePlate<0, 92, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_playername_02.png", (WriteNamePlate<1, 92, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_playername_03.png", (WriteNamePlate<2, 92, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_playername_04.png", (WriteNamePlate<3, 92, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_lplayername_01.png", (WriteNamePlate<0, 160, 28>));
KESTRANE_GENERATED_ASSET("hud/ico_lplayername_02.png", (WriteNamePlate<1, 160, 28>));
KESTRANE_GENERATED_ASSET("hud/ico_lplayername_03.png", (WriteNamePlate<2, 160, 28>));
KESTRANE_GENERATED_ASSET("hud/ico_lplayername_04.png", (WriteNamePlate<3, 160, 28>));
KESTRANE_GENERATED_ASSET("hud/ico_iconframe_01.png", WriteIconFrame<0>);
KESTRANE_GENERATED_ASSET("hud/ico_iconframe_02.png", WriteIconFrame<1>);
KESTRANE_GENERATED_ASSET("hud/ico_iconframe_03.png", WriteIconFrame<2>);
KESTRANE_GENERATED_ASSET("hud/ico_iconframe_04.png", WriteIconFrame<3>);
KESTRANE_GENERATED_ASSET("hud/ico_panelselected_01.png", WritePanelGlow<0>);
KESTRANE_GENERATED_ASSET("hud/ico_panelselected_02.png", WritePanelGlow<1>);
KESTRANE_GENERATED_ASSET("hud/ico_panelselected_03.png", WritePanelGlow<2>);
KESTRANE_GENERATED_ASSET("hud/ico_panelselected_04.png", WritePanelGlow<3>);
KESTRANE_GENERATED_ASSET("hud/ico_panelselected.png", WritePanelGlow<-1>);
// Here the file number is the die's value itself, without a shift.
KESTRANE_GENERATED_ASSET("hud/ico_dice_01.png", WriteDieFace<1>);
KESTRANE_GENERATED_ASSET("hud/ico_dice_02.png", WriteDieFace<2>);
KESTRANE_GENERATED_ASSET("hud/ico_dice_03.png", WriteDieFace<3>);
KESTRANE_GENERATED_ASSET("hud/ico_dice_04.png", WriteDieFace<4>);
KESTRANE_GENERATED_ASSET("hud/ico_dice_05.png", WriteDieFace<5>);
KESTRANE_GENERATED_ASSET("hud/ico_dice_06.png", WriteDieFace<6>);
// The first argument indexes kColorGroup, so the order of these names must follow the order of
// that table.
KESTRANE_GENERATED_ASSET("hud/ico_brown.png", (WriteDistrictIcon<0, false>));
KESTRANE_GENERATED_ASSET("hud/ico_azure.png", (WriteDistrictIcon<1, false>));
KESTRANE_GENERATED_ASSET("hud/ico_pink.png", (WriteDistrictIcon<2, false>));
KESTRANE_GENERATED_ASSET("hud/ico_orange.png", (WriteDistrictIcon<3, false>));
KESTRANE_GENERATED_ASSET("hud/ico_red.png", (WriteDistrictIcon<4, false>));
KESTRANE_GENERATED_ASSET("hud/ico_yellow.png", (WriteDistrictIcon<5, false>));
KESTRANE_GENERATED_ASSET("hud/ico_green.png", (WriteDistrictIcon<6, false>));
KESTRANE_GENERATED_ASSET("hud/ico_blue.png", (WriteDistrictIcon<7, false>));
// The same eight indices appear again with the faded, crossed look; a change to the order above
// has to be made here too.
KESTRANE_GENERATED_ASSET("hud/ico_brown_m.png", (WriteDistrictIcon<0, true>));
KESTRANE_GENERATED_ASSET("hud/ico_azure_m.png", (WriteDistrictIcon<1, true>));
KESTRANE_GENERATED_ASSET("hud/ico_pink_m.png", (WriteDistrictIcon<2, true>));
KESTRANE_GENERATED_ASSET("hud/ico_orange_m.png", (WriteDistrictIcon<3, true>));
KESTRANE_GENERATED_ASSET("hud/ico_red_m.png", (WriteDistrictIcon<4, true>));
KESTRANE_GENERATED_ASSET("hud/ico_yellow_m.png", (WriteDistrictIcon<5, true>));
KESTRANE_GENERATED_ASSET("hud/ico_green_m.png", (WriteDistrictIcon<6, true>));
KESTRANE_GENERATED_ASSET("hud/ico_blue_m.png", (WriteDistrictIcon<7, true>));
KESTRANE_GENERATED_ASSET("hud/ico_card_jail.png", (WriteCardIcon<kMarkJail, 14, 18>));
KESTRANE_GENERATED_ASSET("hud/ico_card_rentdodge.png", (WriteCardIcon<kMarkRentDodge, 14, 18>));
KESTRANE_GENERATED_ASSET("hud/ico_card_taxi.png", (WriteCardIcon<kMarkTaxi, 14, 18>));
KESTRANE_GENERATED_ASSET("hud/ico_card_taxdodge.png", (WriteCardIcon<kMarkTaxDodge, 14, 18>));
// The deal screen's panels, picker icon faces and buttons (4 greyed); its
// own shapes are in deal_pictures.cpp.
KESTRANE_GENERATED_ASSET("ui/deal/panel.png", (WritePanel<264, 236>));
KESTRANE_GENERATED_ASSET("ui/deal/picker.png", (WritePanel<256, 230>));
KESTRANE_GENERATED_ASSET("ui/deal/result.png", (WritePanel<300, 110>));
KESTRANE_GENERATED_ASSET("ui/deal/rent_note.png", (WritePanel<236, 84>));
// The square picker faces, the flat rows and the wide buttons share one drawing routine and differ
// only in size; of these three sets just the last has look 4.
KESTRANE_GENERATED_ASSET("ui/deal/pick_01.png", (WriteButtonFace<30, 30, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_02.png", (WriteButtonFace<30, 30, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_03.png", (WriteButtonFace<30, 30, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_row_01.png", (WriteButtonFace<117, 16, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_row_02.png", (WriteButtonFace<117, 16, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/pick_row_03.png", (WriteButtonFace<117, 16, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_01.png", (WriteButtonFace<104, 32, 1>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_02.png", (WriteButtonFace<104, 32, 2>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_03.png", (WriteButtonFace<104, 32, 3>));
KESTRANE_GENERATED_ASSET("ui/deal/btn_04.png", (WriteButtonFace<104, 32, 4>));
// The deal panel's card icons.
KESTRANE_GENERATED_ASSET("hud/ico_free.png", (WriteCardIcon<kMarkRentDodge, 16, 22>));
// These are the marks of the small card icons on a 16 by 22 card, where r is 4. The file names
// follow a different pattern, so the mark has to be read from the argument.
KESTRANE_GENERATED_ASSET("hud/ico_taxi.png", (WriteCardIcon<kMarkTaxi, 16, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_tax.png", (WriteCardIcon<kMarkTaxDodge, 16, 22>));
KESTRANE_GENERATED_ASSET("hud/ico_jail_01.png", (WriteCardIcon<kMarkJail, 16, 22>));
// Token icons: small, medium, large.
#define KESTRANE_TOKEN_ICONS(letter, token)                                                     \
  KESTRANE_GENERATED_ASSET("menu/ico_splayericon_" letter ".png", (WriteTokenIcon<token, 24>)); \
  KESTRANE_GENERATED_ASSET("menu/ico_mplayericon_" letter ".png", (WriteTokenIcon<token, 40>)); \
  KESTRANE_GENERATED_ASSET("menu/ico_lplayericon_" letter ".png", (WriteTokenIcon<token, 64>)); \
  KESTRANE_GENERATED_ASSET("game_static/interface/menu/ico_mplayericon_" letter ".png", (WriteTokenIcon<token, 40>))
// The letter must be a string literal, since the macro joins it to its neighbours: "d" gives
// menu/ico_splayericon_d.png and so on. Each use registers four pictures, at sides 24, 40 and 64
// and the 40 one again under game_static. The semicolon here ends the macro's last registration.
KESTRANE_TOKEN_ICONS("d", 0);
KESTRANE_TOKEN_ICONS("v", 1);
KESTRANE_TOKEN_ICONS("t", 2);
KESTRANE_TOKEN_ICONS("p", 3);
KESTRANE_TOKEN_ICONS("k", 4);
KESTRANE_TOKEN_ICONS("h", 5);
#undef KESTRANE_TOKEN_ICONS

// Action bar.
KESTRANE_GENERATED_ASSET("hud/actionbar.png", WriteActionBar);
KESTRANE_GENERATED_ASSET("hud/btn_action_01.png", (WriteButtonFace<74, 40, 1>));
KESTRANE_GENERATED_ASSET("hud/btn_action_02.png", (WriteButtonFace<74, 40, 2>));
KESTRANE_GENERATED_ASSET("hud/btn_action_03.png", (WriteButtonFace<74, 40, 3>));
KESTRANE_GENERATED_ASSET("hud/btn_action_04.png", (WriteButtonFace<74, 40, 4>));
// The number in the name is the count of filled pips.
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_0.png", (WriteTradeUnitBadge<0, false>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_1.png", (WriteTradeUnitBadge<1, false>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_2.png", (WriteTradeUnitBadge<2, false>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_3.png", (WriteTradeUnitBadge<3, false>));
// The disabled set greys the outlines as well as the fills, so even the badge with no units
// differs from its normal one.
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_0_disabled.png", (WriteTradeUnitBadge<0, true>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_1_disabled.png", (WriteTradeUnitBadge<1, true>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_2_disabled.png", (WriteTradeUnitBadge<2, true>));
KESTRANE_GENERATED_ASSET("hud/ico_tradeunit_3_disabled.png", (WriteTradeUnitBadge<3, true>));

// Code-built pop-ups and the sprite panel (entity pictures).
KESTRANE_GENERATED_ASSET("game_static/ui/medium_frame.png", (WritePanel<400, 440>));
KESTRANE_GENERATED_ASSET("game_static/ui/rentdodgecard-popup.png", (WriteCardIcon<kMarkRentDodge, 120, 160>));
KESTRANE_GENERATED_ASSET("game_static/ui/player/player_panel.png", (WritePanel<200, 104>));
// This is the same white frame as hud/ico_panelselected.png, registered under a second path.
KESTRANE_GENERATED_ASSET("game_static/ui/player/panelselected.png", WritePanelGlow<-1>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/playericon_01.png", WriteSeatIcon<0>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/playericon_02.png", WriteSeatIcon<1>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/playericon_03.png", WriteSeatIcon<2>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/playericon_04.png", WriteSeatIcon<3>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/card_jail_on.png", (WriteCardIcon<kMarkJail, 28, 36>));
KESTRANE_GENERATED_ASSET("game_static/ui/player/card_rent_on.png", (WriteCardIcon<kMarkRentDodge, 28, 36>));
KESTRANE_GENERATED_ASSET("game_static/ui/player/card_taxi_on.png", (WriteCardIcon<kMarkTaxi, 28, 36>));
KESTRANE_GENERATED_ASSET("game_static/ui/player/card_tax_on.png", (WriteCardIcon<kMarkTaxDodge, 28, 36>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/popup_01.png", (WriteButtonFace<160, 40, 1>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/popup_02.png", (WriteButtonFace<160, 40, 2>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/popup_03.png", (WriteButtonFace<160, 40, 3>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/popup_04.png", (WriteButtonFace<160, 40, 4>));
// The first three faces are the same picture, so the card does not change between them; the fourth
// has bars in place of the shield.
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/rentdodge_01.png", (WriteCardIcon<kMarkRentDodge, 40, 52>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/rentdodge_02.png", (WriteCardIcon<kMarkRentDodge, 40, 52>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/rentdodge_03.png", (WriteCardIcon<kMarkRentDodge, 40, 52>));
KESTRANE_GENERATED_ASSET("game_static/ui/buttons/rentdodge_04.png", (WriteCardIcon<kMarkJail, 40, 52>));

// The trade-unit wheel: 0 to 3 units, then closed; large and small.
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/trade_unit_01.png", (WriteTradeUnitWheel<0, 160>));
// The file number is one ahead of the units, because 01 is the wheel with none: 02 shows one unit,
// and the closed wheel comes last as 05.
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/trade_unit_02.png", (WriteTradeUnitWheel<1, 160>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/trade_unit_03.png", (WriteTradeUnitWheel<2, 160>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/trade_unit_04.png", (WriteTradeUnitWheel<3, 160>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/trade_unit_05.png", (WriteTradeUnitWheel<-1, 160>));
// The small set keeps the order of the large one. Its outlines shrink with the side, from 4 to 1
// for the disc.
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/strade_unit_01.png", (WriteTradeUnitWheel<0, 40>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/strade_unit_02.png", (WriteTradeUnitWheel<1, 40>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/strade_unit_03.png", (WriteTradeUnitWheel<2, 40>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/strade_unit_04.png", (WriteTradeUnitWheel<3, 40>));
KESTRANE_GENERATED_ASSET("game_static/characters/tradeunit/strade_unit_05.png", (WriteTradeUnitWheel<-1, 40>));
