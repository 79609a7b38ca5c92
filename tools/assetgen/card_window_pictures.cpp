// The pictures of the card windows, the district card and the game log:
// the six chance-card faces, the district card's page, colour band, tabs
// and mortgage stamp, its icons of what stands on a district ("_01" grey
// outline: absent; "_02" filled: present) and the owner tabs in the seat
// colours; the small district cards of the sprite panels' piles; the log
// dialog's panel and its up and down arrows. Plain shapes in the palette's
// colours; every caption is a text window of the layout.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

// Paints each picture with cairo calls inside a lambda that the writer passes to DrawPng with the
// picture's size, and pairs every writer with an output path in the registrations at the end.
// Variants such as size, category, seat, shape or arrow direction are template arguments, so each
// instantiation is a plain function that takes only a path, and its lambda needs no captures. The
// writers share no changing state and do not depend on each other's order. Within a drawing the
// order matters: later paint covers earlier paint, and a preserved path is reused for its outline.
constexpr int kIconSide = 24;

// Lays down the paper ground that WritePaper and WriteCardFace share. The path sits 1 pixel inside
// the picture because a stroke straddles its path: half of the 2 pixel outline falls outside it
// and would be cut off at the image's edge without the inset.
void PaperCard(cairo_t* cr, double w, double h, double radius) {
  RoundedRectPath(cr, 1, 1, w - 2, h - 2, radius);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
}

template <int W, int H>
bool WritePaper(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) { PaperCard(cr, W, H, 8); });
}

// The chance card faces by category, each with a header band of its own.
constexpr palette::Rgb kFaceBands[6] = {palette::kAccentTeal, palette::kGold,    palette::kBanknoteGreen,
                                        palette::kMutedInk,   palette::kPlayer[0], palette::kPlayer[3]};

// A four-pointed star in a paper disc: the card's seal at the band's ends.
void DrawCardSeal(cairo_t* cr, double cx, double cy, const palette::Rgb& colour) {
  // The disc must come first, as the star is painted over it. The star's points reach 8 from the
  // centre, which leaves a 2 pixel rim of paper inside the disc's radius of 10.
  EllipsePath(cr, cx, cy, 10, 10);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill(cr);
  PolygonPath(cr, {{cx, cy - 8}, {cx + 2.5, cy - 2.5}, {cx + 8, cy}, {cx + 2.5, cy + 2.5}, {cx, cy + 8},
                   {cx - 2.5, cy + 2.5}, {cx - 8, cy}, {cx - 2.5, cy - 2.5}});
  // WriteCardFace passes the band's own colour, so the star looks like a hole in the paper through
  // which the band shows.
  SetColor(cr, colour);
  cairo_fill(cr);
}

// The face: paper with the category's band, a seal at each end of it and a
// fine frame in the band's colour round the text.
template <int Category>
bool WriteCardFace(const std::string& path) {
  return DrawPng(path, 260, 170, [](cairo_t* cr) {
    PaperCard(cr, 260, 170, 10);
    // The band covers y 6 to 40, so its middle is 23, the height of both seals. It runs from x 6
    // to 254, and the seals at 24 and 236 each stand 18 in from an end.
    RoundedRectPath(cr, 6, 6, 248, 34, 6);
    // Category indexes kFaceBands directly and must stay within 0 to 5.
    SetColor(cr, kFaceBands[Category]);
    cairo_fill(cr);
    DrawCardSeal(cr, 24, 23, kFaceBands[Category]);
    DrawCardSeal(cr, 236, 23, kFaceBands[Category]);
    RoundedRectPath(cr, 12, 46, 236, 114, 6);
    SetColor(cr, kFaceBands[Category]);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
}

// White, so that the sprite's tint gives the colour group's colour.
bool WriteColorBand(const std::string& path) {
  return DrawPng(path, 170, 40, [](cairo_t* cr) {
    RoundedRectPath(cr, 0, 0, 170, 40, 5);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill(cr);
  });
}

// The body starts at y 0 and ends at H - 1, so the upper half of the top outline falls outside the
// image, while the sides and bottom keep their full line. WriteTab<180, 40> spans x 1 to 179 and y
// 0 to 39.
template <int W, int H>
bool WriteTab(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 0, W - 2, H - 1, 5);
    SetColor(cr, palette::kButtonUpBottom);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// A red frame across the page, tilted: the mortgage stamp.
bool WriteMortgageStamp(const std::string& path) {
  return DrawPng(path, 140, 60, [](cairo_t* cr) {
    // Moving the origin to the picture's middle before rotating makes the frame turn about its own
    // centre, since the rectangle below is centred on (0, 0). The angle is in radians: -0.25 is
    // about 14 degrees anticlockwise, as y grows downwards.
    cairo_translate(cr, 70, 30);
    cairo_rotate(cr, -0.25);
    RoundedRectPath(cr, -60, -16, 120, 32, 4);
    SetColor(cr, palette::kNegativeMoney, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    // The colour is set again because the fill left a source of opacity 0.25, which would make the
    // frame just as faint.
    SetColor(cr, palette::kNegativeMoney);
    cairo_stroke(cr);
  });
}

template <int Seat>
bool WriteOwnerTab(const std::string& path) {
  return DrawPng(path, 32, 28, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 30, 26, 6);
    SetColor(cr, palette::kPlayer[Seat]);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

enum Shape { kHouse, kFactory, kStadium, kSkyscraper, kTower, kRails };

// Only adds the outline to the current path, in the coordinates of a 24 by 24 icon, and leaves
// painting to WriteBuildIcon, so the filled and the outlined icon share one geometry. An
// enumerator without a case here would give an empty path and a blank icon.
void ShapePath(cairo_t* cr, Shape shape) {
  switch (shape) {
    case kHouse:
      PolygonPath(cr, {{4, 12}, {12, 4}, {20, 12}, {20, 21}, {4, 21}});
      break;
    case kFactory:
      // Two roof slopes falling to the right, then a chimney from x 15 to 20 that rises to y 5.
      PolygonPath(cr, {{3, 21}, {3, 10}, {9, 14}, {9, 10}, {15, 14}, {15, 5}, {20, 5}, {20, 21}});
      break;
    case kStadium:
      EllipsePath(cr, 12, 13, 9, 6);
      break;
    case kSkyscraper:
      cairo_rectangle(cr, 8, 2, 8, 20);
      break;
    case kTower:
      PolygonPath(cr, {{12, 1}, {16, 22}, {8, 22}});
      break;
    case kRails:
      cairo_rectangle(cr, 6, 2, 3, 20);
      cairo_rectangle(cr, 15, 2, 3, 20);
      // Sleepers at y 4, 9, 14 and 19, the last ending at 21, just short of the rails' ends at 22.
      // All the rectangles wind the same way, so cairo's default fill rule paints the crossings
      // solid; a stroke still follows each rectangle whole.
      for (int y = 4; y < 22; y += 5) cairo_rectangle(cr, 4, y, 16, 2);
      break;
  }
}

template <Shape S, bool Present>
bool WriteBuildIcon(const std::string& path) {
  return DrawPng(path, kIconSide, kIconSide, [](cairo_t* cr) {
    ShapePath(cr, S);
    if (Present) {
      SetColor(cr, S == kFactory ? palette::kIndustrialBase : palette::kResidentialRoof);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.2);
    } else {
      // Nothing is filled here, so the inside of an absent building's icon stays clear.
      cairo_set_line_width(cr, 1.5);
      SetColor(cr, palette::kButtonDisabledText);
      cairo_stroke(cr);
    }
  });
}

// Bonus buildings on a green disc; hazards on olive with a warning stripe.
template <bool Bonus>
bool WritePlanningIcon(const std::string& path) {
  return DrawPng(path, kIconSide, kIconSide, [](cairo_t* cr) {
    if (Bonus) {
      cairo_arc(cr, 12, 12, 10, 0, 2 * kPi);
      SetColor(cr, palette::kPark);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.2);
      // Leaves only the drawing lambda; the hazard drawing below must not cover the disc.
      return;
    }
    RoundedRectPath(cr, 2, 2, 20, 20, 3);
    SetColor(cr, palette::kHazardOlive);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.2);
    // The stripe spans x 3 to 21, one pixel inside the square's sides, so it leaves most of the
    // ink outline uncovered.
    cairo_rectangle(cr, 3, 10, 18, 4);
    SetColor(cr, palette::kHazardStripe);
    cairo_fill(cr);
  });
}

template <int Group>
bool WritePileCard(const std::string& path) {
  return DrawPng(path, 20, 26, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 18, 24, 3);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
    // The colour strip stands 2 pixels inside the card's path at the top and sides, so paper shows
    // between it and the outline.
    cairo_rectangle(cr, 3, 3, 14, 7);
    SetColor(cr, palette::kColorGroup[Group]);
    cairo_fill(cr);
  });
}

// Direction is 1 for down and -1 for up; it mirrors the triangle about cy, so other values would
// stretch it.
template <int Direction, RoundLook Look>
bool WriteVerticalArrow(const std::string& path) {
  return DrawPng(path, 24, 24, [](cairo_t* cr) {
    const double cy = DrawRoundFace(cr, 24, 2, Look, 1.2);
    // With Direction 1 the base lies at cy - 3 and the tip at cy + 4; with -1 they lie at cy + 3
    // and cy - 4. Taking cy from DrawRoundFace keeps the arrow aligned with the face in each look.
    PolygonPath(cr, {{7, cy - 3.0 * Direction}, {17, cy - 3.0 * Direction}, {12, cy + 4.0 * Direction}});
    SetColor(cr, palette::kAccentTeal);
    cairo_fill(cr);
  });
}

}  // namespace

// File numbers start at 1 and template indexes at 0, so face_04 shows kFaceBands[3]; the owner
// tabs count the same way.
KESTRANE_GENERATED_ASSET("ui/cards/face_01.png", WriteCardFace<0>);
KESTRANE_GENERATED_ASSET("ui/cards/face_02.png", WriteCardFace<1>);
KESTRANE_GENERATED_ASSET("ui/cards/face_03.png", WriteCardFace<2>);
KESTRANE_GENERATED_ASSET("ui/cards/face_04.png", WriteCardFace<3>);
KESTRANE_GENERATED_ASSET("ui/cards/face_05.png", WriteCardFace<4>);
KESTRANE_GENERATED_ASSET("ui/cards/face_06.png", WriteCardFace<5>);
// The extra parentheses keep the comma between template arguments from splitting the macro's
// argument in two.
KESTRANE_GENERATED_ASSET("ui/districtcard/card.png", (WritePaper<180, 250>));
KESTRANE_GENERATED_ASSET("ui/districtcard/colorband.png", WriteColorBand);
KESTRANE_GENERATED_ASSET("ui/districtcard/tab_price.png", (WriteTab<180, 40>));
KESTRANE_GENERATED_ASSET("ui/districtcard/tab_build.png", (WriteTab<180, 30>));
KESTRANE_GENERATED_ASSET("ui/districtcard/tab_special.png", (WriteTab<180, 30>));
KESTRANE_GENERATED_ASSET("ui/districtcard/tab_railroad.png", (WriteTab<60, 30>));
KESTRANE_GENERATED_ASSET("ui/districtcard/tab_hazard.png", (WriteTab<60, 30>));
KESTRANE_GENERATED_ASSET("ui/districtcard/mortgaged.png", WriteMortgageStamp);
KESTRANE_GENERATED_ASSET("hud/ico_ownertab_01.png", WriteOwnerTab<0>);
KESTRANE_GENERATED_ASSET("hud/ico_ownertab_02.png", WriteOwnerTab<1>);
KESTRANE_GENERATED_ASSET("hud/ico_ownertab_03.png", WriteOwnerTab<2>);
KESTRANE_GENERATED_ASSET("hud/ico_ownertab_04.png", WriteOwnerTab<3>);
KESTRANE_GENERATED_ASSET("hud/ico_res_01.png", (WriteBuildIcon<kHouse, false>));
KESTRANE_GENERATED_ASSET("hud/ico_res_02.png", (WriteBuildIcon<kHouse, true>));
KESTRANE_GENERATED_ASSET("hud/ico_ind_01.png", (WriteBuildIcon<kFactory, false>));
KESTRANE_GENERATED_ASSET("hud/ico_ind_02.png", (WriteBuildIcon<kFactory, true>));
KESTRANE_GENERATED_ASSET("hud/ico_stad_01.png", (WriteBuildIcon<kStadium, false>));
KESTRANE_GENERATED_ASSET("hud/ico_stad_02.png", (WriteBuildIcon<kStadium, true>));
KESTRANE_GENERATED_ASSET("hud/ico_skysc_01.png", (WriteBuildIcon<kSkyscraper, false>));
KESTRANE_GENERATED_ASSET("hud/ico_skysc_02.png", (WriteBuildIcon<kSkyscraper, true>));
KESTRANE_GENERATED_ASSET("hud/ico_kesttwr_01.png", (WriteBuildIcon<kTower, false>));
KESTRANE_GENERATED_ASSET("hud/ico_kesttwr_02.png", (WriteBuildIcon<kTower, true>));
KESTRANE_GENERATED_ASSET("hud/ico_railrd_01.png", (WriteBuildIcon<kRails, false>));
KESTRANE_GENERATED_ASSET("hud/ico_railrd_02.png", (WriteBuildIcon<kRails, true>));
// The four bonus files get one identical picture, and so do the four hazard files.
KESTRANE_GENERATED_ASSET("hud/ico_school_02.png", WritePlanningIcon<true>);
KESTRANE_GENERATED_ASSET("hud/ico_windmill_02.png", WritePlanningIcon<true>);
KESTRANE_GENERATED_ASSET("hud/ico_watertower_02.png", WritePlanningIcon<true>);
KESTRANE_GENERATED_ASSET("hud/ico_park_02.png", WritePlanningIcon<true>);
KESTRANE_GENERATED_ASSET("hud/ico_pwrplant_02.png", WritePlanningIcon<false>);
KESTRANE_GENERATED_ASSET("hud/ico_sewage_02.png", WritePlanningIcon<false>);
KESTRANE_GENERATED_ASSET("hud/ico_prison_02.png", WritePlanningIcon<false>);
KESTRANE_GENERATED_ASSET("hud/ico_rubbish_02.png", WritePlanningIcon<false>);
// The colour in each file name relies on the order of palette::kColorGroup; reordering that table
// would put the wrong colours in these files.
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_brown.png", WritePileCard<0>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_azure.png", WritePileCard<1>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_magenta.png", WritePileCard<2>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_orange.png", WritePileCard<3>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_red.png", WritePileCard<4>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_yellow.png", WritePileCard<5>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_green.png", WritePileCard<6>);
KESTRANE_GENERATED_ASSET("game_static/ui/player/districtcards_blue.png", WritePileCard<7>);
KESTRANE_GENERATED_ASSET("ui/dialog/history.png", (WritePaper<400, 440>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_up_01.png", (WriteVerticalArrow<-1, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_up_02.png", (WriteVerticalArrow<-1, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_up_03.png", (WriteVerticalArrow<-1, RoundLook::kOver>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_down_01.png", (WriteVerticalArrow<1, RoundLook::kUp>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_down_02.png", (WriteVerticalArrow<1, RoundLook::kDown>));
KESTRANE_GENERATED_ASSET("ui/common/arrow_down_03.png", (WriteVerticalArrow<1, RoundLook::kOver>));
