/*
 * Builds the ring of board spaces, its border, the owner tags and the glow as lists of quads, six
 * vertices each. Positions on the grid are fixed at construction; afterwards SetOwnerTag changes
 * only texture coordinates and SetGlowColour only colours. Both find their quad by arithmetic, so
 * the order in which the lists are built must stay as it is. Draw submits the lists from the
 * border up to the glow, switching the blend mode on the way.
 */
#include "game/board/spaces_tileset.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "game/board/iso_grid.h"
#include "game/board/tiles/board_atlas.h"
#include "game/board/tileset_vertices.h"

namespace {

constexpr float kSpaceScale = 1.0f / (kSpaceTextureSize - 1);
constexpr float kTagScale = 1.0f / (kOwnerTagTextureSize - 1);
constexpr uint32_t kGlowStart = 0x00FFFFFFu;  // white, alpha 0
// Two triangles sharing the diagonal from corner 0 to corner 2, for corners listed around the
// quad.
constexpr int kQuadOrder[6] = {0, 1, 2, 0, 3, 2};
// Twenty spaces of six vertices, 120 in all: the first half of the ring uses one texture, the
// second half the other.
constexpr size_t kHalfRing = 20 * 6;

// The tag place of the district on the position; -1 for none.
int TagPlaceOfPosition(int position) {
  for (int i = 0; i < kDistrictCount; ++i) {
    if (OwnerTagPosition(i) == position) return i;
  }
  return -1;
}

}  // namespace

SpacesTileset::SpacesTileset(IsoGrid* grid) : grid_(grid) {
  BuildBorder();
  BuildSpaces();
  BuildTags();
  border_texture_ = TakeTilesetTexture("board/board_borderwidth");
  tag_texture_ = TakeTilesetTexture("board/ico_ownertags");
  space_textures_[0] = TakeTilesetTexture("board/ds_00");
  space_textures_[1] = TakeTilesetTexture("board/ds_01");
  glow_texture_ = TakeTilesetTexture("board/ico_glown");
}

// The two strips run along the 0 edges and meet on the slanted line from (-0.5, -0.5) to (0, 0).
// Texture coordinates equal cell coordinates, running up to 59, so the picture has to wrap,
// repeating once per cell.
void SpacesTileset::BuildBorder() {
  const CellPoint strips[2][4] = {{{-0.5f, 58.5f}, {0, 59}, {0, 0}, {-0.5f, -0.5f}},
                                  {{-0.5f, -0.5f}, {0, 0}, {59, 0}, {58.5f, -0.5f}}};
  for (const auto& strip : strips) {
    for (int corner : kQuadOrder) {
      const CellPoint& p = strip[corner];
      border_.push_back(MakeTileVertex(*grid_, p.x, p.y, p.x, p.y));
    }
  }
}

// Spaces and glow are filled in step, so space s starts at s * 6 in both lists.
void SpacesTileset::BuildSpaces() {
  const float glow_uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    const auto corners = SpaceQuadCorners(s);
    const auto pixels = SpaceTexturePixels(s);
    for (int corner : kQuadOrder) {
      const CellPoint& p = corners[corner];
      spaces_.push_back(
          MakeTileVertex(*grid_, p.x, p.y, pixels[corner].x * kSpaceScale, pixels[corner].y * kSpaceScale));
      glow_.push_back(MakeTileVertex(*grid_, p.x, p.y, glow_uv[corner][0], glow_uv[corner][1], kGlowStart));
    }
  }
}

// Two lists lie end to end, player tags and then token tags, with the same corners. District 3 has
// its player tag at 18 and its token tag at kTagListSize + 18.
void SpacesTileset::BuildTags() {
  tags_.resize(2 * kTagListSize);
  for (int i = 0; i < kDistrictCount; ++i) {
    const auto corners = OwnerTagCorners(i);
    for (size_t list = 0; list < 2; ++list) {
      for (int k = 0; k < 6; ++k) {
        const CellPoint& p = corners[kQuadOrder[k]];
        tags_[list * kTagListSize + static_cast<size_t>(i) * 6 + k] = MakeTileVertex(*grid_, p.x, p.y, 0, 0);
      }
    }
  }
}

// A hidden tag keeps its quad, but all six vertices point at texture coordinate (0, 0).
void SpacesTileset::WriteTag(size_t first, bool shown, int lattice_a, int lattice_b) {
  const auto pixels = OwnerTagPixels({lattice_a, lattice_b});
  for (int k = 0; k < 6; ++k) {
    TVertex& vertex = tags_[first + k];
    vertex.u = shown ? pixels[kQuadOrder[k]].x * kTagScale : 0.f;
    vertex.v = shown ? pixels[kQuadOrder[k]].y * kTagScale : 0.f;
  }
}

void SpacesTileset::SetOwnerTag(int position, int player, int token) {
  const int place = TagPlaceOfPosition(position);
  if (place < 0) return;
  const size_t offset = static_cast<size_t>(place) * 6;
  // Player and token are judged separately, so one tag can show while the other is hidden; -1 for
  // both hides both.
  const bool player_shown = player >= 0 && player < kMaxPlayers;
  const bool token_shown = token >= 0 && token < 6;
  const LatticePoint player_tag = PlayerTagCell(player);
  const LatticePoint token_tag = TokenTagCell(token);
  WriteTag(offset, player_shown, player_tag.a, player_tag.b);
  WriteTag(kTagListSize + offset, token_shown, token_tag.a, token_tag.b);
}

void SpacesTileset::SetGlowColour(int position, uint32_t colour) {
  if (position < 0 || position >= kBoardSpaceCount) return;
  SetVertexColours(glow_, static_cast<size_t>(position) * 6, 6, colour);
}

void SpacesTileset::Draw() {
  BeginTilesetDraw();
  DrawTriangles(border_texture_, border_, 0, border_.size());
  DrawTriangles(tag_texture_, tags_, 0, kTagListSize);
  DrawTriangles(tag_texture_, tags_, kTagListSize, kTagListSize);
  TRenderer* renderer = TRenderer::Existing();
  if (renderer) renderer->SetBlendMode(kBlendAlpha);
  DrawTriangles(space_textures_[0], spaces_, 0, kHalfRing);
  DrawTriangles(space_textures_[1], spaces_, kHalfRing, kHalfRing);
  if (renderer) renderer->SetBlendMode(kBlendAdditive);
  // An additive glow at alpha 0 adds nothing: only the spaces that glow are
  // drawn, not the whole ring every frame.
  shown_glow_.clear();
  // Copies whole spaces: if only space 7 glows, vertices 42 to 47 are drawn. The top byte of the
  // colour is its alpha, and one vertex above 0 is enough to keep the space.
  for (size_t first = 0; first + 6 <= glow_.size(); first += 6) {
    const auto space = glow_.begin() + static_cast<std::ptrdiff_t>(first);
    if (std::any_of(space, space + 6, [](const TVertex& v) { return (v.diffuse >> 24) != 0; }))
      shown_glow_.insert(shown_glow_.end(), space, space + 6);
  }
  DrawTriangles(glow_texture_, shown_glow_, 0, shown_glow_.size());
  EndTilesetDraw();
}
