#pragma once
// The city layout: which two ground tiles each cell of the 25 by 25 district
// grid shows. A district cell is kerbed on every edge that faces a street or
// another district, never toward the ring outside the grid and never across
// a diagonal; the tiles follow from those kerbs. Streets and the city centre
// show no ground tile.
#include <array>
#include <cstdint>

#include "game/rules/board_tables.h"

struct TilePair {
  int first = -1;   // the left half's tile
  int second = -1;  // the right half's tile
  friend bool operator==(const TilePair&, const TilePair&) = default;
};

// What one district cell draws: CellEdge bits of its kerbs and CellVertex
// bits of the vertices a kerb of its district runs through.
struct CellKerbs {
  uint8_t edges = 0;
  uint8_t kerbed_vertices = 0;
};

// Kerbs of the cell; all zero for a cell of no district or off the grid.
CellKerbs GetCellKerbs(int x, int y);

// The cell's tile pair, the lowest-numbered tiles that show its kerbs;
// (-1, -1) for a cell of no district or off the grid.
TilePair PickTilePair(int x, int y);

using CityLayout = std::array<TilePair, kCityGridSize * kCityGridSize>;

// Every cell's pair, row by row (index y * 25 + x); built once.
const CityLayout& GetCityLayout();
