// The pictures of the special, railroad, hazard, earthquake and
// planning-permission build panels: their paper panels, the square face of
// a kind button (up, down, over, greyed) and the 32 by 32 icons of the
// kinds they offer: the three specials, the four bonus and the four hazard
// buildings, each icon also greyed out. Bonus kinds stand
// on a green disc, hazards on an olive plate with a warning stripe, as on
// the district card; the greyed copies are the same drawings in the
// disabled colours.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace build_kind_pictures {

// Draws the panels, button faces and icons with cairo, each writer handing DrawPng a lambda that
// paints one picture. Size, look or kind are template arguments, so each instantiation is a
// function taking only the path, and the list at the end pairs it with an asset name. An icon is
// built in two layers on one canvas: Plate lays the ground, then Glyph paints over it. Both take
// their colours from the same IconLook, so the coloured and greyed copies share one set of shapes.
constexpr int kIcon = 32;
constexpr int kKindButton = 44;

// A paper panel of the size with its shadow.
template <int W, int H>
bool WritePanel(const std::string& path) {
  return DrawPng(path, W, H, [](cairo_t* cr) { DrawPaperPanel(cr, W, H, 10); });
}

// The square face under a kind's icon: 1 up, 2 down, 3 over, 4 greyed.
template <int Look>
bool WriteKindButton(const std::string& path) {
  return DrawPng(path, kKindButton, kKindButton, [](cairo_t* cr) {
    // The down face sits one pixel lower and has no shadow, so the button seems pushed in.
    const double drop = Look == 2 ? 1.0 : 0.0;
    if (Look != 2) {
      // The shadow ends at 43 both ways and the raised face at 41 across and 40 down, so a strip 2
      // wide shows on the right and 3 deep below.
      RoundedRectPath(cr, 2, 3, kKindButton - 3, kKindButton - 4, 6);
      cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
      cairo_fill(cr);
    }
    RoundedRectPath(cr, 1, 1 + drop, kKindButton - 4, kKindButton - 5, 6);
    // Whichever branch runs must leave the path in place, because the final stroke outlines it; a
    // plain cairo_fill would clear it and the border would be lost.
    if (Look == 1) {
      FillButtonUpFace(cr, 0, kKindButton);
    } else {
      // Look 1 never gets here, so what remains after 3 and 2 is the greyed face.
      SetColor(cr, Look == 3 ? palette::kButtonOver : Look == 2 ? palette::kButtonDown : palette::kButtonDisabled);
      cairo_fill_preserve(cr);
    }
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Look == 4 ? palette::kButtonDisabledText : palette::kInk);
    cairo_stroke(cr);
  });
}

// The order carries meaning: IsBonus and IsHazard test ranges of it. A new kind has to go inside
// its own group, and needs a case in Glyph.
enum Kind {
  kStadium,
  kSkyscraper,
  kTower,
  kSchool,
  kWindFarm,
  kWaterTower,
  kPark,
  kPowerStation,
  kSewagePlant,
  kPrison,
  kRubbishDump,
};

// Both ends are included: kWaterTower (5) lies between kSchool (3) and kPark (6), while kTower (2)
// does not.
bool IsBonus(Kind kind) { return kind >= kSchool && kind <= kPark; }
// There is no upper bound, so a kind added after kRubbishDump counts as a hazard.
bool IsHazard(Kind kind) { return kind >= kPowerStation; }

// The colours of one look: the full colours, or every fill in the greyed
// face's tone and every line in the disabled text colour.
struct IconLook {
  bool greyed;
  // When greyed, the colour asked for is ignored and all fills come out alike; a detail that must
  // still stand out needs Line.
  palette::Rgb Fill(const palette::Rgb& c) const { return greyed ? palette::kButtonDisabled : c; }
  palette::Rgb Line() const { return greyed ? palette::kButtonDisabledText : palette::kInk; }
};

// Uses up the current path: the fill keeps it for the outline, and the stroke then clears it for
// the next shape. The line colour and width stay set afterwards.
void FillAndOutline(cairo_t* cr, const IconLook& look, const palette::Rgb& fill, double width = 1.2) {
  SetColor(cr, look.Fill(fill));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, width);
  SetColor(cr, look.Line());
  cairo_stroke(cr);
}

// The three specials match neither test and get no plate.
void Plate(cairo_t* cr, Kind kind, const IconLook& look) {
  if (IsBonus(kind)) {
    // Radius 15 plus half the 1.2 outline reaches 15.6 from the centre, just inside the 32 pixel
    // picture.
    cairo_arc(cr, 16, 16, 15, 0, 2 * kPi);
    FillAndOutline(cr, look, palette::kPark);
  } else if (IsHazard(kind)) {
    RoundedRectPath(cr, 1, 1, 30, 30, 4);
    FillAndOutline(cr, look, palette::kHazardOlive);
    // The stripe starts at y 26; the hazard glyphs stand no lower than 24, which keeps it
    // uncovered.
    cairo_rectangle(cr, 2, 26, 28, 4);
    SetColor(cr, look.Fill(palette::kHazardStripe));
    cairo_fill(cr);
  }
}

// Coordinates are icon pixels with y growing downwards, and later shapes cover earlier ones, so
// the order within a case matters.
void Glyph(cairo_t* cr, Kind kind, const IconLook& look) {
  switch (kind) {
    case kStadium:
      EllipsePath(cr, 16, 17, 14, 9);
      FillAndOutline(cr, look, palette::kIndustrialBase);
      EllipsePath(cr, 16, 17, 9, 5);
      FillAndOutline(cr, look, palette::kGrass, 1.0);
      break;
    case kSkyscraper:
      cairo_rectangle(cr, 10, 2, 12, 28);
      FillAndOutline(cr, look, palette::kGlass);
      // Gives five floor lines, at y 6, 11, 16, 21 and 26, gathered in one path and stroked
      // together.
      for (int y = 6; y < 28; y += 5) {
        cairo_move_to(cr, 12, y);
        cairo_line_to(cr, 20, y);
      }
      cairo_set_line_width(cr, 1.0);
      SetColor(cr, look.Line());
      cairo_stroke(cr);
      break;
    case kTower:
      PolygonPath(cr, {{16, 1}, {22, 30}, {10, 30}});
      FillAndOutline(cr, look, palette::kGlass);
      // At y 20 the tower is about 8 wide, so this band of 10 juts out a little on both sides.
      cairo_rectangle(cr, 11, 20, 10, 3);
      SetColor(cr, look.Fill(palette::kGold));
      cairo_fill(cr);
      break;
    case kSchool:
      PolygonPath(cr, {{7, 15}, {16, 8}, {25, 15}, {25, 24}, {7, 24}});
      FillAndOutline(cr, look, palette::kPanelPaper);
      cairo_rectangle(cr, 14, 18, 4, 6);
      // This colour also serves the flagpole below, since cairo keeps the source after a fill.
      SetColor(cr, look.Line());
      cairo_fill(cr);
      cairo_move_to(cr, 16, 8);
      cairo_line_to(cr, 16, 3);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      cairo_rectangle(cr, 16, 3, 5, 3);
      SetColor(cr, look.Fill(palette::kPlayer[0]));
      cairo_fill(cr);
      break;
    case kWindFarm:
      cairo_move_to(cr, 16, 14);
      cairo_line_to(cr, 16, 28);
      cairo_set_line_width(cr, 2.0);
      SetColor(cr, look.Fill(palette::kPanelPaper));
      cairo_stroke(cr);
      for (int blade = 0; blade < 3; ++blade) {
        // Blades point at -90, 30 and 150 degrees, the first straight up. Each is a triangle from
        // the hub to a tip 11 away, with its third corner 2 to the side of the tip; for the first
        // blade these are (16, 3) and (18, 3).
        const double a = -kPi / 2 + blade * 2 * kPi / 3;
        PolygonPath(cr, {{16, 14}, {16 + 11 * std::cos(a) - 2 * std::sin(a), 14 + 11 * std::sin(a) + 2 * std::cos(a)},
                         {16 + 11 * std::cos(a), 14 + 11 * std::sin(a)}});
        FillAndOutline(cr, look, palette::kPanelPaper, 0.8);
      }
      break;
    case kWaterTower:
      // The legs come before the tank, whose lower edge then hides their tops at y 16.
      cairo_move_to(cr, 11, 28);
      cairo_line_to(cr, 13, 16);
      cairo_move_to(cr, 21, 28);
      cairo_line_to(cr, 19, 16);
      cairo_set_line_width(cr, 1.5);
      SetColor(cr, look.Line());
      cairo_stroke(cr);
      EllipsePath(cr, 16, 12, 8, 6);
      FillAndOutline(cr, look, palette::kWater);
      break;
    case kPark:
      // The trunk starts at y 18 and the crown reaches down to 21, so the crown must be painted
      // second to cover the joint.
      cairo_rectangle(cr, 14.5, 18, 3, 10);
      SetColor(cr, look.Line());
      cairo_fill(cr);
      cairo_arc(cr, 16, 13, 8, 0, 2 * kPi);
      FillAndOutline(cr, look, palette::kGrass);
      break;
    case kPowerStation:
      // Hall and chimney share one path and the same ground line, y 24. The gap between them is
      // only 1 wide, so their outlines merge into a single dark line.
      cairo_rectangle(cr, 6, 12, 14, 12);
      cairo_rectangle(cr, 21, 5, 5, 19);
      FillAndOutline(cr, look, palette::kIndustrialBase);
      PolygonPath(cr, {{14, 13}, {9, 19}, {13, 19}, {11, 24}, {17, 17}, {13, 17}});
      SetColor(cr, look.Fill(palette::kHazardStripe));
      cairo_fill(cr);
      break;
    case kSewagePlant:
      EllipsePath(cr, 10, 16, 7, 5);
      EllipsePath(cr, 22, 16, 7, 5);
      FillAndOutline(cr, look, palette::kIndustrialBase);
      EllipsePath(cr, 10, 16, 4, 2.5);
      EllipsePath(cr, 22, 16, 4, 2.5);
      SetColor(cr, look.Fill(palette::kBanknoteGreen));
      cairo_fill(cr);
      break;
    case kPrison:
      cairo_rectangle(cr, 6, 6, 20, 18);
      FillAndOutline(cr, look, palette::kIndustrialBase);
      // Bars at x 10, 14, 18 and 22 divide the wall from 6 to 26 into equal parts of 4.
      for (int x = 10; x <= 22; x += 4) {
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x, 24);
      }
      cairo_set_line_width(cr, 1.5);
      SetColor(cr, look.Line());
      cairo_stroke(cr);
      break;
    case kRubbishDump:
      PolygonPath(cr, {{4, 24}, {10, 12}, {15, 15}, {20, 8}, {28, 24}});
      FillAndOutline(cr, look, palette::kSand);
      cairo_rectangle(cr, 11, 17, 3, 3);
      cairo_rectangle(cr, 19, 14, 3, 4);
      cairo_rectangle(cr, 16, 20, 4, 2);
      SetColor(cr, look.Line());
      cairo_fill(cr);
      break;
  }
}

template <Kind K, bool Greyed>
bool WriteKindIcon(const std::string& path) {
  return DrawPng(path, kIcon, kIcon, [](cairo_t* cr) {
    const IconLook look{Greyed};
    Plate(cr, K, look);
    Glyph(cr, K, look);
  });
}

}  // namespace build_kind_pictures

namespace bkp = build_kind_pictures;

// The extra parentheses keep the comma between template arguments from splitting the macro's
// arguments; entries with a single template argument do without them.
KESTRANE_GENERATED_ASSET("ui/build/panel_special.png", (bkp::WritePanel<204, 350>));
KESTRANE_GENERATED_ASSET("ui/build/panel_hazard.png", (bkp::WritePanel<204, 240>));
KESTRANE_GENERATED_ASSET("ui/build/panel_earthquake.png", (bkp::WritePanel<204, 240>));
KESTRANE_GENERATED_ASSET("ui/build/panel_planning.png", (bkp::WritePanel<204, 360>));
KESTRANE_GENERATED_ASSET("ui/build/panel_railroad.png", (bkp::WritePanel<184, 84>));
KESTRANE_GENERATED_ASSET("ui/build/btn_kind_01.png", bkp::WriteKindButton<1>);
KESTRANE_GENERATED_ASSET("ui/build/btn_kind_02.png", bkp::WriteKindButton<2>);
KESTRANE_GENERATED_ASSET("ui/build/btn_kind_03.png", bkp::WriteKindButton<3>);
KESTRANE_GENERATED_ASSET("ui/build/btn_kind_04.png", bkp::WriteKindButton<4>);
KESTRANE_GENERATED_ASSET("ui/icons/stadium.png", (bkp::WriteKindIcon<bkp::kStadium, false>));
KESTRANE_GENERATED_ASSET("ui/icons/skyscraper.png", (bkp::WriteKindIcon<bkp::kSkyscraper, false>));
KESTRANE_GENERATED_ASSET("ui/icons/kestranetower.png", (bkp::WriteKindIcon<bkp::kTower, false>));
KESTRANE_GENERATED_ASSET("ui/icons/school.png", (bkp::WriteKindIcon<bkp::kSchool, false>));
KESTRANE_GENERATED_ASSET("ui/icons/windfarm.png", (bkp::WriteKindIcon<bkp::kWindFarm, false>));
KESTRANE_GENERATED_ASSET("ui/icons/watertower.png", (bkp::WriteKindIcon<bkp::kWaterTower, false>));
KESTRANE_GENERATED_ASSET("ui/icons/park.png", (bkp::WriteKindIcon<bkp::kPark, false>));
KESTRANE_GENERATED_ASSET("ui/icons/powerstation.png", (bkp::WriteKindIcon<bkp::kPowerStation, false>));
KESTRANE_GENERATED_ASSET("ui/icons/sewageplant.png", (bkp::WriteKindIcon<bkp::kSewagePlant, false>));
KESTRANE_GENERATED_ASSET("ui/icons/prison.png", (bkp::WriteKindIcon<bkp::kPrison, false>));
KESTRANE_GENERATED_ASSET("ui/icons/rubbishdump.png", (bkp::WriteKindIcon<bkp::kRubbishDump, false>));
// The greyed set repeats the coloured list with true as the second argument, so a kind added to
// one list needs its partner in the other.
KESTRANE_GENERATED_ASSET("ui/icons/stadium_grey.png", (bkp::WriteKindIcon<bkp::kStadium, true>));
KESTRANE_GENERATED_ASSET("ui/icons/skyscraper_grey.png", (bkp::WriteKindIcon<bkp::kSkyscraper, true>));
KESTRANE_GENERATED_ASSET("ui/icons/kestranetower_grey.png", (bkp::WriteKindIcon<bkp::kTower, true>));
KESTRANE_GENERATED_ASSET("ui/icons/school_grey.png", (bkp::WriteKindIcon<bkp::kSchool, true>));
KESTRANE_GENERATED_ASSET("ui/icons/windfarm_grey.png", (bkp::WriteKindIcon<bkp::kWindFarm, true>));
KESTRANE_GENERATED_ASSET("ui/icons/watertower_grey.png", (bkp::WriteKindIcon<bkp::kWaterTower, true>));
KESTRANE_GENERATED_ASSET("ui/icons/park_grey.png", (bkp::WriteKindIcon<bkp::kPark, true>));
KESTRANE_GENERATED_ASSET("ui/icons/powerstation_grey.png", (bkp::WriteKindIcon<bkp::kPowerStation, true>));
KESTRANE_GENERATED_ASSET("ui/icons/sewageplant_grey.png", (bkp::WriteKindIcon<bkp::kSewagePlant, true>));
KESTRANE_GENERATED_ASSET("ui/icons/prison_grey.png", (bkp::WriteKindIcon<bkp::kPrison, true>));
KESTRANE_GENERATED_ASSET("ui/icons/rubbishdump_grey.png", (bkp::WriteKindIcon<bkp::kRubbishDump, true>));
