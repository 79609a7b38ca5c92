/*
 * Looks colours up in three fixed tables, one by player index and two by colour group, and gives
 * them out as opaque TColor values or four floats. Players and districts are first reduced to an
 * index, with -1 for null, so that the one range check in Entry covers null and out-of-range input
 * alike.
 */
#include "game/presentation/base/colors.h"

#include "game/rules/district.h"
#include "game/rules/player.h"

namespace {

struct Rgb {
  int red;
  int green;
  int blue;
};

constexpr Rgb kPlayerColors[] = {{238, 33, 33}, {80, 160, 20}, {241, 239, 50}, {40, 120, 252}};
constexpr Rgb kColorGroupColors[] = {{166, 82, 32}, {195, 213, 235}, {206, 24, 64}, {215, 122, 4},
                                     {172, 5, 7},   {218, 185, 1},   {49, 109, 47}, {0, 92, 176}};
// Same group order as the table above; groups 1 and 7 have the same values in both.
constexpr Rgb kDistrictTints[] = {{255, 160, 60}, {195, 213, 235}, {255, 50, 128}, {255, 200, 4},
                                  {255, 5, 7},    {255, 240, 1},   {100, 220, 100}, {0, 92, 176}};
constexpr Rgb kWhite{255, 255, 255};

template <size_t N>
const Rgb& Entry(const Rgb (&table)[N], int index) {
  // The sign is tested before the cast, since -1 as size_t would be a huge number.
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kWhite;
}

TColor Opaque(const Rgb& rgb) { return TColor(rgb.red, rgb.green, rgb.blue, 255); }

int GroupOf(const District* district) { return district ? district->GetColorGroup() : -1; }

}  // namespace

// Writes four floats, so the array must have room for them; a byte of 51 becomes 0.2.
void SetColorBytes(float* color, int red, int green, int blue, int alpha) {
  color[0] = static_cast<float>(red) / 255.0f;
  color[1] = static_cast<float>(green) / 255.0f;
  color[2] = static_cast<float>(blue) / 255.0f;
  color[3] = static_cast<float>(alpha) / 255.0f;
}

TColor PlayerColorOfIndex(int player_index) { return Opaque(Entry(kPlayerColors, player_index)); }

TColor PlayerColor(const Player* player) { return PlayerColorOfIndex(player ? player->GetIndex() : -1); }

TColor ColorGroupColor(int group) { return Opaque(Entry(kColorGroupColors, group)); }

TColor DistrictColor(const District* district) { return ColorGroupColor(GroupOf(district)); }

void DistrictColorFloat(const District* district, float* color) {
  const Rgb& rgb = Entry(kColorGroupColors, GroupOf(district));
  SetColorBytes(color, rgb.red, rgb.green, rgb.blue, 255);
}

TColor DistrictTintColor(const District* district) { return Opaque(Entry(kDistrictTints, GroupOf(district))); }
