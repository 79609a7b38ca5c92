/*
 * Builds, colours and draws the textured triangles of the board's ground. A tileset makes its
 * vertices and takes its texture beforehand; when drawing, it calls BeginTilesetDraw, then
 * DrawTriangles for its ranges, then EndTilesetDraw. Without a renderer the three drawing
 * functions do nothing.
 */
#include "game/board/tileset_vertices.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/renderer.h"
#include "game/base/asset_cache.h"
#include "game/board/iso_grid.h"

namespace {
constexpr int32_t kPrimitiveTriangles = 4;
constexpr int32_t kShadeFlat = 1;
constexpr int32_t kFilterLinear = 1;
constexpr int32_t kAddressWrap = 1;
constexpr int32_t kAddressClamp = 3;
}  // namespace

TVertex MakeTileVertex(const IsoGrid& grid, float cell_x, float cell_y, float u, float v, uint32_t colour) {
  const TVec2 world = grid.CellToWorld(TVec2(cell_x, cell_y));
  TVertex vertex;
  vertex.x = world.x;
  vertex.y = world.y;
  vertex.diffuse = colour;
  vertex.u = u;
  vertex.v = v;
  return vertex;
}

void SetVertexColours(std::vector<TVertex>& vertices, size_t first, size_t count, uint32_t colour) {
  // The range is clipped: with 10 vertices, first 8 and count 6 colour vertices 8 and 9.
  for (size_t i = first; i < first + count && i < vertices.size(); ++i) vertices[i].diffuse = colour;
}

std::shared_ptr<TTexture> TakeTilesetTexture(const char* name) {
  std::shared_ptr<TTexture> texture = AssetCache::Instance().GetImage(name);
  if (!texture) TraceLog("Board tileset: \"%s\" is not in the asset cache; its ground is not drawn\n", name);
  return texture;
}

void BeginTilesetDraw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return;
  renderer->SetShadeMode(kShadeFlat);
  renderer->SetBlendMode(kBlendAlpha);
  renderer->SetTextureFilter(kFilterLinear);
  // Wrapping lets texture points outside 0 to 1 repeat the image.
  renderer->SetTextureAddressMode(kAddressWrap, kAddressWrap);
  renderer->SetZWrite(false);
  renderer->SetZEnable(false);
}

// Resets blending and addressing only; shading, filter and depth states stay as BeginTilesetDraw
// left them.
void EndTilesetDraw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return;
  renderer->SetBlendMode(kBlendAlpha);
  renderer->SetTextureAddressMode(kAddressClamp, kAddressClamp);
}

void DrawTriangles(const std::shared_ptr<TTexture>& texture, std::vector<TVertex>& vertices, size_t first,
                   size_t count) {
  TRenderer* renderer = TRenderer::Existing();
  // Unlike the colouring above, a range that runs over is refused whole: with 12 vertices, first 9
  // and count 6 draw nothing, as 15 exceeds 12.
  if (!renderer || !texture || count == 0 || first + count > vertices.size()) return;
  renderer->SetTexture(texture);
  renderer->DrawVertices(kPrimitiveTriangles, TVertexData(vertices.data() + first, static_cast<int32_t>(count)));
}
