#include "engine/render/jp2_coding_styles.h"

#include <algorithm>
#include <vector>

#include "engine/render/jp2_stream_bytes.h"

namespace {

constexpr uint32_t kCod = 0xFF52;
constexpr uint32_t kCoc = 0xFF53;
constexpr uint32_t kSot = 0xFF90;
constexpr uint32_t kSod = 0xFF93;
constexpr uint32_t kEoc = 0xFFD9;
constexpr uint32_t kMaxLevels = 32;
constexpr uint32_t kDefaultPrecinct = 15;  // without user precincts: 2^15
// Enough of a COD or COC segment for the style with 33 precinct sizes.
constexpr size_t kStyleBytes = 2 + 4 + 5 + kMaxLevels + 1;

struct CodingStyle {
  bool set = false;
  uint32_t layers = 0;  // quality layers, of a COD
  uint32_t levels = 0;
  uint32_t block_w = 0;  // code-block exponents
  uint32_t block_h = 0;
  uint8_t precinct_w[kMaxLevels + 1] = {};  // exponents per resolution
  uint8_t precinct_h[kMaxLevels + 1] = {};
};

// The COD and the COC of each component that a header gave. The library
// applies whichever of a component's two came last, so the count takes the
// larger.
struct Styles {
  CodingStyle cod;
  CodingStyle coc[kJp2MaxComponents];

  bool Sets(uint32_t component) const { return cod.set || coc[component].set; }
  bool SetsAny() const {
    return cod.set || std::any_of(std::begin(coc), std::end(coc), [](const CodingStyle& s) { return s.set; });
  }
};

// SPcod or SPcoc: levels, code-block width and height, then (with user
// precincts) one byte of precinct exponents per resolution. The checks are
// the library's own.
bool ParseStyle(const uint8_t* p, size_t count, bool user_precincts, CodingStyle* style) {
  if (count < 5) return false;
  CodingStyle parsed;
  parsed.set = true;
  parsed.levels = p[0];
  parsed.block_w = p[1] + 2u;
  parsed.block_h = p[2] + 2u;
  if (parsed.levels > kMaxLevels || parsed.block_w > 10 || parsed.block_h > 10 ||
      parsed.block_w + parsed.block_h > 12)
    return false;
  for (uint32_t r = 0; r <= parsed.levels; ++r) {
    uint8_t exponents = kDefaultPrecinct << 4 | kDefaultPrecinct;
    if (user_precincts) {
      if (5 + r >= count) return false;
      exponents = p[5 + r];
      if (r != 0 && ((exponents & 0xF) == 0 || (exponents >> 4) == 0)) return false;
    }
    parsed.precinct_w[r] = exponents & 0xF;
    parsed.precinct_h[r] = exponents >> 4;
  }
  *style = parsed;
  return true;
}

// Reads a COD or COC segment's body (after its length) into the styles. A
// second COD, or a second COC of a component, in one header is refused: the
// library would apply one of them, and which depends on where it builds.
bool ParseStyleSegment(uint32_t marker, const uint8_t* body, size_t count, uint32_t components, Styles* styles) {
  if (marker == kCod) {
    // Scod, then SGcod: progression order, layers, colour transform.
    if (styles->cod.set || count < 5 || !ParseStyle(body + 5, count - 5, (body[0] & 1) != 0, &styles->cod))
      return false;
    styles->cod.layers = Jp2Big16(body + 2);
    return styles->cod.layers != 0;
  }
  // Ccoc is one byte below 257 components.
  if (count < 2 || body[0] >= components || styles->coc[body[0]].set) return false;
  return ParseStyle(body + 2, count - 2, (body[1] & 1) != 0, &styles->coc[body[0]]);
}

// Walks the marker segments from `at` up to the marker that ends the header
// (SOT for the main header, SOD for a tile part's), keeping the styles.
// Returns that marker's offset, or -1.
long WalkHeader(TFile* file, long at, uint32_t end_marker, uint32_t components, Styles* styles) {
  for (;;) {
    uint8_t head[4];
    if (!Jp2ReadAt(file, at, head, 2)) return -1;
    const uint32_t marker = Jp2Big16(head);
    if (marker == end_marker) return at;
    // Every other marker of a header has a length: one without, such as
    // SOT, SOD or EOC where they do not belong, ends the walk.
    if (marker < 0xFF40 || marker == kSot || marker == kSod || marker == kEoc) return -1;
    if (!Jp2ReadAt(file, at + 2, head + 2, 2)) return -1;
    const uint32_t length = Jp2Big16(head + 2);
    if (length < 2) return -1;
    if (marker == kCod || marker == kCoc) {
      uint8_t body[kStyleBytes];
      const size_t count = std::min<size_t>(length - 2, sizeof body);
      if (!Jp2ReadAt(file, at + 4, body, count) || !ParseStyleSegment(marker, body, count, components, styles))
        return -1;
    }
    at += 2 + static_cast<long>(length);
  }
}

int64_t FloorDivPow2(int64_t a, uint32_t b) { return a >> b; }
int64_t CeilDivPow2(int64_t a, uint32_t b) { return (a + (int64_t{1} << b) - 1) >> b; }
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Code-block columns (or rows) of a band from b0 to b1 whose precincts, pw
// of them from an aligned start, are 2^precinct wide in the band: the
// code-blocks align on one grid across the precincts, and a precinct that
// misses the band adds at most one.
int64_t BlockColumns(int64_t b0, int64_t b1, int64_t pw, uint32_t precinct, uint32_t block) {
  const int64_t blocks = std::max<int64_t>(0, CeilDivPow2(b1, block) - FloorDivPow2(b0, block));
  const int64_t meeting = b1 > b0 ? CeilDivPow2(b1, precinct) - FloorDivPow2(b0, precinct) : 0;
  return blocks + std::max<int64_t>(0, pw - meeting);
}

// The library's records for one component of one tile (component area
// x0..x1, y0..y1): per resolution, a precinct grid for every band and the
// code-blocks of each precinct.
uint64_t ComponentRecords(const CodingStyle& style, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  uint64_t records = 0;
  for (uint32_t r = 0; r <= style.levels; ++r) {
    const uint32_t level = style.levels - r;
    const int64_t rx0 = CeilDivPow2(x0, level), rx1 = CeilDivPow2(x1, level);
    const int64_t ry0 = CeilDivPow2(y0, level), ry1 = CeilDivPow2(y1, level);
    const uint32_t pdx = style.precinct_w[r], pdy = style.precinct_h[r];
    const int64_t pw = rx0 == rx1 ? 0 : CeilDivPow2(rx1, pdx) - FloorDivPow2(rx0, pdx);
    const int64_t ph = ry0 == ry1 ? 0 : CeilDivPow2(ry1, pdy) - FloorDivPow2(ry0, pdy);
    if (pw <= 0 || ph <= 0) continue;
    // Precincts in a band are half their size in the resolution.
    const uint32_t band_pdx = r == 0 ? pdx : pdx - 1;
    const uint32_t band_pdy = r == 0 ? pdy : pdy - 1;
    const uint32_t block_w = std::min(style.block_w, band_pdx);
    const uint32_t block_h = std::min(style.block_h, band_pdy);
    const int bands = r == 0 ? 1 : 3;
    for (int band = 1; band <= bands; ++band) {
      int64_t bx0 = rx0, bx1 = rx1, by0 = ry0, by1 = ry1;
      if (r != 0) {
        const int64_t shift_x = (band & 1) ? int64_t{1} << level : 0;
        const int64_t shift_y = (band >> 1) ? int64_t{1} << level : 0;
        bx0 = CeilDivPow2(x0 - shift_x, level + 1);
        bx1 = CeilDivPow2(x1 - shift_x, level + 1);
        by0 = CeilDivPow2(y0 - shift_y, level + 1);
        by1 = CeilDivPow2(y1 - shift_y, level + 1);
      }
      records += static_cast<uint64_t>(pw * ph + BlockColumns(bx0, bx1, pw, band_pdx, block_w) *
                                                      BlockColumns(by0, by1, ph, band_pdy, block_h));
    }
  }
  return records;
}

}  // namespace

bool CountJp2CodingRecords(TFile* file, const TJp2SizeMarker& size, TJp2CodingCounts* counts) {
  Styles main_header;
  long at = WalkHeader(file, size.after_size_marker, kSot, size.components, &main_header);
  if (at < 0 || !main_header.cod.set) return false;

  // Tile parts: SOT (length 10, tile index, part length, part index and
  // count), a header up to SOD, then data to the part's end. A part length
  // of 0, or one past the file's end, runs to the end. Styles may come in
  // one tile part of a tile only.
  std::vector<Styles> tiles(size.tiles);
  const long file_size = file->Size();
  for (;;) {
    uint8_t sot[12];
    if (!Jp2ReadAt(file, at, sot, 2) || Jp2Big16(sot) == kEoc) break;
    if (Jp2Big16(sot) != kSot || !Jp2ReadAt(file, at + 2, sot + 2, 10)) return false;
    const uint32_t tile = Jp2Big16(sot + 4);
    const uint32_t part_length = Jp2Big32(sot + 6);
    if (Jp2Big16(sot + 2) != 10 || tile >= size.tiles || (part_length != 0 && part_length < 14)) return false;
    Styles part;
    if (WalkHeader(file, at + 12, kSod, size.components, &part) < 0) return false;
    if (part.SetsAny()) {
      if (tiles[tile].SetsAny()) return false;
      tiles[tile] = part;
    }
    if (part_length == 0 || part_length > static_cast<uint64_t>(file_size - at)) break;
    at += static_cast<long>(part_length);
  }

  TJp2CodingCounts total;
  for (uint64_t t = 0; t < size.tiles; ++t) {
    const uint64_t p = t % size.tile_columns;
    const uint64_t q = t / size.tile_columns;
    const int64_t tx0 = std::max<int64_t>(size.tile_x0 + p * size.tile_w, size.x0);
    const int64_t tx1 = std::min<int64_t>(size.tile_x0 + (p + 1) * size.tile_w, size.x1);
    const int64_t ty0 = std::max<int64_t>(size.tile_y0 + q * size.tile_h, size.y0);
    const int64_t ty1 = std::min<int64_t>(size.tile_y0 + (q + 1) * size.tile_h, size.y1);
    uint64_t tile_records = 0;
    for (uint32_t c = 0; c < size.components; ++c) {
      // A tile part's styles replace the main header's.
      const Styles& styles = tiles[t].Sets(c) ? tiles[t] : main_header;
      uint64_t largest = 0;
      for (const CodingStyle* style : {&styles.cod, &styles.coc[c]}) {
        if (!style->set) continue;
        largest = std::max(largest, ComponentRecords(*style, CeilDiv(tx0, size.dx[c]), CeilDiv(ty0, size.dy[c]),
                                                     CeilDiv(tx1, size.dx[c]), CeilDiv(ty1, size.dy[c])));
      }
      tile_records += largest;
    }
    const uint32_t layers = (tiles[t].cod.set ? tiles[t] : main_header).cod.layers;
    total.records += tile_records;
    total.layered_records += tile_records * layers;
  }
  *counts = total;
  return true;
}

uint64_t MaxJp2CodingRecords(uint32_t max_side) {
  const uint64_t across = (static_cast<uint64_t>(max_side) + 15) / 16;
  return 4 * kJp2MaxComponents * across * across;
}

uint64_t MaxJp2LayeredRecords(uint32_t max_side) { return 16 * MaxJp2CodingRecords(max_side); }

bool Jp2CodingAcceptable(const TJp2CodingCounts& counts, uint32_t max_side) {
  return counts.records <= MaxJp2CodingRecords(max_side) && counts.layered_records <= MaxJp2LayeredRecords(max_side);
}
