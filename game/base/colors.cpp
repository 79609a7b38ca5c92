/*
 * Maps players and district colour groups to fixed palettes and chooses text colours by contrast.
 * The palette lookups go through Entry, which answers white for an index outside its table; a null
 * player or district becomes index -1 and so turns white too. ReadableOn and TextColorOn both
 * judge colours by ContrastRatio, which is built on relative luminance.
 */
#include "game/base/colors.h"

#include <algorithm>
#include <cmath>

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
constexpr Rgb kDistrictTints[] = {{255, 160, 60}, {195, 213, 235}, {255, 50, 128}, {255, 200, 4},
                                  {255, 5, 7},    {255, 240, 1},   {100, 220, 100}, {0, 92, 176}};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{51, 63, 59};
constexpr Rgb kPaper{244, 241, 232};
// The ratio that body text needs.
constexpr double kReadableContrast = 4.5;

template <size_t N>
const Rgb& Entry(const Rgb (&table)[N], int index) {
  // The bound is the table's own size: index 4 is white among the four player colours but a real
  // entry among the eight groups.
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kWhite;
}

TColor Opaque(const Rgb& rgb) { return TColor(rgb.red, rgb.green, rgb.blue, 255); }

// One sRGB channel's share of the light.
double LinearChannel(int byte) {
  const double c = byte / 255.0;
  // Undoes the sRGB curve, which is a straight line near black and a power above it: byte 10
  // (0.039) takes the line, byte 11 (0.043) the power.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(TColor color) {
  // The weights add up to 1, so black gives 0 and white 1.
  return 0.2126 * LinearChannel(color.GetRed()) + 0.7152 * LinearChannel(color.GetGreen()) +
         0.0722 * LinearChannel(color.GetBlue());
}

int GroupOf(const District* district) { return district ? district->GetColorGroup() : -1; }

}  // namespace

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

double ContrastRatio(TColor first, TColor second) {
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // Putting the lighter colour on top makes the argument order irrelevant. The 0.05 keeps the
  // divisor above zero and limits the ratio to 1 through 21: black on white is 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ReadableOn(TColor color, TColor ground) {
  // Each step takes a tenth off every channel; black reads on any light
  // ground, so the loop ends.
  TColor darker = color;
  // Integer division rounds down (255, 229, 206, ...), so even a full channel reaches 0 within 40
  // steps. On a dark ground, where darkening cannot reach the ratio, the step limit ends the loop.
  for (int step = 0; step < 40 && ContrastRatio(darker, ground) < kReadableContrast; ++step) {
    darker = TColor(darker.GetRed() * 9 / 10, darker.GetGreen() * 9 / 10, darker.GetBlue() * 9 / 10,
                    darker.GetAlpha());
  }
  return darker;
}

TColor TextColorOn(TColor ground) {
  const TColor ink = Opaque(kInk);
  const TColor white = Opaque(kWhite);
  // A tie goes to the ink.
  return ContrastRatio(ink, ground) >= ContrastRatio(white, ground) ? ink : white;
}

TColor PaperColor() { return Opaque(kPaper); }
