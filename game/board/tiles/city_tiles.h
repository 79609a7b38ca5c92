#pragma once
// The 28 tiles of the district ground atlas ("board/tileset_district_all").
// A ground cell is drawn as two triangles: its left half (bottom, left and
// top vertex) and its right half (bottom, right and top vertex). Each tile
// is one such half-cell picture at a place of the atlas' isometric lattice.
//
// Kerbs: a kerb is the strip of a cell along one of its edges. A kerb end is
// the small square of a cell at one of its vertices where a kerb that runs
// through that vertex, in this cell's other half or in a neighbouring cell,
// reaches into it; a half whose own kerb already passes the vertex needs no
// end there.
#include <array>
#include <cstdint>

inline constexpr int kTileCount = 28;
inline constexpr int kAtlasVariantCount = 4;
inline constexpr int kAtlasVariantSize = 256;  // pixels of one variant's quadrant
inline constexpr int kAtlasSize = 512;

// The edges of a cell, named by where they lie on screen.
enum CellEdge : uint8_t {
  kEdgeLowerLeft = 1,   // bottom to left vertex, toward cell (x - 1, y)
  kEdgeUpperLeft = 2,   // left to top vertex, toward cell (x, y + 1)
  kEdgeLowerRight = 4,  // bottom to right vertex, toward cell (x, y - 1)
  kEdgeUpperRight = 8,  // right to top vertex, toward cell (x + 1, y)
};

// The vertices of a cell: bottom (x, y), left (x, y + 1), top (x + 1, y + 1),
// right (x + 1, y) in cell points.
enum CellVertex : uint8_t {
  kVertexBottom = 1,
  kVertexLeft = 2,
  kVertexTop = 4,
  kVertexRight = 8,
};

enum class TileHalf : uint8_t { kLeft, kRight };

// A point of the atlas lattice; its pixel is (27 + 54a + 54b, 54 - 27a + 27b)
// in a variant's quadrant.
struct LatticePoint {
  int a = 0;
  int b = 0;
  friend bool operator==(const LatticePoint&, const LatticePoint&) = default;
};

struct TileShape {
  TileHalf half;
  // Corners matching the triangle's cell points: left half (x, y), (x, y + 1),
  // (x + 1, y + 1); right half (x, y), (x + 1, y), (x + 1, y + 1).
  std::array<LatticePoint, 3> corners;
  uint8_t kerbs;      // CellEdge bits, only edges of this half
  uint8_t kerb_ends;  // CellVertex bits, only vertices of this half
  bool spare;         // a plain copy no cell picks
};

const std::array<TileShape, kTileCount>& TileShapes();

struct AtlasPixel {
  float x = 0;
  float y = 0;
};

// Pixel of a lattice point in the given variant's quadrant (variant v: x
// offset 256 when v is odd, y offset 256 when v >= 2).
AtlasPixel TileAtlasPixel(LatticePoint point, int variant);

// The tile (0 or 1, the overlay's plain halves) the district overlay draws
// over a triangle showing the given ground tile; -1 for a tile out of range.
int OverlayTileFor(int ground_tile);
