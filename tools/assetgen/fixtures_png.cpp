// PNG fixtures: every colour type and bit depth, transparency chunks,
// interlacing, gamma, masks, the size-rule images and damaged files.
#include <png.h>
#include <zlib.h>

#include <functional>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/fixture_pattern.h"
#include "tools/assetgen/image_encoders.h"

namespace {

using fixture::kImage;
using fixture::Pattern;

// Samples of one pixel, in the order of the colour type's channels.
using PixelSamples = std::function<std::vector<unsigned>(int x, int y)>;

// Packs samples at a bit depth: 16-bit big-endian, depths below 8 most
// significant bits first.
std::vector<uint8_t> PackRow(const std::vector<unsigned>& samples, int depth) {
  std::vector<uint8_t> row;
  // Starting at 8, a full byte, makes the first sample of a shallow row open a new byte.
  int used = 8;
  for (unsigned sample : samples) {
    if (depth == 16) {
      row.push_back(static_cast<uint8_t>(sample >> 8));
      row.push_back(static_cast<uint8_t>(sample));
    } else if (depth == 8) {
      row.push_back(static_cast<uint8_t>(sample));
    } else {
      if (used == 8) {
        row.push_back(0);
        used = 0;
      }
      used += depth;
      // At depth 2 the samples 1, 2, 3 become 0x40, 0x20 and 0x0C, together 0x6C, and a fourth
      // would fill the low two bits. Depths 1, 2 and 4 divide 8, so no sample crosses a byte.
      // Samples are not masked: one too large for its depth would spill into its neighbours.
      row.back() = static_cast<uint8_t>(row.back() | sample << (8 - used));
    }
  }
  return row;
}

// The pixel function must return as many samples as the colour type has channels; nothing here
// checks it. Each row is packed by itself and so starts on a fresh byte, as PNG requires, with
// unused low bits of its last byte left 0.
PngImage MakePng(const Pattern& p, int color_type, int depth, const PixelSamples& pixel) {
  PngImage image;
  image.width = static_cast<uint32_t>(p.width);
  image.height = static_cast<uint32_t>(p.height);
  image.color_type = color_type;
  image.bit_depth = depth;
  for (int y = 0; y < p.height; ++y) {
    std::vector<unsigned> samples;
    for (int x = 0; x < p.width; ++x)
      for (unsigned sample : pixel(x, y)) samples.push_back(sample);
    image.rows.push_back(PackRow(samples, depth));
  }
  return image;
}

// The pattern value is the high byte, so dropping the low byte gives the 8-bit pattern back: 0xC8
// with noise 0x5A is 0xC85A.
unsigned Wide(uint8_t value, uint8_t noise) { return static_cast<unsigned>(value) << 8 | noise; }

PngImage Grey(int depth, const Pattern& p = kImage) {
  return MakePng(p, PNG_COLOR_TYPE_GRAY, depth, [&](int x, int y) -> std::vector<unsigned> {
    if (depth == 16) return {Wide(p.Grey(x, y), p.Noise(x, y))};
    // Shallow depths keep the top bits: 200 becomes 200 >> 6 = 3 at depth 2 and 1 at depth 1. At
    // depth 8 the shift is 0.
    return {static_cast<unsigned>(p.Grey(x, y) >> (8 - depth))};
  });
}

PngImage Rgb(int depth, const Pattern& p = kImage) {
  return MakePng(p, PNG_COLOR_TYPE_RGB, depth, [&](int x, int y) -> std::vector<unsigned> {
    if (depth == 16)
      return {Wide(p.Red(x, y), p.Noise(x, y)), Wide(p.Green(x, y), 0), Wide(p.Blue(x, y), p.Noise(y, x))};
    return {p.Red(x, y), p.Green(x, y), p.Blue(x, y)};
  });
}

PngImage GreyAlpha(int depth) {
  const Pattern& p = kImage;
  return MakePng(p, PNG_COLOR_TYPE_GRAY_ALPHA, depth, [&](int x, int y) -> std::vector<unsigned> {
    if (depth == 16) return {Wide(p.Grey(x, y), p.Noise(x, y)), Wide(p.Alpha(x, y), 0x80)};
    return {p.Grey(x, y), p.Alpha(x, y)};
  });
}

PngImage Rgba(int depth) {
  const Pattern& p = kImage;
  return MakePng(p, PNG_COLOR_TYPE_RGB_ALPHA, depth, [&](int x, int y) -> std::vector<unsigned> {
    // Green, blue and alpha have the fixed low bytes 1, 2 and 3, which tell those channels apart.
    if (depth == 16)
      return {Wide(p.Red(x, y), p.Noise(x, y)), Wide(p.Green(x, y), 1), Wide(p.Blue(x, y), 2), Wide(p.Alpha(x, y), 3)};
    return {p.Red(x, y), p.Green(x, y), p.Blue(x, y), p.Alpha(x, y)};
  });
}

PngImage Palette(int depth, bool transparency) {
  // The palette is filled to the limit of the depth, for example 16 entries at depth 4, so every
  // index that can be packed has a colour.
  const int entries = 1 << depth;
  PngImage image = MakePng(kImage, PNG_COLOR_TYPE_PALETTE, depth, [&](int x, int y) -> std::vector<unsigned> {
    return {static_cast<unsigned>(fixture::PaletteIndex(x, y, entries))};
  });
  for (int i = 0; i < entries; ++i) {
    image.palette.insert(image.palette.end(),
                         {fixture::PaletteRed(i), fixture::PaletteGreen(i), fixture::PaletteBlue(i)});
    // One alpha byte per entry, in palette order; without transparency the list stays empty.
    if (transparency) image.palette_alpha.push_back(fixture::PaletteAlpha(i, entries));
  }
  return image;
}

// As with the JPEG writers, the image is built only when the writer runs.
AssetWriter Png(std::function<PngImage()> make) {
  return [make](const std::string& path) { return WritePngImage(path, make()); };
}

// Writes a valid PNG, then rewrites it changed by damage.
AssetWriter Damaged(std::function<PngImage()> make, std::function<void(std::string&)> damage) {
  return [make, damage](const std::string& path) {
    // The valid file is written to the final path, read back and then overwritten. Checksums are
    // not recomputed after the damage.
    if (!WritePngImage(path, make())) return false;
    std::string bytes = ReadFileBytes(path);
    damage(bytes);
    return WriteFileBytes(path, bytes);
  };
}

// The most significant byte comes first, as in all PNG integers: 100000 is 0x000186A0 and gives 00
// 01 86 A0.
std::string BigEndian32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A chunk with its length and CRC.
std::string Chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  // The CRC covers the type and the data but not the length, and the length counts the data alone.
  // An empty IEND thus has length 0 and a CRC over its four letters.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian32(static_cast<uint32_t>(data.size())) + body + BigEndian32(static_cast<uint32_t>(crc));
}

// A well-formed header for 100000 x 100000 RGBA pixels and no image data.
bool WriteHugeHeader(const std::string& path) {
  std::string ihdr = BigEndian32(100000) + BigEndian32(100000);
  // Depth 8, colour type 6 (RGBA), then compression, filter and interlace methods 0, which
  // completes the 13 bytes of IHDR. The pixels would take 100000 * 100000 * 4 = 40 billion bytes,
  // more than 32 bits can count, and the CRCs are correct, so a checksum test does not reject the
  // file.
  ihdr += {8, 6, 0, 0, 0};
  return WriteFileBytes(path, std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IEND", ""));
}

bool WriteGarbage(const std::string& path) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The fixed seed makes the 200 bytes after the valid signature the same on every run.
  uint32_t state = 12345;
  for (int i = 0; i < 200; ++i) {
    state = state * 1103515245u + 12345u;
    // Bits 16 to 23 are used because the low bits of such a generator repeat after short cycles.
    bytes += static_cast<char>(state >> 16);
  }
  return WriteFileBytes(path, bytes);
}

// The mask fixtures: red carries the alpha pattern, the other bytes 0.
PngImage Mask(const Pattern& p) {
  return MakePng(p, PNG_COLOR_TYPE_RGB, 8, [&](int x, int y) -> std::vector<unsigned> {
    return {p.Alpha(x, y), 0, 0};
  });
}

KESTRANE_GENERATED_FIXTURE("png_decoder/gray1.png", Png([] { return Grey(1); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray2.png", Png([] { return Grey(2); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray4.png", Png([] { return Grey(4); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray8.png", Png([] { return Grey(8); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray16.png", Png([] { return Grey(16); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray8_trns.png", Png([] {
                             PngImage image = Grey(8);
                             // The transparent grey is taken from the top left pixel, so at least
                             // that pixel matches. At depth 8 the samples are the unshifted
                             // pattern values, which makes the two comparable.
                             image.transparent = {kImage.Grey(0, 0)};
                             return image;
                           }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgb8.png", Png([] { return Rgb(8); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgb16.png", Png([] { return Rgb(16); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgb8_trns.png", Png([] {
                             PngImage image = Rgb(8);
                             // A pixel is transparent only when all three samples match, so the
                             // whole colour of one real pixel is used.
                             image.transparent = {kImage.Red(0, 0), kImage.Green(0, 0), kImage.Blue(0, 0)};
                             return image;
                           }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgb8_gamma.png", Png([] {
                             PngImage image = Rgb(8);
                             // The samples stay those of rgb8.png; only the stated gamma differs.
                             image.gamma = 1.0;
                             return image;
                           }));
KESTRANE_GENERATED_FIXTURE("png_decoder/palette1.png", Png([] { return Palette(1, false); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/palette2.png", Png([] { return Palette(2, false); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/palette4.png", Png([] { return Palette(4, false); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/palette8.png", Png([] { return Palette(8, false); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/palette8_trns.png", Png([] { return Palette(8, true); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray_alpha8.png", Png([] { return GreyAlpha(8); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/gray_alpha16.png", Png([] { return GreyAlpha(16); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgba8.png", Png([] { return Rgba(8); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgba16.png", Png([] { return Rgba(16); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/rgba8_interlaced.png", Png([] {
                             PngImage image = Rgba(8);
                             // The rows are still given in normal order here; only the flag asks
                             // for interlacing.
                             image.interlaced = true;
                             return image;
                           }));

KESTRANE_GENERATED_FIXTURE("png_decoder/mask.png", Png([] { return Mask(kImage); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/mask_small.png", Png([] { return Mask({16, 16}); }));

KESTRANE_GENERATED_FIXTURE("png_decoder/size1x1.png", Png([] { return Rgb(8, {1, 1}); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/size300x200.png", Png([] { return Rgb(8, {300, 200}); }));
// One-bit grey keeps the large sizes small: 1024 pixels pack into 128 bytes a row. The 1025 pixels
// of the next fixture need 129, with seven unused bits at the end.
KESTRANE_GENERATED_FIXTURE("png_decoder/size1024x1024.png", Png([] { return Grey(1, {1024, 1024}); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/size1025x10.png", Png([] { return Grey(1, {1025, 10}); }));

KESTRANE_GENERATED_FIXTURE("png_decoder/bad_truncated.png",
                           Damaged([] { return Rgba(8); }, [](std::string& bytes) { bytes.resize(bytes.size() / 2); }));
KESTRANE_GENERATED_FIXTURE("png_decoder/bad_crc.png", Damaged([] { return Rgba(8); },
                                                              [](std::string& bytes) {
                                                                // The offset 8 skips the four type letters and four
                                                                // data bytes, so one bit of the fifth data byte
                                                                // flips while the stored CRC stays as it was.
                                                                bytes[bytes.find("IDAT") + 8] ^= 0x40;  // a data byte
                                                              }));
KESTRANE_GENERATED_FIXTURE("png_decoder/bad_garbage.png", WriteGarbage);
KESTRANE_GENERATED_FIXTURE("png_decoder/bad_huge_header.png", WriteHugeHeader);

}  // namespace
