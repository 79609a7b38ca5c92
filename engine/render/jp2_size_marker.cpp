#include "engine/render/jp2_size_marker.h"

#include <cstring>

#include "engine/render/decoded_image.h"
#include "engine/render/jp2_stream_bytes.h"

namespace {

constexpr uint32_t kSmallestTileSide = 64;
// SOC, then SIZ with its length, capabilities, eight sizes and offsets and
// the component count; three bytes per component follow.
constexpr size_t kFixedSizeBytes = 2 + 2 + 2 + 2 + 8 * 4 + 2;

// The offset of the first code-stream box's contents; -1 when there is none.
// The 12-byte signature box comes first.
long CodeStreamBox(TFile* file) {
  const long size = file->Size();
  long at = 12;
  while (at <= size - 8) {
    uint8_t header[16];
    if (!Jp2ReadAt(file, at, header, 8)) return -1;
    uint64_t length = Jp2Big32(header);
    long contents = at + 8;
    if (length == 1) {  // a 64-bit length follows the type
      if (!Jp2ReadAt(file, at + 8, header + 8, 8)) return -1;
      length = static_cast<uint64_t>(Jp2Big32(header + 8)) << 32 | Jp2Big32(header + 12);
      contents += 8;
    }
    if (std::memcmp(header + 4, "jp2c", 4) == 0) return contents;
    // Length 0: the box runs to the end of the file.
    if (length == 0 || length < static_cast<uint64_t>(contents - at) ||
        length > static_cast<uint64_t>(size - at))
      return -1;
    at += static_cast<long>(length);
  }
  return -1;
}

// Columns of a grid of tiles of side `tile` from `tile_offset` that reaches
// `end`; 0 when the first tile misses the image starting at `offset`.
uint64_t TileColumns(uint32_t end, uint32_t offset, uint32_t tile_offset, uint32_t tile) {
  if (tile == 0 || tile_offset > offset || static_cast<uint64_t>(tile_offset) + tile <= offset) return 0;
  return (static_cast<uint64_t>(end) - tile_offset + tile - 1) / tile;
}

}  // namespace

bool ReadJp2SizeMarker(TFile* file, bool boxed, TJp2SizeMarker* marker) {
  const long start = boxed ? CodeStreamBox(file) : 0;
  uint8_t siz[kFixedSizeBytes + 3 * kJp2MaxComponents];
  if (start < 0 || !Jp2ReadAt(file, start, siz, kFixedSizeBytes)) return false;
  if (Jp2Big16(siz) != 0xFF4F || Jp2Big16(siz + 2) != 0xFF51) return false;
  const uint32_t length = Jp2Big16(siz + 4);
  const uint32_t x1 = Jp2Big32(siz + 8), y1 = Jp2Big32(siz + 12);
  const uint32_t x0 = Jp2Big32(siz + 16), y0 = Jp2Big32(siz + 20);
  const uint32_t tile_w = Jp2Big32(siz + 24), tile_h = Jp2Big32(siz + 28);
  const uint32_t tile_x0 = Jp2Big32(siz + 32), tile_y0 = Jp2Big32(siz + 36);
  const uint32_t components = Jp2Big16(siz + 40);
  if (x1 <= x0 || y1 <= y0 || components == 0 || length != 38 + 3 * components) return false;
  const uint64_t columns = TileColumns(x1, x0, tile_x0, tile_w);
  const uint64_t rows = TileColumns(y1, y0, tile_y0, tile_h);
  if (columns == 0 || rows == 0) return false;

  TJp2SizeMarker read;
  read.width = x1 - x0;
  read.height = y1 - y0;
  read.components = components;
  read.tiles = columns * rows;
  read.x0 = x0;
  read.y0 = y0;
  read.x1 = x1;
  read.y1 = y1;
  read.tile_x0 = tile_x0;
  read.tile_y0 = tile_y0;
  read.tile_w = tile_w;
  read.tile_h = tile_h;
  read.tile_columns = static_cast<uint32_t>(columns);  // at most x1 / 1
  read.stream_start = start;
  read.after_size_marker = start + 4 + static_cast<long>(length);
  if (components <= kJp2MaxComponents) {
    uint8_t* component = siz + kFixedSizeBytes;
    if (FileRead(file, component, 3 * components) != 3 * components) return false;
    for (uint32_t i = 0; i < components; ++i, component += 3) {
      if (component[1] == 0 || component[2] == 0) return false;  // subsampling
      read.dx[i] = component[1];
      read.dy[i] = component[2];
      const uint32_t precision = (component[0] & 0x7F) + 1u;
      if (precision > read.max_precision) read.max_precision = precision;
    }
  }
  *marker = read;
  return true;
}

uint64_t MaxJp2Tiles(uint32_t max_side) {
  const uint64_t across = (static_cast<uint64_t>(max_side) + kSmallestTileSide - 1) / kSmallestTileSide;
  return across * across;
}

bool Jp2SizeAcceptable(const TJp2SizeMarker& marker, uint32_t max_side) {
  return marker.components >= 1 && marker.components <= kJp2MaxComponents &&
         marker.max_precision <= kJp2MaxPrecision && SquareSide(marker.width, marker.height, max_side) != 0 &&
         marker.tiles <= MaxJp2Tiles(max_side);
}
