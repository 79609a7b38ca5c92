/*
 * Paints isometric building pictures as flat faces in which paint order alone decides what hides
 * what: x and y grow away from the viewer, so far parts come first and near parts cover them.
 * DrawBuildingPicture turns the cells into a bounding plan and picks the routine for the type,
 * which insets that plan and stacks solids by height. The park, power station and sewage plant
 * read the cell list itself, because their looks depend on it. BuildingPictureShape runs the same
 * drawing on a recording to size the frame box, so a change to a routine resizes its box too.
 */
#include "tools/assetgen/building_part_pictures.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/greenery.h"
#include "tools/assetgen/iso_solids.h"
#include "tools/assetgen/palette.h"

namespace {

using iso_solid::Block;
using iso_solid::Cylinder;
using iso_solid::Face;
using iso_solid::GableRoof;
using iso_solid::Ground;
using iso_solid::P3;
using iso_solid::Plan;
using iso_solid::Post;
using iso_solid::Windows;

constexpr double kStorey = 18;
constexpr palette::Rgb kWhite = palette::kPanelPaper;

// The cells' bounding plan, in cells from the piece cell's corner.
Plan Bounds(const std::vector<CityCell>& cells) {
  // Starts inside out so that the first cell sets all four sides. Cells (0, 0) and (-1, 0) give x
  // from -1 to 1 and y from 0 to 1. Gaps in the set count as covered, and an empty list leaves the
  // inverted values, so callers must pass at least one cell.
  Plan plan{1e9, 1e9, -1e9, -1e9};
  for (const CityCell& c : cells) {
    plan.x0 = std::min(plan.x0, double(c.x));
    plan.y0 = std::min(plan.y0, double(c.y));
    plan.x1 = std::max(plan.x1, double(c.x + 1));
    plan.y1 = std::max(plan.y1, double(c.y + 1));
  }
  return plan;
}

// A negative d grows the plan, which Prison uses for an overhang.
Plan Inset(Plan p, double d) { return {p.x0 + d, p.y0 + d, p.x1 - d, p.y1 - d}; }

// False for a set of several cells, even one that contains (x, y).
bool IsCell(const std::vector<CityCell>& cells, int x, int y) {
  return cells.size() == 1 && cells[0].x == x && cells[0].y == y;
}

// Warning stripes along the foot of the near walls of a hazard.
void WarningBand(cairo_t* cr, Plan b, double z) {
  constexpr double kBand = 4;
  Face(cr, {{b.x0, b.y0, z}, {b.x0, b.y1, z}, {b.x0, b.y1, z + kBand}, {b.x0, b.y0, z + kBand}},
       palette::kHazardStripe, palette::kLitFace);
  Face(cr, {{b.x0, b.y0, z}, {b.x1, b.y0, z}, {b.x1, b.y0, z + kBand}, {b.x0, b.y0, z + kBand}},
       palette::kHazardStripe, palette::kShadeFace);
  // The stripes start 0.15 apart and lean, their tops shifted 0.05 along the wall. A wall 0.76
  // long gets five, starting at 0.05 to 0.65, and the last ends at 0.75. They must follow the
  // band's faces, which would cover them.
  for (double s = 0.05; s < b.y1 - b.y0; s += 0.15) {
    Face(cr, {{b.x0, b.y0 + s, z}, {b.x0, b.y0 + s + 0.05, z}, {b.x0, b.y0 + s + 0.1, z + kBand}, {b.x0, b.y0 + s + 0.05, z + kBand}},
         palette::kInk, palette::kLitFace);
  }
  for (double s = 0.05; s < b.x1 - b.x0; s += 0.15) {
    Face(cr, {{b.x0 + s, b.y0, z}, {b.x0 + s + 0.05, b.y0, z}, {b.x0 + s + 0.1, b.y0, z + kBand}, {b.x0 + s + 0.05, b.y0, z + kBand}},
         palette::kInk, palette::kLitFace);
  }
}

// Centres the door on the near wall at y0, so it has to be drawn after that wall.
void Door(cairo_t* cr, Plan b) {
  const double x = (b.x0 + b.x1) / 2 - 0.08;
  Face(cr, {{x, b.y0, 0}, {x + 0.16, b.y0, 0}, {x + 0.16, b.y0, 13}, {x, b.y0, 13}}, palette::kColorGroup[0],
       palette::kShadeFace);
}

void Chimney(cairo_t* cr, double x, double y, double z0, double z1, const palette::Rgb& colour) {
  Cylinder(cr, x, y, 0.07, 0.06, z0, z1, colour, palette::kInk);
  const board_iso::Point top = iso_solid::Screen({x, y, z1});
  // The puffs are offset in screen pixels, drifting right and up while they grow and fade: the
  // first lies at (4, -5) with radius 3.5 and opacity 0.7, the third at (14, -13) with 5.5 and
  // 0.4.
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, top.x + 4 + 5 * i, top.y - 5 - 4 * i, 3.5 + i, 0, 2 * kPi);
    SetColor(cr, palette::kPavement, 0.7 - 0.15 * i);
    cairo_fill(cr);
  }
}

// --- residences ---------------------------------------------------------

void House(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.16);
  constexpr double kWalls = 30;
  Block(cr, b, 0, kWalls, palette::kResidentialBase, palette::kResidentialBase);
  Windows(cr, b, 0, kWalls, 15, 0.34, palette::kGlass);
  Door(cr, b);
  GableRoof(cr, b, kWalls, 16, palette::kResidentialBase, palette::kResidentialRoof);
}

void ResidentialTower(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.18);
  constexpr double kWalls = 4 * kStorey;
  Block(cr, b, 0, kWalls, palette::kResidentialBase, palette::kResidentialRoof);
  Windows(cr, b, 0, kWalls, kStorey, 0.22, palette::kGlass);
  Door(cr, b);
  // Set back 0.35 from the near sides but 0.1 from the far ones, so the hut stands at the back of
  // the roof. On one cell b is 0.64 wide and the hut 0.19; a b under 0.45 would turn it inside
  // out.
  const Plan hut = {b.x0 + 0.35, b.y0 + 0.35, b.x1 - 0.1, b.y1 - 0.1};
  Block(cr, hut, kWalls, kWalls + 10, palette::kResidentialBase, palette::kResidentialRoof);
}

// --- industry -----------------------------------------------------------

// Walls with a roof of saw teeth running along x, glazed on their steep side.
void SawtoothHall(cairo_t* cr, Plan b, double walls) {
  Block(cr, b, 0, walls, palette::kIndustrialBase, palette::kIndustrialRoof);
  // Aims at teeth 0.22 deep, then stretches them to fill the hall exactly: a depth of 0.76 gives
  // 3.45, so 3 teeth of about 0.253.
  const int teeth = std::max(2, static_cast<int>(std::lround((b.y1 - b.y0) / 0.22)));
  const double step = (b.y1 - b.y0) / teeth;
  // Far tooth first, since each pane rises 12 above the walls and hides part of the tooth behind.
  // Within a tooth the slope climbs towards the viewer, the pane closes its front and the triangle
  // its end at x0.
  for (int i = teeth - 1; i >= 0; --i) {
    const double y = b.y0 + i * step;
    Face(cr, {{b.x0, y + step, walls}, {b.x1, y + step, walls}, {b.x1, y, walls + 12}, {b.x0, y, walls + 12}},
         palette::kIndustrialBase, palette::kRoof);
    Face(cr, {{b.x0, y, walls}, {b.x1, y, walls}, {b.x1, y, walls + 12}, {b.x0, y, walls + 12}}, palette::kGlass,
         palette::kShadeFace);
    Face(cr, {{b.x0, y, walls}, {b.x0, y + step, walls}, {b.x0, y, walls + 12}}, palette::kIndustrialBase,
         palette::kLitFace);
  }
  Windows(cr, b, 0, walls, 16, 0.3, palette::kGlass);
}

void Factory(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.12);
  // Stands at the far corner from the ground up, so the hall must be painted afterwards to hide
  // its lower part.
  Chimney(cr, b.x1 - 0.15, b.y1 - 0.15, 0, 54, palette::kIndustrialRoof);
  SawtoothHall(cr, b, 30);
}

void IndustrialTower(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.16);
  Chimney(cr, b.x1 - 0.12, b.y1 - 0.12, 0, 92, palette::kIndustrialRoof);
  constexpr double kWalls = 72;
  Block(cr, b, 0, kWalls, palette::kIndustrialBase, palette::kIndustrialRoof);
  Windows(cr, b, 0, kWalls, kStorey, 0.2, palette::kGlass);
  Cylinder(cr, b.x0 + 0.22, b.y0 + 0.22, 0.14, 0.14, kWalls, kWalls + 12, palette::kIndustrialBase,
           palette::kIndustrialRoof);
}

// --- special buildings --------------------------------------------------

void GlassShaft(cairo_t* cr, Plan b, double z0, double z1) {
  Block(cr, b, z0, z1, palette::kGlass, palette::kGold);
  // The limit z1 - 2 keeps a band, 1.5 high, clear of the shaft's top. A shaft from 0 to 82 gets
  // six bands, at 12 to 72; one from 82 to 100 gets a single band at 94.
  for (double z = z0 + 12; z < z1 - 2; z += 12) {
    Face(cr, {{b.x0, b.y0, z}, {b.x0, b.y1, z}, {b.x0, b.y1, z + 1.5}, {b.x0, b.y0, z + 1.5}}, palette::kGold,
         palette::kLitFace);
    Face(cr, {{b.x0, b.y0, z}, {b.x1, b.y0, z}, {b.x1, b.y0, z + 1.5}, {b.x0, b.y0, z + 1.5}}, palette::kGold,
         palette::kShadeFace);
  }
}

void Skyscraper(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.2);
  GlassShaft(cr, b, 0, 82);
  // Each tier starts at the height where the one below ends, so a new height has to be changed in
  // both places, and in c for the mast.
  GlassShaft(cr, Inset(b, 0.08), 82, 100);
  const P3 c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 100};
  Post(cr, c, 16, palette::kInk, 2);
}

void KestraneTower(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.16);
  // Painted from the bottom up, because a tier's roof would otherwise cover the foot of the next.
  GlassShaft(cr, b, 0, 70);
  GlassShaft(cr, Inset(b, 0.07), 70, 140);
  GlassShaft(cr, Inset(b, 0.14), 140, 184);
  const P3 c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 184};
  Cylinder(cr, c.x, c.y, 0.1, 0.03, 184, 206, palette::kGold, palette::kGold);
  Post(cr, {c.x, c.y, 206}, 16, palette::kInk, 2);
}

void Floodlight(cairo_t* cr, P3 foot) {
  constexpr double kMast = 56;
  Post(cr, foot, kMast, palette::kIndustrialRoof, 2);
  // The lamp's height leaves out foot.z, so the foot has to lie at z 0, as Stadium passes it.
  const board_iso::Point lamp = iso_solid::Screen({foot.x, foot.y, kMast});
  cairo_rectangle(cr, lamp.x - 5, lamp.y - 3, 10, 5);
  SetColor(cr, kWhite);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
}

void Stadium(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.1);
  // The radius comes from the x side alone, so the bowl suits a square plan; two by two cells give
  // r = 0.9.
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, r = (b.x1 - b.x0) / 2;
  // Floodlights at the far corners behind the stands, the near one in front.
  for (const P3& m : {P3{b.x1, b.y1, 0}, P3{b.x1, b.y0 + 0.1, 0}, P3{b.x0 + 0.1, b.y1, 0}}) Floodlight(cr, m);
  // The bowl: outer wall, the stands' slope inside, the pitch.
  Cylinder(cr, cx, cy, r, r, 0, 26, kWhite, kWhite);
  // Pixels per cell of radius: a circle on the ground shows as an ellipse twice as wide as deep,
  // about 68.7 by 34.4 for r = 0.9. Both must agree with the scale of iso_solid::Screen, or the
  // rims drift off the cylinder.
  const double kAcross = 54 * std::sqrt(2.0), kDeep = 27 * std::sqrt(2.0);
  const board_iso::Point top = iso_solid::Screen({cx, cy, 26});
  const board_iso::Point pitch = iso_solid::Screen({cx, cy, 6});
  EllipsePath(cr, top.x, top.y, r * kAcross, r * kDeep);
  SetColor(cr, palette::kPlayer[3], 0.55);
  cairo_fill(cr);
  EllipsePath(cr, top.x, top.y, r * kAcross - 2, r * kDeep - 1);
  StrokeInInk(cr, 1);
  // Lower than the rim and 0.62 of its radius, so the tinted slope stays visible round it as the
  // stands.
  EllipsePath(cr, pitch.x, pitch.y - 6, r * 0.62 * kAcross, r * 0.62 * kDeep);
  SetColor(cr, palette::kGrass);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1);
  // The gold rim round the stands.
  EllipsePath(cr, top.x, top.y, r * kAcross, r * kDeep);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, palette::kGold);
  cairo_stroke(cr);
  Floodlight(cr, {b.x0 + 0.1, b.y0 + 0.1, 0});
}

// --- bonuses ------------------------------------------------------------

void School(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.14);
  constexpr double kWalls = 30;
  Block(cr, b, 0, kWalls, kWhite, kWhite);
  Windows(cr, b, 0, kWalls, 15, 0.25, palette::kGlass);
  Door(cr, b);
  GableRoof(cr, b, kWalls, 14, kWhite, palette::kPark);
  // A bell turret on the ridge's near end.
  const bool along_x = b.x1 - b.x0 >= b.y1 - b.y0;
  // The turret stands 0.25 in from the near end of the longer side and is centred across the
  // other. A square plan counts as running along x.
  const double x = along_x ? b.x0 + 0.25 : (b.x0 + b.x1) / 2, y = along_x ? (b.y0 + b.y1) / 2 : b.y0 + 0.25;
  // Starts at 38, below the roof's top at 44, so the turret's foot is sunk into the roof.
  Block(cr, {x - 0.08, y - 0.08, x + 0.08, y + 0.08}, kWalls + 8, 50, kWhite, palette::kPark);
  GableRoof(cr, {x - 0.1, y - 0.1, x + 0.1, y + 0.1}, 50, 10, kWhite, palette::kPark);
}

// A turbine on its mast; the blades turned by angle (radians).
void Turbine(cairo_t* cr, P3 foot, double mast, double blade, double angle) {
  Post(cr, foot, mast, kWhite, 3.5);
  Post(cr, foot, mast, palette::kInk, 0.6);
  const board_iso::Point hub = iso_solid::Screen({foot.x, foot.y, foot.z + mast});
  for (int i = 0; i < 3; ++i) {
    // Screen y grows downwards, so a growing angle turns the blades clockwise.
    const double a = angle + i * 2 * kPi / 3;
    const double dx = std::cos(a), dy = std::sin(a);
    cairo_move_to(cr, hub.x, hub.y);
    // (-dy, dx) points at right angles to the blade, making it a thin triangle: a point at the
    // hub, 2.5 pixels wide at the tip.
    cairo_line_to(cr, hub.x + dx * blade - dy * 2.5, hub.y + dy * blade + dx * 2.5);
    cairo_line_to(cr, hub.x + dx * blade, hub.y + dy * blade);
    cairo_close_path(cr);
    SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 0.8);
  }
  cairo_arc(cr, hub.x, hub.y, 2.5, 0, 2 * kPi);
  SetColor(cr, palette::kPark);
  cairo_fill(cr);
}

void WindFarm(cairo_t* cr, Plan cells, int frame) {
  const Plan b = Inset(cells, 0.1);
  Ground(cr, b, palette::kGrass);
  // The loop covers a third of a turn, after which three equal blades look as they did at the
  // start. Four frames give 0, 30, 60 and 90 degrees, and frame 0 then stands in for 120.
  const double turn = frame * (2 * kPi / 3) / kTurningFrames;
  // The far turbine goes first; the extra 0.4 radians keeps the two from turning in step.
  Turbine(cr, {b.x1 - 0.25, b.y1 - 0.25, 0}, 66, 22, turn + 0.4);
  Turbine(cr, {b.x0 + 0.3, b.y0 + 0.3, 0}, 74, 24, turn);
}

void WaterTower(cairo_t* cr, Plan cells) {
  Block(cr, Inset(cells, 0.14), 0, 3, palette::kPavement, palette::kPavement);
  // On one cell the legs stand 0.283 from the centre, just within the tank's radius of 0.3.
  const Plan b = Inset(cells, 0.3);
  for (const P3& leg : {P3{b.x1, b.y1, 0}, P3{b.x1, b.y0, 0}, P3{b.x0, b.y1, 0}, P3{b.x0, b.y0, 0}}) {
    // The legs run from the plinth at 3 up to 46, past the tank's bottom at 44, and the tank
    // painted next covers their tops.
    Post(cr, {leg.x, leg.y, 3}, 43, palette::kIndustrialRoof, 2.5);
  }
  const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  Cylinder(cr, cx, cy, 0.3, 0.3, 44, 68, kWhite, kWhite, false);
  // Has the tank's own radius, so it shows only because it is painted later.
  Cylinder(cr, cx, cy, 0.3, 0.3, 52, 56, palette::kPark, palette::kPark, false);
  Cylinder(cr, cx, cy, 0.31, 0.02, 68, 80, palette::kPark, palette::kPark, false);
}

// One cell of the park: lawn with a low hedge and what stands on it.
void ParkCell(cairo_t* cr, const std::vector<CityCell>& cells) {
  const Plan b = Inset(Bounds(cells), 0.05);
  Ground(cr, b, palette::kPark);
  // Leaves a strip 0.06 wide of the first colour showing as the hedge.
  Ground(cr, Inset(b, 0.06), palette::kGrass);
  // Maps fractions of the plot to the screen: (0, 0) is its near corner, (1, 1) its far one.
  auto at = [&b](double x, double y) { return iso_solid::Screen({b.x0 + x * (b.x1 - b.x0), b.y0 + y * (b.y1 - b.y0), 0}); };
  // The last branch takes whatever the two tests refuse, sets of several cells included.
  if (IsCell(cells, 0, 0)) {
    Tree(cr, at(0.7, 0.7), 1.0);
    Bush(cr, at(0.3, 0.6), 0.9);
    Bush(cr, at(0.6, 0.3), 0.8);
  } else if (IsCell(cells, -1, -1)) {
    Pond(cr, at(0.5, 0.5), 34, 15, palette::kWater);
    Bush(cr, at(0.85, 0.85), 0.8);
  } else {
    Tree(cr, at(0.75, 0.6), 0.9);
    Tree(cr, at(0.35, 0.75), 1.05);
    Bush(cr, at(0.4, 0.25), 0.8);
  }
}

// --- hazards ------------------------------------------------------------

void HazardHouse(cairo_t* cr, Plan b, double walls) {
  Block(cr, b, 0, walls, palette::kHazardOlive, palette::kHazardOlive);
  WarningBand(cr, b, 0);
  // Begins at 6, clear of the warning band, which ends at 4.
  Windows(cr, b, 6, walls, 14, 0.3, palette::kGlass);
}

void PowerStationCell(cairo_t* cr, const std::vector<CityCell>& cells) {
  const Plan b = Inset(Bounds(cells), 0.12);
  if (IsCell(cells, 0, 0)) {
    // The cooling tower, wide at the foot, waisted, flaring at the lip.
    const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    Cylinder(cr, cx, cy, 0.36, 0.26, 0, 40, palette::kPavement, palette::kPavement, false);
    Cylinder(cr, cx, cy, 0.26, 0.3, 40, 56, palette::kPavement, palette::kInk);
    // Hides the joint at 40 where the two cones meet, so it has to follow both.
    Cylinder(cr, cx, cy, 0.27, 0.265, 38, 44, palette::kHazardOlive, palette::kHazardOlive, false);
    Cylinder(cr, cx, cy, 0.365, 0.365, 0, 5, palette::kHazardStripe, palette::kHazardStripe, false);
    const board_iso::Point top = iso_solid::Screen({cx, cy, 56});
    // Unlike a chimney's smoke, these puffs shrink as they rise, with radii of 8, 7 and 6.
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, top.x + 3 * i, top.y - 4 - 3 * i, 8 - i, 0, 2 * kPi);
      SetColor(cr, kWhite, 0.75);
      cairo_fill(cr);
    }
  } else if (IsCell(cells, -1, -1)) {
    // The switchyard: a low plinth with pylons.
    Block(cr, b, 0, 4, palette::kPavement, palette::kPavement);
    for (const P3& p : {P3{b.x1 - 0.2, b.y1 - 0.2, 4}, P3{b.x0 + 0.25, b.y1 - 0.2, 4}, P3{b.x1 - 0.2, b.y0 + 0.25, 4},
                        P3{b.x0 + 0.3, b.y0 + 0.3, 4}}) {
      Post(cr, p, 34, palette::kIndustrialRoof, 2);
      // The crossbar sits 4 below the pylon's top and is measured in screen pixels, level and 16
      // wide, not along a board axis.
      const board_iso::Point top = iso_solid::Screen({p.x, p.y, p.z + 30});
      cairo_move_to(cr, top.x - 8, top.y);
      cairo_line_to(cr, top.x + 8, top.y);
      cairo_set_line_width(cr, 2);
      SetColor(cr, palette::kIndustrialRoof);
      cairo_stroke(cr);
    }
  } else {
    // The turbine hall with its chimney.
    Chimney(cr, b.x1 - 0.15, b.y1 - 0.15, 0, 62, palette::kHazardOlive);
    HazardHouse(cr, b, 30);
    GableRoof(cr, b, 30, 8, palette::kHazardOlive, palette::kPavement);
  }
}

void SewagePlant(cairo_t* cr, const std::vector<CityCell>& cells) {
  if (cells.size() == 1) {
    // The pumping house.
    const Plan b = Inset(Bounds(cells), 0.18);
    HazardHouse(cr, b, 24);
    GableRoof(cr, b, 24, 10, palette::kHazardOlive, palette::kPavement);
    return;
  }
  // Settling tanks, far cell first.
  constexpr double kTankHeight = 22;
  std::vector<CityCell> order = cells;
  // A larger x + y lies farther away, so (0, -1) is drawn before (-1, -1). Cells with equal sums
  // lie side by side without overlapping, so their order does not matter.
  std::sort(order.begin(), order.end(), [](CityCell a, CityCell b) { return a.x + a.y > b.x + b.y; });
  for (const CityCell& c : order) {
    const double cx = c.x + 0.5, cy = c.y + 0.5;
    Cylinder(cr, cx, cy, 0.38, 0.38, 0, kTankHeight, palette::kPavement, palette::kPavement);
    const board_iso::Point top = iso_solid::Screen({cx, cy, kTankHeight});
    // A radius of 0.3 inside the tank's 0.38 leaves a rim of wall. The factors are the same pixel
    // scale as in Stadium.
    EllipsePath(cr, top.x, top.y, 0.3 * 54 * std::sqrt(2.0), 0.3 * 27 * std::sqrt(2.0));
    SetColor(cr, palette::kHazardOlive, 0.9);
    cairo_fill(cr);
    // The turning skimmer arm.
    cairo_move_to(cr, top.x - 30, top.y + 4);
    // The arm keeps this one slant, as the type has a single frame.
    cairo_line_to(cr, top.x + 30, top.y - 4);
    cairo_set_line_width(cr, 2);
    SetColor(cr, palette::kHazardStripe);
    cairo_stroke(cr);
    Post(cr, {cx, cy, kTankHeight}, 10, palette::kInk, 2);
  }
}

void Prison(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.08);
  constexpr double kWall = 20, kThick = 0.08;
  Ground(cr, b, palette::kPavement);
  // Far walls, the cell block, near walls, the watchtower.
  Block(cr, {b.x0, b.y1 - kThick, b.x1, b.y1}, 0, kWall, palette::kHazardOlive, palette::kPavement);
  Block(cr, {b.x1 - kThick, b.y0, b.x1, b.y1}, 0, kWall, palette::kHazardOlive, palette::kPavement);
  // Takes 0.8 off each side of b, so the plan must be larger than one cell to leave a useful
  // block: two cells give 1.84 - 0.8 = 1.04.
  const Plan block{b.x0 + 0.5, b.y0 + 0.5, b.x1 - 0.3, b.y1 - 0.3};
  Block(cr, block, 0, 36, palette::kPavement, palette::kHazardOlive);
  Windows(cr, block, 0, 36, 12, 0.16, palette::kInk);
  // The near walls hide the foot of the block, which shows above them because it is 36 high
  // against their 20.
  Block(cr, {b.x0, b.y0, b.x0 + kThick, b.y1}, 0, kWall, palette::kHazardOlive, palette::kPavement);
  Block(cr, {b.x0, b.y0, b.x1, b.y0 + kThick}, 0, kWall, palette::kHazardOlive, palette::kPavement);
  // Runs from 15 to 19, just under the wall's top.
  WarningBand(cr, {b.x0, b.y0, b.x1, b.y1}, kWall - 5);
  const Plan tower{b.x0, b.y0, b.x0 + 0.22, b.y0 + 0.22};
  Block(cr, tower, 0, 44, palette::kHazardOlive, palette::kHazardOlive);
  // The negative inset widens the tower from 0.22 to 0.30, so platform and roof overhang it.
  Block(cr, Inset(tower, -0.04), 44, 48, palette::kHazardStripe, palette::kHazardStripe);
  GableRoof(cr, Inset(tower, -0.04), 48, 8, palette::kHazardOlive, palette::kPavement);
}

void RubbishDump(cairo_t* cr, Plan cells) {
  const Plan b = Inset(cells, 0.1);
  Ground(cr, b, palette::kSand);
  // Heaps, far first.
  const bool along_x = b.x1 - b.x0 >= b.y1 - b.y0;
  // One heap more than there are cells along the longer side: two cells measure 1.8 after the
  // inset, which rounds to 2 and gives 3 heaps.
  const int heaps = along_x ? static_cast<int>(std::lround(b.x1 - b.x0)) + 1 : static_cast<int>(std::lround(b.y1 - b.y0)) + 1;
  for (int i = heaps - 1; i >= 0; --i) {
    // The middle of the heap's equal share of the length: 1/6, 1/2 and 5/6 for three heaps. The
    // 0.1 added below shifts the row away from the near fence.
    const double t = (i + 0.5) / heaps;
    const P3 c = along_x ? P3{b.x0 + t * (b.x1 - b.x0), (b.y0 + b.y1) / 2 + 0.1, 0}
                         : P3{(b.x0 + b.x1) / 2 + 0.1, b.y0 + t * (b.y1 - b.y0), 0};
    const board_iso::Point foot = iso_solid::Screen(c);
    cairo_move_to(cr, foot.x - 34, foot.y);
    cairo_curve_to(cr, foot.x - 20, foot.y - 30, foot.x + 14, foot.y - 28, foot.x + 34, foot.y);
    cairo_close_path(cr);
    FillShadedFace(cr, i % 2 ? palette::kHazardOlive : palette::kColorGroup[0], palette::kLitFace);
    for (int k = 0; k < 4; ++k) {
      cairo_rectangle(cr, foot.x - 16 + 9 * k, foot.y - 12 - 5 * (k % 2), 5, 4);
      SetColor(cr, k % 2 ? palette::kHazardStripe : palette::kPavement);
      cairo_fill(cr);
    }
  }
  // The fence along the near sides.
  for (double s = 0; s <= 1.001; s += 0.125) {
    // Steps of 0.125 give nine posts a side, and the limit just over 1 lets in the one at the far
    // end. Both lines draw the shared corner post at s = 0.
    Post(cr, {b.x0 + s * (b.x1 - b.x0), b.y0, 0}, 14, palette::kIndustrialRoof, 1.5);
    Post(cr, {b.x0, b.y0 + s * (b.y1 - b.y0), 0}, 14, palette::kIndustrialRoof, 1.5);
  }
  // Spans 10 to 14, level with the tops of the posts, and is painted over them.
  WarningBand(cr, {b.x0, b.y0, b.x1, b.y1}, 10);
}

}  // namespace

// For the types with one frame, DrawBuildingPicture ignores its frame argument.
int BuildingPictureFrames(int type) { return type == kWindFarm ? kTurningFrames : 1; }

FrameShape BuildingPictureShape(int type, const std::vector<CityCell>& cells) {
  // The box is the ink of every frame, measured on a recording, with a
  // pixel to spare for the filtering at its edge.
  constexpr int kMargin = 1;
  // Null extents make the recording unbounded, so ink at negative coordinates, left of the origin
  // or above it, is measured too.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  // The frames share one recording, so the box is their union and does not change while the blades
  // turn.
  for (int frame = 0; frame < BuildingPictureFrames(type); ++frame) DrawBuildingPicture(cr, type, cells, frame);
  cairo_destroy(cr);
  double x = 0, y = 0, width = 0, height = 0;
  cairo_recording_surface_ink_extents(recording, &x, &y, &width, &height);
  cairo_surface_destroy(recording);
  // Uses floor because a bare cast rounds negative values towards zero and would cut ink off. Ink
  // from x -53.4 to 53.4 gives left -55, regx 55 and a width of 54 + 1 + 55 = 110.
  const int left = static_cast<int>(std::floor(x)) - kMargin, top = static_cast<int>(std::floor(y)) - kMargin;
  FrameShape shape;
  shape.regx = -left;
  shape.regy = -top;
  shape.width = static_cast<int>(std::ceil(x + width)) + kMargin - left;
  shape.height = static_cast<int>(std::ceil(y + height)) + kMargin - top;
  return shape;
}

void DrawBuildingPicture(cairo_t* cr, int type, const std::vector<CityCell>& cells, int frame) {
  const Plan plan = Bounds(cells);
  switch (type) {
    // Single and double buildings share a routine; the wider plan from Bounds makes the
    // difference.
    case kResidential:
    case kResidentialDouble: House(cr, plan); break;
    case kResidentialTour: ResidentialTower(cr, plan); break;
    case kIndustrial:
    case kIndustrialDouble: Factory(cr, plan); break;
    case kIndustrialTour: IndustrialTower(cr, plan); break;
    case kSkyscraper: Skyscraper(cr, plan); break;
    case kStadium: Stadium(cr, plan); break;
    case kKestraneTower: KestraneTower(cr, plan); break;
    case kSchool: School(cr, plan); break;
    case kWindFarm: WindFarm(cr, plan, frame); break;
    case kWaterTower: WaterTower(cr, plan); break;
    case kPark: ParkCell(cr, cells); break;
    case kPowerStation: PowerStationCell(cr, cells); break;
    case kSewagePlant: SewagePlant(cr, cells); break;
    case kPrison: Prison(cr, plan); break;
    case kRubbishDump: RubbishDump(cr, plan); break;
    // A type without a picture draws nothing and reports no error.
    default: break;
  }
}
