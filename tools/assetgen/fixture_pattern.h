#pragma once
// What the image fixtures show, shared by the generator and the tests that
// check the decoders against it: smooth ramps (so lossy formats stay close)
// and an alpha that changes at every pixel.
#include <cstdint>

namespace fixture {

struct Pattern {
  int width;
  int height;

  static uint8_t Ramp(int value, int steps) { return steps > 1 ? static_cast<uint8_t>(value * 255 / (steps - 1)) : 0; }

  uint8_t Red(int x, int) const { return Ramp(x, width); }
  uint8_t Green(int, int y) const { return Ramp(y, height); }
  uint8_t Blue(int x, int y) const { return Ramp(x + y, width + height - 1); }
  uint8_t Alpha(int x, int y) const { return static_cast<uint8_t>(x * 5 + y * 9); }
  uint8_t Grey(int x, int y) const { return static_cast<uint8_t>((Red(x, y) + Green(x, y)) / 2); }
  // The low byte of a 16-bit sample, dropped by decoders that keep 8 bits.
  uint8_t Noise(int x, int y) const { return static_cast<uint8_t>(x * 17 + y); }
};

// The size of most image fixtures: odd on both sides, square side 64.
inline constexpr Pattern kImage{37, 23};

// Palette fixtures: entry i is shown at pixels whose (x + 2y) mod the entry
// count is i.
inline int PaletteIndex(int x, int y, int entries) { return (x + 2 * y) % entries; }
inline uint8_t PaletteRed(int i) { return static_cast<uint8_t>(i * 37); }
inline uint8_t PaletteGreen(int i) { return static_cast<uint8_t>(i * 71); }
inline uint8_t PaletteBlue(int i) { return static_cast<uint8_t>(255 - i * 13); }
inline uint8_t PaletteAlpha(int i, int entries) { return static_cast<uint8_t>(i * 255 / (entries - 1)); }

}  // namespace fixture
