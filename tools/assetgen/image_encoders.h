#pragma once
// Encoders for the generator's outputs that cairo cannot write: PNG of every
// colour type and depth, JPEG and JPEG 2000, and plain byte files. Each
// returns false (with a message on standard error) when it cannot write.
// Their output depends only on their input, so every run gives the same
// bytes.
#include <cstdint>
#include <string>
#include <vector>

bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// Rows of packed samples as libpng takes them: big-endian 16-bit samples,
// low bit depths packed most significant first.
struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int color_type = 0;  // PNG_COLOR_TYPE_*
  int bit_depth = 8;
  bool interlaced = false;
  double gamma = 0.0;                  // a gAMA chunk when not 0
  std::vector<uint8_t> palette;        // red, green, blue per entry
  std::vector<uint8_t> palette_alpha;  // tRNS of a palette image
  std::vector<uint16_t> transparent;   // tRNS of grey (1 value) or RGB (3)
  std::vector<std::vector<uint8_t>> rows;
};
bool WritePngImage(const std::string& path, const PngImage& image);

// Interleaved 8-bit samples; components 1 (grey), 3 (RGB) or 4 (CMYK).
struct JpegImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int components = 3;
  int quality = 95;
  bool progressive = false;
  std::vector<uint8_t> samples;
};
bool WriteJpegImage(const std::string& path, const JpegImage& image);

struct Jp2Component {
  uint32_t dx = 1;
  uint32_t dy = 1;
  uint32_t precision = 8;
  bool is_signed = false;
  bool alpha = false;
  std::vector<int32_t> samples;  // ceil(width / dx) x ceil(height / dy), rows top to bottom
};
struct Jp2Image {
  uint32_t width = 0;
  uint32_t height = 0;
  bool code_stream = false;  // a bare code stream instead of a JP2 file
  bool grey = false;         // the colour space: grey or sRGB
  float lossy_rate = 0;      // a compression ratio; 0 is lossless
  std::vector<Jp2Component> components;
};
bool WriteJp2Image(const std::string& path, const Jp2Image& image);
