#pragma once
// What the two tilesets share: cell points to world vertices, texture
// points, colours and the render states both draw with.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vertex_data.h"
#include "game/board/tiles/city_tiles.h"

class IsoGrid;
class TTexture;

inline constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The world vertex of a cell point, opaque white, texture point (u, v).
TVertex MakeTileVertex(const IsoGrid& grid, float cell_x, float cell_y, float u, float v,
                       uint32_t colour = kOpaqueWhite);
// Writes the colour into count vertices from first (those that exist).
void SetVertexColours(std::vector<TVertex>& vertices, size_t first, size_t count, uint32_t colour);

// The image from the asset cache; empty (traced) when the cache lacks it.
std::shared_ptr<TTexture> TakeTilesetTexture(const char* name);

// The states both tilesets draw in: flat shading, alpha blending, linear
// filtering, wrapped texture points, no depth.
void BeginTilesetDraw();
// Back to the states of the renderer's 2D bracket, which the sprites drawn
// next keep (they leave the blend mode to the renderer).
void EndTilesetDraw();
// A triangle list with the texture; nothing without a texture or vertices.
void DrawTriangles(const std::shared_ptr<TTexture>& texture, std::vector<TVertex>& vertices, size_t first,
                   size_t count);
