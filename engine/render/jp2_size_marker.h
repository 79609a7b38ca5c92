#pragma once
// The size marker (SIZ) of a JPEG 2000 code stream, read from the file's
// bytes before OpenJPEG sees them: the library builds a record for every
// tile and copies every component's coding parameters into each while it
// reads the header, so a file of a few hundred bytes can ask it for
// gigabytes. The decoder refuses such a file from these numbers first.
#include <cstdint>

class TFile;

// The most components and bits per sample an image may have.
inline constexpr uint32_t kJp2MaxComponents = 4;
inline constexpr uint32_t kJp2MaxPrecision = 16;

struct TJp2SizeMarker {
  uint32_t width = 0;   // Xsiz - XOsiz
  uint32_t height = 0;  // Ysiz - YOsiz
  uint32_t components = 0;
  uint32_t max_precision = 0;  // of all components, in bits
  uint64_t tiles = 0;          // columns x rows of the tile grid
  // The reference grid: the image area, the tile grid (origin and tile
  // size) and its columns, and each component's subsampling (of the first
  // kJp2MaxComponents).
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint32_t tile_x0 = 0, tile_y0 = 0, tile_w = 0, tile_h = 0;
  uint32_t tile_columns = 0;
  uint32_t dx[kJp2MaxComponents] = {};
  uint32_t dy[kJp2MaxComponents] = {};
  // File offsets: the code stream's first byte, and the first marker after
  // the size marker.
  long stream_start = 0;
  long after_size_marker = 0;
};

// Reads the marker of a bare code stream (boxed false) or of the first
// code-stream box ("jp2c") of a JP2 file, from the file's start; the file
// position is left anywhere. False when the marker cannot be found or is
// malformed (a length that does not fit its component count, a tile grid
// that misses the image, a zero size or subsampling). Components past the
// fourth are not read: more than four are refused anyway.
bool ReadJp2SizeMarker(TFile* file, bool boxed, TJp2SizeMarker* marker);

// The tiles an image may be cut into: as many as an image of max_side a
// side needs in tiles of 64 pixels, far smaller ones than encoders choose.
uint64_t MaxJp2Tiles(uint32_t max_side);

// One to kJp2MaxComponents components of 1 to kJp2MaxPrecision bits, a size
// whose square side is within max_side (SquareSide), and no more tiles than
// MaxJp2Tiles.
bool Jp2SizeAcceptable(const TJp2SizeMarker& marker, uint32_t max_side);
